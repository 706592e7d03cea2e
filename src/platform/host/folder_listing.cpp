#include "folder_listing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "platform/host/drives.h"

namespace yarnloom {

namespace {
// Coarser than any file system's modification times (FAT keeps two seconds).
constexpr int TimeResolutionSeconds = 2;

// Every entry of folder in the order QDir::Name | QDir::IgnoreCase gives: by the lower-case names,
// compared code unit by code unit, through std::sort. QDir lowers names inside its comparisons and
// copies every entry into and out of its sort, which costs more than the reading itself; here each
// name is lowered once beforehand. The comparisons, and so the order, ties included, are the same.
FolderEntries readSortedByName(const QString& folder) {
    struct Read {
        QString key;
        FolderEntry entry;
    };
    std::vector<Read> read;
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (QDirIterator it(dir); it.hasNext();) {
        const QFileInfo info = it.nextFileInfo();
        FolderEntry entry{info.fileName(), info.isFile(), info.isDir(), info.isHidden()};
        read.push_back({entry.name.toLower(), std::move(entry)});
    }
    std::sort(read.begin(), read.end(),
              [](const Read& a, const Read& b) { return a.key.compare(b.key) < 0; });
    FolderEntries entries;
    entries.reserve(static_cast<qsizetype>(read.size()));
    for (Read& each : read) {
        entries.append(std::move(each.entry));
    }
    return entries;
}
} // namespace

FolderListing::FolderListing(QObject* parent) : QObject(parent) {}

const FolderEntries& FolderListing::entries(const QString& folder) {
    const QDateTime modified = QFileInfo(folder).lastModified();
    const bool unchanged = modified.isValid() && modified == modified_ &&
                           modified.secsTo(readAt_) > TimeResolutionSeconds;
    if (current_ && folder == folder_ && unchanged) {
        return entries_;
    }
    readAt_ = QDateTime::currentDateTimeUtc();
    modified_ = modified;
    folder_ = folder;
    entries_.clear(); // before the new reading, not beside it
    entries_ = readSortedByName(folder);
    ++reads_;
    if (!std::exchange(current_, true)) {
        // The user's next action reads again.
        QMetaObject::invokeMethod(
            this, [this] { current_ = false; }, Qt::QueuedConnection);
    }
    return entries_;
}

QStringList folderNames(const FolderEntries& entries) {
    // Dot folders too: the game's own Wine prefix is one. Windows hides by an attribute, not by
    // the name, and its hidden folders stay hidden.
    const bool showHidden = HostDriveStyle == DriveStyle::Posix;
    QStringList names;
    for (const FolderEntry& entry : entries) {
        if (entry.isDir && (showHidden || !entry.isHidden)) {
            names.append(entry.name);
        }
    }
    return names;
}

QStringList fileNames(const FolderEntries& entries, const NameRule& rule) {
    QStringList names;
    for (const FolderEntry& entry : entries) {
        if (entry.isFile && !entry.isHidden && rule(entry.name)) {
            names.append(entry.name);
        }
    }
    return names;
}

QStringList fileNames(const FolderEntries& entries, const QString& pattern) {
    // "*.txt" and its like match by their ending alone, far faster than the general pattern.
    const QString ending = pattern.mid(1);
    if (pattern.startsWith(QLatin1Char('*')) &&
        !ending.contains(QRegularExpression(QStringLiteral("[*?\\[\\]]")))) {
        return fileNames(entries, [&ending](const QString& name) {
            return name.endsWith(ending, Qt::CaseInsensitive);
        });
    }
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    return fileNames(entries,
                     [&match](const QString& name) { return match.match(name).hasMatch(); });
}

} // namespace yarnloom
