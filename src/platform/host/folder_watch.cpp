/*
 * Turns the host's notices about a few folders into one changed() signal that carries no detail,
 * so the receiver has to look again itself. On Linux the constructor opens one inotify descriptor;
 * its notifier has drain() empty the queue, and setFolders() and drain() together keep the map
 * from watch number to folder path. If the descriptor cannot be had, it stays negative and each
 * later method takes the QFileSystemWatcher path instead. Other hosts use QFileSystemWatcher
 * alone.
 */
#include "folder_watch.h"

#include <QFile>
#include <QFileSystemWatcher>

#ifdef __linux__
#include <QSocketNotifier>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#endif

namespace yarnloom {

#ifdef __linux__

namespace {

// Names made, removed and moved, a file written (each write, and its close), and the folder
// itself removed or moved; IN_ATTRIB for a file's mode, which decides whether the game reads it.
constexpr std::uint32_t Watched = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_ATTRIB | IN_ONLYDIR;

} // namespace

struct FolderWatch::Host {
    // Set once in FolderWatch's constructor; a negative value means fallback is in use for the
    // object's whole life.
    int file = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int, QString> folders; // by watch
    QFileSystemWatcher fallback;    // where inotify cannot be had at all

    // The notifier goes first, since it must not outlive the descriptor it watches.
    ~Host() {
        notifier.reset();
        if (file >= 0) {
            ::close(file);
        }
    }

    // Reads every event waiting; true when any came. A folder whose watch the kernel dropped
    // (removed, or on a file system taken away) is no longer watched.
    bool drain() {
        bool any = false;
        // Aligned because the events are read in place through a cast. The kernel writes whole
        // events only, so none is split between two reads.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t size = ::read(file, buffer, sizeof buffer);
            if (size < 0 && errno == EINTR) {
                continue;
            }
            // The descriptor is non-blocking, so an empty queue makes read fail with EAGAIN rather
            // than wait; this is how the loop ends.
            if (size <= 0) {
                return any;
            }
            any = true;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The kernel also sends this after inotify_rm_watch; setFolders() has erased the
                // entry by then, and the erase does nothing.
                if ((event->mask & IN_IGNORED) != 0) {
                    folders.erase(event->wd);
                }
                // Events vary in length: a 16-byte header followed by len bytes of padded name, so
                // with len 16 the next event starts 32 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }
};

FolderWatch::FolderWatch(QObject* parent) : QObject(parent), host_(std::make_unique<Host>()) {
    host_->file = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (host_->file >= 0) {
        host_->notifier = std::make_unique<QSocketNotifier>(host_->file, QSocketNotifier::Read);
        connect(host_->notifier.get(), &QSocketNotifier::activated, this, [this] {
            // A burst of events read in one drain gives one signal, not one per event.
            if (host_->drain()) {
                emit changed();
            }
        });
    } else {
        connect(&host_->fallback, &QFileSystemWatcher::directoryChanged, this,
                &FolderWatch::changed);
    }
}

// Defined here, where Host is complete, as the unique_ptr needs to delete it.
FolderWatch::~FolderWatch() = default;

void FolderWatch::setFolders(const QStringList& wanted) {
    if (host_->file < 0) {
        if (!host_->fallback.directories().isEmpty()) {
            host_->fallback.removePaths(host_->fallback.directories());
        }
        if (!wanted.isEmpty()) {
            host_->fallback.addPaths(wanted);
        }
        return;
    }
    // Unwanted watches are given up before new ones are asked for, so their share of the user's
    // limit is free again.
    for (auto it = host_->folders.begin(); it != host_->folders.end();) {
        if (!wanted.contains(it->second)) {
            ::inotify_rm_watch(host_->file, it->first);
            it = host_->folders.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& folder : wanted) {
        // Read anew for each folder, so a path listed twice is added once.
        const QStringList now = folders();
        if (now.contains(folder)) {
            continue;
        }
        const int watch =
            ::inotify_add_watch(host_->file, QFile::encodeName(folder).constData(), Watched);
        if (watch >= 0) {
            host_->folders[watch] = folder; // the same folder by another name shares its watch
        }
    }
}

QStringList FolderWatch::folders() const {
    if (host_->file < 0) {
        return host_->fallback.directories();
    }
    QStringList names;
    for (const auto& [watch, folder] : host_->folders) {
        names << folder;
    }
    return names;
}

bool FolderWatch::seesWritesInPlace() const {
    return host_->file >= 0;
}

#else

struct FolderWatch::Host {
    QFileSystemWatcher watcher;
};

FolderWatch::FolderWatch(QObject* parent) : QObject(parent), host_(std::make_unique<Host>()) {
    connect(&host_->watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::changed);
}

FolderWatch::~FolderWatch() = default;

void FolderWatch::setFolders(const QStringList& wanted) {
    // Only the differences are applied: a folder that stays wanted keeps its watch without a gap.
    QStringList gone;
    for (const QString& folder : host_->watcher.directories()) {
        if (!wanted.contains(folder)) {
            gone << folder;
        }
    }
    if (!gone.isEmpty()) {
        host_->watcher.removePaths(gone);
    }
    QStringList added;
    for (const QString& folder : wanted) {
        if (!host_->watcher.directories().contains(folder)) {
            added << folder;
        }
    }
    if (!added.isEmpty()) {
        host_->watcher.addPaths(added);
    }
}

QStringList FolderWatch::folders() const {
    return host_->watcher.directories();
}

bool FolderWatch::seesWritesInPlace() const {
    return false;
}

#endif

} // namespace yarnloom
