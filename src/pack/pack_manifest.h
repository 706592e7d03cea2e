#pragma once

// A story pack's manifest and the rules its names follow: the part of the pack format that holds
// without an archive, so the reader, the writer and the install record share it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "story/errors.h"

namespace yarnloom {

inline constexpr std::string_view PackFormat = "yarnloom-story-pack";
inline constexpr int PackFormatVersion = 1;
inline constexpr std::string_view PackManifestName = "manifest.json";
inline constexpr std::string_view PackReadmeName = "README.md";
inline constexpr std::size_t MaxPackDescriptionChars = 250;
// Longer names would make record file names some file systems refuse.
inline constexpr std::size_t MaxPackNameChars = 64;
inline constexpr std::uint64_t MaxPackEntryBytes = std::uint64_t{1} << 20;
inline constexpr std::uint64_t MaxPackBytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t MaxPackCompressionRatio = 100;
// Far above what 10,000 stories need, far below what would hurt to parse.
inline constexpr std::uint64_t MaxPackManifestBytes = std::uint64_t{8} << 20;

// The pack cannot be read at all: not an archive, cut short, or its manifest is not one.
class PackError : public Error {
public:
    using Error::Error;
};

// What a pack says about itself; the install record keeps it too.
struct PackInfo {
    std::string name;
    std::string version; // semantic: MAJOR.MINOR.PATCH[-PRE][+BUILD]
    std::string author;
    std::string description;
    std::string website;
    bool operator==(const PackInfo&) const = default;
};

// One story file the manifest lists: its path in the pack, its size and its SHA-256.
struct PackManifestFile {
    std::string path;
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const PackManifestFile&) const = default;
};

struct PackManifest {
    PackInfo info;
    std::vector<PackManifestFile> files;
    bool operator==(const PackManifest&) const = default;
};

// Parses manifest.json. Throws PackError saying what is wrong: not JSON, nested too deep, a key
// missing or of the wrong type, another format or format version, or info that packInfoProblem
// refuses.
PackManifest ParsePackManifest(std::string_view json);

// The manifest as a pack holds it: format and format_version first, then the info and the files.
std::string PackManifestJson(const PackManifest& manifest);

// Why the info cannot make a pack, or empty: a name that is empty, longer than 64 characters,
// starts or ends with a blank or a dot, or is not a file name Windows takes (the install record is
// a file of that name); a version that is not semantic; a description over 250 characters; any
// text that is not UTF-8 or holds a control character (a line break in the description aside).
std::string packInfoProblem(const PackInfo& info);

// MAJOR.MINOR.PATCH with an optional -PRERELEASE and +BUILD, as semver.org has it.
bool isSemanticVersion(std::string_view version);

// Orders two semantic versions by precedence: negative, zero or positive.
int compareSemanticVersions(std::string_view a, std::string_view b);

// A story file's place in a pack: Themes/<theme folder>/<file name>, '/' between.
struct PackStoryPath {
    int theme = -1; // 0 to 3, in check-box order
    std::string fileName;
};

// The path a story file of theme (0 to 3) has in a pack.
std::string packStoryPath(int theme, std::string_view fileName);

// Reads path (UTF-8) as a story file's place in a pack. On failure returns theme -1 and sets
// reason to why it is refused: a backslash, an absolute path, a path with "..", not under a known
// theme folder, a name that Windows refuses, not a story file's name, or a name that does not
// decode (with the position and character).
PackStoryPath parsePackStoryPath(std::string_view path, std::string& reason);

// The path folded as Windows compares names (ASCII and Latin-1 letters), for telling twins.
std::string foldedPackPath(std::string_view path);

} // namespace yarnloom
