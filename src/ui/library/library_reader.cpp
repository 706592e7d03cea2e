#include "library_reader.h"

#include <QFuture>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/host/background_work.h"
#include "story/errors.h"
#include "story/lint.h"

namespace yarnloom {

namespace {

// Rows go to the window in batches: the first soon, so they appear as they are read; the later
// ones as large as the rows shown already or a tenth of a second apart, so the window is not kept
// busy taking them.
constexpr std::size_t BatchRows = 256;
constexpr std::chrono::milliseconds BatchWait{100};
constexpr std::size_t WakeEvery = 64;
constexpr std::size_t ReadingThreads = 4;

} // namespace

LibraryReader::CopyFacts* LibraryReader::NameFacts::at(int theme) {
    for (auto& [each, facts] : copies_) {
        if (each == theme) {
            return &facts;
        }
    }
    return nullptr;
}

const LibraryReader::CopyFacts* LibraryReader::NameFacts::at(int theme) const {
    return const_cast<NameFacts*>(this)->at(theme);
}

void LibraryReader::NameFacts::set(int theme, CopyFacts facts) {
    if (CopyFacts* known = at(theme)) {
        *known = std::move(facts);
        return;
    }
    copies_.emplace_back(theme, std::move(facts));
}

std::uint64_t LibraryReader::Known::Copy::bytesHash() const {
    std::uint64_t hash = 0;
    if (hashed) {
        std::memcpy(&hash, facts, sizeof hash);
    }
    return hash;
}

const char* LibraryReader::Known::addFacts(std::string_view title,
                                           std::optional<std::uint64_t> bytesHash) {
    if (!bytesHash) {
        return texts_.add({title});
    }
    const std::uint64_t hash = *bytesHash;
    return texts_.add({{reinterpret_cast<const char*>(&hash), sizeof hash}, title});
}

void LibraryReader::Known::clear() {
    names_.clear();
    copies_.clear();
    texts_.clear();
}

void LibraryReader::Known::reserve(std::size_t names, std::size_t copies) {
    names_.reserve(names);
    copies_.reserve(copies);
}

StoryCopies LibraryReader::Known::copies(std::size_t at) const {
    StoryCopies copies;
    const Name& name = names_[at];
    for (std::size_t c = name.firstCopy; c < name.firstCopy + name.copyCount; ++c) {
        copies.inTheme[static_cast<std::size_t>(copies_[c].theme)] = copies_[c].stamp;
    }
    return copies;
}

template <class Each> void LibraryReader::Known::forEachCopy(std::size_t at, Each&& each) const {
    const Name& name = names_[at];
    for (std::size_t c = name.firstCopy; c < name.firstCopy + name.copyCount; ++c) {
        const Copy& copy = copies_[c];
        if (copy.read) {
            each(static_cast<int>(copy.theme),
                 CopyFacts{copy.opens, std::string(copy.title()),
                           copy.hashed ? std::optional(copy.bytesHash()) : std::nullopt});
        }
    }
}

LibraryReader::NameFacts LibraryReader::Known::facts(std::size_t at) const {
    NameFacts facts;
    forEachCopy(at, [&](int theme, CopyFacts copy) { facts.set(theme, std::move(copy)); });
    return facts;
}

ThemeListing LibraryReader::Known::listing() const {
    ThemeListing listing;
    listing.stories.reserve(names_.size());
    for (std::size_t at = 0; at < names_.size(); ++at) {
        listing.stories.emplace_back(std::string(names_[at].text()), copies(at));
    }
    return listing;
}

void LibraryReader::Known::add(std::string_view name, const StoryCopies& copies,
                               const NameFacts& facts) {
    Name added;
    added.name = texts_.add({name});
    added.nameSize = static_cast<std::uint16_t>(name.size());
    added.firstCopy = static_cast<std::uint32_t>(copies_.size());
    for (int theme = 0; theme < ThemeCount; ++theme) {
        const auto& stamp = copies.inTheme[static_cast<std::size_t>(theme)];
        if (!stamp) {
            continue;
        }
        Copy copy;
        copy.stamp = *stamp;
        copy.theme = static_cast<std::int8_t>(theme);
        if (const CopyFacts* known = facts.at(theme)) {
            copy.read = true;
            copy.opens = known->opens;
            copy.hashed = known->bytesHash.has_value();
            copy.titleSize = static_cast<std::uint32_t>(known->title.size());
            copy.facts = addFacts(known->title, known->bytesHash);
        }
        copies_.push_back(copy);
        ++added.copyCount;
    }
    names_.push_back(added);
}

void LibraryReader::Known::addFrom(const Known& other, std::size_t at) {
    const Name& from = other.names_[at];
    Name added = from;
    added.name = texts_.add({from.text()});
    added.firstCopy = static_cast<std::uint32_t>(copies_.size());
    for (std::size_t c = from.firstCopy; c < from.firstCopy + from.copyCount; ++c) {
        const Copy& source = other.copies_[c];
        Copy copy = source;
        copy.facts = nullptr;
        if (source.read) {
            copy.facts = addFacts(source.title(),
                                  source.hashed ? std::optional(source.bytesHash()) : std::nullopt);
        }
        copies_.push_back(copy);
    }
    names_.push_back(added);
}

LibraryReader::LibraryReader(std::shared_ptr<std::atomic<int>> latest)
    : latest_(std::move(latest)) {}

void LibraryReader::read(int generation, const std::string& simGolfDir, char separator,
                         bool fresh) {
    if (stale(generation)) {
        return;
    }
    fresh = fresh || simGolfDir != folder_ || separator != separator_;
    if (fresh) {
        known_.clear();
    }
    folder_ = simGolfDir;
    separator_ = separator;
    ThemeListing listing = ListThemeFolders(simGolfDir, separator);
    const ListingChanges changes = CompareListings(known_.listing(), listing);
    auto step = std::make_shared<LibraryReport>();
    step->generation = generation;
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

    // Files are read by a few threads at once for the whole reading: most of the time goes to
    // opening and reading, which the system does for several files together. The rows go to the
    // window in batches as large as what it holds already (256 at first), or what was read in a
    // tenth of a second: each batch costs the window a merge of all its rows, so the batches grow
    // with them and a reading takes time in proportion to the files.
    struct Slot {
        LibraryRow row;
        NameFacts facts;
    };
    const std::size_t count = toRead.size();
    std::vector<std::atomic<Slot*>> readSlots(count);
    std::vector<NameFacts> readFacts(count); // by toRead, as the batches take them
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable readOne;
    const auto work = [&] {
        for (std::size_t i = next++; i < count && !stop; i = next++) {
            if (stale(generation)) {
                stop = true;
                break;
            }
            const std::string& name = *toRead[i];
            auto slot = std::make_unique<Slot>();
            LibraryRow& row = slot->row;
            row.fileName = name;
            row.copies = *listing.find(name);
            const int theme = row.copies.first();
            row.summary = summarizeStoryFile(ThemeFolderPath(simGolfDir, separator, theme) + name);
            slot->facts.set(theme, CopyFacts{row.summary.opens, row.summary.title, {}});
            learnCopies(name, row.copies, slot->facts);
            readSlots[i].store(slot.release(), std::memory_order_release);
            // The batches are whole hundreds of rows: waking the window's side for every file
            // would cost more than the reading. A missed wake is caught by its timeout.
            if (i % WakeEvery == 0) {
                readOne.notify_one();
            }
        }
        readOne.notify_one();
    };
    std::vector<QFuture<void>> helpers;
    const auto threads = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(QThread::idealThreadCount(), 1)), 1, ReadingThreads);
    for (std::size_t t = 0; t < threads && t < count; ++t) {
        helpers.push_back(runInBackground(work));
    }
    // Waits for the helpers and frees what they read but no batch took, however the reading ends.
    const auto finish = [&] {
        stop = true;
        for (QFuture<void>& helper : helpers) {
            helper.waitForFinished();
        }
        helpers.clear();
        for (std::atomic<Slot*>& slot : readSlots) {
            delete slot.exchange(nullptr);
        }
    };
    const auto isRead = [&](std::size_t i) {
        return readSlots[i].load(std::memory_order_acquire) != nullptr;
    };
    std::size_t sent = 0;
    std::size_t ready = 0; // the rows before it are all read
    auto lastSent = std::chrono::steady_clock::now();
    while (sent < count) {
        const std::size_t most = std::max(BatchRows, sent);
        const auto due = [&] {
            while (ready < count && isRead(ready)) {
                ++ready;
            }
            return stop || ready == count || ready - sent >= most;
        };
        {
            // Until a batch is full, or a tenth of a second after the last one once a row waits.
            std::unique_lock lock(mutex);
            while (!due() &&
                   (ready == sent || std::chrono::steady_clock::now() - lastSent < BatchWait)) {
                readOne.wait_for(lock, BatchWait / 4);
            }
        }
        if (stale(generation)) {
            finish();
            return; // a newer reading starts from its own listing
        }
        const auto now = std::chrono::steady_clock::now();
        const std::size_t end = std::min(ready, sent + most);
        std::vector<LibraryRow> rows;
        rows.reserve(end - sent);
        for (std::size_t i = sent; i < end; ++i) {
            const std::unique_ptr<Slot> slot(readSlots[i].exchange(nullptr));
            rows.push_back(std::move(slot->row));
            readFacts[i] = std::move(slot->facts);
        }
        sent = end;
        lastSent = now;
        step->rows = std::move(rows);
        step->done = static_cast<int>(sent);
        if (sent < count) {
            const int total = step->total;
            emit report(step);
            step = std::make_shared<LibraryReport>();
            step->generation = generation;
            step->total = total;
            step->done = static_cast<int>(sent);
        }
    }
    finish();
    // The listing and its facts kept for the next reading, in the listing's order: what was read
    // now, and what was known of the other names.
    std::vector<std::size_t> readOrder(count);
    for (std::size_t i = 0; i < count; ++i) {
        readOrder[i] = i;
    }
    std::sort(readOrder.begin(), readOrder.end(),
              [&](std::size_t a, std::size_t b) { return *toRead[a] < *toRead[b]; });
    Known known;
    known.reserve(listing.stories.size(), listing.fileCount());
    std::size_t nextRead = 0;
    std::size_t before = 0; // in known_, whose names are in the same order
    for (const auto& [name, copies] : listing.stories) {
        if (nextRead < count && *toRead[readOrder[nextRead]] == name) {
            known.add(name, copies, readFacts[readOrder[nextRead++]]);
            continue;
        }
        while (before < known_.size() && known_.name(before) < name) {
            ++before;
        }
        if (before == known_.size() || known_.name(before) != name) {
            known.add(name, copies, {}); // not in the last listing, nor read now: nothing known
            continue;
        }
        if (known_.copies(before) == copies) {
            known.addFrom(known_, before);
            continue;
        }
        // The first copy is as it was; the others came, went or changed.
        const NameFacts had = known_.facts(before);
        const int first = copies.first();
        NameFacts facts;
        if (const CopyFacts* const kept = had.at(first)) {
            facts.set(first, *kept);
        }
        learnCopies(name, copies, facts);
        known.add(name, copies, facts);
    }
    known_ = std::move(known);
    // The window keeps the findings it was given; only a change of the folder changes them.
    if (fresh || !changes.empty()) {
        step->folderFindings = std::make_shared<const FolderFindings>(folderFindings());
    }
    step->last = true;
    emit report(step);
}

