#include "audio/recorder/codec_ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int SerialNumber = 0;
constexpr float SampleScale = 1.0f / 32768.0f;
// Frames handed to the analysis at a time, so any block length works.
constexpr int FramesPerCall = 4096;

}  // namespace

int FModEncoderCodecOgg::Begin(int channelCount, float frequency, float quality, EncoderOutput& out)
{
    Close();
    vorbis_info_init(&info);
    stage = Stage::Info;
    if (channelCount < 1 || vorbis_encode_init_vbr(&info, channelCount, static_cast<long>(frequency), quality) != 0)
        return 0;
    channels = channelCount;
    vorbis_comment_init(&comment);
    stage = Stage::Comment;
    if (vorbis_analysis_init(&dsp, &info) != 0)
        return 0;
    stage = Stage::Analysis;
    if (vorbis_block_init(&dsp, &block) != 0)
        return 0;
    stage = Stage::Block;
    if (ogg_stream_init(&stream, SerialNumber) != 0)
        return 0;
    stage = Stage::Stream;

    ogg_packet identification, comments, setup;
    if (vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &setup) != 0)
        return 0;
    for (ogg_packet* header : {&identification, &comments, &setup}) {
        if (ogg_stream_packetin(&stream, header) != 0)
            return 0;
    }
    // Flushed at once, so that the audio starts on a page of its own.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out);
    return 1;
}

void FModEncoderCodecOgg::Encode(const void* pcm, int bytes, EncoderOutput& out)
{
    if (stage != Stage::Stream || finished || bytes <= 0)
        return;
    const auto* at = static_cast<const unsigned char*>(pcm);
    int frames = bytes / (2 * channels);
    while (frames > 0) {
        const int now = std::min(frames, FramesPerCall);
        float** buffer = vorbis_analysis_buffer(&dsp, now);
        for (int i = 0; i < now; ++i) {
            for (int c = 0; c < channels; ++c) {
                std::int16_t sample;
                std::memcpy(&sample, at + 2 * (i * channels + c), sizeof sample);
                buffer[c][i] = static_cast<float>(sample) * SampleScale;
            }
        }
        vorbis_analysis_wrote(&dsp, now);
        Drain(out);
        at += static_cast<std::size_t>(now) * 2 * static_cast<std::size_t>(channels);
        frames -= now;
    }
}

void FModEncoderCodecOgg::Finish(EncoderOutput& out)
{
    if (stage != Stage::Stream || finished)
        return;
    finished = true;
    vorbis_analysis_wrote(&dsp, 0);
    Drain(out);
    // The last packet may sit on a page that is not full: flush until no page is left,
    // so this ends and the file ends with its end-of-stream page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out);
}

void FModEncoderCodecOgg::Close()
{
    // In the order ogg stream, comment, dsp, block, info; each only when it was set up.
    if (stage >= Stage::Stream)
        ogg_stream_clear(&stream);
    if (stage >= Stage::Comment)
        vorbis_comment_clear(&comment);
    if (stage >= Stage::Analysis)
        vorbis_dsp_clear(&dsp);
    if (stage >= Stage::Block)
        vorbis_block_clear(&block);
    if (stage >= Stage::Info)
        vorbis_info_clear(&info);
    stage = Stage::None;
    finished = false;
}

void FModEncoderCodecOgg::AppendPage(EncoderOutput& out)
{
    out.Append(page.header, static_cast<std::size_t>(page.header_len));
    out.Append(page.body, static_cast<std::size_t>(page.body_len));
}

void FModEncoderCodecOgg::Drain(EncoderOutput& out)
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            // Every page that is complete goes out now, not one per packet.
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendPage(out);
        }
    }
}
