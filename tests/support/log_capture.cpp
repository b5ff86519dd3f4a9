/*
 * Swaps in a process-wide message handler that appends each line, prefixed by its category, to a
 * mutex-guarded list; the destructor puts the earlier handler back and resets the filter rules.
 */
#include "support/log_capture.h"

#include <QLoggingCategory>
#include <QMutex>

namespace testsupport {
namespace {

QMutex mutex;
QStringList caught;
QtMessageHandler previous = nullptr;

void Catch(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    const QMutexLocker lock(&mutex);
    // A message without a category is filed under "default", giving lines such as "default: text".
    caught << QString::fromUtf8(context.category ? context.category : "default") + QStringLiteral(": ") + text;
}

}  // namespace

LogCapture::LogCapture(bool switchOn)
{
    {
        const QMutexLocker lock(&mutex);
        caught.clear();
    }
    previous = qInstallMessageHandler(Catch);
    if (switchOn)
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.*.debug=true"));
}

LogCapture::~LogCapture()
{
    // Clearing the rules drops the switched-on debug categories, even after a capture that only
    // listened.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
}

QStringList LogCapture::Lines() const
{
    const QMutexLocker lock(&mutex);
    return caught;
}

QString LogCapture::LinesWith(const QString& text) const
{
    return Lines().filter(text).join(u'\n');
}

}  // namespace testsupport
