#pragma once
// Ogg Vorbis through libvorbisenc and libogg: one logical stream with serial number 0,
// the three header packets on pages of their own (a comment header without tags), then
// the audio pages, the last one carrying the end-of-stream flag.
#include "audio/recorder/encoder_codec.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

class FModEncoderCodecOgg final : public IFModEncoderCodec {
public:
    ~FModEncoderCodecOgg() override { Close(); }
    int Init() override { return 1; }
    void Close() override;
    int Begin(int channels, float frequency, float quality, EncoderOutput& out) override;
    void Encode(const void* pcm, int bytes, EncoderOutput& out) override;
    void Finish(EncoderOutput& out) override;

private:
    vorbis_info info{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    vorbis_comment comment{};
    ogg_stream_state stream{};
    ogg_page page{};
    ogg_packet packet{};
    int channels = 0;
    // How far Begin got, so that Close clears exactly what was set up.
    enum class Stage { None, Info, Comment, Analysis, Block, Stream } stage = Stage::None;
    bool finished = false;

    void AppendPage(EncoderOutput& out);
    void Drain(EncoderOutput& out);
};
