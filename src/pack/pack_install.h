#pragma once

// Installing a pack into a game folder, recording it, and taking it out again. Each installed
// pack has a record in the game folder's "Yarnloom Packs" folder, beside Themes (never inside it,
// where the game looks for theme folders): <name>.json with its info and each file it wrote, and
// the folder <name> with a copy of every file it overwrote, so the editor and the command line
// agree and the record moves with the game folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack_reader.h"
#include "story/file_rewrite.h"

namespace yarnloom {

inline constexpr std::string_view PackRecordsFolderName = "Yarnloom Packs";

// One file an installed pack wrote.
struct PackRecordFile {
    std::string path; // in the pack's form: Themes/<theme>/<name>
    std::uint64_t size = 0;
    std::string sha256; // of what the install wrote
    // When the install overwrote a file: the size and SHA-256 of the one kept in the backup.
    bool replaced = false;
    std::uint64_t replacedSize = 0;
    std::string replacedSha256;
    bool operator==(const PackRecordFile&) const = default;
};

struct PackRecord {
    PackInfo info;
    std::vector<PackRecordFile> files; // by path in byte order
    bool operator==(const PackRecord&) const = default;
};

// simGolfDir + "Yarnloom Packs" + sep.
std::string PackRecordsFolder(std::string_view simGolfDir, char sep);

// The records of the packs installed in simGolfDir, by name. Throws PackError naming a record
// that cannot be read or is not one (a path in it that a pack could not hold, for one).
std::vector<PackRecord> ReadPackRecords(std::string_view simGolfDir, char sep);

// The record as its file holds it.
std::string PackRecordJson(const PackRecord& record);

enum class PackFileStatus { New, Identical, Changed, Conflict, Refused };

// "new", "identical", "changed", "conflict", "refused"; and "New" ... "Refused" for a window.
std::string_view packFileStatusId(PackFileStatus status);
std::string_view packFileStatusText(PackFileStatus status);

// One file of the pack against the game folder.
struct PackPlanFile {
    std::string path;
    int theme = -1; // -1 for a refused file that has no place
    std::string fileName;
    PackFileStatus status = PackFileStatus::Refused;
    // Refused: why. Conflict: which pack installed the file. Changed in an upgrade: whether the
    // older version's copy was changed since.
    std::string reason;
    // For Changed and Conflict, whether the install writes the pack's copy (take theirs) or keeps
    // the installed one (keep mine). Always true for New, false otherwise.
    bool takeTheirs = false;
    std::string theirs; // the pack's bytes
    std::string mine;   // the installed copy's bytes (Identical, Changed, Conflict)
};

struct PackPlan {
    std::string simGolfDir;
    char sep = '/';
    PackInfo info;
    std::string refused;                // the pack refused as a whole, or empty
    std::optional<PackRecord> previous; // the same pack's record when this is an upgrade
    std::vector<PackPlanFile> files;

    // Nothing is installed from a pack with a refused file.
    bool refusesInstall() const;
    int count(PackFileStatus status) const;
    // How many files the install writes.
    int written() const;
};

// Compares each file of the pack with the game folder: New where there is none, Identical
// (skipped) with the same bytes, Conflict where another pack's record holds the file, Changed
// otherwise; Refused with the reader's reason, or where the game folder holds a link, folder or
// unreadable file in its place. A Changed or Conflict file keeps the installed copy, but in an
// upgrade a file that the older version installed and nobody changed since takes the new one.
// Throws PackError for an empty game folder, one without a Themes folder, or a record that
// cannot be read.
PackPlan PlanPackInstall(const Pack& pack, std::string_view simGolfDir, char sep);

// A write of an install or uninstall failed; everything was put back as it was before.
class PackInstallError : public Error {
public:
    using Error::Error;
};

// One file an install or uninstall writes or removes, in folder (ending in the separator): before
// is what it holds now (none: no file), after what it is to hold (none: it goes).
struct PackFileChange {
    std::string folder;
    std::string name;
    std::optional<std::string> before;
    std::optional<std::string> after;
};

// What an install or uninstall does, worked out before anything is written, so that the library
// can make it one step of its undo history: the folders it needs (made first, left when it is
// taken back), then the files in the order they are changed.
struct PackChanges {
    std::vector<std::string> folders;
    std::vector<PackFileChange> files;
    PackRecord record; // the record written, or removed
};

// The changes InstallPack makes: each backup before the file it keeps, the record last. Throws
// PackInstallError when the plan refuses the install.
PackChanges PackInstallChanges(const PackPlan& plan);

// The changes as one step of an undo history (the library's): taken out of changes, since a pack's
// files are many and each is held there twice, as it was and as it becomes.
FileRewrite PackRewrite(PackChanges&& changes);

// Makes the folders of changes that are missing. Throws FileError.
void MakePackFolders(const PackChanges& changes);

// Does what the plan says, all or nothing: backs up each file it overwrites, writes the files
// through the safe write, then the record (an upgrade replaces the older record, keeping its
// backups and the files the new version does not hold). When one write fails, the files already
// written are put back byte for byte and PackInstallError says which file failed and why. Writes
// nothing and throws PackInstallError when the plan refuses the install. Returns the record.
PackRecord InstallPack(const PackPlan& plan);

// What uninstalling a pack does to each of its files.
enum class PackUninstallAction {
    Remove,      // the pack's file as it wrote it, over nothing: removed
    Restore,     // the pack's file as it wrote it, over another: that one is put back
    KeepChanged, // changed since the install: kept, unless the writer says otherwise
    Gone,        // no longer there: nothing to do
};

struct PackUninstallFile {
    std::string path;
    PackUninstallAction action = PackUninstallAction::Gone;
};

struct PackUninstallPlan {
    std::string simGolfDir;
    char sep = '/';
    PackRecord record;
    std::vector<PackUninstallFile> files;
};

// Throws PackError when no pack of that name (in any letter case) is installed, or when a backup
// the record names is missing or not what it says.
PackUninstallPlan PlanPackUninstall(std::string_view simGolfDir, char sep, std::string_view name);

// The changes UninstallPack makes: the files, then their backups, then the record. Throws FileError
// when a backup cannot be read.
PackChanges PackUninstallChanges(const PackUninstallPlan& plan, bool removeChanged);

// Removes the folders an uninstall of the pack name left empty: its backups' and the records
// folder, each only when empty.
void RemoveEmptyPackFolders(std::string_view simGolfDir, char sep, std::string_view name);

// Removes the pack's files and restores what they overwrote, all or nothing as InstallPack; a
// KeepChanged file stays unless removeChanged, when it is removed or restored as the others.
// Then removes the record and its backups (and the records folder when it is left empty).
void UninstallPack(const PackUninstallPlan& plan, bool removeChanged);

} // namespace yarnloom
