#include "platform/io/png_decode.h"

#include "platform/io/io_logging.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace io {
namespace {

constexpr size_t kSignatureBytes = 8;
// Ancillary chunks (text, profiles) larger than this are refused.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;
// libpng's own blocks are a few rows and the inflate state; a request beyond this
// comes from a length that a file declared and is refused.
constexpr png_alloc_size_t kMaxLibpngBlock = 1024 * 1024;

struct PngSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "truncated data");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

[[noreturn]] void JumpOnError(png_structp png, png_const_charp message)
{
    qCDebug(lcIo, "PNG refused: %s", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) { }

png_voidp AllocateBounded(png_structp, png_alloc_size_t size)
{
    return size <= kMaxLibpngBlock ? std::malloc(size) : nullptr;
}

void Free(png_structp, png_voidp block)
{
    std::free(block);
}

// Everything that must survive a longjmp lives here, outside the function
// that calls setjmp.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source;
    Picture picture;
    std::vector<png_bytep> rows;

    ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void RequestRgba8(png_structp png, png_infop info)
{
    const png_byte colourType = png_get_color_type(png, info);
    png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool Decode(PngState& state, const PictureOptions& options)
{
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_set_read_fn(state.png, &state.source, ReadFromMemory);
    png_set_user_limits(state.png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(state.png, kMaxChunkBytes);
    // Only IHDR, PLTE, tRNS, IDAT and IEND make the picture. libpng reads every other
    // chunk whole into a block of the length the file declares (a text chunk that
    // declares 2 GB gets 2 GB); skipped, a chunk costs nothing.
    png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(state.png, state.info);
    const png_uint_32 width = png_get_image_width(state.png, state.info);
    const png_uint_32 height = png_get_image_height(state.png, state.info);
    if (!IsAcceptedPictureSize(width, height, options))
        return false;
    RequestRgba8(state.png, state.info);
    const size_t rowBytes = static_cast<size_t>(width) * kPictureChannels;
    if (png_get_rowbytes(state.png, state.info) != rowBytes)
        return false;
    state.picture.pixels.resize(rowBytes * height);
    state.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = state.picture.pixels.data() + rowBytes * y;
    png_read_image(state.png, state.rows.data());
    // Reading on to the end chunk makes a cut-off file fail.
    png_read_end(state.png, nullptr);
    state.picture.width = static_cast<int>(width);
    state.picture.height = static_cast<int>(height);
    return true;
}

}  // namespace

bool LooksLikePng(QByteArrayView bytes)
{
    return static_cast<size_t>(bytes.size()) >= kSignatureBytes
        && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignatureBytes) == 0;
}

std::optional<Picture> DecodePng(QByteArrayView bytes, const PictureOptions& options)
{
    if (!LooksLikePng(bytes))
        return std::nullopt;
    PngState state;
    state.source = {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(bytes.size()), 0};
    state.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning, nullptr,
                                         AllocateBounded, Free);
    if (!state.png)
        return std::nullopt;
    state.info = png_create_info_struct(state.png);
    if (!state.info || !Decode(state, options))
        return std::nullopt;
    if (options.maskMagenta)
        ApplyMagentaMask(state.picture);
    return std::move(state.picture);
}

}  // namespace io
