/*
 * Turns a pack's manifest from JSON text into a PackManifest and back, and holds the checks on
 * pack info, versions and story paths. ParsePackManifest fetches keys through member and
 * stringMember, which throw PackError at the first missing or mistyped one, then hands the info to
 * packInfoProblem. That check and parsePackStoryPath report their reason as text instead, so the
 * caller chooses between throwing and recording it. Versions and paths are cut by split into views
 * of the caller's text, which has to outlive them. No state is kept between calls.
 */
#include "pack_manifest.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "settings/story_index.h"
#include "sha256.h"
#include "story/attributes.h"
#include "story/files.h"
#include "story/text.h"

namespace yarnloom {

namespace {

using Json = nlohmann::json;

// The manifest needs three levels (object, files, file); anything deeper is no manifest.
constexpr int MaxManifestDepth = 4;

// Steps from character to character, so it relies on decodeUtf8 giving a length of at least 1 for
// a valid one. Empty text counts as UTF-8.
bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Char ch = decodeUtf8(text);
        if (!ch.valid) {
            return false;
        }
        text.remove_prefix(ch.length);
    }
    return true;
}

// Going by bytes is enough for UTF-8: the bytes of a multi-byte character are 0x80 or above, so
// none looks like a control character. A tab is refused even where line breaks are allowed.
bool hasControl(std::string_view text, bool lineBreaksAllowed) {
    for (const char ch : text) {
        // Where char is signed, a byte of 0x80 or above would be negative and pass for less than
        // 0x20.
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte < 0x20 && !(lineBreaksAllowed && (ch == '\n' || ch == '\r'))) || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// Returns a reference into object, so the parsed document must outlive its use. typeName is only
// the wording for the error.
const Json& member(const Json& object, const char* key, Json::value_t type, const char* typeName) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw PackError(std::string("the manifest has no \"") + key + "\"");
    }
    // A whole number may be stored as signed although it is not negative; it is accepted where an
    // unsigned one is asked for, while -1 and 1.0 are refused.
    const bool numberOk = type == Json::value_t::number_unsigned &&
                          it->type() == Json::value_t::number_integer &&
                          it->get<std::int64_t>() >= 0;
    if (it->type() != type && !numberOk) {
        throw PackError(std::string("the manifest's \"") + key + "\" is not " + typeName);
    }
    return *it;
}

std::string stringMember(const Json& object, const char* key) {
    return member(object, key, Json::value_t::string, "a string").get<std::string>();
}

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// 0 and 10 pass, 01 does not. compareNumbers relies on there being no leading zero.
bool isNumberPart(std::string_view text) {
    return isDigits(text) && (text.size() == 1 || text[0] != '0');
}

bool isIdentifier(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
               ch == '-';
    });
}

// Keeps empty parts, which lets callers notice doubled or trailing separators: 1..2 gives 1, an
// empty part and 2, and empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// A version's core and pre-release, build metadata dropped (it has no precedence).
struct VersionParts {
    std::vector<std::string_view> core;
    std::vector<std::string_view> pre;
};

// Expects a version that isSemanticVersion accepts and checks nothing itself. The build is cut off
// first because it may hold a dash: in 1.0.0+a-b the dash starts no pre-release. Only the first
// dash divides, so 1.0.0-x-y has the pre-release x-y.
VersionParts versionParts(std::string_view version) {
    version = version.substr(0, version.find('+'));
    const std::size_t dash = version.find('-');
    VersionParts parts;
    parts.core = split(version.substr(0, dash), '.');
    if (dash != std::string_view::npos) {
        parts.pre = split(version.substr(dash + 1), '.');
    }
    return parts;
}

// Compares the digits as text, so a number of any length cannot overflow. Without leading zeros
// the longer one is the greater (10 over 9), and at equal length text order is number order.
int compareNumbers(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

} // namespace

// Peels the version from the back: build, then pre-release, then core. An empty part fails
// isIdentifier, so 1.0.0+ and 1.0.0-a..b are refused.
bool isSemanticVersion(std::string_view version) {
    const std::size_t plus = version.find('+');
    if (plus != std::string_view::npos) {
        for (const std::string_view part : split(version.substr(plus + 1), '.')) {
            if (!isIdentifier(part)) {
                return false;
            }
        }
        version = version.substr(0, plus);
    }
    const std::size_t dash = version.find('-');
    if (dash != std::string_view::npos) {
        for (const std::string_view part : split(version.substr(dash + 1), '.')) {
            // The ban on leading zeros holds for pre-release parts made of digits alone: 1.0.0-01
            // is refused, 1.0.0-0a passes. Build parts are free of it, so 1.0.0+01 passes.
            if (!isIdentifier(part) || (isDigits(part) && !isNumberPart(part))) {
                return false;
            }
        }
        version = version.substr(0, dash);
    }
    const std::vector<std::string_view> core = split(version, '.');
    return core.size() == 3 && std::all_of(core.begin(), core.end(), isNumberPart);
}

