#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace yarnloom::testing {

// A small file system (tmpfs) mounted on a folder, private to its owner as a home is, and filled
// on request to its last byte, so the next write fails as on a full disk. Mounting needs root
// (CI runs the tests as root); where it cannot be had, mounted() is false and the test skips.
// Unmounted at the end, before the folder it covers is removed.
class FullDisk {
public:
    // The size is unused where there is no tmpfs to mount (the Windows build).
    explicit FullDisk(std::string folder, [[maybe_unused]] const char* size = "1m")
        : folder_(std::move(folder)) {
#ifdef __linux__
        const std::string mount = "mount -t tmpfs -o size=" + std::string(size) +
                                  ",mode=700 tmpfs '" + folder_ + "' 2>/dev/null";
        mounted_ = std::system(mount.c_str()) == 0;
#endif
    }
    ~FullDisk() {
        if (mounted_) {
            // Lazily, so a file the program still holds open does not keep it mounted.
            [[maybe_unused]] const int ended = std::system(("umount -l '" + folder_ + "'").c_str());
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const {
        return mounted_;
    }

    // Takes every byte left with one file, "filler".
    void fill() const {
        std::FILE* filler = std::fopen((folder_ + "/filler").c_str(), "wb");
        if (filler == nullptr) {
            return;
        }
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace yarnloom::testing

// Skips a test where no small file system can be mounted.
#define YARNLOOM_SKIP_WITHOUT(disk)                                                                \
    if (!(disk).mounted()) {                                                                       \
        GTEST_SKIP() << "cannot mount a small file system here";                                   \
    }
