#pragma once
// The recording formats and qualities that the options page offers, made with the
// page and read by the recorder. Both tables are indexed by the quality row (row 10,
// " ~~ kb", follows the station's bit rate and has no entry).
#include <array>

inline constexpr int EncoderQualityRows = 10;
inline constexpr std::array<int, EncoderQualityRows> EncoderBitrates = {64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
inline constexpr std::array<float, EncoderQualityRows> EncoderOggQualities
    = {0.005f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

// 1 when the MP3 encoder library lies in the program folder (set by the window build).
extern int Mp3EncoderAvailable;