// Both versions should have passed isSemanticVersion. For example 1.0.0-2 < 1.0.0-10 < 1.0.0-a <
// 1.0.0-a.1 < 1.0.0. Versions that differ only in their build give 0, so a zero does not mean that
// the texts are equal.
int compareSemanticVersions(std::string_view a, std::string_view b) {
    const VersionParts left = versionParts(a);
    const VersionParts right = versionParts(b);
    for (std::size_t i = 0; i < std::min(left.core.size(), right.core.size()); ++i) {
        if (const int order = compareNumbers(left.core[i], right.core[i]); order != 0) {
            return order;
        }
    }
    if (left.pre.empty() != right.pre.empty()) {
        return left.pre.empty() ? 1 : -1; // a pre-release comes before its release
    }
    for (std::size_t i = 0; i < std::min(left.pre.size(), right.pre.size()); ++i) {
        const bool leftNumber = isDigits(left.pre[i]);
        const bool rightNumber = isDigits(right.pre[i]);
        int order = 0;
        if (leftNumber && rightNumber) {
            order = compareNumbers(left.pre[i], right.pre[i]);
        } else if (leftNumber != rightNumber) {
            // A part of digits alone comes before one that holds a letter or a dash.
            order = leftNumber ? -1 : 1;
        } else {
            order = left.pre[i].compare(right.pre[i]);
        }
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    // The shared parts are equal, so the version with more of them is the greater: 1.0.0-a.1 comes
    // after 1.0.0-a.
    return left.pre.size() == right.pre.size() ? 0 : (left.pre.size() < right.pre.size() ? -1 : 1);
}

std::string packInfoProblem(const PackInfo& info) {
    // All five texts pass through here before the rules for single fields, so the character counts
    // below work on valid UTF-8.
    for (const auto& [text, key] : {std::pair{&info.name, "name"},
                                    {&info.version, "version"},
                                    {&info.author, "author"},
                                    {&info.description, "description"},
                                    {&info.website, "website"}}) {
        if (!isUtf8(*text)) {
            return std::string("the ") + key + " is not UTF-8";
        }
        // Compares addresses, not contents, which allows line breaks in the description alone.
        if (hasControl(*text, text == &info.description)) {
            return std::string("the ") + key + " holds a control character";
        }
    }
    if (info.name.empty()) {
        return "the name is empty";
    }
    if (utf8Length(info.name) > MaxPackNameChars) {
        return "the name is longer than 64 characters";
    }
    // front() and back() need a name that is not empty, which the earlier check ensures.
    if (isRefusedFileName(info.name) || info.name.front() == ' ' || info.name.front() == '.' ||
        info.name.back() == ' ' || info.name.back() == '.') {
        return "the name is no file name that Windows takes";
    }
    if (!isSemanticVersion(info.version)) {
        return "the version is not a semantic version (such as 1.0.0)";
    }
    if (utf8Length(info.description) > MaxPackDescriptionChars) {
        return "the description is longer than 250 characters";
    }
    return {};
}

// Keys it does not ask for are ignored. The files' paths are taken as they stand, neither checked
// nor searched for duplicates here.
PackManifest ParsePackManifest(std::string_view text) {
    bool tooDeep = false;
    // The callback drops what lies too deep, so a hostile nesting costs neither stack nor memory.
    const Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxManifestDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    // With exceptions off, a syntax error gives a discarded value instead of throwing the
    // library's own type, so it can be reported as a PackError.
    const Json json = Json::parse(text.begin(), text.end(), limitDepth, false);
    if (json.is_discarded()) {
        throw PackError("the manifest is not JSON");
    }
    // The parts that lay too deep are already gone from json; without this test a manifest with
    // pieces cut out could pass for a whole one.
    if (tooDeep) {
        throw PackError("the manifest is nested too deep");
    }
    if (!json.is_object()) {
        throw PackError("the manifest is not a JSON object");
    }
    // Format and version come before the other keys, so a different format is named as such rather
    // than by some key it lacks further on.
    if (stringMember(json, "format") != PackFormat) {
        throw PackError("the manifest's format is not \"yarnloom-story-pack\"");
    }
    if (member(json, "format_version", Json::value_t::number_unsigned, "a whole number")
            .get<std::uint64_t>() != PackFormatVersion) {
        throw PackError("the manifest's format_version is not 1");
    }
    PackManifest manifest;
    manifest.info.name = stringMember(json, "name");
    manifest.info.version = stringMember(json, "version");
    manifest.info.author = stringMember(json, "author");
    manifest.info.description = stringMember(json, "description");
    manifest.info.website = stringMember(json, "website");
    if (const std::string problem = packInfoProblem(manifest.info); !problem.empty()) {
        throw PackError("in the manifest, " + problem);
    }
    for (const Json& file : member(json, "files", Json::value_t::array, "a list")) {
        if (!file.is_object()) {
            throw PackError("the manifest's \"files\" holds something other than objects");
        }
        PackManifestFile entry;
        entry.path = stringMember(file, "path");
        entry.size = member(file, "size", Json::value_t::number_unsigned, "a whole number")
                         .get<std::uint64_t>();
        entry.sha256 = stringMember(file, "sha256");
        if (!isSha256Hex(entry.sha256)) {
            // The path is still unchecked text from the manifest, so its control characters are
            // escaped before they reach a message.
            throw PackError("the manifest's sha256 of " + escapeControls(entry.path) +
                            " is not 64 hexadecimal digits");
        }
        manifest.files.push_back(std::move(entry));
    }
    return manifest;
}

// Checks nothing itself: a text that is not UTF-8 makes dump throw the JSON library's own
// exception, not a PackError.
std::string PackManifestJson(const PackManifest& manifest) {
    // ordered_json keeps the keys in the order a reader expects to find them.
    nlohmann::ordered_json json;
    json["format"] = PackFormat;
    json["format_version"] = PackFormatVersion;
    json["name"] = manifest.info.name;
    json["version"] = manifest.info.version;
    json["author"] = manifest.info.author;
    json["description"] = manifest.info.description;
    json["website"] = manifest.info.website;
    // Set even when no file follows, so a manifest without files gets an empty list;
    // ParsePackManifest would throw if the key were absent.
    json["files"] = nlohmann::ordered_json::array();
    for (const PackManifestFile& file : manifest.files) {
        nlohmann::ordered_json entry;
        entry["path"] = file.path;
        entry["size"] = file.size;
        entry["sha256"] = file.sha256;
        json["files"].push_back(std::move(entry));
    }
    return json.dump(2) + "\n";
}

// Builds the form that parsePackStoryPath takes apart, without checking the name.
std::string packStoryPath(int theme, std::string_view fileName) {
    return "Themes/" + ThemeName(theme) + "/" + std::string(fileName);
}

// reason stays empty on success, so callers can test it alone. The checks go from the path's shape
// to its theme folder and then to the name, and the first that fails sets the reason.
PackStoryPath parsePackStoryPath(std::string_view path, std::string& reason) {
    reason.clear();
    if (path.find('\\') != std::string_view::npos) {
        reason = "a backslash in the path";
        return {};
    }
    if (path.starts_with('/') ||
        (path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))) {
        reason = "an absolute path";
        return {};
    }
    const std::vector<std::string_view> parts = split(path, '/');
    // Only a whole part counts: Themes/../x is refused here, while a name such as a..b.txt goes on
    // to the later checks.
    if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
        reason = "a path with ..";
        return {};
    }
    int theme = -1;
    // Exactly three parts, so a file straight in Themes or in a deeper folder is refused. Letter
    // case has to match as well.
    if (parts.size() == 3 && parts[0] == "Themes") {
        for (int t = 0; t < ThemeCount; ++t) {
            if (parts[1] == ThemeName(t)) {
                theme = t;
            }
        }
    }
    if (theme < 0) {
        reason = "not under a known theme folder";
        return {};
    }
    // A theme is found only where there are three parts, so parts[2] exists.
    const std::string_view name = parts[2];
    if (!isUtf8(name)) {
        reason = "the name is not UTF-8";
        return {};
    }
    if (isRefusedFileName(name) || name.ends_with(' ') || name.ends_with('.')) {
        reason = "a name that Windows refuses";
        return {};
    }
    if (!isStoryFileName(name)) {
        reason = "not a story file's name (it does not end in .txt)";
        return {};
    }
    // A negative choice marks a character that is no code for its attribute. Positions count from
    // 0 here and from 1 in the message.
    const Choices choices = DecodeStoryFileName(name);
    for (int position = 0; position < AttributeCount; ++position) {
        if (choices[position] < 0) {
            const std::string_view ch = utf8CharAt(name, position);
            reason = "the name does not decode (name position " + std::to_string(position + 1) +
                     (ch.empty() ? std::string(": the name is too short)")
                                 : ": '" + std::string(ch) + "' is no " +
                                       std::string(Attributes[position].caption) + " code)");
            return {};
        }
    }
    return {theme, std::string(name)};
}

// The result is for comparing. Invalid bytes and letters beyond Latin-1 are copied unchanged, and
// the loop ends only because decodeUtf8 gives a length of at least 1 for invalid bytes too.
std::string foldedPackPath(std::string_view path) {
    std::string folded;
    folded.reserve(path.size());
    while (!path.empty()) {
        const Utf8Char ch = decodeUtf8(path);
        if (ch.valid && ch.codePoint >= 'A' && ch.codePoint <= 'Z') {
            folded += static_cast<char>(ch.codePoint - 'A' + 'a');
        } else if (ch.valid && ch.codePoint >= 0xC0 && ch.codePoint <= 0xDE &&
                   ch.codePoint != 0xD7) {
            // Latin-1's capitals lie 0x20 below their small letters; both take two bytes.
            const char32_t lower = ch.codePoint + 0x20;
            // U+00C9, for example, becomes U+00E9: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9, that
            // letter's two bytes in UTF-8.
            folded += static_cast<char>(0xC0 | (lower >> 6));
            folded += static_cast<char>(0x80 | (lower & 0x3F));
        } else {
            folded += path.substr(0, ch.length);
        }
        path.remove_prefix(ch.length);
    }
    return folded;
}

} // namespace yarnloom
