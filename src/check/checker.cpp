#include "checker.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "story/errors.h"
#include "story/open_story_file.h"
#include "story/paths.h"

namespace yarnloom {
namespace {

bool hasTxtEnding(const std::filesystem::path& path) {
    const std::string name = utf8FromPath(path.filename());
    if (name.size() < 4) {
        return false;
    }
    std::string ending = name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return ending == ".txt";
}

const char* reasonKey(CheckFailure failure) {
    switch (failure) {
    case CheckFailure::PastEnd:
        return "past_end";
    case CheckFailure::ShortAuthorLine:
        return "short_author_line";
    case CheckFailure::NameCode:
        return "name_code";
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

} // namespace

std::string failureText(CheckFailure failure) {
    switch (failure) {
    case CheckFailure::PastEnd:
        return "the file ends too early";
    case CheckFailure::ShortAuthorLine:
        return "the author line is shorter than three characters";
    case CheckFailure::NameCode:
        return "the file name does not decode";
    case CheckFailure::None:
        break;
    }
    return "";
}

CheckResult checkStoryFile(std::string_view path) {
    CheckResult result;
    result.file = std::string(path);
    try {
        OpenedStory opened = OpenStoryFile(path);
        result.story = std::move(opened.story);
        result.choices = opened.choices;
    } catch (const OpenStoryError& error) {
        switch (error.step()) {
        case OpenStoryError::Step::File:
            throw;
        case OpenStoryError::Step::Text:
            result.failure = error.readKind() == ReadError::Kind::PastEnd
                                 ? CheckFailure::PastEnd
                                 : CheckFailure::ShortAuthorLine;
            result.line = error.lineNumber();
            // The reader sets the title from line 1 and the author from line 2, unless that line
            // is too short to hold one; what it set before stopping stays set.
            result.titleRead = error.linesRead() >= 1;
            result.authorRead =
                error.linesRead() >= 2 && result.failure != CheckFailure::ShortAuthorLine;
            result.story = error.story();
            return result;
        case OpenStoryError::Step::Name:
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

std::vector<std::string> findStoryFiles(std::string_view path) {
    const std::filesystem::path root = pathFromUtf8(path);
    std::error_code error;
    const auto status = std::filesystem::status(root, error);
    if (!std::filesystem::exists(status)) {
        throw FileError("No such file or folder", std::string(path));
    }
    if (!std::filesystem::is_directory(status)) {
        return {std::string(path)};
    }

    std::vector<std::string> files;
    std::filesystem::recursive_directory_iterator it(root, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // Links to folders count as folders, so they are neither listed nor (by the iterator)
        // entered; a broken link is listed and fails when it is read.
        if (!it->is_directory(typeError) && hasTxtEnding(it->path())) {
            files.push_back(utf8FromPath(it->path()));
        }
    }
    if (error) {
        throw FileError("Cannot list the folder", std::string(path));
    }
    // std::string compares as unsigned char, which is byte order.
    std::sort(files.begin(), files.end());
    return files;
}

nlohmann::ordered_json toJson(const CheckResult& result) {
    nlohmann::ordered_json json;
    json["file"] = result.file;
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
    }
    return json;
}

std::string toText(const CheckResult& result) {
    std::string text = result.file + ": ";
    if (result.ok()) {
        text += "ok: \"" + result.story.StoryTitle + "\"";
        text += result.story.AuthorName.empty() ? ", no author"
                                                : " by \"" + result.story.AuthorName + "\"";
        text += " \u2014 ";
        for (int n = 0; n < AttributeCount; ++n) {
            text += n > 0 ? ", " : "";
            text += Attributes[n].table[result.choices[n]].item;
        }
        return text;
    }
    text += "error: " + failureText(result.failure);
    if (result.failure == CheckFailure::NameCode) {
        text += " (name position " + std::to_string(result.position) + ": ";
        if (result.character.empty()) {
            text += "the name is too short";
        } else {
            text += "'" + result.character + "' is no " +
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
    int status = 0;
    for (const std::string& path : paths) {
        std::vector<std::string> files;
        try {
            files = findStoryFiles(path);
        } catch (const Error& error) {
            err << "yarnloom-check: " << error.what() << '\n';
            status = 2;
            continue;
        }
        for (const std::string& file : files) {
            CheckResult result;
            try {
                result = checkStoryFile(file);
            } catch (const Error& error) {
                err << "yarnloom-check: " << error.what() << '\n';
                status = 2;
                continue;
            }
            if (json) {
                nlohmann::ordered_json object = toJson(result);
                if (addition != nullptr) {
                    addition->addJson(result, object);
                }
                // Story texts are valid UTF-8; a file name on a POSIX system need not be.
                out << object.dump(-1, ' ', false,
                                   nlohmann::ordered_json::error_handler_t::replace);
            } else {
                std::string text = toText(result);
                if (addition != nullptr) {
                    addition->addText(result, text);
                }
                out << text;
            }
            out << '\n';
            if (!result.ok() && status == 0) {
                status = 1;
            }
        }
    }
    out.flush();
    return status;
}

} // namespace yarnloom
