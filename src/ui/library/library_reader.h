#pragma once

#include <QMetaType>
#include <QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/story_index.h"
#include "ui/library/story_table_model.h"

namespace yarnloom {

// One step of a reading, in the order the rows are to take it.
struct LibraryReport {
    int generation = 0;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, StoryCopies>> restamped;
    std::vector<LibraryRow> rows; // read now: new names, or names whose first copy changed
    int done = 0;                 // files read so far in this reading, of total
    int total = 0;
    bool last = false; // the reading is complete; folderFindings hold for the whole game folder
    // The game folder's own findings (duplicate-title, differs-across-themes) by file name,
    // shared with the reader, which keeps them until the folder changes.
    std::shared_ptr<const FolderFindings> folderFindings;
};
using LibraryReportPtr = std::shared_ptr<const LibraryReport>;

// Reads a game folder's theme folders on the background pool and reports the stories as they
// are read, so the window takes input meanwhile. It remembers the last listing, so reading the
// same folder again reads only the files that changed; hence one reading at a time.
class LibraryReader : public QObject {
    Q_OBJECT

public:
    // latest is the generation of the newest reading asked for; a reading of an older generation
    // stops at the next file.
    explicit LibraryReader(std::shared_ptr<std::atomic<int>> latest);

    // Reads simGolfDir: everything when fresh or when it is another folder than last time, else
    // what changed since the last reading.
    void read(int generation, const std::string& simGolfDir, char separator, bool fresh);

signals:
    void report(yarnloom::LibraryReportPtr step);

private:
    // What the game folder's own rules need of one copy of a name.
    struct CopyFacts {
        bool opens = false;
        std::string title;
        std::optional<std::uint64_t> bytesHash;
    };
    // The copies of a name that were read, by theme folder; most names have one, so only those
    // are kept (100,000 names each hold one).
    class NameFacts {
    public:
        CopyFacts* at(int theme);
        const CopyFacts* at(int theme) const;
        void set(int theme, CopyFacts facts);

    private:
        std::vector<std::pair<int, CopyFacts>> copies_;
    };

    bool stale(int generation) const { return generation != latest_->load(); }
    // The copies other than the first of a name in several theme folders: their bytes' hashes,
    // and the title of each copy whose bytes are not the first one's.
    void learnCopies(const std::string& name, const StoryCopies& copies, NameFacts& facts) const;
    // The duplicate-title and differs-across-themes findings of every name, from facts_.
    FolderFindings folderFindings() const;

    std::shared_ptr<std::atomic<int>> latest_;
    std::string folder_;
    char separator_ = '/';
    ThemeListing known_;
    std::unordered_map<std::string, NameFacts> facts_;
    std::shared_ptr<const FolderFindings> found_ = std::make_shared<const FolderFindings>();
};

} // namespace yarnloom

Q_DECLARE_METATYPE(yarnloom::LibraryReportPtr)
