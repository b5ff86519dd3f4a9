#include "platform/io/text_lines.h"

#include <QString>

namespace io {
namespace {

// One rule for bytes and for decoded text.
template <typename Line, typename Text> QList<Line> SplitLinesOf(const Text& text)
{
    QList<Line> lines;
    Line line;
    bool pending = false;  // units seen since the last terminator
    for (const auto unit : text) {
        if (unit == u'\n' || unit == u'\0') {
            lines.append(line);
            line.clear();
            pending = false;
        } else {
            pending = true;
            if (unit != u'\r')
                line.append(unit);
        }
    }
    if (pending)
        lines.append(line);
    return lines;
}

}  // namespace

QList<QByteArray> SplitLines(QByteArrayView bytes)
{
    return SplitLinesOf<QByteArray>(bytes);
}

QStringList SplitLines(QStringView text)
{
    return SplitLinesOf<QString>(text);
}

}  // namespace io
