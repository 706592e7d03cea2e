/*
 * Turns an unsaved story into a text of "key: value" lines and back, and manages the files and
 * folders that hold such texts. DraftText and KeepDraftFile both take their lines from draftLines,
 * which escapes what fields lists; LoadDraftFile rebuilds the text and hands it to ParseDraft,
 * which undoes those steps and refuses whatever does not fit. Both directions share the key
 * helpers, so a field added on one side must be added on the other. The file functions append
 * names straight to the folder, so it must end in the separator. No state is kept between calls.
 */
#include "draft.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "errors.h"
#include "files.h"
#include "host_file.h"

namespace yarnloom {
namespace {

constexpr std::string_view FirstLine = "Yarnloom draft 1";

std::string escape(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below
        // 0x20; as unsigned it stays above and is copied unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        // Doubling the backslash keeps a typed backslash and n apart from a real line feed when
        // the value is read back.
        if (ch == '\\') {
            out += "\\\\";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            // The high four bits come first: 0x1B gives 1 and then B, written as \x1B.
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

// Gives -1 for anything that is no hex digit, so callers test the sign before using the result.
// escape writes capitals only, but small letters are read too.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a value that ends here has lost part of an
        // escape.
        if (++i >= text.size()) {
            throw DraftError("A draft value ends in a lone backslash");
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 'x': {
            // i stands on the x, and both digits must lie inside the text. For \x4 the size is 3
            // and i is 1, so i + 2 is not below the size: high becomes -1 and the missing digit is
            // not read.
            const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
            if (low < 0) {
                throw DraftError("A draft value holds a bad \\x escape");
            }
            out += static_cast<char>(high * 16 + low);
            // Moves to the second digit; the loop's own step then goes past it.
            i += 2;
            break;
        }
        default:
            throw DraftError("A draft value holds an unknown escape");
        }
    }
    return out;
}

std::string cellKey(int part, int line) {
    return "cell " + std::to_string(part) + "." + std::to_string(line);
}

std::string boxKey(int k) {
    return "box " + std::to_string(k);
}

// The fields in the order they are written; the reader wants each exactly once.
std::vector<std::pair<std::string, std::string>> fields(const Draft& draft) {
    // The positions go into one field, parted by single blanks; a position of -1 is written as it
    // stands.
    std::string choices;
    for (int n = 0; n < AttributeCount; ++n) {
        if (n > 0) {
            choices += ' ';
        }
        choices += std::to_string(draft.choices[n]);
    }
    std::vector<std::pair<std::string, std::string>> out{
        {"saved", draft.savedAt},
        {"title", draft.title},
        {"author", draft.author},
        {"choices", choices},
        {"part", std::to_string(draft.part)},
    };
    // Without ticks the field is left out altogether, not written empty, since ParseDraft tells
    // the two kinds of draft apart by whether the key is there.
    if (draft.ticks) {
        std::string ticks;
        for (const bool ticked : *draft.ticks) {
            ticks += ticks.empty() ? "" : " ";
            ticks += ticked ? '1' : '0';
        }
        out.emplace_back("ticks", ticks);
    }
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            out.emplace_back(cellKey(part, line), draft.grid(part, line));
        }
    }
    // The boxes are written beside the grid, not merged into it, so text not yet committed and the
    // grid's own text for the same part both survive.
    for (int k = 1; k <= LinesPerPart; ++k) {
        out.emplace_back(boxKey(k), draft.boxes[static_cast<std::size_t>(k - 1)]);
    }
    return out;
}

long parseNumber(const std::string& text, long low, long high) {
    // Six characters, sign included, always fit a long, so std::stol below cannot overflow.
    if (text.empty() || text.size() > 6) {
        throw DraftError("A draft number is missing or too long");
    }
    std::size_t at = text[0] == '-' ? 1 : 0;
    // A lone minus sign would make std::stol throw its own exception instead of a DraftError.
    if (at == text.size()) {
        throw DraftError("A draft number is missing");
    }
    // std::stol would skip leading blanks, accept a plus sign and ignore text after the number;
    // this loop refuses all three.
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            throw DraftError("A draft number holds more than digits");
        }
    }
    const long value = std::stol(text);
    if (value < low || value > high) {
        throw DraftError("A draft number is out of range");
    }
    return value;
}

