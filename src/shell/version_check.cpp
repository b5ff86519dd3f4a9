#include "shell/version_check.h"

#include "library/server_update.h"
#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"
#include "settings/settings.h"
#include "settings/settings_text.h"
#include "settings/time_text.h"
#include "ui/about_page.h"

#include <QFile>
#include <QFileInfo>

QString NewVersionUrl;

namespace {

// Both sizes are what a failed transfer leaves behind, never a real answer.
constexpr qint64 EmptyFileSize = 0;
constexpr qint64 BrokenFileSize = 768;
// The file is three short lines: a longer answer is no version file, and a file left in
// the folder is read no further than this, each line cut to VersionLineCap characters.
constexpr qint64 VersionFileCap = 64 * 1024;
constexpr qsizetype VersionLineCap = 1024;
const QString MonthPattern = QStringLiteral("%Y/%m");
const QString BuildPrefix = QStringLiteral("Build ");

void ShowAnswer(const VersionFileAnswer& answer)
{
    if (answer.kind == VersionFileAnswer::NoAnswer)
        return;  // the button keeps its state
    if (answer.kind == VersionFileAnswer::NotOpened) {
        NewVersionButton->Show(false);
        return;
    }
    NewVersionUrl = answer.downloadUrl;
    NewVersionButton->SetTooltip(BuildPrefix + answer.versionText);
    NewVersionButton->Show(answer.build > ProgramBuildNumber);
}

}  // namespace

VersionFileAnswer ReadVersionFile(const QString& path)
{
    VersionFileAnswer answer;
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : -1;
    if (size == EmptyFileSize || size == BrokenFileSize) {
        answer.kind = VersionFileAnswer::NoAnswer;
        return answer;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return answer;
    const QList<QByteArray> lines = io::SplitLines(file.read(VersionFileCap));
    file.close();
    auto line
        = [&lines](int i) { return i < lines.size() ? QString::fromLatin1(lines[i].left(VersionLineCap)) : QString(); };
    answer.kind = VersionFileAnswer::Read;
    answer.build = io::ReadLeadingInt(line(0));
    answer.versionText = line(1);
    answer.downloadUrl = TrimLowCodes(line(2)).toString();
    QFile::remove(path);
    return answer;
}

void RunVersionCheck()
{
    if (!NewVersionUrl.isEmpty() || SettingsAutoUpdateCheck != 1 || SettingsLastUpdateCheck == FormatNow(MonthPattern))
        return;
    AutoDownloadActive = 1;
    // The download's own time-outs bound the wait; its result is not needed.
    DownloadToFile(SettingsServerUrl + "vlm_win.txt", QString::fromLatin1(VersionFileName), VersionFileCap);
    ShowAnswer(ReadVersionFile(QString::fromLatin1(VersionFileName)));
    SettingsLastUpdateCheck = FormatNow(MonthPattern);
    AutoDownloadActive = 0;
}
