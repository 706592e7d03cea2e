#include "lint.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>

#include "errors.h"
#include "files.h"
#include "paths.h"
#include "text.h"

namespace yarnloom {
namespace {

// The start-up text of the title and author boxes, and the design text of the story boxes.
constexpr std::string_view StartUpText = "Enter Name Here";
constexpr std::string_view DesignText = "<name here>";

std::string cellName(int line) {
    switch (line) {
    case 1:
        return "statement";
    case 2:
        return "correct response";
    default:
        return "wrong response " + std::to_string(line - 2);
    }
}

// The cell's name as the object of a sentence: "the correct response", "wrong response 1".
std::string cellObject(int line) {
    std::string object = line <= 2 ? "the " : "";
    object += cellName(line);
    return object;
}

// Appended piece by piece: GCC 12's -Wrestrict misreads "..." + std::string&& (a false alarm).
std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string blanks(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " blank" : " blanks");
}

// A line of the file as a message names it.
std::string fileLineName(const StoryFileLine& line) {
    std::string name = "file line " + std::to_string(line.number);
    if (line.role == StoryFileLine::Role::Title) {
        name += " (the title)";
    } else if (line.role == StoryFileLine::Role::Author) {
        name += " (the author line)";
    }
    return name;
}

LintFinding onCell(LintRule rule, int part, int line, std::string message) {
    return {rule, part, line, std::move(message)};
}

LintFinding onFile(LintRule rule, std::string message) {
    return {rule, 0, 0, std::move(message)};
}

void incomplete(const Story& story, std::vector<LintFinding>& findings) {
    // The save command's own check decides; the lines it misses only say where.
    if (CheckStoryComplete(story)) {
        return;
    }
    for (int part = 1; part <= PartCount; ++part) {
        for (const int line : MissingStoryLines(story, part)) {
            findings.push_back(onCell(LintRule::Incomplete, part, line,
                                      "the part has no " +
                                          (line == 3 ? "first wrong response" : cellName(line)) +
                                          ", and the editor saves no story without one"));
        }
    }
}

void defaultText(const Story& story, std::vector<LintFinding>& findings) {
    if (story.StoryTitle == StartUpText) {
        findings.push_back(onFile(LintRule::DefaultText, "the title is still the editor's start-up "
                                                         "text " +
                                                             inQuotes(StartUpText)));
    }
    if (story.AuthorName == StartUpText) {
        findings.push_back(onFile(LintRule::DefaultText, "the author is still the editor's "
                                                         "start-up text " +
                                                             inQuotes(StartUpText)));
    }
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            if (story.StoryLines(part, line) == DesignText) {
                findings.push_back(
                    onCell(LintRule::DefaultText, part, line,
                           cellObject(line) + " is still the placeholder " + inQuotes(DesignText)));
            }
        }
    }
}

void sameResponse(const Story& story, std::vector<LintFinding>& findings) {
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 3; line <= LinesPerPart; ++line) {
            const std::string& text = story.StoryLines(part, line);
            if (text.empty()) {
                continue;
            }
            // Each repeat is reported once, against the first response it repeats.
            for (int earlier = 2; earlier < line; ++earlier) {
                if (story.StoryLines(part, earlier) == text) {
                    findings.push_back(
                        onCell(LintRule::SameResponse, part, line,
                               cellName(line) + " is the same as " + cellObject(earlier)));
                    break;
                }
            }
        }
    }
}

