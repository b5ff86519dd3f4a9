#include "platform/io/jpeg_decode.h"

#include "platform/io/io_logging.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

namespace io {
namespace {

constexpr int kMaxScans = 500;  // progressive files with endless scans burn CPU
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;
// Each scan of a progressive file walks every 8 x 8 block of its components, so the
// work is scans x blocks: a few KB of refinement scans over a large frame take
// seconds. A picture may cost this many passes over the blocks of one component of
// the largest picture its caller accepts; a real progressive file needs about ten
// (four to twelve by its colour layout).
constexpr uint64_t kMaxBlockPasses = 30;
constexpr uint64_t kPixelsPerBlock = 64;

struct JumpingErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void Jump(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// libjpeg's own text for the error or warning it reports, then the jump.
[[noreturn]] void RefuseWithMessage(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    qCDebug(lcIo, "JPEG refused: %s", message);
    Jump(info);
}

// Warnings that mean image data is missing end the decode; other warnings
// (stray bytes before a marker and the like) are passed over.
void OnMessage(j_common_ptr info, int level)
{
    if (level == -1 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        RefuseWithMessage(info);
}

void Silent(j_common_ptr) { }

// The decoding work left to a picture, counted in blocks as each scan starts.
struct ScanBudget {
    jpeg_progress_mgr base;
    uint64_t blocksLeft = 0;
    int countedScan = 0;
};

uint64_t BlocksInScan(const jpeg_decompress_struct& info)
{
    uint64_t blocks = 0;
    for (int c = 0; c < info.comps_in_scan; ++c)
        blocks += uint64_t(info.cur_comp_info[c]->width_in_blocks) * info.cur_comp_info[c]->height_in_blocks;
    return blocks;
}

void LimitScans(j_common_ptr common)
{
    if (!common->is_decompressor)
        return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* budget = reinterpret_cast<ScanBudget*>(info->progress);
    if (info->input_scan_number > kMaxScans) {
        qCDebug(lcIo, "JPEG refused: more than %d scans", kMaxScans);
        Jump(common);
    }
    if (info->input_scan_number == budget->countedScan)
        return;
    budget->countedScan = info->input_scan_number;
    const uint64_t blocks = BlocksInScan(*info);
    if (blocks > budget->blocksLeft) {
        qCDebug(lcIo, "JPEG refused: its scans cost more decoding than the picture may");
        Jump(common);
    }
    budget->blocksLeft -= blocks;
}

// Everything that must survive a longjmp lives here, outside the function
// that calls setjmp.
struct JpegState {
    jpeg_decompress_struct info{};
    JumpingErrors errors{};
    ScanBudget progress{};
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

bool Decode(JpegState& state, const unsigned char* data, unsigned long size, const PictureOptions& options)
{
    if (setjmp(state.errors.jump))
        return false;
    jpeg_create_decompress(&state.info);
    state.created = true;
    state.info.mem->max_memory_to_use = kMaxDecoderMemory;
    state.progress.blocksLeft = options.maxPixels / kPixelsPerBlock * kMaxBlockPasses;
    state.info.progress = &state.progress.base;
    jpeg_mem_src(&state.info, data, size);
    if (jpeg_read_header(&state.info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!IsAcceptedPictureSize(state.info.image_width, state.info.image_height, options))
        return false;
    const bool cmyk = IsCmyk(state.info);
    state.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&state.info);
    const JDIMENSION width = state.info.output_width;
    const JDIMENSION height = state.info.output_height;
    if (!IsAcceptedPictureSize(width, height, options) || state.info.output_components != kPictureChannels)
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

}  // namespace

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
    state.errors.base.error_exit = RefuseWithMessage;
    state.errors.base.emit_message = OnMessage;
    state.errors.base.output_message = Silent;
    state.progress.base.progress_monitor = LimitScans;
    if (!Decode(state, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                options))
        return std::nullopt;
    if (options.maskMagenta)
        ApplyMagentaMask(state.picture);
    return std::move(state.picture);
}

}  // namespace io