// The draft's lines without their ends: the first line, then one escaped field a line.
std::vector<std::string> draftLines(const Draft& draft) {
    std::vector<std::string> lines{std::string(FirstLine)};
    for (const auto& [key, value] : fields(draft)) {
        // Only the value is escaped: the keys are fixed words and numbers without a colon or line
        // end.
        lines.push_back(key + ": " + escape(value));
    }
    return lines;
}

// The n-th name tried for a discarded draft: "discarded-<stamp>.txt", then "-2", "-3", ...
std::string discardedName(std::string_view stamp, int n) {
    std::string name = "discarded-";
    name += stamp;
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    name += ".txt";
    return name;
}

// The callers count from 1 and stop below this, so 999 names are tried, the last one ending in
// "-999.txt".
constexpr int DiscardedNameTries = 1000;

bool nameTaken(const std::string& path) {
    std::error_code error;
    // exists() returns false when the check itself fails, which would read as a free name; the
    // error is therefore counted as taken.
    return std::filesystem::exists(pathFromUtf8(path), error) || error;
}

std::string formatTime(std::string_view format, bool utc) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
#ifdef _WIN32
    // The Windows functions take the result first and the time second, the other way round from
    // the POSIX ones below.
    utc ? gmtime_s(&parts, &now) : localtime_s(&parts, &now);
#else
    utc ? gmtime_r(&now, &parts) : localtime_r(&now, &parts);
#endif
    char buffer[64];
    // strftime returns 0 when the text does not fit, which would give an empty string. The two
    // formats used here need 20 and 15 characters for a four-digit year.
    const std::size_t length =
        std::strftime(buffer, sizeof buffer, std::string(format).c_str(), &parts);
    return std::string(buffer, length);
}

} // namespace

StoryGrid DraftGrid(const Draft& draft) {
    // Works on a copy, so the draft keeps its boxes and its grid apart.
    StoryGrid grid = draft.grid;
    for (int line = 1; line <= LinesPerPart; ++line) {
        grid(draft.part, line) = draft.boxes[static_cast<std::size_t>(line - 1)];
    }
    return grid;
}

std::string DraftText(const Draft& draft) {
    std::string text;
    for (const std::string& line : draftLines(draft)) {
        // The last line gets its end as well; ParseDraft takes a line without one as cut off.
        text += line + "\r\n";
    }
    return text;
}

Draft ParseDraft(std::string_view text) {
    std::map<std::string, std::string> values;
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            throw DraftError("The draft is cut short");
        }
        std::string_view line = text.substr(start, end - start);
        // The CR is optional, so a text with bare LF ends is read as well. A CR that belongs to a
        // value was written as \r and is not touched here.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = end + 1;
        if (first) {
            if (line != FirstLine) {
                throw DraftError("Not a draft of this program");
            }
            first = false;
            continue;
        }
        // The first colon ends the key, so a title "a: b" comes back whole from "title: a: b".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            throw DraftError("A draft line holds no field");
        }
        std::string_view value = line.substr(colon + 1);
        // Takes off only the one blank that draftLines adds; a second one belongs to the value.
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!values.emplace(std::string(line.substr(0, colon)), unescape(value)).second) {
            throw DraftError("A draft field is repeated");
        }
    }
    if (first) {
        throw DraftError("The draft is empty");
    }

    // Each field is removed as it is taken, so whatever is left in values at the end is a field
    // nobody asked for.
    const auto take = [&](const std::string& key) {
        const auto found = values.find(key);
        if (found == values.end()) {
            throw DraftError("The draft has no field " + key);
        }
        std::string value = std::move(found->second);
        values.erase(found);
        return value;
    };
    Draft draft;
    draft.savedAt = take("saved");
    draft.title = take("title");
    draft.author = take("author");
    std::istringstream choices(take("choices"));
    for (int n = 0; n < AttributeCount; ++n) {
        std::string number;
        if (!(choices >> number)) {
            throw DraftError("The draft holds fewer than eight list positions");
        }
        // The highest position allowed is the table's last index: a table of 5 entries allows -1
        // to 4.
        const long last = static_cast<long>(Attributes[n].table.size()) - 1;
        draft.choices[n] = static_cast<std::int16_t>(parseNumber(number, -1, last));
    }
    // Reads on after the last expected position; one more word means the list is too long.
    if (std::string more; choices >> more) {
        throw DraftError("The draft holds more than eight list positions");
    }
    draft.part = static_cast<std::int16_t>(parseNumber(take("part"), 1, PartCount));
    // Asked before taking, because take throws for a missing key and this field may be absent.
    if (values.count("ticks") != 0) {
        std::istringstream ticks(take("ticks"));
        std::array<bool, ThemeCount> ticked{};
        for (bool& each : ticked) {
            std::string number;
            if (!(ticks >> number)) {
                throw DraftError("The draft holds fewer than four ticks");
            }
            each = parseNumber(number, 0, 1) == 1;
        }
        if (std::string more; ticks >> more) {
            throw DraftError("The draft holds more than four ticks");
        }
        draft.ticks = ticked;
    }
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            draft.grid(part, line) = take(cellKey(part, line));
        }
    }
    for (int k = 1; k <= LinesPerPart; ++k) {
        draft.boxes[static_cast<std::size_t>(k - 1)] = take(boxKey(k));
    }
    if (!values.empty()) {
        throw DraftError("The draft holds an unknown field " + values.begin()->first);
    }
    return draft;
}

