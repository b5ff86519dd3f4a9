#include "library/server_list.h"

#include "library/station_file.h"
#include "platform/io/text_codec.h"

#include <QStringDecoder>

namespace {
constexpr qsizetype GroupDigits = 3;
const QString Extension = QStringLiteral(".vlm");
}  // namespace

QString GetListLineFileName(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return (eq < 0 ? QString() : line.left(eq)) + Extension;
}

QString GetListLineSize(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.mid(eq + 1);
}

bool IsUsableListName(const QString& fileName)
{
    return fileName.size() > Extension.size() && !fileName.contains(u':') && IsPlainFileName(fileName);
}

ServerList SplitServerList(const QByteArray& listBytes)
{
    ServerList list;
    if (!io::StartsWithByteOrderMark(listBytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(listBytes);
        if (!utf8.hasError()) {
            list.entries = text.split(u'\n');
            list.coding = ListCoding::Utf8;
            return list;
        }
    } else {
        list.coding = ListCoding::Utf8;
    }
    list.entries = io::DecodeText(listBytes).split(u'\n');
    return list;
}

QByteArray ListNameBytes(const QString& name, ListCoding coding)
{
    return coding == ListCoding::Utf8 ? name.toUtf8() : io::EncodeLatin1(name);
}

bool ListNamesAStation(const QStringList& entries)
{
    for (const QString& entry : entries)
        if (IsUsableListName(GetListLineFileName(entry)))
            return true;
    return false;
}

QString GroupedSizeText(const QString& sizeText)
{
    QString text = sizeText;
    if (text.size() > GroupDigits)
        text.insert(text.size() - GroupDigits, u'.');
    return text;
}
