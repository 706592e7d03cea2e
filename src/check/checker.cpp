#include "checker.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>

#include "check/json_path.h"
#include "story/attributes.h"
#include "story/errors.h"
#include "story/files.h"
#include "story/open_story_file.h"
#include "story/paths.h"
#include "story/text.h"
#include "story/word_count.h"

namespace yarnloom {
namespace {

bool isStoryFile(const std::filesystem::path& path) {
    return isStoryFileName(utf8FromPath(path.filename()));
}

// These are the short keys a program reads in the JSON report; failureText gives the sentence for
// people. None is the one case that leaves the switch and gives an empty key.
const char* reasonKey(CheckFailure failure) {
    switch (failure) {
    case CheckFailure::PastEnd:
        return "past_end";
    case CheckFailure::ShortAuthorLine:
        return "short_author_line";
    case CheckFailure::NameCode:
        return "name_code";
    case CheckFailure::LineTooLong:
        return "line_too_long";
    case CheckFailure::None:
        break;
    }
    return "";
}

nlohmann::ordered_json partsJson(const Story& story) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    for (int part = 1; part <= PartCount; ++part) {
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (int line = 1; line <= LinesPerPart; ++line) {
            lines.push_back(story.StoryLines(part, line));
        }
        parts.push_back(std::move(lines));
    }
    return parts;
}

// The item text at each name position; null where the name holds no code.
nlohmann::ordered_json itemsJson(const Choices& choices) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int n = 0; n < AttributeCount; ++n) {
        if (choices[n] < 0) {
            items.push_back(nullptr);
        } else {
            items.push_back(std::string(Attributes[n].table[choices[n]].item));
        }
    }
    return items;
}

// LineTooLong leaves the switch and is answered by the final return, which also gives the function
// a value on every path.
CheckFailure failureOf(ReadError::Kind kind) {
    switch (kind) {
    case ReadError::Kind::PastEnd:
        return CheckFailure::PastEnd;
    case ReadError::Kind::InvalidAuthorLine:
        return CheckFailure::ShortAuthorLine;
    case ReadError::Kind::LineTooLong:
        break;
    }
    return CheckFailure::LineTooLong;
}

} // namespace

std::string failureText(CheckFailure failure) {
    switch (failure) {
    case CheckFailure::PastEnd:
        return "the file ends too early";
    case CheckFailure::ShortAuthorLine:
        return "the author line is shorter than three characters";
    case CheckFailure::NameCode:
        return "the file name does not decode";
    case CheckFailure::LineTooLong:
        return "line too long";
    case CheckFailure::None:
        break;
    }
    return "";
}

// A file that opens and one that fails on its name share the end of the function; a text failure
// returns earlier with only the flags it earned. Whatever was read travels inside the exception,
// so the result holds a partial story as well.
CheckResult checkStoryFile(std::string_view path, std::vector<StoryFileLine>* lines) {
    CheckResult result;
    result.file = std::string(path);
    try {
        OpenedStory opened = OpenStoryFile(path, lines);
        result.story = std::move(opened.story);
        result.choices = opened.choices;
    } catch (const OpenStoryError& error) {
        switch (error.step()) {
        case OpenStoryError::Step::File:
            // Rethrows the same exception: with no bytes read there is nothing to report, and
            // runChecker turns it into a problem on err.
            throw;
        case OpenStoryError::Step::Text:
            result.failure = failureOf(error.readKind());
            result.line = error.lineNumber();
            // The reader sets the title from line 1 and the author from line 2, unless that line
            // is too short to hold one; what it set before stopping stays set.
            result.titleRead = error.linesRead() >= 1;
            // A short author line counts as read although it gives no author, so the line count
            // alone is not enough. With one line read only titleRead is set; with two, authorRead
            // follows unless the second was the short one.
            result.authorRead =
                error.linesRead() >= 2 && result.failure != CheckFailure::ShortAuthorLine;
            result.story = error.story();
            return result;
        case OpenStoryError::Step::Name:
            // The name is the failure here, so the text is complete and the flags below hold for
            // this case too. With nameDecoded set, toJson still lists the choices, with null items
            // at positions below zero.
            result.failure = CheckFailure::NameCode;
            result.position = error.position();
            result.character = error.character();
            result.story = error.story();
            result.choices = error.choices();
            break;
        }
    }
    result.titleRead = true;
    result.authorRead = true;
    result.nameDecoded = true;
    return result;
}

