// PNG decoding through libpng. libpng reports errors by longjmp; they come
// back here as an empty result, never as an exit or an abort.
#pragma once

#include "platform/io/picture.h"

namespace io {

bool LooksLikePng(QByteArrayView bytes);
std::optional<Picture> DecodePng(QByteArrayView bytes, const PictureOptions& options = {});

}  // namespace io
