/*
 * Deletes the station file of the selected station list row after asking, together with its rating
 * file, and then removes the station's record and row. DeleteSelectedStation turns the row's file
 * name into a path with StationFilePath and stops with nothing done when that gives "", as it does
 * for a name that is not plain.
 */
#include "library/station_delete.h"

#include "library/rating_files.h"
#include "library/station_file.h"
#include "library/station_index.h"
#include "library/station_record.h"
#include "platform/gui/requesters.h"
#include "settings/language_texts.h"
#include "settings/time_text.h"
#include "ui/station_list_page.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int DeleteQuestionText = 2;  // L2 "Delete this station"
constexpr int UnknownErrorText = 10;   // E10 "Unknown Error."
constexpr int GroupDigits = 3;
const QString FileDatePattern = QStringLiteral("%d/%m/%Y");
const QString TwoBreaks = QStringLiteral("\r\r");

QString DeleteQuestion(const QString& name, const QString& file, const QString& path)
{
    return Txt(StatusTexts, DeleteQuestionText) + u'?' + TwoBreaks + name + TwoBreaks + file + QStringLiteral(" (")
        + SizeText(QFileInfo(path).size()) + QStringLiteral(" Bytes, ") + FormatFileTime(path, FileDatePattern) + u')';
}

// The record and its row go; the rest of the list stays as it is.
void DropStation(const QString& file, int row)
{
    RemoveStationRecord(file);
    RefillStationRecordArray();
    StationListBox->RemoveRow(row);
}

}  // namespace

QString SizeText(qint64 bytes)
{
    QString text = QString::number(bytes);
    if (text.size() > GroupDigits)
        text.insert(text.size() - GroupDigits, u'.');
    return text;
}

void DeleteSelectedStation()
{
    if (!StationListBox)
        return;
    const int row = StationListBox->SelectedRow();
    const gui::ListRow shown = StationListBox->Row(row);
    const QString path = StationFilePath(shown.extra);
    if (path.isEmpty())
        return;
    // A file that is already gone is only taken off the list, with no question asked.
    if (!QFileInfo::exists(path)) {
        DropStation(shown.extra, row);
        return;
    }
    if (!gui::AskOkCancel(DeleteQuestion(shown.text, shown.extra, path)))
        return;
    // The mark is set before the removal, so it stays set even when the removal fails and the
    // record and row are kept.
    MarkStationDataChanged();
    if (!QFile::remove(path)) {
        gui::MessageWarning(Txt(ErrorTexts, UnknownErrorText));
        return;
    }
    const QString ratingFile = RatingFilePath(shown.extra);
    // RatingFilePath is "" for a name not ending in ".vlm", so such a station has no rating file
    // to remove; the rating file's own removal result is not checked, and the row goes either way.
    if (!ratingFile.isEmpty())
        QFile::remove(ratingFile);
    DropStation(shown.extra, row);
}
