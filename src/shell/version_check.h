#pragma once
// The monthly version check: the station server's version file names the newest
// build, its version text and its download page.
#include <QString>

// The build number this program is; line 1 of the version file above it is newer.
inline constexpr int ProgramBuildNumber = 130;
// Where the version file is saved in the program folder while it is read.
inline constexpr char VersionFileName[] = "vlm_current.txt";

struct VersionFileAnswer {
    enum Kind {
        NoAnswer,   // 0 or 768 bytes: neither read nor deleted
        NotOpened,  // no file, or it cannot be read
        Read,       // read and deleted
    } kind
        = NotOpened;
    int build = 0;
    QString versionText;
    QString downloadUrl;
};

// Reads the version file by its byte rules, no further than its first lines can reach and
// each line cut short; a file that was read is deleted.
VersionFileAnswer ReadVersionFile(const QString& path);

// The About button's check: downloads and reads the version file when the option is
// on, no newer build is known yet and this month has not been checked; the month is
// stored whenever the check ran.
void RunVersionCheck();

// Line 3 of the last version file read; empty until then.
extern QString NewVersionUrl;
