#pragma once
// The recording options' rows: which formats the format combo offers and selects, and
// the quality rows. The MP3 format is offered only when the MP3 encoder library lies
// in the program folder.
#include "audio/recorder/codec_mp3.h"  // Mp3LibraryFileName: the file the recorder loads

#include <QString>
#include <QStringList>
#include <vector>

// Icons of "vlm_enc_formats.png".
inline constexpr int Mp3FormatIcon = 0;
inline constexpr int OggFormatIcon = 1;
inline constexpr int WavFormatIcon = 2;

struct EncoderFormatRow {
    QString text;
    int icon;
};

struct EncoderFormatChoice {
    std::vector<EncoderFormatRow> rows;
    int selected = -1;  // -1: no row
    QString format;     // the stored format, lower case, "ogg" when "mp3" is not offered
};

// 1 when the program folder (the current directory) holds the library as a file.
int Mp3LibraryPresent(const QString& folder = QStringLiteral("."));
EncoderFormatChoice ChooseEncoderFormatRows(bool mp3Available, const QString& storedFormat);
// The eleven quality rows: ten fixed bit rates, then " ~~ kb" (the station's own).
QStringList EncoderQualityRowTexts();
