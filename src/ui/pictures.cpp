#include "ui/pictures.h"

#include "platform/io/builtin_files.h"
#include "platform/io/picture.h"

draw::Strip MuteStopStrip;
draw::Strip RecordIconStrip;
draw::Strip ListModeStrip;
draw::Strip ConnectDotsStrip;
draw::Strip StationRowIconStrip;
draw::Strip MeterLeftStrip;
draw::Strip MeterRightStrip;
draw::Strip SearchIconStrip;
QImage SearchPixmap;

QImage LoadBuiltInImage(const QString& name)
{
    const std::optional<QByteArray> bytes = io::ReadFileOrBuiltIn(io::BuiltInFolder.toString() + name);
    if (!bytes)
        return QImage();
    const std::optional<io::Picture> picture = io::DecodePicture(*bytes);
    return picture ? io::ToQImage(*picture) : QImage();
}

draw::Strip LoadBuiltInStrip(const QString& name)
{
    return draw::Strip(LoadBuiltInImage(name));
}
