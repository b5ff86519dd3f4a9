#include "platform/gui/requesters.h"

#include "platform/gui/application.h"
#include "platform/gui/requester_wait.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

namespace gui {
namespace {

bool autoAnswer = false;
bool autoAnswerYes = true;
QString lastText;

// VELMORA_AUTO_ANSWER=yes|no answers every box at once and prints its text to stderr,
// so that a whole program can run unattended in tests.
void ReadAutoAnswerFromEnvironment()
{
    static bool read = false;
    if (read)
        return;
    read = true;
    const QByteArray answer = qgetenv("VELMORA_AUTO_ANSWER");
    if (!answer.isEmpty()) {
        autoAnswer = true;
        autoAnswerYes = answer != "no";
    }
}

std::function<void()> waitHook;

// The answer a terminate request gives: the box's negative button.
int NegativeAnswer(QMessageBox::StandardButtons buttons)
{
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
}

int ShowBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
{
    ReadAutoAnswerFromEnvironment();
    lastText = text;
    fprintf(stderr, "message box: %s\n", text.toUtf8().constData());
    if (autoAnswer)
        return autoAnswerYes ? QMessageBox::Ok : NegativeAnswer(buttons);
    // The exit a signal or the session's end started must end: the text on standard
    // error is all the report there can be.
    if (SystemAskedToEnd())
        return NegativeAnswer(buttons);
    auto* box = new QMessageBox(icon, ApplicationTitle(), text, buttons);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QMessageBox> guard = box;
    const int answer = OpenAndWait(box);
    delete guard;
    return answer == -1 ? NegativeAnswer(buttons) : answer;
}

bool openFileAuto = false;
QString openFileAnswer;

// "Name (*.a *.b):a,b; Other (*.c):c" -> "Name (*.a *.b);;Other (*.c)".
QString QtFilter(const QString& filter)
{
    QStringList parts;
    for (const QString& part : filter.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.lastIndexOf(u':');
        parts << (colon < 0 ? part : part.left(colon)).trimmed();
    }
    return parts.join(QStringLiteral(";;"));
}

}  // namespace

QString AskOpenFile(const QString& title, const QString& filter)
{
    if (openFileAuto)
        return openFileAnswer;
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, title, QString(), QtFilter(filter));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    const int answer = OpenAndWait(dialog, true);
    QString chosen;
    if (dialog && answer == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    delete dialog;
    return chosen;
}

void SetOpenFileAutoAnswer(bool enabled, const QString& path)
{
    openFileAuto = enabled;
    openFileAnswer = path;
}

void MessageWarning(const QString& text)
{
    ShowBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

void MessageInfo(const QString& text)
{
    ShowBox(QMessageBox::Information, text, QMessageBox::Ok);
}

bool AskOkCancel(const QString& text)
{
    return ShowBox(QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void RunRequesterWaitHook()
{
    if (waitHook)
        waitHook();
}

void SetRequesterWaitHook(std::function<void()> hook)
{
    waitHook = std::move(hook);
}

void SetRequesterAutoAnswer(bool enabled, bool yes)
{
    autoAnswer = enabled;
    autoAnswerYes = yes;
}

QString LastRequesterText()
{
    return lastText;
}

}  // namespace gui