void untrimmed(const std::vector<StoryFileLine>& lines, std::vector<LintFinding>& findings) {
    using Role = StoryFileLine::Role;
    for (const StoryFileLine& line : lines) {
        // The author line is kept as it is and the line after it is never looked at: saving
        // writes them back unchanged or not at all, whatever blanks they hold.
        if (line.role == Role::Author || line.role == Role::Unseen) {
            continue;
        }
        const std::string_view text = line.text;
        const std::size_t first = text.find_first_not_of(' ');
        if (line.role == Role::Blank) {
            if (!text.empty()) {
                findings.push_back(onFile(LintRule::Untrimmed,
                                          fileLineName(line) + " holds only blanks, which the "
                                                               "editor passes over, so saving the "
                                                               "story again changes it"));
            }
            continue;
        }
        // The title and the responses are written after one blank; a statement after none.
        const std::size_t prefix = line.role == Role::Cell && line.line == 1 ? 0 : 1;
        const std::size_t leading = first == std::string_view::npos ? text.size() : first;
        const std::size_t extra = leading > prefix ? leading - prefix : 0;
        const std::size_t trailing =
            first == std::string_view::npos ? 0 : text.size() - 1 - text.find_last_not_of(' ');
        if (extra == 0 && trailing == 0) {
            continue;
        }
        std::string what;
        if (extra > 0) {
            what = prefix == 0 ? blanks(extra) + " at its start"
                               : blanks(extra) + " at its start beyond the one the format puts "
                                                 "there";
        }
        if (trailing > 0) {
            what += (what.empty() ? "" : " and ") + blanks(trailing) + " at its end";
        }
        std::string message = fileLineName(line) + " holds " + what +
                              ": the editor opens it trimmed, so saving it again changes it";
        findings.push_back(
            line.role == Role::Cell
                ? onCell(LintRule::Untrimmed, line.part, line.line, std::move(message))
                : onFile(LintRule::Untrimmed, std::move(message)));
    }
}

void refusedName(const Story& story, const Choices& choices, std::vector<LintFinding>& findings) {
    if (const std::string name = refusedSaveName(story, choices); !name.empty()) {
        findings.push_back(
            onFile(LintRule::RefusedName, std::string(RefusedNameText) + ": " + inQuotes(name)));
    }
}

void spelling(const std::vector<StoryFileLine>& lines,
              const std::vector<LintMisspelling>& misspellings,
              std::vector<LintFinding>& findings) {
    for (const LintMisspelling& misspelling : misspellings) {
        std::string message = inQuotes(misspelling.word);
        if (!misspelling.suggest.empty()) {
            message += " (";
            for (std::size_t i = 0; i < misspelling.suggest.size(); ++i) {
                message += (i > 0 ? ", " : "") + misspelling.suggest[i];
            }
            message += ")";
        }
        // The reader reads the file's lines in order from the first, so line n is at n - 1.
        const StoryFileLine* line = nullptr;
        if (misspelling.fileLine >= 1 &&
            static_cast<std::uint64_t>(misspelling.fileLine) <= lines.size()) {
            line = &lines[static_cast<std::size_t>(misspelling.fileLine - 1)];
        }
        if (line != nullptr && line->number == misspelling.fileLine &&
            line->role == StoryFileLine::Role::Cell) {
            findings.push_back(onCell(LintRule::Spelling, line->part, line->line, message));
        } else if (line != nullptr && line->number == misspelling.fileLine) {
            findings.push_back(onFile(LintRule::Spelling, fileLineName(*line) + ": " + message));
        } else {
            findings.push_back(
                onFile(LintRule::Spelling,
                       "file line " + std::to_string(misspelling.fileLine) + ": " + message));
        }
    }
}

bool isThemesFolderName(const std::filesystem::path& name) {
    const std::string text = utf8FromPath(name);
    constexpr std::string_view themes = "themes";
    if (text.size() != themes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != themes[i]) {
            return false;
        }
    }
    return true;
}

// Where a folder lies for the folder rules: itself normalised, and, for a theme folder, its game
// folder and its own name.
struct FolderPlace {
    std::string folder;
    bool theme = false;
    std::string game;
    std::string themeName;
};