std::vector<std::string> findStoryFiles(std::string_view path, std::vector<FileError>* unlisted) {
    const std::filesystem::path root = pathFromUtf8(path);
    std::error_code error;
    const auto status = std::filesystem::status(root, error);
    // This has to come before the test for existence: a loop yields no usable status either, and
    // would be reported as a missing file.
    if (error == std::errc::too_many_symbolic_link_levels) {
        throw FileError("A loop of symbolic links", std::string(path));
    }
    if (!std::filesystem::exists(status)) {
        throw FileError("No such file or folder", std::string(path));
    }
    if (!std::filesystem::is_directory(status)) {
        // A path that names a file directly is taken whatever its ending; the name filter applies
        // only to what is found inside folders.
        return {std::string(path)};
    }

    std::vector<std::string> files;
    // Folders still to be searched, used as a stack instead of recursion. The order they come off
    // does not matter because the list is sorted at the end.
    std::vector<std::filesystem::path> folders{root};
    while (!folders.empty()) {
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        std::filesystem::directory_iterator it(folder, error);
        // The loop stops at the end of the folder or at an error, and the error code tells the two
        // apart afterwards. Files found before a failing step stay in the list.
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            // The link test comes first because is_directory follows links: a link to a parent
            // folder would otherwise be entered again and again.
            if (it->is_symlink(typeError)) {
                // Links to folders are neither listed nor entered; a broken link or a loop is
                // listed and fails when it is read.
                if (!it->is_directory(typeError) && isStoryFile(it->path())) {
                    files.push_back(utf8FromPath(it->path()));
                }
            } else if (it->is_directory(typeError)) {
                folders.push_back(it->path());
            } else if (isStoryFile(it->path())) {
                files.push_back(utf8FromPath(it->path()));
            }
        }
        if (error) {
            FileError problem("Cannot list the folder", utf8FromPath(folder));
            // A root that cannot be listed throws even when unlisted is given, so the caller sees
            // the whole path fail rather than an empty list.
            if (folder == root || unlisted == nullptr) {
                throw problem;
            }
            unlisted->push_back(std::move(problem));
            error.clear();
        }
    }
    // std::string compares as unsigned char, which is byte order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string refusedSaveName(const CheckResult& result) {
    // The choices give a full name only when every position decoded, so a failed result stops here
    // before the name is built from them.
    if (!result.ok()) {
        return {};
    }
    return refusedSaveName(result.story, result.choices);
}

// appendLintJson writes the same array by hand, so a key added, renamed or moved here has to
// change there as well.
nlohmann::ordered_json lintJson(const std::vector<LintFinding>& findings) {
    nlohmann::ordered_json lint = nlohmann::ordered_json::array();
    for (const LintFinding& finding : findings) {
        nlohmann::ordered_json item;
        item["rule"] = lintRuleId(finding.rule);
        // A default-made JSON value is null. Both arms are spelled out as JSON values so that the
        // conditional has one type.
        item["part"] =
            finding.wholeFile() ? nlohmann::ordered_json() : nlohmann::ordered_json(finding.part);
        item["line"] =
            finding.wholeFile() ? nlohmann::ordered_json() : nlohmann::ordered_json(finding.line);
        item["message"] = finding.message;
        lint.push_back(std::move(item));
    }
    return lint;
}

