#include "platform/io/text_lines.h"

namespace io {

QList<QByteArray> SplitLines(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    bool pending = false; // bytes seen since the last terminator
    for (char byte : bytes) {
        if (byte == '\n' || byte == '\0') {
            lines.append(line);
            line.clear();
            pending = false;
        } else {
            pending = true;
            if (byte != '\r')
                line.append(byte);
        }
    }
    if (pending)
        lines.append(line);
    return lines;
}

} // namespace io