FolderPlace placeOf(const std::string& folder) {
    FolderPlace place;
    std::filesystem::path path = pathFromUtf8(folder).lexically_normal();
    // "Themes/Standard/" normalises to "Themes/Standard/" and its last part is empty; the
    // current folder is "." however it was named.
    if (!path.empty() && path.filename().empty()) {
        path = path.parent_path();
    }
    if (path.empty()) {
        path = ".";
    }
    place.folder = utf8FromPath(path);
    const std::filesystem::path parent = path.parent_path();
    if (path.has_filename() && path.filename() != ".." && isThemesFolderName(parent.filename())) {
        place.theme = true;
        place.game = utf8FromPath(parent.parent_path());
        place.themeName = utf8FromPath(path.filename());
    }
    return place;
}

// The places of the entries' folders, each folder worked out once.
std::vector<const FolderPlace*> placesOf(const std::vector<LintFolderEntry>& entries,
                                         std::unordered_map<std::string, FolderPlace>& known) {
    std::vector<const FolderPlace*> places;
    places.reserve(entries.size());
    for (const LintFolderEntry& entry : entries) {
        auto [it, isNew] = known.try_emplace(entry.folder);
        if (isNew) {
            it->second = placeOf(entry.folder);
        }
        places.push_back(&it->second);
    }
    return places;
}

// The 64-bit FNV-1a hash of the bytes added to it, in order.
struct Fnv1a {
    std::uint64_t hash = 14695981039346656037ULL;
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    }
};

// The hash of two texts, told apart by a NUL between them.
std::uint64_t hashOf(std::pair<std::string_view, std::string_view> key) {
    Fnv1a hash;
    hash.add(key.first);
    hash.add(std::string_view("", 1));
    hash.add(key.second);
    return hash.hash;
}

// Calls visit with each group of two or more indexes whose keys are equal; within a group the
// indexes keep their order. The indexes are sorted by the hash of their keys, so a large run
// compares numbers, and only indexes of one hash compare their keys.
template <class KeyOf, class Visit>
void forEachGroup(const std::vector<std::size_t>& indexes, KeyOf keyOf, Visit visit) {
    std::vector<std::pair<std::uint64_t, std::size_t>> hashed;
    hashed.reserve(indexes.size());
    for (const std::size_t i : indexes) {
        hashed.emplace_back(hashOf(keyOf(i)), i);
    }
    std::sort(hashed.begin(), hashed.end());
    std::vector<std::size_t> rest;
    std::vector<std::size_t> group;
    for (std::size_t begin = 0; begin < hashed.size();) {
        std::size_t end = begin + 1;
        while (end < hashed.size() && hashed[end].first == hashed[begin].first) {
            ++end;
        }
        rest.clear();
        for (std::size_t n = begin; n < end; ++n) {
            rest.push_back(hashed[n].second);
        }
        begin = end;
        // Keys of one hash are nearly always one key; others that share it are split off.
        while (rest.size() >= 2) {
            const auto key = keyOf(rest.front());
            group.clear();
            std::size_t kept = 0;
            for (const std::size_t i : rest) {
                if (keyOf(i) == key) {
                    group.push_back(i);
                } else {
                    rest[kept++] = i;
                }
            }
            rest.resize(kept);
            if (group.size() >= 2) {
                visit(std::span<const std::size_t>(group));
            }
        }
    }
}

// Calls visit with each group of entries in theme folders that have the same game folder and
// file name, where the group spans two theme folders or more.
template <class Visit>
void forEachSameNameGroup(const std::vector<LintFolderEntry>& entries,
                          const std::vector<const FolderPlace*>& places, Visit visit) {
    std::vector<std::size_t> inThemes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (places[i]->theme) {
            inThemes.push_back(i);
        }
    }
    const auto key = [&](std::size_t i) {
        return std::pair<std::string_view, std::string_view>(places[i]->game, entries[i].fileName);
    };
    forEachGroup(inThemes, key, [&](std::span<const std::size_t> group) {
        const auto otherFolder = [&](std::size_t i) {
            return places[i]->folder != places[group.front()]->folder;
        };
        if (std::any_of(group.begin(), group.end(), otherFolder)) {
            visit(group);
        }
    });
}

