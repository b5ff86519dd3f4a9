// Any bytes as a picture (PNG or JPEG by their first bytes), as the general loader
// and as a station logo would take them, masked or not.
#include "fuzz_support.h"

#include "library/station_file.h"
#include "platform/io/picture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    for (const io::PictureOptions options : {io::PictureOptions{.maskMagenta = false},
                                             io::PictureOptions{.maskMagenta = true, .maxPixels = LogoPixelCap}}) {
        const std::optional<io::Picture> picture = io::DecodePicture(bytes, options);
        if (!picture)
            continue;
        if (picture->pixels.size() != size_t(picture->width) * size_t(picture->height) * io::kPictureChannels
            || uint64_t(picture->width) * uint64_t(picture->height) > options.maxPixels)
            std::abort();
        io::ToQImage(*picture);
    }
    return 0;
}
