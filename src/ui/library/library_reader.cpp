#include "library_reader.h"

#include <chrono>

namespace yarnloom {

namespace {

// Rows go to the window in batches: often enough that they appear as they are read, seldom
// enough that the window is not kept busy taking them.
constexpr std::size_t BatchRows = 256;
constexpr auto BatchInterval = std::chrono::milliseconds(50);

} // namespace

LibraryReader::LibraryReader(std::shared_ptr<std::atomic<int>> latest)
    : latest_(std::move(latest)) {}

void LibraryReader::read(int generation, const std::string& simGolfDir, char separator,
                         bool fresh) {
    if (stale(generation)) {
        return;
    }
    fresh = fresh || simGolfDir != folder_ || separator != separator_;
    if (fresh) {
        known_ = {};
    }
    ThemeListing listing = ListThemeFolders(simGolfDir, separator);
    const ListingChanges changes = CompareListings(known_, listing);
    auto step = std::make_shared<LibraryReport>();
    step->generation = generation;
    step->fresh = fresh;
    step->removed = changes.removed;
    for (const std::string& name : changes.moved) {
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
        if (stale(generation)) {
            return; // a newer reading starts from its own listing
        }
        LibraryRow row;
        row.fileName = *name;
        row.copies = *listing.find(*name);
        const int theme = row.copies.first();
        row.summary = summarizeStoryFile(ThemeFolderPath(simGolfDir, separator, theme) + *name);
        step->rows.push_back(std::move(row));
        ++step->done;
        const auto now = std::chrono::steady_clock::now();
        if (step->rows.size() >= BatchRows || now - sent >= BatchInterval) {
            const int done = step->done;
            const int total = step->total;
            emit report(step);
            step = std::make_shared<LibraryReport>();
            step->generation = generation;
            step->done = done;
            step->total = total;
            sent = now;
        }
    }
    folder_ = simGolfDir;
    separator_ = separator;
    known_ = std::move(listing);
    step->last = true;
    emit report(step);
}

} // namespace yarnloom
