// Numbers in text files and lists: leading white space is skipped, then an
// optional sign and the digits up to the first other character are read; text
// without digits reads as 0. Values beyond the int range stop at its ends.
#pragma once

#include <QStringView>

namespace io {

int ReadLeadingInt(QStringView text);

}  // namespace io
