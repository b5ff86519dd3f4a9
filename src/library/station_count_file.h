#pragma once
// The remembered station count beside vlm.dat: the stations folder's stamp, when the
// listing that counted it started, and the count. It lets a start skip listing the
// folder, so it is read only when every byte is as written: eight labelled lines of
// plain decimal numbers ending with a CRC-32 of the lines before it. A torn, damaged or
// foreign file reads as nothing, and the folder is listed as without it.
//
// The count is trusted only while the folder has the same device, inode, modification
// and change time AND the listing started at least 2 s after the folder's last change:
// file systems stamp changes with a coarse clock (FAT by 2 s, Linux by the timer tick),
// so a name added just after the listing can carry the very stamp the listing saw.
// Anything added after such a listing gets a later stamp.
#include "library/folder_listing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

inline const QString StationCountFileName = QStringLiteral("vlm_count.txt");

// How long after the folder's last change a listing must start to be trusted later.
inline constexpr int64_t CountTrustMarginNs = 2'000'000'000;

struct RememberedCount {
    FolderStamp folder;
    int64_t listedNs = 0;  // when the listing began, nanoseconds since 1970
    int count = 0;

    bool operator==(const RememberedCount&) const = default;
};

QByteArray FormatRememberedCount(const RememberedCount& remembered);
// Nothing unless the bytes are exactly what FormatRememberedCount writes for some count.
std::optional<RememberedCount> ParseRememberedCount(const QByteArray& bytes);

// The rule above, for the folder's stamp now.
bool CanTrustCount(const RememberedCount& remembered, const FolderStamp& now);
