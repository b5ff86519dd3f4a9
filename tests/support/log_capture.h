#pragma once
// Catches the program's diagnostic lines ("category: text") while it lives. By default
// it switches every velmora.* debug line on, as QT_LOGGING_RULES="velmora.*.debug=true"
// does; made with switchOn false it only listens, so that a test sees what a user gets
// without the rules. One capture at a time; lines of any thread are caught.
#include <QString>
#include <QStringList>

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(bool switchOn = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList Lines() const;
    // The caught lines that hold `text`, joined by newlines ("" when none does).
    QString LinesWith(const QString& text) const;
};

}  // namespace testsupport
