#include "trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace yarnloom {

QString moveToTrash(const QString& path) {
    QFile file(path);
    if (!file.moveToTrash()) {
        return file.errorString();
    }
    // Where Qt 6.4 can neither find nor make a trash folder, it moves the file into files/ below
    // the current folder, writes info/ beside it and reports success: the file would be lost to
    // the writer in the editor's home folder. Put back, it counts as the failure it is.
    const QFileInfo moved(file.fileName());
    if (moved.isAbsolute()) {
        return {};
    }
    const QDir here = QDir::current();
    const QString misplaced = moved.absoluteFilePath();
    if (!QFile::rename(misplaced, path)) {
        return QStringLiteral("no trash folder could be made, and the file is now ") + misplaced;
    }
    QFile::remove(
        here.filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    here.rmdir(QStringLiteral("files"));
    here.rmdir(QStringLiteral("info"));
    return QStringLiteral("no trash folder could be found or made");
}

} // namespace yarnloom
