#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yarnloom {

// A set of files changed as one step that can be taken back: a replace across stories, an import,
// a pack. Each file is held with the bytes it had before and the bytes the step gives it (none: no
// file there). Files are written with SaveFile, so each write is whole or not at all; the step as
// a whole is all or nothing too. A file that changed on disk behind the step's back is never
// overwritten: it is listed and left.
class FileRewrite {
public:
    // Takes away the file at path; throws Error when it cannot. The default deletes it; the library
    // moves it to the trash.
    using Remove = std::function<void(const std::string& path)>;

    // What a run of apply or undo did, by path.
    struct Outcome {
        std::vector<std::string> changed;
        // Held something other than expected (changed on disk since): left as they are, and no
        // longer part of the step.
        std::vector<std::string> skipped;
        // The renames made (undo's too), each as (the path taken away, the path written): both
        // are in changed.
        std::vector<std::pair<std::string, std::string>> moved;
    };

    // One file of the step. folder ends with the separator; before is what the change was worked
    // out from, after what it is to hold.
    void add(std::string folder, std::string name, std::optional<std::string> before,
             std::optional<std::string> after);
    // A file moved to a new name in its folder with new bytes: the new name made, the old one taken
    // away, both or neither (when either changed on disk, both are skipped).
    void addRename(const std::string& folder, std::string from, std::string to, std::string before,
                   std::string after);

    // Every file that still holds its before bytes gets its after bytes (writes first, removals
    // last). When one fails, those already changed get their before bytes back and the Error is
    // thrown.
    Outcome apply(const Remove& remove = deleteFile);
    // Every file still as apply left it gets its before bytes back, all or nothing as apply.
    Outcome undo(const Remove& remove = deleteFile);

    std::size_t size() const { return files_.size(); }
    bool empty() const { return files_.empty(); }

    static void deleteFile(const std::string& path);

private:
    struct File {
        std::string folder;
        std::string name;
        std::optional<std::string> before;
        std::optional<std::string> after;
        bool applied = false;
        bool dropped = false;  // changed on disk by someone else: the step leaves it alone
        std::size_t group = 0; // files made or skipped together
        bool renamed = false;  // one of a rename's two files
    };
    Outcome run(bool forward, const Remove& remove);

    std::vector<File> files_;
};

} // namespace yarnloom
