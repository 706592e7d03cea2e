#pragma once

#include <QString>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#endif

namespace yarnloom::testing {

// Counts how often a folder is opened for listing, as the kernel reports it (Linux only: each
// opening of a watched folder is an event; looking at it with stat is none). Closings are
// watched too: the kernel merges an event into an identical one still queued, so two openings
// in a row would count as one, while open, close, open, close stay four events.
class FolderReads {
public:
    static constexpr bool Supported =
#ifdef __linux__
        true;
#else
        false;
#endif

    explicit FolderReads(const QString& folder) {
#ifdef __linux__
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, folder.toLocal8Bit().constData(),
                          IN_OPEN | IN_CLOSE_NOWRITE | IN_ONLYDIR);
#else
        (void)folder;
#endif
    }
    ~FolderReads() {
#ifdef __linux__
        close(fd_);
#endif
    }
    FolderReads(const FolderReads&) = delete;
    FolderReads& operator=(const FolderReads&) = delete;

    // The openings since the last call.
    int take() {
        int openings = 0;
#ifdef __linux__
        alignas(inotify_event) std::array<char, 4096> buffer{};
        ssize_t length = 0;
        while ((length = read(fd_, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // The folder itself, not a file opened in it.
                if (event->len == 0 && (event->mask & IN_OPEN) != 0) {
                    ++openings;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
#endif
        return openings;
    }

private:
    int fd_ = -1;
};

} // namespace yarnloom::testing
