// JPEG decoding through libjpeg. The library's default error handler ends the
// process; ours jumps back and the call returns an empty result. Data that
// ends early is a failure, not a picture padded with grey.
#pragma once

#include "platform/io/picture.h"

namespace io {

bool LooksLikeJpeg(QByteArrayView bytes);
std::optional<Picture> DecodeJpeg(QByteArrayView bytes, const PictureOptions& options = {});

}  // namespace io
