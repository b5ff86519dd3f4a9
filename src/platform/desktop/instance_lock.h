#pragma once
// The single-instance lock: an exclusive flock on a per-user lock file, in
// $XDG_RUNTIME_DIR when it is the user's own folder, else in the user's home.
// The kernel drops the lock when the holding process ends in any way, so a crashed
// instance never blocks the next one.
#include <QString>

// The descriptor of the lock file, 0 when none is held.
extern int InstanceMutex;

// Registers ReleaseInstanceMutex to run at process exit; runs once.
int InitInstanceUnit();

// 1 when this is the first instance of that name; 0 when another process holds the
// lock or the lock file cannot be made. The descriptor is kept in both cases.
int AcquireInstanceMutex(const QString& name);

// Closes the lock file, which drops the lock.
int ReleaseInstanceMutex();

// Where the lock file of that name lies ("" when there is no safe folder for it).
QString InstanceLockPath(const QString& name);