// A folder rule names at most this many other files or folders, then says how many more.
constexpr std::size_t NamesShown = 3;

// What differs from one member of a group: how many others, and the first of them by name.
struct Others {
    std::size_t count = 0;
    std::vector<std::string_view> first;
};

// For each key of the named items that has items of other keys, describe's message of those
// others. Each pair of name and key counts once. The whole takes time in proportion to the items,
// however many share a key, and each message is made once for all the items of its key.
template <class Key, class Describe>
std::map<Key, std::string> messagesByKey(std::vector<std::pair<std::string_view, Key>> items,
                                         Describe describe) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::map<Key, std::size_t> counts;
    for (const auto& item : items) {
        ++counts[item.second];
    }
    std::map<Key, std::string> messages;
    for (const auto& [key, count] : counts) {
        Others others;
        others.count = items.size() - count;
        if (others.count == 0) {
            continue;
        }
        // Passes over this key's own items at most, besides the few it names.
        for (const auto& [name, itemKey] : items) {
            if (others.first.size() == NamesShown) {
                break;
            }
            if (itemKey != key && (others.first.empty() || others.first.back() != name)) {
                others.first.push_back(name);
            }
        }
        messages.emplace(key, describe(others));
    }
    return messages;
}

std::string listed(const Others& others) {
    std::string text;
    for (const std::string_view name : others.first) {
        text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    if (others.count > others.first.size()) {
        text += " and " + std::to_string(others.count - others.first.size()) + " more";
    }
    return text;
}

} // namespace

std::string_view lintRuleId(LintRule rule) {
    switch (rule) {
    case LintRule::Incomplete:
        return "incomplete";
    case LintRule::DefaultText:
        return "default-text";
    case LintRule::SameResponse:
        return "same-response";
    case LintRule::Untrimmed:
        return "untrimmed";
    case LintRule::DuplicateTitle:
        return "duplicate-title";
    case LintRule::DiffersAcrossThemes:
        return "differs-across-themes";
    case LintRule::CaseTwin:
        return "case-twin";
    case LintRule::RefusedName:
        return "refused-name";
    case LintRule::Spelling:
        return "spelling";
    }
    return "";
}

std::string refusedSaveName(const Story& story, const Choices& choices) {
    // The codes are letters and the ending ".txt": only a title can make a name refused, and a
    // title that is no refused name itself makes none.
    if (!story.StoryTitle.empty() && !isRefusedFileName(story.StoryTitle)) {
        return {};
    }
    std::string name;
    try {
        name = ComposeStoryFileName(choices, story.StoryTitle);
    } catch (const ComposeError&) {
        return {};
    }
    return isRefusedFileName(name) ? name : std::string();
}

std::vector<LintFinding> lintStory(const Story& story, const Choices& choices,
                                   const std::vector<StoryFileLine>& lines,
                                   const std::vector<LintMisspelling>& misspellings) {
    std::vector<LintFinding> findings;
    incomplete(story, findings);
    defaultText(story, findings);
    sameResponse(story, findings);
    untrimmed(lines, findings);
    refusedName(story, choices, findings);
    spelling(lines, misspellings, findings);
    return findings;
}

std::vector<std::size_t> lintEntriesToHash(const std::vector<LintFolderEntry>& entries) {
    std::unordered_map<std::string, FolderPlace> known;
    const std::vector<const FolderPlace*> places = placesOf(entries, known);
    std::vector<std::size_t> wanted;
    forEachSameNameGroup(entries, places, [&](std::span<const std::size_t> group) {
        wanted.insert(wanted.end(), group.begin(), group.end());
    });
    std::sort(wanted.begin(), wanted.end());
    return wanted;
}

