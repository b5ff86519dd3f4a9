#pragma once
// One recording's connection: a sound system of its own with a second, muted stream
// of the station, whose decoded sound feeds the controller's encoder. GUI thread only;
// the encoder meets the sound library's streaming thread in StartEncoding and
// StopEncoding alone.
#include "platform/sound/sound.h"

#include <QString>

#include <memory>
#include <string>

class IFModEncoder;

class TFMODController {
public:
    static constexpr int Channels = 32;
    // The controller with its own sound system (32 channels); none when the sound
    // library gives no system.
    static std::unique_ptr<TFMODController> Create();
    // Releases the encoder (stopped first when it still runs), the stream and the system.
    ~TFMODController();
    TFMODController(const TFMODController&) = delete;
    TFMODController& operator=(const TFMODController&) = delete;

    // Opens the stream (blocking until open or failed), puts it muted and paused on
    // channel 0 and makes the encoder. 1 ok, 0 failure.
    int TuneTo(const QString& url);
    // 0 without an encoder; else the encoder's Init with the stream's channels and rate.
    int InitEncoder(int type, const std::string& path, float quality);
    // Publishes the encoder, then lets the stream deliver: no decoded block is missed.
    void StartEncoding();
    void StopEncoding();
    // The errno of the audio file's first failed write, 0 while all went through.
    int WriteError() const;
    // The log's descriptor, put on the disk with the audio file while it is recorded.
    void SyncAlongside(int logFd);
    void CloseStation();
    void Close();
    void SetProxy(const QString& proxyText);
    void UpdateSystem();
    void ReleaseSystem();

    bool HasChannel() const { return !fmChannel.IsEmpty(); }
    sound::SoundHandle Sound() const { return fmSound; }

private:
    TFMODController() = default;
    static sound::SoundHandle _CreateStreamURL2(sound::SystemHandle system, const QString& url);

    sound::SystemHandle fmSystem;
    sound::SoundHandle fmSound;
    sound::ChannelHandle fmChannel;
    float fmInFrequency = 0.0f;
    int fmInChannelCount = 0;
    IFModEncoder* Encoder = nullptr;
};
