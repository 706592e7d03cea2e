#include "folder_listing.h"

#include <QDir>
#include <QRegularExpression>

#include "platform/drives.h"

namespace yarnloom {

namespace {
// Coarser than any file system's modification times (FAT keeps two seconds).
constexpr int TimeResolutionSeconds = 2;
} // namespace

FolderListing::FolderListing(QObject* parent) : QObject(parent) {}

const QFileInfoList& FolderListing::entries(const QString& folder) {
    const QDateTime modified = QFileInfo(folder).lastModified();
    const bool unchanged = modified.isValid() && modified == modified_ &&
                           modified.secsTo(readAt_) > TimeResolutionSeconds;
    if (current_ && folder == folder_ && unchanged) {
        return entries_;
    }
    readAt_ = QDateTime::currentDateTimeUtc();
    modified_ = modified;
    folder_ = folder;
    entries_ = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                              QDir::System,
                                          QDir::Name | QDir::IgnoreCase);
    ++reads_;
    if (!std::exchange(current_, true)) {
        // The user's next action reads again.
        QMetaObject::invokeMethod(
            this, [this] { current_ = false; }, Qt::QueuedConnection);
    }
    return entries_;
}

QStringList folderNames(const QFileInfoList& entries) {
    // Dot folders too: the game's own Wine prefix is one. Windows hides by an attribute, not by
    // the name, and its hidden folders stay hidden.
    const bool showHidden = HostDriveStyle == DriveStyle::Posix;
    QStringList names;
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && (showHidden || !entry.isHidden())) {
            names.append(entry.fileName());
        }
    }
    return names;
}

QStringList fileNames(const QFileInfoList& entries, const QString& pattern) {
    // "*.txt" and its like match by their ending alone, far faster than the general pattern.
    const QString ending = pattern.mid(1);
    const bool byEnding = pattern.startsWith(QLatin1Char('*')) &&
                          !ending.contains(QRegularExpression(QStringLiteral("[*?\\[\\]]")));
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || entry.isHidden()) {
            continue;
        }
        const QString name = entry.fileName();
        if (byEnding ? name.endsWith(ending, Qt::CaseInsensitive) : match.match(name).hasMatch()) {
            names.append(name);
        }
    }
    return names;
}

} // namespace yarnloom
