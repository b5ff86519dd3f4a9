/*
 * Works out the recording format rows: an MP3 row first when asked for, then Ogg and WAV, with the
 * selected row found from the stored format. It also builds the quality row texts.
 */
#include "shell/encoder_rows.h"

#include "ui/encoder_options.h"

#include <QDir>
#include <QFileInfo>

int Mp3LibraryPresent(const QString& folder)
{
    // A folder of that name is no library; a link to the library file is.
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(Mp3LibraryFileName))).isFile() ? 1 : 0;
}

EncoderFormatChoice ChooseEncoderFormatRows(bool mp3Available, const QString& storedFormat)
{
    EncoderFormatChoice choice;
    if (mp3Available)
        choice.rows.push_back({"mp3", Mp3FormatIcon});
    choice.rows.push_back({"ogg", OggFormatIcon});
    choice.rows.push_back({"wav", WavFormatIcon});
    if (!mp3Available)
        choice.selected = 0;
    choice.format = storedFormat.toLower();
    const int offset = mp3Available ? 1 : 0;
    // Without MP3, a stored "mp3" selects row 0, which is Ogg, and the format becomes "ogg". An
    // unknown format keeps -1 only when MP3 is offered.
    if (choice.format == "mp3") {
        choice.selected = 0;
        if (!mp3Available)
            choice.format = "ogg";
    } else if (choice.format == "ogg") {
        choice.selected = offset;
    } else if (choice.format == "wav") {
        choice.selected = 1 + offset;
    }
    return choice;
}

QStringList EncoderQualityRowTexts()
{
    QStringList rows;
    for (int rate : EncoderBitrates)
        rows << QString::number(rate).rightJustified(4, ' ') + " kb";
    rows << " ~~ kb";
    return rows;
}
