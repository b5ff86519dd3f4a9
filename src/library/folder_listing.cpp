#include "library/folder_listing.h"

#include <QFile>

#include <cstring>
#include <dirent.h>

void VisitFolder(const QString& folder, const std::function<void(QByteArrayView name)>& visit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        visit(QByteArrayView(name, qsizetype(std::strlen(name))));
    }
    ::closedir(dir);
}
