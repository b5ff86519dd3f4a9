#pragma once
// The start of a stream's body, held back until it is large enough to be typed.
//
// The ICY demuxer names the format of its first piece of data with whatever typefinder
// guesses best on it, and a slow start hands over pieces of a few bytes: guesses on so
// little are wrong now and then. Held back until kFirstPieceBytes have come (or the body
// ended), the first piece holds several frames of any sound format a stream uses.
typedef struct _GstElement GstElement;

namespace sound {

inline constexpr unsigned int kFirstPieceBytes = 4096;

// Holds back what source sends until kFirstPieceBytes came, then sends it as one buffer;
// a body that ends sooner is sent whole before its end. Call before source starts.
void HoldFirstPiece(GstElement* source);

}  // namespace sound
