#pragma once
// Which of GStreamer's typefinders may name what a stream holds.
//
// A typefinder guesses a format from the first bytes, and the most probable guess wins
// however little data it saw: a live stream joined on any byte of its sound was taken
// for subtitles (a first byte "["), plain text or H.263 video now and then. This player
// plays only sound, so only the typefinders of sound formats stay, with those of the
// containers that streams carry sound in and of the pages a web server answers in place
// of a stream (so those still read as what they are).
namespace sound {

// Removes every other typefinder from GStreamer's registry, once: each stream's build
// calls it before its pipeline starts. Not part of the start: loading the typefinders'
// plugins takes some 25 ms, which the first stream's typefinding costs in any case.
void KeepStreamTypefinders();

}  // namespace sound
