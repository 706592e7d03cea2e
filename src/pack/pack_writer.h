#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack_manifest.h"

namespace yarnloom {

// One story file to put in a pack: its theme (0 to 3) and where it lies (UTF-8).
struct PackSource {
    int theme = -1;
    std::string path;
};

// One file of an archive as written: its path in the archive and its bytes.
struct PackArchiveFile {
    std::string path;
    std::string bytes;
};

// Why a story file makes no usable story in a pack, by the lint rules that say so: it does not
// open (the reason follows), it is incomplete, or its title makes a name Windows refuses. Empty
// for a usable story.
std::string unusableStoryReason(std::string_view path);

// The zip of a pack: manifest.json first, then the files in the order given, each deflated, names
// marked UTF-8, every date the same so that one set of files always gives the same bytes.
std::string PackZipBytes(const PackManifest& manifest, const std::vector<PackArchiveFile>& files);

// Reads each source, makes the manifest (path, size and SHA-256 of each) and writes the pack to
// packPath (UTF-8) safely: a file already there is replaced in one step, or left as it was when
// the write fails. Throws PackError for info that packInfoProblem refuses, a theme out of range
// and a story given twice, FileError for a file that cannot be read (or is over 1 MiB) or a pack
// that cannot be written. Returns the manifest written.
PackManifest WritePack(std::string_view packPath, const PackInfo& info,
                       const std::vector<PackSource>& sources);

} // namespace yarnloom
