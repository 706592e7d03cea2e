#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack_manifest.h"

namespace yarnloom {

// One file of a pack (or one the manifest lists that the pack lacks).
struct PackEntry {
    std::string path;     // UTF-8; a name that is no UTF-8 is kept escaped (\xNN)
    int theme = -1;       // 0 to 3 for a story file in its place, else -1
    std::string fileName; // the story file's name, when theme is set
    std::string bytes;    // the story file's bytes, as read (only for a story that is not refused)
    std::string sha256;   // of bytes
    std::string refused;  // why the file is refused, or empty
};

// A pack as read, before anything is compared with a game folder.
struct Pack {
    PackManifest manifest;
    std::string readme;              // README.md, empty when none
    std::vector<PackEntry> files;    // sorted by path in byte order
    std::string refused;             // why the pack as a whole is refused, or empty
    std::uint64_t unpackedBytes = 0; // what its entries unpack to, as far as it was read

    // Whether anything is refused: a sound pack installs every file it holds.
    bool sound() const;
};

// Reads the pack (a zip, or a 7z or tar archive, plain or compressed) at path (UTF-8), checking
// every entry's name, kind and size, its size and SHA-256 against the manifest and its text as a
// story. Refuses a file (PackEntry::refused) under no known theme folder, named with a backslash,
// "..", an absolute path or a name that Windows refuses or that does not decode, a link or other
// non-regular file, two names that differ only in letter case, over 1 MiB, missing from the
// manifest or not as the manifest says, or not story text. Refuses the pack (Pack::refused) when it
// unpacks to over 64 MiB or over 100 times its own size; reading stops there. Throws PackError when
// the file is not an archive, is cut short or damaged, or holds no manifest or a wrong one.
Pack ReadPack(std::string_view path);

// Whether a file's name ends as a pack's does, in any letter case: .zip, .7z, .tar, .tar.gz, .tgz
// or .tar.xz, as the library's Install Pack offers them; for a pack dropped or given on the
// editor's command line.
bool isPackFileName(std::string_view name);

// The same, from the archive's bytes.
Pack ReadPackBytes(std::string_view bytes);

} // namespace yarnloom
