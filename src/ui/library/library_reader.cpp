/*
 * Reads the theme folders and reports the stories to the window in batches, doing again only what
 * changed since the last reading. Each reading lists the folders, compares that with the listing
 * kept in known_, and summarizes the added and changed names. What it learns of each copy stays in
 * facts_, from which folderFindings works out the findings that need more than one file. A reading
 * that is no longer the latest stops early.
 */
#include "library_reader.h"

#include <algorithm>
#include <chrono>

#include "story/errors.h"
#include "story/lint.h"

namespace yarnloom {

namespace {

// Rows go to the window in batches: often enough that they appear as they are read, seldom
// enough that the window is not kept busy taking them.
constexpr std::size_t BatchRows = 256;
constexpr auto BatchInterval = std::chrono::milliseconds(50);

} // namespace

LibraryReader::LibraryReader(std::shared_ptr<std::atomic<int>> latest)
    : latest_(std::move(latest)) {}

// Sends at least one report unless it goes stale; the final one has last set and carries the
// folder findings.
void LibraryReader::read(int generation, const std::string& simGolfDir, char separator,
                         bool fresh) {
    if (stale(generation)) {
        return;
    }
    // What is remembered belongs to one folder and separator, so a change of either drops it all,
    // even if the caller did not ask for a fresh reading.
    fresh = fresh || simGolfDir != folder_ || separator != separator_;
    if (fresh) {
        known_ = {};
        facts_.clear();
        found_.clear();
    }
    folder_ = simGolfDir;
    separator_ = separator;
    ThemeListing listing = ListThemeFolders(simGolfDir, separator);
    const ListingChanges changes = CompareListings(known_, listing);
    auto step = std::make_shared<LibraryReport>();
    step->generation = generation;
    step->fresh = fresh;
    step->removed = changes.removed;
    for (const std::string& name : changes.moved) {
        // The window gets the new set of copies for these names, without a new summary.
        step->restamped.emplace_back(name, *listing.find(name));
    }
    std::vector<const std::string*> toRead;
    toRead.reserve(changes.added.size() + changes.changed.size());
    for (const auto* names : {&changes.added, &changes.changed}) {
        for (const std::string& name : *names) {
            toRead.push_back(&name);
        }
    }
    step->total = static_cast<int>(toRead.size());

    auto sent = std::chrono::steady_clock::now();
    for (const std::string* name : toRead) {
        // known_ is replaced only after the loop, so a reading that stops here leaves the old
        // listing in place, and the next one still finds the unread names as added or changed.
        if (stale(generation)) {
            return; // a newer reading starts from its own listing
        }
        LibraryRow row;
        row.fileName = *name;
        row.copies = *listing.find(*name);
        const int theme = row.copies.first();
        row.summary = summarizeStoryFile(ThemeFolderPath(simGolfDir, separator, theme) + *name);
        NameFacts& facts = facts_[*name];
        // Facts of copies that have since gone must not stay behind; learnCopies fills in the
        // others that exist.
        facts = {};
        facts[static_cast<std::size_t>(theme)] =
            CopyFacts{row.summary.opens, row.summary.title, {}};
        learnCopies(*name, row.copies, facts);
        step->rows.push_back(std::move(row));
        ++step->done;
        const auto now = std::chrono::steady_clock::now();
        // Whichever limit comes first ends the batch: 600 stories read within 50 ms go out as 256,
        // 256 and, with the final report, 88. The time is looked at only after a row, so one slow
        // file can hold a batch back longer.
        if (step->rows.size() >= BatchRows || now - sent >= BatchInterval) {
            const int done = step->done;
            const int total = step->total;
            emit report(step);
            // The sent report is shared with its receivers, so the next batch needs a new one. The
            // done and total counts run on; fresh, removed and restamped are set on the first
            // report only.
            step = std::make_shared<LibraryReport>();
            step->generation = generation;
            step->done = done;
            step->total = total;
            sent = now;
        }
    }
    for (const std::string& name : changes.removed) {
        facts_.erase(name);
    }
    for (const std::string& name : changes.moved) {
        // The first copy is as it was; the others came, went or changed.
        NameFacts& facts = facts_[name];
        const StoryCopies& copies = *listing.find(name);
        const int first = copies.first();
        // Copied out before the reset, because learnCopies does nothing without the first copy's
        // facts.
        const std::optional<CopyFacts> kept = facts[static_cast<std::size_t>(first)];
        facts = {};
        facts[static_cast<std::size_t>(first)] = kept;
        learnCopies(name, copies, facts);
    }
    // This must come before folderFindings, which goes through known_, and after the loops above,
    // which still look names up in listing.
    known_ = std::move(listing);
    // When nothing changed, the findings of the last reading are sent again.
    if (fresh || !changes.empty()) {
        found_ = folderFindings();
    }
    step->folderFindings = found_;
    step->last = true;
    emit report(step);
}

// Fills in the facts of a story's further copies; those of the first must be there already. A
// story with a single copy is left without a hash, which saves reading the file once more.
void LibraryReader::learnCopies(const std::string& name, const StoryCopies& copies,
                                NameFacts& facts) const {
    const int first = copies.first();
    int count = 0;
    for (const auto& copy : copies.inTheme) {
        count += copy ? 1 : 0;
    }
    if (count < 2 || first < 0 || !facts[static_cast<std::size_t>(first)]) {
        return;
    }
    const auto hashOf = [&](int theme) -> std::optional<std::uint64_t> {
        try {
            return lintFileHash(ThemeFolderPath(folder_, separator_, theme) + name);
        } catch (const Error&) {
            return std::nullopt; // gone or unreadable since it was listed: not compared
        }
    };
    CopyFacts& shown = *facts[static_cast<std::size_t>(first)];
    shown.bytesHash = hashOf(first);
    for (int theme = first + 1; theme < ThemeCount; ++theme) {
        if (!copies.inTheme[static_cast<std::size_t>(theme)]) {
            continue;
        }
        CopyFacts copy;
        copy.bytesHash = hashOf(theme);
        // Two missing hashes would compare equal, so the copy must have one. With copies in themes
        // 0, 2 and 3, where 0 and 2 hold the same bytes, 2 takes over the title of 0 and only 3 is
        // summarized.
        if (copy.bytesHash && copy.bytesHash == shown.bytesHash) {
            copy.opens = shown.opens;
            copy.title = shown.title;
        } else {
            const StorySummary other =
                summarizeStoryFile(ThemeFolderPath(folder_, separator_, theme) + name);
            copy.opens = other.opens;
            copy.title = other.title;
        }
        facts[static_cast<std::size_t>(theme)] = std::move(copy);
    }
}

std::unordered_map<std::string, std::vector<LintFinding>> LibraryReader::folderFindings() const {
    std::vector<LintFolderEntry> entries;
    // Runs parallel to entries, so both must grow together. The names point at the keys of known_,
    // which does not change here.
    std::vector<std::pair<const std::string*, int>> owners; // each entry's name and theme
    for (const auto& [name, copies] : known_.stories) {
        const auto facts = facts_.find(name);
        if (facts == facts_.end()) {
            continue;
        }
        const Choices codes = DecodeStoryFileName(name);
        for (int theme = 0; theme < ThemeCount; ++theme) {
            const std::optional<CopyFacts>& copy = facts->second[static_cast<std::size_t>(theme)];
            if (!copy || !copy->opens) {
                continue; // as the checker does: only stories that open take part
            }
            std::string folder = ThemeFolderPath(folder_, separator_, theme);
            // Drops the separator at the end of the path.
            folder.pop_back();
            entries.push_back({std::move(folder), name, copy->title, codes, copy->bytesHash});
            owners.emplace_back(&name, theme);
        }
    }
    const std::vector<std::vector<LintFinding>> found = lintFolders(entries);
    // A row shows its first copy's findings, and the same titles the other copies meet in their
    // own folders.
    std::unordered_map<std::string, std::vector<LintFinding>> byName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, theme] = owners[i];
        const bool first = known_.find(*name)->first() == theme;
        std::vector<LintFinding>& row = byName[*name];
        for (const LintFinding& finding : found[i]) {
            // A story in themes 0 and 2 shows all findings for 0, but for 2 only the duplicate
            // titles. An equal finding from both is listed once.
            if (!first && finding.rule != LintRule::DuplicateTitle) {
                continue;
            }
            if (std::find(row.begin(), row.end(), finding) == row.end()) {
                row.push_back(finding);
            }
        }
    }
    // The loop above makes an entry for each story that opens; those without findings are taken
    // out again.
    for (auto it = byName.begin(); it != byName.end();) {
        it = it->second.empty() ? byName.erase(it) : std::next(it);
    }
    return byName;
}

} // namespace yarnloom
