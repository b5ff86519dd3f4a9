/*
 * Drives a recording from the GUI thread. StartRecording picks a free numbered file base, makes a
 * controller, opens the log, tunes the second connection and initialises the encoder; it then
 * either enters recording or undoes the start through EndFailedStart. StopRecording stops the
 * encoder before it reads the write error, then ends the log and releases the controller's system.
 * LogRecordingTitle reads the stream's tags and writes a song line whenever the text changes, and
 * ends a recording whose file can take no more. The shared state lives in the globals declared in
 * recording.h.
 */
#include "audio/recording.h"

#include "audio/audio_logging.h"
#include "audio/now_playing_stream.h"
#include "audio/playback.h"
#include "audio/proxy_login.h"
#include "audio/recorder/encoder.h"
#include "audio/recording_controller.h"
#include "audio/recording_log.h"
#include "audio/recording_names.h"
#include "library/shell_requests.h"
#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "settings/time_text.h"
#include "ui/options_page.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int RecordingActive = 0;
QString RecordingStationName;
int RecordPaneShown = 0;
std::unique_ptr<TFMODController> RecordingController;
QString RecordingBasePath;
QString RecordingSongText;
QString LoggedRecordingSong;
long long RecordingSongStart = 0;

namespace {

RecordingLog RecordingLogFile;
// The running recording's audio file.
QString RecordingAudioPath;

// RecordingTexts.
constexpr int StartRecordingText = 0;    // R0 "Start Recording"
constexpr int StopRecordingText = 1;     // R1 "Stop Recording"
constexpr int StartedRecordingText = 2;  // R2 "Started Recording"
constexpr int StoppedRecordingText = 3;  // R3 "Stopped Recording"
constexpr int ConnectingText = 4;        // R4 "Connecting to"
constexpr int ConnectionFailedText = 5;  // R5 "Connection failed"
// Cells of RecordIconStrip.
constexpr int RecordCell = 2;
constexpr int RecordingCell = 3;
constexpr int LogRuleLength = 81;
constexpr char NumbersTakenText[] = "Not recorded: the numbers 01 to 99 are all taken!";

long long MillisecondClock()
{
    using namespace std::chrono;
    const long long ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return ms == 0 ? 1 : ms;  // 0 means "no song line yet"
}

QString R(int index)
{
    return Txt(RecordingTexts, index);
}

void AddPaneRow(const QString& text)
{
    RecordLogBox->AddRow({text, 0, -1, FormatNow("%H:%M"), QString()});
}

void ShowRecordPane()
{
    RecordPaneShown = 1;
    PlayerPanes[RecordLogPane]->Show(true);
    PlayerPanes[ServerListPane]->Show(false);
    PlayerPanes[SongHistoryPane]->Show(false);
}

void EnableEncoderCombos(bool on)
{
    // While the format is wav, the quality combo is left as it is, since WAV ignores quality; only
    // the format combo follows `on` then.
    if (EncoderQualityCombo && SettingsEncoderFormat != "wav")
        EncoderQualityCombo->SetEnabled(on);
    if (EncoderFormatCombo)
        EncoderFormatCombo->SetEnabled(on);
}

// The folder's entries of the files just made reach the disk with the files' bytes.
void SyncFolderEntries(const QString& folder)
{
    // An empty folder setting is synced as the working directory. O_DIRECTORY makes the open fail
    // on anything that is not a folder.
    const int fd
        = ::open(QFile::encodeName(folder.isEmpty() ? "." : folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // A failed folder sync is only logged; the recording goes on.
    if (::fsync(fd) != 0)
        qCDebug(lcAudio, "the recordings folder %s did not reach the disk: %s", qUtf8Printable(folder),
                strerrordesc_np(errno));
    ::close(fd);
}

// In the fixed English form of the program's other failed writes, with the system's
// reason (in English, as the log's other texts).
QString WriteFailureText(const QString& path, int error)
{
    // A number with no description gives null, which shows as "unknown error".
    const char* reason = strerrordesc_np(error);
    return "Couldn't write to " + LogSafeText(QFileInfo(path).fileName()) + "! ("
        + QString::fromUtf8(reason ? reason : "unknown error") + ")";
}

void PrintLine(const QString& line)
{
    // The line is converted to the local encoding and flushed at once, so it shows even when
    // stdout is a pipe or a file.
    std::fputs((line + "\n").toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString QualityRowText(int index)
{
    // With no combo, or an index outside its rows, ChooseEncoder gets an empty text.
    if (EncoderQualityCombo && index >= 0 && index < EncoderQualityCombo->RowCount())
        return EncoderQualityCombo->RowText(index);
    return QString();
}

void WriteLogHeader()
{
    // The header is the title, a rule of 81 dashes, the station with the date, a blank line, and
    // the timed connecting line.
    RecordingLogFile.Line(RecordingLogTitle);
    RecordingLogFile.Line(QString(LogRuleLength, '-'));
    RecordingLogFile.Line(LogSafeText(CurrentStationName) + " (" + FormatCurrentTime("%A %d %b %Y") + ")");
    RecordingLogFile.Line();
    RecordingLogFile.TimedLine(R(ConnectingText) + ": " + UrlForLog(CurrentStreamUrl));
}

// A start that does not record: the pane row and log lines say why, the controller's
// stream and system go.
void EndFailedStart(const QString& reason)
{
    // The pane row comes first, so the reason shows even when no log could be opened.
    AddPaneRow(reason);
    RecordingActive = 0;
    EnableEncoderCombos(true);
    // The encoder is detached and finished before the stream stops. One UpdateSystem lets the
    // system handle the stop before the system is released.
    if (RecordingController) {
        RecordingController->StopEncoding();
        RecordingController->Close();
        RecordingController->UpdateSystem();
        RecordingController->ReleaseSystem();
    }
    if (RecordingLogFile.IsOpen()) {
        RecordingLogFile.Line();
        RecordingLogFile.TimedLine(reason);
        RecordingLogFile.Close();
    }
    // An empty base marks that no recording runs.
    RecordingBasePath.clear();
}

void EnterRecording(const EncoderChoice& encoder)
{
    RecordButton->SetStripCell(RecordIconStrip, RecordingCell);
    RecordingStationName = CurrentStationName;
    RecordButton->SetTooltip(R(StopRecordingText) + " (" + RecordingStationName + ")");
    AddPaneRow(encoder.label);
    AddPaneRow(R(StartedRecordingText) + ": " + LogSafeText(CurrentStationName));
    if (RecordingLogFile.IsOpen()) {
        RecordingLogFile.TimedLine(encoder.label);
        RecordingLogFile.TimedLine(R(StartedRecordingText) + ": " + LogSafeText(CurrentStationName));
        RecordingLogFile.Line();
    }
    RecordingActive = 1;
    EnableEncoderCombos(false);
    // This must come before StartEncoding. From here on the encoder keeps its own duplicate of the
    // log's descriptor, and every sync of the audio file also syncs the log.
    RecordingController->SyncAlongside(RecordingLogFile.Handle());
    RecordingController->StartEncoding();
}

}  // namespace

void StartRecording()
{
    ShowRecordPane();
    const QString folder = SettingsRecordingsFolder;
    // madeFolder is true only when this call created the folder. The parent's entry for the new
    // folder is then synced as well.
    const bool madeFolder = !folder.isEmpty() && QDir().mkdir(folder);  // the last folder level only
    RecordLogBox->Clear();
    RecordingSongStart = 0;
    LoggedRecordingSong.clear();

    const EncoderChoice encoder = ChooseEncoder(SettingsEncoderFormat, SettingsEncoderQuality, CurrentBitrateText,
                                                QualityRowText(SettingsEncoderQuality));
    const QString base
        = RecordingBase(folder, FormatCurrentTime("%y%m%d"), CurrentStationName, FileNameMaxBytes(folder));
    // 0 means every number is taken. The start ends before any controller or file is made, so the
    // previous controller stays in place.
    const int number = FirstFreeRecordingNumber(base, encoder.extension);
    if (number == 0) {
        AddPaneRow(NumbersTakenText);  // nothing of an earlier recording is overwritten
        return;
    }
    RecordingBasePath = RecordingBasePathFor(base, number);

    // This replaces the last recording's controller. Its destructor deletes that controller's
    // encoder and releases its system.
    RecordingController = TFMODController::Create();
    // The proxy is set only when the check returns 1; otherwise the stream connects without one.
    if (RecordingController && CheckProxySettings(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer) == 1)
        RecordingController->SetProxy(ProxyText(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer));
    AddPaneRow(R(ConnectingText) + ": " + UrlForLog(CurrentStreamUrl));
    // The log is opened before tuning, so its connecting line is written even when the connection
    // then fails.
    if (RecordingLogFile.Open(RecordingBasePath + ".log"))
        WriteLogHeader();
    if (RecordingController)
        RecordingController->TuneTo(CurrentStreamUrl);

    int encoderReady = 0;
    RecordingAudioPath = RecordingBasePath + encoder.extension;
    // A type of 0, or no controller, leaves encoderReady at 0, and the start fails below.
    if (RecordingController && encoder.type != 0) {
        const std::string path = QFile::encodeName(RecordingAudioPath).toStdString();
        encoderReady = RecordingController->InitEncoder(encoder.type, path, encoder.quality);
    }
    // Folder entries are synced only once the audio file exists, so the new names reach the disk
    // together with the file's header.
    if (encoderReady == 1) {
        SyncFolderEntries(folder);
        if (madeFolder)
            SyncFolderEntries(QFileInfo(QDir(folder).absolutePath()).path());
    }
    // The failure line is printed whenever the encoder is not ready, including when the connection
    // failed as well.
    if (encoderReady == 0)
        PrintLine(encoder.failureLine);

    // A failed connection is reported ahead of a failed encoder. EndFailedStart then stops the
    // encoder and closes the stream.
    if (!RecordingController || !RecordingController->HasChannel())
        EndFailedStart(R(ConnectionFailedText) + ": " + LogSafeText(CurrentStationName));
    else if (encoderReady == 0)
        EndFailedStart(encoder.failureLine);  // a recording that would write nothing
    else
        EnterRecording(encoder);
}

void StopRecording()
{
    // The pane is shown and the combos are enabled even when no recording runs.
    ShowRecordPane();
    EnableEncoderCombos(true);
    if (RecordingActive != 1)
        return;
    // Both files are whole and on the disk before the pane says the recording stopped.
    int writeError = 0;
    if (RecordingController) {
        RecordingController->StopEncoding();
        // The error is read after StopEncoding, so it includes failures of the final flush, sync
        // and fclose.
        writeError = RecordingController->WriteError();
        RecordingController->Close();
    }
    const QString failure = writeError != 0 ? WriteFailureText(RecordingAudioPath, writeError) : QString();
    if (RecordingLogFile.IsOpen()) {
        RecordingLogFile.Line();  // ends the open song line
        if (!failure.isEmpty())
            RecordingLogFile.TimedLine(failure);
        RecordingLogFile.TimedLine(R(StoppedRecordingText) + "!");
        RecordingLogFile.Close();
    }
    if (!failure.isEmpty()) {
        qCDebug(lcAudio, "cannot write the recording %s: %s", qUtf8Printable(RecordingAudioPath),
                strerrordesc_np(writeError));
        AddPaneRow(failure);
    }
    AddPaneRow(R(StoppedRecordingText) + "!");
    qCDebug(lcAudio, "recording stopped: %s", qUtf8Printable(RecordingBasePath));
    RecordButton->SetStripCell(RecordIconStrip, RecordCell);
    RecordButton->SetTooltip(R(StartRecordingText) + " (" + CurrentStationName + ")");
    // The system is released only after the pane and button show the stop.
    if (RecordingController) {
        RecordingController->UpdateSystem();
        RecordingController->ReleaseSystem();
    }
    RecordingActive = 0;
    RecordingBasePath.clear();
}

void LogRecordingTitle()
{
    if (RecordingActive != 1 || !RecordingController)
        return;
    // A file that can take no more ends the recording before its log tells of sound
    // that is not in it.
    if (RecordingController->WriteError() != 0) {
        StopRecording();
        return;
    }
    const sound::SoundHandle sound = RecordingController->Sound();
    std::string data;
    RecordingSongText.clear();
    // The same data string is reused for both tags. A title alone becomes the song text.
    if (sound::GetSoundTag(sound, "TITLE", data) == sound::Ok) {
        const QString title = DecodeTagText(data);
        if (!title.isEmpty())
            RecordingSongText = title;
    }
    // For example, TITLE "Song" with ARTIST "Band" gives "Band - Song". An ARTIST tag that cannot
    // be read leaves the title alone.
    if (sound::GetSoundTag(sound, "ARTIST", data) == sound::Ok) {
        const QString artist = DecodeTagText(data);
        if (!artist.isEmpty() && !RecordingSongText.isEmpty())
            RecordingSongText = artist + " - " + RecordingSongText;
        else
            RecordingSongText = artist;
    }
    // An unchanged text writes nothing, and the current song line stays open.
    if (RecordingSongText.isEmpty() || RecordingSongText == LoggedRecordingSong)
        return;
    if (RecordingLogFile.IsOpen()) {
        const long long now = MillisecondClock();
        // For example, a song begun at 10000 ms and replaced at 135500 ms logs 125 seconds.
        if (RecordingSongStart != 0)
            // Whole seconds: the song's length is logged truncated, not rounded.
            // NOLINTNEXTLINE(bugprone-integer-division)
            RecordingLogFile.Line(FormatMinutesSeconds(float((now - RecordingSongStart) / 1000)));
        // Write leaves the line open. The next song's length, or the blank Line in StopRecording,
        // ends it.
        RecordingLogFile.Write(FormatNow("%H:%M:%S") + " " + LogSafeText(RecordingSongText));
        RecordingSongStart = now;
    }
    // The text is stored even when no log is open, so the same song is not treated as new again.
    LoggedRecordingSong = RecordingSongText;
}

void UpdateRecorderSystem()
{
    if (RecordingController)
        RecordingController->UpdateSystem();
}

void HandleRecordingEvent(const gui::Event& event)
{
    if (event.kind != gui::EventKind::GadgetAction)
        return;
    // The main window is expanded before the button toggles the recording.
    Shell().expandMainWindow();
    if (RecordingActive == 1)
        StopRecording();
    else
        StartRecording();
}
