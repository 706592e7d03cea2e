#pragma once

#include <QString>

namespace yarnloom {

// Moves a file to the desktop's trash (QFile::moveToTrash). Returns an empty string when it is
// there, otherwise why not; the file then stays where it was.
QString moveToTrash(const QString& path);

} // namespace yarnloom
