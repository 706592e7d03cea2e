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
#include "story/text_arena.h"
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
    // The game folder's own findings (duplicate-title, differs-across-themes) by file name, in
    // the last step of a reading that found any file new, changed or gone; null when they are
    // as the last reading gave them.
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
    // are kept.
    class NameFacts {
    public:
        CopyFacts* at(int theme);
        const CopyFacts* at(int theme) const;
        void set(int theme, CopyFacts facts);

    private:
        std::vector<std::pair<int, CopyFacts>> copies_;
    };
    // The last listing and what was read of each copy in it, kept between readings: a record a
    // name in the listing's order and one a copy, the names and titles in one arena, so that
    // 100,000 names cost little more than their bytes.
    class Known {
    public:
        void clear();
        // Room for this many names and copies, so the records are not moved as they come.
        void reserve(std::size_t names, std::size_t copies);
        std::size_t size() const { return names_.size(); }
        std::string_view name(std::size_t at) const { return names_[at].text(); }
        StoryCopies copies(std::size_t at) const;
        NameFacts facts(std::size_t at) const;
        // The names and copies of the listing it was made from.
        ThemeListing listing() const;
        // Names go in the listing's order.
        void add(std::string_view name, const StoryCopies& copies, const NameFacts& facts);
        // Name at of other, as it is there.
        void addFrom(const Known& other, std::size_t at);
        // Each copy of the name at whose facts are known: its theme folder and facts.
        template <class Each> void forEachCopy(std::size_t at, Each&& each) const;

    private:
        // 32 bytes: a copy's hash and title sit in texts_, the hash only where it was taken
        // (most names have one copy, whose bytes are never hashed).
        struct Copy {
            StoryFileStamp stamp;
            const char* facts = nullptr; // in texts_, when read: the hash if hashed, the title
            std::uint32_t titleSize = 0;
            std::int8_t theme = 0;
            bool read = false; // the facts are known
            bool opens = false;
            bool hashed = false;

            std::string_view title() const {
                return {facts + (hashed ? sizeof(std::uint64_t) : 0), titleSize};
            }
            std::uint64_t bytesHash() const;
        };
        struct Name {
            const char* name = nullptr; // in texts_
            std::uint32_t firstCopy = 0;
            std::uint16_t nameSize = 0; // a file name is at most 255 UTF-16 units
            std::uint8_t copyCount = 0;

            std::string_view text() const { return {name, nameSize}; }
        };
        // The title into texts_, behind the bytes' hash when there is one; where they begin.
        const char* addFacts(std::string_view title, std::optional<std::uint64_t> bytesHash);

        std::vector<Name> names_;
        std::vector<Copy> copies_;
        TextArena texts_;
    };

    bool stale(int generation) const { return generation != latest_->load(); }
    // The copies other than the first of a name in several theme folders: their bytes' hashes,
    // and the title of each copy whose bytes are not the first one's.
    void learnCopies(const std::string& name, const StoryCopies& copies, NameFacts& facts) const;
    // The duplicate-title and differs-across-themes findings of every name, from known_.
    FolderFindings folderFindings() const;

    std::shared_ptr<std::atomic<int>> latest_;
    std::string folder_;
    char separator_ = '/';
    Known known_;
};

} // namespace yarnloom

Q_DECLARE_METATYPE(yarnloom::LibraryReportPtr)
