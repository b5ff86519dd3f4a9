#pragma once
// What a recording is called and how it is encoded: the file names (one base for the
// log and the audio file), the encoder by format and quality with its label, and the
// outside texts made safe for the log and the pane.
#include <QString>

// The station name as one file-name component: \ / : * ? " < > | and characters below
// code 32 are left out.
QString RecordingNameComponent(const QString& stationName);

// folder + date + " " + the station's component, the component cut (at a character) so
// that base + " [NN]" + a four-byte extension fits nameMaxBytes of UTF-8.
QString RecordingBase(const QString& folder, const QString& date, const QString& stationName, int nameMaxBytes);
// The longest file name the folder's file system takes (255 when it cannot tell).
int FileNameMaxBytes(const QString& folder);

// The first NN from 01 to 99 for which neither base + " [NN].log" nor base + " [NN]" +
// audioExtension exists (as file or folder); 0 when all are taken.
int FirstFreeRecordingNumber(const QString& base, const QString& audioExtension);
QString RecordingBasePathFor(const QString& base, int number);

struct EncoderChoice {
    int type = 0;         // recorder type, 0: no encoder
    QString extension;    // ".ogg", ".mp3", ".wav"; empty for no encoder
    float quality = 0;    // kbit/s for MP3, base quality for Ogg, 320 for WAV
    QString label;        // the encoder label of the pane and the log
    QString failureLine;  // the standard-output line when the encoder cannot be set up
};

// The encoder for the format setting and quality index 0..10 (10: the station's bit rate
// from bitrateText, " - 192 kb/s"); qualityRowText is the quality combo's row of that
// index (for example "  64 kb").
EncoderChoice ChooseEncoder(const QString& format, int qualityIndex, const QString& bitrateText,
                            const QString& qualityRowText);