void LibraryReader::learnCopies(const std::string& name, const StoryCopies& copies,
                                NameFacts& facts) const {
    const int first = copies.first();
    int count = 0;
    for (const auto& copy : copies.inTheme) {
        count += copy ? 1 : 0;
    }
    if (count < 2 || first < 0 || facts.at(first) == nullptr) {
        return;
    }
    const auto hashOf = [&](int theme) -> std::optional<std::uint64_t> {
        try {
            return lintFileHash(ThemeFolderPath(folder_, separator_, theme) + name);
        } catch (const Error&) {
            return std::nullopt; // gone or unreadable since it was listed: not compared
        }
    };
    facts.at(first)->bytesHash = hashOf(first);
    // A copy: setting the other copies may move the first.
    const CopyFacts shown = *facts.at(first);
    for (int theme = first + 1; theme < ThemeCount; ++theme) {
        if (!copies.inTheme[static_cast<std::size_t>(theme)]) {
            continue;
        }
        CopyFacts copy;
        copy.bytesHash = hashOf(theme);
        if (copy.bytesHash && copy.bytesHash == shown.bytesHash) {
            copy.opens = shown.opens;
            copy.title = shown.title;
        } else {
            const StorySummary other =
                summarizeStoryFile(ThemeFolderPath(folder_, separator_, theme) + name);
            copy.opens = other.opens;
            copy.title = other.title;
        }
        facts.set(theme, std::move(copy));
    }
}

