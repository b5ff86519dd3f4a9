/*
 * Builds recording file names and picks the encoder. RecordingBase joins the folder, the date and
 * a station component, cut so it fits the file system's name limit with room left for the number
 * suffix and the extension. FirstFreeRecordingNumber then tries suffixes 01 to 99 on that base.
 * ChooseEncoder maps a quality index to a row of the encoder tables; index 10, or any index out of
 * range, uses the station's bit rate text instead.
 */
#include "audio/recording_names.h"

#include "audio/audio_logging.h"
#include "ui/encoder_options.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <unistd.h>

namespace {

constexpr int DefaultNameMax = 255;
constexpr int NumberSuffixBytes = 5;  // " [NN]"
constexpr int ExtensionBytes = 4;     // ".log", ".ogg", ".mp3", ".wav"
constexpr int LastNumber = 99;
// Index 10 stands for the station's rate; a station rate that matches no entry falls back to table
// row 4, labelled 128 kb/s.
constexpr int StationQualityIndex = 10;
constexpr int FallbackTableIndex = 4;
constexpr float WavQuality = 320.0f;

constexpr char OggCredit[] = "Xiph.Org Foundation";
constexpr char LameCredit[] = "The LAME Project";

struct StationRate {
    const char* text;
    int tableIndex;
};
// 32 and 64 kb/s share row 0; each higher rate takes the next row, up to 9.
constexpr std::array<StationRate, 11> StationRates = {{{"32 kb/s", 0},
                                                       {"64 kb/s", 0},
                                                       {"80 kb/s", 1},
                                                       {"96 kb/s", 2},
                                                       {"112 kb/s", 3},
                                                       {"128 kb/s", 4},
                                                       {"160 kb/s", 5},
                                                       {"192 kb/s", 6},
                                                       {"224 kb/s", 7},
                                                       {"256 kb/s", 8},
                                                       {"320 kb/s", 9}}};

bool LeftOutOfNames(QChar c)
{
    return c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c);
}

// The text cut at a character so that its UTF-8 takes at most maxBytes.
QString CutToUtf8Bytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is taken and measured as one character, so the cut never splits it.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const int size = int(text.mid(i, units).toUtf8().size());
        // The loop stops at the first character that would overflow: with maxBytes 5, "aé€" (1 + 2
        // + 3 bytes) keeps "aé".
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

// Index 10 follows the station: its rate text after " - ", matched exactly.
void StationTableEntry(const QString& bitrateText, int& tableIndex, QString& labelRate)
{
    // mid(3) drops the " - " prefix, so " - 192 kb/s" becomes "192 kb/s", which must then match an
    // entry exactly.
    const QString text = bitrateText.mid(3);
    for (const StationRate& rate : StationRates) {
        if (text == QLatin1String(rate.text)) {
            tableIndex = rate.tableIndex;
            labelRate = text;
            return;
        }
    }
    tableIndex = FallbackTableIndex;
    labelRate = QStringLiteral("128 kb/s");
}

}  // namespace

QString RecordingNameComponent(const QString& stationName)
{
    QString component;
    component.reserve(stationName.size());
    for (QChar c : stationName) {
        if (!LeftOutOfNames(c))
            component += c;
    }
    return component;
}

QString RecordingBase(const QString& folder, const QString& date, const QString& stationName, int nameMaxBytes)
{
    const QString head = date + " ";
    // With nameMaxBytes 255 and a 10-byte date, head takes 11 bytes, so room = 255 - 11 - 5 - 4 =
    // 235 bytes for the component; a negative room becomes 0.
    const int room = nameMaxBytes - int(head.toUtf8().size()) - NumberSuffixBytes - ExtensionBytes;
    return folder + head + CutToUtf8Bytes(RecordingNameComponent(stationName), std::max(0, room));
}

int FileNameMaxBytes(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const long max = pathconf(path.constData(), _PC_NAME_MAX);
    // A result of 0 or less (an error or no limit), or of 4080 and up, is replaced by 255.
    return max > 0 && max < DefaultNameMax * 16 ? int(max) : DefaultNameMax;
}

QString RecordingBasePathFor(const QString& base, int number)
{
    // Number 7 gives base + " [07]".
    return base + " [" + QString::number(number).rightJustified(2, '0') + "]";
}

int FirstFreeRecordingNumber(const QString& base, const QString& audioExtension)
{
    for (int n = 1; n <= LastNumber; ++n) {
        const QString path = RecordingBasePathFor(base, n);
        const bool logTaken = QFileInfo::exists(path + ".log");
        const bool audioTaken = !audioExtension.isEmpty() && QFileInfo::exists(path + audioExtension);
        if (!logTaken && !audioTaken)
            return n;
    }
    return 0;
}

EncoderChoice ChooseEncoder(const QString& format, int qualityIndex, const QString& bitrateText,
                            const QString& qualityRowText)
{
    int tableIndex = qualityIndex;
    // A row of "  64 kb" becomes the label rate "64 kb/s".
    QString rate = qualityRowText.trimmed() + "/s";
    if (qualityIndex == StationQualityIndex || qualityIndex < 0 || qualityIndex > StationQualityIndex)
        StationTableEntry(bitrateText, tableIndex, rate);

    EncoderChoice choice;
    if (format == "ogg") {
        // tableIndex is always within 0..9 here, either from qualityIndex or from the station
        // table.
        choice = {2, ".ogg", EncoderOggQualities[std::size_t(tableIndex)],
                  QString("Ogg Vorbis (") + OggCredit + ") @ " + rate, "Encoder OGG + Not Working!"};
    } else if (format == "mp3") {
        choice = {1, ".mp3", float(EncoderBitrates[std::size_t(tableIndex)]),
                  QString("Lame MP3 (") + LameCredit + ") @ " + rate, "Encoder MP3 + Not Working!"};
    } else if (format == "wav") {
        choice = {3, ".wav", WavQuality, "WAV-Audio @ uncompressed", "Encoder WAV-Audio + Not Working!"};
    } else {
        // An unknown format leaves type 0 and an empty extension, so there is no encoder; the
        // format goes through LogSafeText before it enters the line.
        choice.failureLine = "Encoder " + LogSafeText(format) + " + Not Working!";
    }
    return choice;
}