std::string DraftFolder(std::string_view appDir, char sep) {
    return std::string(appDir) + sep + "drafts" + sep;
}

void CreateDraftFolder(std::string_view folder) {
    const std::filesystem::path path = pathFromUtf8(folder);
    std::error_code error;
    // A folder already there is accepted with the permissions it has; ChooseDraftFolder is what
    // judges those.
    if (std::filesystem::is_directory(path, error)) {
        return;
    }
    std::filesystem::create_directories(path, error);
    if (!error) {
        // What the writer has not saved is nobody else's to read.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    if (error) {
        throw FileError("Cannot create the folder", std::string(folder));
    }
}

namespace {

// Why a folder of the home is no place for drafts; empty when only the user (or root) may write it.
std::string distrustOf(const std::string& folder) {
    const host::FolderTrust trust = host::folderTrust(pathFromUtf8(folder));
    if (!trust.ownedByUserOrRoot) {
        return folder + " belongs to another user";
    }
    if (trust.othersMayWrite) {
        return folder + " may be written by other users";
    }
    return {};
}

// A folder of the program's own below base, made where missing; empty when it is not only ours.
std::string privateDraftFolder(const std::string& base, char sep) {
    if (base.empty() || distrustOf(base) != "") {
        return {};
    }
    const std::string own = base + sep + "yarnloom" + sep;
    const std::string drafts = own + "drafts" + sep;
    try {
        // Made in two steps because CreateDraftFolder narrows the permissions of the last folder
        // only. Making drafts at once would leave its parent with the default ones.
        CreateDraftFolder(own);
        CreateDraftFolder(drafts);
    } catch (const FileError&) {
        return {};
    }
    // Looked at again after the making, since either folder may have existed before with another
    // owner or wider permissions.
    return distrustOf(own).empty() && distrustOf(drafts).empty() ? drafts : std::string();
}

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace

DraftPlace ChooseDraftFolder(std::string_view appDir, char sep) {
    DraftPlace place;
    const std::string home(appDir);
    const std::string drafts = DraftFolder(appDir, sep);
    // Goes from the outer folder to the inner ones and stops at the first reason found. Inner
    // folders not made yet are passed over; the home is checked in any case.
    for (const std::string& folder : {home, drafts, drafts + "locks"}) {
        std::error_code error;
        if (folder == home || std::filesystem::exists(pathFromUtf8(folder), error)) {
            place.distrust = distrustOf(folder);
        }
        if (!place.distrust.empty()) {
            break;
        }
    }
    if (place.distrust.empty()) {
        place.folder = drafts;
        return place;
    }
    std::string cache = environment("XDG_CACHE_HOME");
    // HOME is used only when XDG_CACHE_HOME is unset or empty. A cache folder that is set but
    // refused leads on to the runtime folder, not to HOME.
    if (cache.empty() && !environment("HOME").empty()) {
        cache = environment("HOME") + sep + ".cache";
        std::error_code error;
        std::filesystem::create_directories(pathFromUtf8(cache), error);
    }
    place.folder = privateDraftFolder(cache, sep);
    if (place.folder.empty()) {
        place.folder = privateDraftFolder(environment("XDG_RUNTIME_DIR"), sep);
    }
    // With both choices refused, folder is empty while distrust still says why the home was not
    // used.
    return place;
}

void KeepDraftFile(std::string_view folder, std::string_view name, const Draft& draft) {
    CreateDraftFolder(folder);
    SaveFile file(std::string(folder), name, FileEncoding::Host, Whose::OwnFile);
    for (const std::string& line : draftLines(draft)) {
        file.writeLine(line);
    }
    // Reached only when every line was written; an exception before this leaves the new text
    // uncommitted.
    file.commit();
}

Draft LoadDraftFile(std::string_view path) {
    // Opened as the program opens every file: a regular file only, each line bounded by the
    // longest line a draft can hold.
    FileLineReader file(path, FileEncoding::Host, {0, MaxDraftLineBytes});
    std::string text;
    while (!file.atEnd()) {
        // ParseDraft wants the whole text with line ends, so each line gets one again.
        text += file.readLine();
        text += "\r\n";
    }
    return ParseDraft(text);
}

void RemoveDraftFile(std::string_view path) {
    std::error_code error;
    std::filesystem::remove(pathFromUtf8(path), error);
    // A file that is not there sets no error, so removing it twice is no failure.
    if (error) {
        throw FileError("Cannot remove the file", std::string(path));
    }
}

std::string DiscardDraftFile(std::string_view folder, std::string_view name,
                             std::string_view stamp) {
    const std::string into(folder);
    for (int n = 1; n < DiscardedNameTries; ++n) {
        std::string aside = discardedName(stamp, n);
        // The name is checked first because a POSIX rename replaces a file that already has the
        // new name.
        if (nameTaken(into + aside)) {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(pathFromUtf8(into + std::string(name)), pathFromUtf8(into + aside),
                                error);
        // A failed move ends the search and leads to the throw below; further numbers are not
        // tried.
        if (error) {
            break;
        }
        return aside;
    }
    throw FileError("Cannot move the file aside", std::string(folder) + std::string(name));
}

long long DraftOwnerProcess(std::string_view name) {
    constexpr std::string_view Prefix = "draft-";
    if (!name.starts_with(Prefix)) {
        return 0;
    }
    long long pid = 0;
    std::size_t at = Prefix.size();
    // The bound stops the number long before it could overflow, and a run with digits left over
    // then gives 0. "draft-4711-2.txt" gives 4711; "draft-12.txt" gives 0, because a dash must
    // follow the digits.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < (1LL << 40); ++at) {
        pid = pid * 10 + (name[at] - '0');
    }
    return at < name.size() && name[at] == '-' ? pid : 0;
}

std::vector<std::string> DraftFileNames(std::string_view folder, std::string_view prefix) {
    struct Found {
        std::filesystem::file_time_type time;
        std::string name;
    };
    std::vector<Found> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(pathFromUtf8(folder), error);
    // A failed step ends the loop, and the names found until then are still returned.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code kind;
        if (!entries->is_regular_file(kind)) {
            continue;
        }
        const std::string name = utf8FromPath(entries->path().filename());
        // The length test keeps prefix and ending from sharing characters and the compare below
        // from starting before the name. With the prefix "draft", the shortest match is
        // "draft.txt".
        if (name.size() < prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".txt") != 0) {
            continue;
        }
        std::error_code timeError;
        // When the time cannot be read, the library gives the earliest one, so the file is listed
        // last rather than dropped.
        found.push_back({entries->last_write_time(timeError), name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Equal times fall back to the name, so the order does not depend on how the folder is
        // listed.
        return a.time != b.time ? a.time > b.time : a.name < b.name;
    });
    std::vector<std::string> names;
    for (Found& each : found) {
        names.push_back(std::move(each.name));
    }
    return names;
}

std::string KeepDiscardedDraftFile(std::string_view into, const Draft& draft,
                                   std::string_view stamp) {
    const std::string folder(into);
    CreateDraftFolder(folder);
    for (int n = 1; n < DiscardedNameTries; ++n) {
        std::string name = discardedName(stamp, n);
        if (nameTaken(folder + name)) {
            continue;
        }
        // A FileError from the write goes straight to the caller; only taken names move the loop
        // on.
        KeepDraftFile(folder, name, draft);
        return name;
    }
    throw FileError("Cannot find a free name for the file", folder + discardedName(stamp, 1));
}

std::string DraftTimeNow() {
    return formatTime("%Y-%m-%dT%H:%M:%SZ", true);
}

std::string DraftStampNow() {
    return formatTime("%Y%m%d-%H%M%S", false);
}

} // namespace yarnloom
