#include "library_reader.h"

#include <QFuture>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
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
        facts_.clear();
        found_ = std::make_shared<const FolderFindings>();
    }
    folder_ = simGolfDir;
    separator_ = separator;
    ThemeListing listing = ListThemeFolders(simGolfDir, separator);
    const ListingChanges changes = CompareListings(known_, listing);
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
            facts_[*toRead[i]] = std::move(slot->facts);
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
    for (const std::string& name : changes.removed) {
        facts_.erase(name);
    }
    for (const std::string& name : changes.moved) {
        // The first copy is as it was; the others came, went or changed.
        NameFacts& facts = facts_[name];
        const StoryCopies& copies = *listing.find(name);
        const int first = copies.first();
        const CopyFacts* const kept = facts.at(first);
        NameFacts left;
        if (kept != nullptr) {
            left.set(first, *kept);
        }
        facts = std::move(left);
        learnCopies(name, copies, facts);
    }
    known_ = std::move(listing);
    if (fresh || !changes.empty()) {
        found_ = std::make_shared<const FolderFindings>(folderFindings());
    }
    step->folderFindings = found_;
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
    std::vector<std::pair<const std::string*, int>> owners; // each entry's name and theme
    for (const auto& [name, copies] : known_.stories) {
        const auto facts = facts_.find(name);
        if (facts == facts_.end()) {
            continue;
        }
        const Choices codes = DecodeStoryFileName(name);
        for (int theme = 0; theme < ThemeCount; ++theme) {
            const CopyFacts* const copy = facts->second.at(theme);
            if (copy == nullptr || !copy->opens) {
                continue; // as the checker does: only stories that open take part
            }
            std::string folder = ThemeFolderPath(folder_, separator_, theme);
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