FolderFindings LibraryReader::folderFindings() const {
    std::vector<LintFolderEntry> entries;
    std::vector<std::pair<std::size_t, int>> owners; // each entry's name (in known_) and theme
    for (std::size_t at = 0; at < known_.size(); ++at) {
        const std::string name(known_.name(at));
        const Choices codes = DecodeStoryFileName(name);
        known_.forEachCopy(at, [&](int theme, CopyFacts copy) {
            if (!copy.opens) {
                return; // as the checker does: only stories that open take part
            }
            std::string folder = ThemeFolderPath(folder_, separator_, theme);
            folder.pop_back();
            entries.push_back(
                {std::move(folder), name, std::move(copy.title), codes, copy.bytesHash});
            owners.emplace_back(at, theme);
        });
    }
    const std::vector<std::vector<LintFinding>> found = lintFolders(entries);
    // A row shows its first copy's findings, and the same titles the other copies meet in their
    // own folders.
    std::unordered_map<std::string, std::vector<LintFinding>> byName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [at, theme] = owners[i];
        const bool first = known_.copies(at).first() == theme;
        std::vector<LintFinding>& row = byName[std::string(known_.name(at))];
        for (const LintFinding& finding : found[i]) {
            if (!first && finding.rule != LintRule::DuplicateTitle) {
                continue;
            }
            if (std::find(row.begin(), row.end(), finding) == row.end()) {
                row.push_back(finding);
            }
        }
    }
    // Each list once, however many names have it.
    const auto hash = [](const std::vector<LintFinding>& findings) {
        std::size_t h = findings.size();
        for (const LintFinding& finding : findings) {
            h = h * 31 + std::hash<std::string>{}(finding.message) +
                static_cast<std::size_t>(finding.rule);
        }
        return h;
    };
    std::unordered_map<std::vector<LintFinding>, SharedFindings, decltype(hash)> lists(16, hash);
    FolderFindings shared;
    for (auto& [name, findings] : byName) {
        if (findings.empty()) {
            continue;
        }
        auto [list, added] = lists.try_emplace(findings);
        if (added) {
            list->second = std::make_shared<const std::vector<LintFinding>>(std::move(findings));
        }
        shared.emplace(name, list->second);
    }
    return shared;
}

} // namespace yarnloom
