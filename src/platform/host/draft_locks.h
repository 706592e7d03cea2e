#pragma once

#include <QString>

namespace yarnloom {

// What the lock file at path says of its owner, judged without waiting and without following a
// link: a copy that holds its lock holds an flock on it (QLockFile takes one; on Windows it keeps
// the file open for writing, sharing only reads), so a lock nobody holds belongs to no running
// copy on this host.
enum class LockState { Missing, NotAFile, Held, Free };
LockState probeLock(const QString& path);

// Whether process pid may still run (on this host): true also where that cannot be told.
bool processMayRun(long long pid);

} // namespace yarnloom
