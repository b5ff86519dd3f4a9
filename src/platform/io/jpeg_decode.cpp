#include "platform/io/jpeg_decode.h"

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

namespace io {
namespace {

constexpr int kMaxScans = 500; // progressive files with endless scans burn CPU
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;

struct JumpingErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void Jump(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }

// Warnings that mean image data is missing end the decode; other warnings
// (stray bytes before a marker and the like) are passed over.
void OnMessage(j_common_ptr info, int level)
{
    if (level == -1 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        Jump(info);
}

void Silent(j_common_ptr) {}

void LimitScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        Jump(info);
}

// Everything that must survive a longjmp lives here, outside the function
// that calls setjmp.
struct JpegState {
    jpeg_decompress_struct info{};
    JumpingErrors errors{};
    jpeg_progress_mgr progress{};
    bool created = false;
    Picture picture;
    std::vector<uint8_t> cmykRow;

    ~JpegState()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Adobe writes CMYK inverted (0 = full ink); without its marker ink is stored plainly.
void CmykRowToRgba(const uint8_t* cmyk, uint8_t* rgba, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c)
            rgba[c] = static_cast<uint8_t>((inverted ? cmyk[c] : 255 - cmyk[c]) * k / 255);
        rgba[3] = 255;
    }
}

bool Decode(JpegState& state, const unsigned char* data, unsigned long size)
{
    if (setjmp(state.errors.jump))
        return false;
    jpeg_create_decompress(&state.info);
    state.created = true;
    state.info.mem->max_memory_to_use = kMaxDecoderMemory;
    state.info.progress = &state.progress;
    jpeg_mem_src(&state.info, data, size);
    if (jpeg_read_header(&state.info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!IsAcceptedPictureSize(state.info.image_width, state.info.image_height))
        return false;
    const bool cmyk = IsCmyk(state.info);
    state.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&state.info);
    const JDIMENSION width = state.info.output_width;
    const JDIMENSION height = state.info.output_height;
    if (!IsAcceptedPictureSize(width, height) || state.info.output_components != kPictureChannels)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * kPictureChannels;
    state.picture.pixels.resize(rowBytes * height);
    state.cmykRow.resize(cmyk ? rowBytes : 0);
    while (state.info.output_scanline < height) {
        uint8_t* out = state.picture.pixels.data() + rowBytes * state.info.output_scanline;
        JSAMPROW row = cmyk ? state.cmykRow.data() : out;
        if (jpeg_read_scanlines(&state.info, &row, 1) != 1)
            return false;
        if (cmyk)
            CmykRowToRgba(state.cmykRow.data(), out, width, state.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&state.info);
    state.picture.width = static_cast<int>(width);
    state.picture.height = static_cast<int>(height);
    return true;
}

} // namespace

bool LooksLikeJpeg(QByteArrayView bytes)
{
    return bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xff && static_cast<uint8_t>(bytes[1]) == 0xd8
        && static_cast<uint8_t>(bytes[2]) == 0xff;
}

std::optional<Picture> DecodeJpeg(QByteArrayView bytes, const PictureOptions& options)
{
    if (!LooksLikeJpeg(bytes))
        return std::nullopt;
    JpegState state;
    state.info.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = Jump;
    state.errors.base.emit_message = OnMessage;
    state.errors.base.output_message = Silent;
    state.progress.progress_monitor = LimitScans;
    if (!Decode(state, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size())))
        return std::nullopt;
    if (options.maskMagenta)
        ApplyMagentaMask(state.picture);
    return std::move(state.picture);
}

} // namespace io
