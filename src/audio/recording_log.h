#pragma once
// The recording log file: UTF-8 without a byte-order mark, lines ended by CR LF,
// written through at once (nothing waits in a buffer if the program dies), and put on
// the disk when it is closed.
#include <QFile>
#include <QString>

class RecordingLog {
public:
    // Opens the file for writing, an existing one emptied; false when it cannot.
    bool Open(const QString& path);
    bool IsOpen() const { return file.isOpen(); }
    // Text without a line end.
    void Write(const QString& text);
    // Text followed by CR LF.
    void Line(const QString& text = QString());
    // "%H:%M:%S" + " " + text + CR LF.
    void TimedLine(const QString& text);
    // The open file's descriptor, -1 when none.
    int Handle() const { return file.isOpen() ? file.handle() : -1; }
    void Close();

private:
    QFile file;
};