namespace {

// Each finding begins with its line end instead of closing with one, so an empty list adds nothing
// and the caller supplies the final line end.
void appendLintText(std::string& text, const std::vector<LintFinding>& findings) {
    for (const LintFinding& finding : findings) {
        if (finding.wholeFile()) {
            text += "\n  file: ";
        } else {
            text += "\n  part ";
            text += std::to_string(finding.part);
            text += " line ";
            text += std::to_string(finding.line);
            text += ": ";
        }
        text += lintRuleId(finding.rule);
        text += ": ";
        // Most messages are plain ASCII, which escaping leaves as it is.
        const bool plain = std::all_of(finding.message.begin(), finding.message.end(), [](char c) {
            // Space to tilde passes. A control character, DEL or any byte of a multi-byte UTF-8
            // character sends the whole message through escapeControls.
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        text += plain ? finding.message : escapeControls(finding.message);
    }
}

// As lintJson(findings).dump() with invalid UTF-8 replaced, written straight out: a run with
// --lint --json makes one for every file.
void appendLintJson(std::string& text, const std::vector<LintFinding>& findings) {
    text += '[';
    for (const LintFinding& finding : findings) {
        // The text ends in '[' only before the first finding; after that it ends in '}', so the
        // comma goes between objects and not before the first.
        text += text.back() == '[' ? "{\"rule\":\"" : ",{\"rule\":\"";
        // The rule id goes between quotes without escaping, so an id must not hold a quote, a
        // backslash or a control character.
        text += lintRuleId(finding.rule);
        if (finding.wholeFile()) {
            text += "\",\"part\":null,\"line\":null,\"message\":";
        } else {
            text += "\",\"part\":";
            text += std::to_string(finding.part);
            text += ",\"line\":";
            text += std::to_string(finding.line);
            text += ",\"message\":";
        }
        // Only the message needs the library, which adds the quotes and escapes and replaces
        // invalid UTF-8 instead of throwing.
        text += nlohmann::ordered_json(finding.message)
                    .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        text += '}';
    }
    text += ']';
}

} // namespace

std::string lintText(const std::vector<LintFinding>& findings) {
    std::string text;
    appendLintText(text, findings);
    return text;
}

std::vector<LintMisspelling> ReportAddition::misspellings(const CheckResult&) const {
    return {};
}

nlohmann::ordered_json toJson(const CheckResult& result) {
    nlohmann::ordered_json json;
    putPath(json, "file", result.file);
    json["ok"] = result.ok();
    if (!result.ok()) {
        json["error"] = failureText(result.failure);
        json["reason"] = reasonKey(result.failure);
        json["line"] = result.line > 0 ? nlohmann::ordered_json(result.line) : nullptr;
        json["position"] = result.position > 0 ? nlohmann::ordered_json(result.position) : nullptr;
        if (result.failure == CheckFailure::NameCode) {
            json["character"] = result.character;
        }
    }
    if (result.titleRead) {
        json["title"] = result.story.StoryTitle;
    }
    if (result.authorRead) {
        json["author"] = result.story.AuthorName;
    }
    if (result.nameDecoded) {
        json["choices"] = result.choices;
        json["items"] = itemsJson(result.choices);
    }
    if (result.titleRead) {
        json["parts"] = partsJson(result.story);
        json["words"] = countStoryWords(result.story.StoryLines);
    }
    if (const std::string name = refusedSaveName(result); !name.empty()) {
        json["warning"] = RefusedNameText;
    }
    return json;
}

std::string toText(const CheckResult& result) {
    std::string text = escapeControls(result.file) + ": ";
    if (result.ok()) {
        text += "ok: \"" + escapeControls(result.story.StoryTitle) + "\"";
        text += result.story.AuthorName.empty()
                    ? ", no author"
                    : " by \"" + escapeControls(result.story.AuthorName) + "\"";
        text += " \u2014 ";
        // The choices are used as indexes without a test for negative values. That rests on ok():
        // a name position without a code makes the result a NameCode failure, which is handled
        // further down.
        for (int n = 0; n < AttributeCount; ++n) {
            text += n > 0 ? ", " : "";
            text += Attributes[n].table[result.choices[n]].item;
        }
        if (const std::string name = refusedSaveName(result); !name.empty()) {
            text += " (warning: " + std::string(RefusedNameText) + ": \"" + escapeControls(name) +
                    "\")";
        }
        return text;
    }
    text += "error: " + failureText(result.failure);
    if (result.failure == CheckFailure::NameCode) {
        text += " (name position " + std::to_string(result.position) + ": ";
        if (result.character.empty()) {
            text += "the name is too short";
        } else {
            // The position counts from 1 and the table from 0, so position 3 takes its caption
            // from Attributes[2].
            text += "'" + escapeControls(result.character) + "' is no " +
                    std::string(Attributes[result.position - 1].caption) + " code";
        }
        text += ")";
    } else {
        text += " (line " + std::to_string(result.line) + ")";
    }
    return text;
}

int runChecker(const std::vector<std::string>& paths, bool json, std::ostream& out,
               std::ostream& err, const ReportAddition* addition) {
    return runChecker(paths, CheckOptions{json, false, addition}, out, err);
}

namespace {

// A report held back until the folder rules have seen every file: its text waits in the spool.
struct HeldReport {
    std::uint32_t size = 0; // of its text, the text lines or the JSON object without the lint
    bool ok = true;
    std::vector<LintFinding> findings;
};

// Texts kept in blocks that are filled once and never moved: a run over many files makes neither
// an allocation per file nor a copy of what it holds already.
class HeldTexts {
public:
    // Copies the text into the current block and returns a view of the copy, valid as long as this
    // object lives. If a block has 500 bytes left and the text needs 600, a new block is started
    // and the 500 stay unused. A text larger than BlockSize gets a block reserved at its own size.
    std::string_view add(std::string_view text) {
        if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
            blocks_.emplace_back().reserve(std::max(BlockSize, text.size()));
        }
        std::string& block = blocks_.back();
        // Taken before the append, since the old size is where the new text begins.
        const std::size_t begin = block.size();
        block += text; // within its capacity, so the block's text stays where it is
        return std::string_view(block).substr(begin);
    }

private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;
    // A deque grows at its end without moving the strings it already holds.
    std::deque<std::string> blocks_;
};

// The held reports' texts, in the order they were added: in a temporary file, so that a run over
// a large collection holds a few bytes a report, or in memory where no temporary file can be made
// or written.
class Spool {
public:
    Spool() : file_(std::tmpfile()) {}
    ~Spool() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void add(std::string_view text) {
        if (!inMemory() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
            // What the file holds stays readable; this text and the rest stay in memory.
            failedAt_ = count_;
        }
        if (inMemory()) {
            memory_.push_back(texts_.add(text));
        }
        ++count_;
    }

    // The texts again, in order, each once; false when the file cannot be read back.
    bool next(std::size_t size, std::string& text) {
        if (read_ >= failedAt_) {
            text.assign(memory_[read_++ - failedAt_]);
            return true;
        }
        if (read_ == 0 && std::fflush(file_) != 0) {
            return false;
        }
        if (read_ == 0) {
            std::rewind(file_);
        }
        ++read_;
        text.resize(size);
        return std::fread(text.data(), 1, size, file_) == size;
    }

private:
    bool inMemory() const { return file_ == nullptr || count_ >= failedAt_; }

    std::FILE* file_;
    std::size_t count_ = 0;
    std::size_t read_ = 0;
    std::size_t failedAt_ = std::numeric_limits<std::size_t>::max();
    HeldTexts texts_;
    std::vector<std::string_view> memory_;
};

// The folder of the files right below the root, told apart by where it lies.
constexpr std::string_view RootFolder = "/";

// What the folder rules need of a file, its texts in held: its folder and name, cut at its last
// separator (the file comes from findStoryFiles, so it has a name), its title and its codes. The
// name is held after its separator, for pathOf. folder is the folder the last file lay in, which
// most files share, so each folder is held once a run of its files.
LintFolderFile folderFile(const CheckResult& result, HeldTexts& held, std::string_view& folder) {
    const std::string_view file = result.file;
    const std::size_t cut =
        file.find_last_of(std::filesystem::path::preferred_separator == '/' ? "/" : "/\\");
    if (cut == std::string_view::npos) {
        return {"", held.add(file), held.add(result.story.StoryTitle), result.choices,
                std::nullopt};
    }
    if (cut == 0) {
        // A file right below the root keeps the root as its folder.
        folder = RootFolder;
    } else if (folder.data() == nullptr || folder.data() == RootFolder.data() ||
               folder != file.substr(0, cut)) {
        folder = held.add(file.substr(0, cut));
    }
    return {folder, held.add(file.substr(cut)).substr(1), held.add(result.story.StoryTitle),
            result.choices, std::nullopt};
}

// The path of a file as it was found, put together again from what folderFile holds.
std::string pathOf(const LintFolderFile& entry) {
    if (entry.folder.empty()) {
        return std::string(entry.fileName);
    }
    std::string path(entry.folder.data() == RootFolder.data() ? "" : entry.folder);
    path += entry.fileName.data()[-1]; // the separator it was cut at
    path += entry.fileName;
    return path;
}

} // namespace

int runChecker(const std::vector<std::string>& paths, const CheckOptions& options,
               std::ostream& out, std::ostream& err) {
    int status = 0;
    // Problems go to a terminal too, so their names are escaped like the report's.
    const auto problem = [&](const std::string& message) {
        err << "yarnloom-check: " << escapeControls(message) << '\n';
        status = 2;
    };
    const ReportAddition* addition = options.addition;
    // Story texts are valid UTF-8; a file name on a POSIX system need not be.
    const auto dump = [](const nlohmann::ordered_json& json) {
        return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    std::vector<HeldReport> held;
    std::optional<Spool> spool;
    if (options.lint) {
        spool.emplace();
    }
    HeldTexts heldTexts;
    std::string_view lastFolder;
    std::vector<LintFolderFile> entries;
    std::vector<std::uint32_t> entryReport; // the held report of each entry
    std::vector<StoryFileLine> lines;
    for (const std::string& path : paths) {
        std::vector<std::string> files;
        std::vector<FileError> unlisted;
        try {
            files = findStoryFiles(path, &unlisted);
        } catch (const Error& error) {
            problem(error.what());
            continue;
        }
        for (const FileError& error : unlisted) {
            problem(error.what());
        }
        if (options.lint) {
            held.reserve(held.size() + files.size());
            entries.reserve(entries.size() + files.size());
            entryReport.reserve(entryReport.size() + files.size());
        }
        for (const std::string& file : files) {
            std::string line;
            bool ok = true;
            std::vector<LintFinding> findings;
            std::optional<LintFolderFile> entry;
            // One file that cannot be read, or that runs out of memory, fails alone.
            try {
                lines.clear();
                const CheckResult result = checkStoryFile(file, options.lint ? &lines : nullptr);
                ok = result.ok();
                if (options.json) {
                    nlohmann::ordered_json object = toJson(result);
                    if (addition != nullptr) {
                        addition->addJson(result, object);
                    }
                    line = dump(object);
                } else {
                    line = toText(result);
                    // With the lint, the misspellings are its spelling findings, each said once.
                    if (addition != nullptr && !options.lint) {
                        addition->addText(result, line);
                    }
                }
                if (options.lint && ok) {
                    findings = lintStory(result.story, result.choices, lines,
                                         addition != nullptr ? addition->misspellings(result)
                                                             : std::vector<LintMisspelling>());
                    entry = folderFile(result, heldTexts, lastFolder);
                }
            } catch (const Error& error) {
                problem(error.what());
                continue;
            } catch (const std::bad_alloc&) {
                problem("Not enough memory to check the file: " + file);
                continue;
            } catch (const std::exception& error) {
                problem(std::string("Cannot check the file (") + error.what() + "): " + file);
                continue;
            }
            if (!options.lint) {
                out << line << '\n';
                if (!ok && status == 0) {
                    status = 1;
                }
                continue;
            }
            if (entry) {
                entries.push_back(std::move(*entry));
                entryReport.push_back(static_cast<std::uint32_t>(held.size()));
            }
            spool->add(line);
            held.push_back({static_cast<std::uint32_t>(line.size()), ok, std::move(findings)});
        }
    }

    if (options.lint) {
        LintFolderFindings folderFindings;
        // Without the memory to compare the files, each report still gets its own findings.
        try {
            for (const std::size_t i : lintEntriesToHash(entries)) {
                try {
                    entries[i].bytesHash = lintFileHash(pathOf(entries[i]));
                } catch (const Error& error) {
                    problem(error.what());
                }
            }
            folderFindings = lintFoldersShared(entries);
        } catch (const std::bad_alloc&) {
            problem("Not enough memory to compare the files of the folders");
            folderFindings = {};
        }
        std::string text;
        std::string written;
        std::size_t entry = 0; // the entry of the next report that has one
        std::size_t found = 0; // the next of folderFindings.findings
        for (std::size_t r = 0; r < held.size(); ++r) {
            HeldReport& report = held[r];
            if (!spool->next(report.size, written)) {
                problem("Cannot read back the reports held for the lint");
                break;
            }
            if (entry < entryReport.size() && entryReport[entry] == r) {
                // The story's own findings, then the folder's, put in rule order when both are.
                const bool own = !report.findings.empty();
                bool folder = false;
                for (; found < folderFindings.findings.size() &&
                       folderFindings.findings[found].entry == entry;
                     ++found) {
                    const LintFolderFindings::Found& each = folderFindings.findings[found];
                    report.findings.push_back(
                        {each.rule, 0, 0, folderFindings.messages[each.message]});
                    folder = true;
                }
                if (own && folder) {
                    orderLintFindings(report.findings);
                }
                ++entry;
            }
            if (options.json) {
                // The lint is the last key: the object as written without its end, then it.
                text.assign(written, 0, written.size() - 1);
                text += ",\"lint\":";
                appendLintJson(text, report.findings);
                text += "}";
            } else {
                text.assign(written);
                appendLintText(text, report.findings);
            }
            text += '\n';
            out << text;
            if ((!report.ok || !report.findings.empty()) && status == 0) {
                status = 1;
            }
            report.findings = {};
        }
    }
    out.flush();
    return status;
}

} // namespace yarnloom
