#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace yarnloom {

// What the lists need of one entry of a folder, taken while it is read: a list of many entries
// goes over these names and flags, not over the file system's records.
struct FolderEntry {
    QString name;
    bool isFile = false;   // a file or a link to one, as QFileInfo::isFile
    bool isDir = false;    // a folder or a link to one, as QFileInfo::isDir
    bool isHidden = false; // as QFileInfo::isHidden
};
using FolderEntries = QList<FolderEntry>;

// One reading of a folder's entries, which the lists of a chooser share, so that one user action
// reads each folder from disk once: a list that sets its path and then refreshes it, or the
// folder and file lists showing the same folder, take the reading already made.
//
// A reading is taken again only within the event that made it (it expires when the event loop
// next runs), and only while the folder is unchanged: the same modification time, and that time
// lies more than two seconds before the reading (a change within the file system's time
// resolution of the reading might not show in it). Otherwise the folder is read anew.
class FolderListing : public QObject {
    Q_OBJECT

public:
    explicit FolderListing(QObject* parent = nullptr);

    // Every entry of folder but "." and "..", hidden and system entries included, sorted by name
    // in any letter case, as QDir sorts them. Empty when the folder cannot be listed.
    const FolderEntries& entries(const QString& folder);

    // How often a folder has been read from disk; for tests and benchmarks.
    int reads() const { return reads_; }

private:
    QString folder_;
    FolderEntries entries_;
    QDateTime modified_;
    QDateTime readAt_;
    bool current_ = false;
    int reads_ = 0;
};

// The entries a listing of the folders in it shows: folders, links to folders included, and on
// POSIX dot folders too, in the same order (QDir::Dirs | QDir::NoDotAndDotDot, with QDir::Hidden
// on POSIX); on Windows a folder hidden by its attribute is left out.
QStringList folderNames(const FolderEntries& entries);
// Whether a list shows a file of this name.
using NameRule = std::function<bool(const QString& name)>;
// The files that are not hidden whose names the rule takes.
QStringList fileNames(const FolderEntries& entries, const NameRule& rule);
// The files matching a wildcard pattern in any letter case that are not hidden (QDir::Files
// with that name filter).
QStringList fileNames(const FolderEntries& entries, const QString& pattern);

} // namespace yarnloom
