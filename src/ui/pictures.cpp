/*
 * Loads built-in pictures through io::ReadFileOrBuiltIn and decodes them, masking magenta when
 * asked. Results are cached per name and flag set, so later callers share the first result. The
 * cell-strip loaders wrap those cached pictures, and the strip globals start empty here.
 */
#include "ui/pictures.h"

#include "platform/io/builtin_files.h"
#include "platform/io/picture.h"

#include <map>
#include <utility>

// Default-constructed, so each is empty until something assigns it.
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
    // This uses the cache key (name, draw::LoadPlain), which is separate from a masked load of the
    // same name.
    return LoadBuiltInImage(name, draw::LoadPlain);
}

namespace {

QImage DecodeBuiltInImage(const QString& name, int flags)
{
    const std::optional<QByteArray> bytes = io::ReadFileOrBuiltIn(io::BuiltInFolder.toString() + name);
    // A missing file and an undecodable one both end as a null QImage.
    if (!bytes)
        return QImage();
    io::PictureOptions options;
    // Only the LoadMasked bit reaches the decoder; LoadFiltered matters only to LoadBuiltInCells.
    options.maskMagenta = (flags & draw::LoadMasked) != 0;
    const std::optional<io::Picture> picture = io::DecodePicture(*bytes, options);
    return picture ? io::ToQImage(*picture) : QImage();
}

}  // namespace

QImage LoadBuiltInImage(const QString& name, int flags)
{
    // Built-in pictures never change, and the window's build and the default skin ask
    // for most of them twice: each is decoded once in a run (GUI thread only).
    static std::map<std::pair<QString, int>, QImage> decoded;
    // The flags are part of the key, so one name loaded plain and masked makes two entries.
    auto key = std::make_pair(name, flags);
    if (const auto found = decoded.find(key); found != decoded.end())
        return found->second;
    QImage image = DecodeBuiltInImage(name, flags);
    // A null result is stored too, so a missing picture is not read again.
    decoded.emplace(std::move(key), image);
    return image;
}

draw::Strip LoadBuiltInCells(const QString& name, int width, int height, int count, int flags)
{
    return draw::Strip(LoadBuiltInImage(name, flags), width, height, 0, count, (flags & draw::LoadFiltered) != 0);
}

draw::Strip LoadBuiltInStrip(const QString& name)
{
    return draw::Strip(LoadBuiltInImage(name));
}
