#include "trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace yarnloom {

namespace {

// The folders a trash of path may make on its way (the trash folders of the desktop's rule, each
// with its files/ and info/, and Qt 6.4's files/ and info/ below the current folder), children
// before their parents. Only those missing now are kept: what a failed trash made is taken away
// again, and nothing else.
QStringList foldersATrashMayMake(const QString& path) {
    QStringList trashes;
#ifndef Q_OS_UNIX
    Q_UNUSED(path) // Windows' recycle bin makes no folders of its own on the way
#else
    const QString user = QString::number(::getuid());
    const QString root = QStorageInfo(QFileInfo(path).absolutePath()).rootPath();
    if (!root.isEmpty()) {
        trashes << root + QStringLiteral("/.Trash/") + user
                << root + QStringLiteral("/.Trash-") + user;
    }
    trashes << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/Trash");
#endif
    trashes << QDir::currentPath();
    QStringList missing;
    for (const QString& trash : trashes) {
        for (const QString& folder :
             {trash + QStringLiteral("/files"), trash + QStringLiteral("/info"), trash}) {
            if (!QFileInfo::exists(folder)) {
                missing << QDir::cleanPath(folder);
            }
        }
    }
    return missing;
}

// Removes those of folders that a failed trash made, as long as they are empty.
void removeFoldersMade(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo made(folder);
        if (made.isDir() && !made.isSymLink()) {
            QDir().rmdir(folder);
        }
    }
}

// Qt trashes a file off the home's volume into that volume's own trash folder, which it takes
// as it finds it. The volume's top folder may be open to all, so a link or a folder someone else
// may write in that place would hand the file to them: such a trash is refused (one Qt makes
// itself is private). Empty when the trash is fit, else why not.
QString unfitVolumeTrash(const QString& path) {
#ifdef Q_OS_UNIX
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (!volume.isValid() || volume == QStorageInfo(QDir::home())) {
        return {};
    }
    const QString user = QString::number(::getuid());
    for (const QString& trash : {volume.rootPath() + QStringLiteral("/.Trash/") + user,
                                 volume.rootPath() + QStringLiteral("/.Trash-") + user}) {
        struct stat status {};
        if (::lstat(QFile::encodeName(trash).constData(), &status) != 0) {
            continue;
        }
        const bool foreign = S_ISDIR(status.st_mode) && (status.st_uid != ::getuid() ||
                                                         (status.st_mode & (S_IWGRP | S_IWOTH)));
        if (S_ISLNK(status.st_mode) || foreign) {
            return QStringLiteral("the trash folder ") + QDir::cleanPath(trash) +
                   QStringLiteral(" is a link or may be written by other users");
        }
    }
#else
    Q_UNUSED(path) // Windows' recycle bin is the system's own
#endif
    return {};
}

} // namespace

QString moveToTrash(const QString& path) {
    if (const QString unfit = unfitVolumeTrash(path); !unfit.isEmpty()) {
        return unfit;
    }
    const QStringList missing = foldersATrashMayMake(path);
    QFile file(path);
    if (!file.moveToTrash()) {
        removeFoldersMade(missing);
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
    removeFoldersMade(missing);
    return QStringLiteral("no trash folder could be found or made");
}

} // namespace yarnloom
