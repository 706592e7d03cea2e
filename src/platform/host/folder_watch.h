#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace yarnloom {

// Tells when something changes in a few folders: a file made, removed or renamed, and a file
// rewritten in place by another program (which a watch on the folder's names alone misses). On
// Linux it is one inotify watch per folder, never one per file, so a library of 100,000 stories
// in four theme folders costs four of the user's watches. Elsewhere the folders' names are
// watched (QFileSystemWatcher) and a file rewritten in place is not told: the owner looks again
// when it is activated (seesWritesInPlace()).
class FolderWatch : public QObject {
    Q_OBJECT

public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // Watches exactly these folders from now on; one that cannot be watched (it does not exist,
    // the watches are used up) is left out.
    void setFolders(const QStringList& folders);
    // The folders watched now: a folder removed or renamed away drops out.
    QStringList folders() const;
    // Whether a file rewritten in place is told on this host.
    bool seesWritesInPlace() const;

signals:
    // Something changed in one of the folders, or in the folder itself.
    void changed();

private:
    struct Host;
    std::unique_ptr<Host> host_;
};

} // namespace yarnloom