std::vector<std::vector<LintFinding>> lintFolders(const std::vector<LintFolderEntry>& entries) {
    std::vector<std::vector<LintFinding>> findings(entries.size());
    std::unordered_map<std::string, FolderPlace> known;
    const std::vector<const FolderPlace*> places = placesOf(entries, known);

    // Same folder and title; a file met twice (a folder given twice) is not its own duplicate.
    std::vector<std::size_t> all(entries.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    const auto folderAndTitle = [&](std::size_t i) {
        return std::pair<std::string_view, std::string_view>(places[i]->folder, entries[i].title);
    };
    forEachGroup(all, folderAndTitle, [&](std::span<const std::size_t> members) {
        std::vector<std::pair<std::string_view, Choices>> named;
        for (const std::size_t i : members) {
            named.emplace_back(entries[i].fileName, entries[i].codes);
        }
        const auto messages = messagesByKey(std::move(named), [](const Others& others) {
            return "the same title is in this folder under other codes: " + listed(others);
        });
        for (const std::size_t i : members) {
            if (const auto message = messages.find(entries[i].codes); message != messages.end()) {
                findings[i].push_back(onFile(LintRule::DuplicateTitle, message->second));
            }
        }
    });

    // Same folder, names that differ only in letter case; a file met twice is not its own twin.
    std::vector<std::string> folded(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        folded[i] = foldFileNameCase(entries[i].fileName);
    }
    const auto folderAndFoldedName = [&](std::size_t i) {
        return std::pair<std::string_view, std::string_view>(places[i]->folder, folded[i]);
    };
    forEachGroup(all, folderAndFoldedName, [&](std::span<const std::size_t> members) {
        std::vector<std::pair<std::string_view, std::string_view>> named;
        for (const std::size_t i : members) {
            named.emplace_back(entries[i].fileName, entries[i].fileName);
        }
        const auto messages = messagesByKey(std::move(named), [](const Others& others) {
            return "the name differs only in letter case from " + listed(others) +
                   " in this folder: on Windows, where the game runs, they are one file";
        });
        for (const std::size_t i : members) {
            if (const auto message = messages.find(entries[i].fileName);
                message != messages.end()) {
                findings[i].push_back(onFile(LintRule::CaseTwin, message->second));
            }
        }
    });

    forEachSameNameGroup(entries, places, [&](std::span<const std::size_t> group) {
        std::vector<std::pair<std::string_view, std::uint64_t>> named;
        for (const std::size_t i : group) {
            if (entries[i].bytesHash) {
                named.emplace_back(places[i]->themeName, *entries[i].bytesHash);
            }
        }
        const auto messages = messagesByKey(std::move(named), [](const Others& others) {
            const bool one = others.count == 1;
            return std::string(one ? "the file of the same name in theme folder "
                                   : "the files of the same name in theme folders ") +
                   listed(others) + (one ? " holds" : " hold") + " other bytes";
        });
        for (const std::size_t i : group) {
            if (!entries[i].bytesHash) {
                continue;
            }
            if (const auto message = messages.find(*entries[i].bytesHash);
                message != messages.end()) {
                findings[i].push_back(onFile(LintRule::DiffersAcrossThemes, message->second));
            }
        }
    });
    return findings;
}

void orderLintFindings(std::vector<LintFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LintFinding& a, const LintFinding& b) { return a.rule < b.rule; });
}

namespace {

// The bytes of a story file as they are, through the reader's own open rules.
class FileBytes : public FileLineReader {
public:
    explicit FileBytes(std::string_view path) : FileLineReader(path, FileEncoding::Cp1252) {}
    std::size_t read(char* buffer, std::size_t size) { return readBytes(buffer, size); }
};

} // namespace

std::uint64_t lintFileHash(std::string_view path) {
    FileBytes file(path);
    Fnv1a hash;
    std::array<char, 64 * 1024> buffer{};
    while (const std::size_t count = file.read(buffer.data(), buffer.size())) {
        hash.add(std::string_view(buffer.data(), count));
    }
    return hash.hash;
}

} // namespace yarnloom
