/*
 * Works out, carries out and records the installing and uninstalling of a pack in a game folder.
 * Both directions run in stages: a plan function compares the disk with the pack or its stored
 * record, a changes function turns the plan into an ordered list of contents before and after, and
 * applyChanges carries out that list or rolls it back. The stages share only plain structs, so
 * choices such as takeTheirs can be altered between planning and applying. The hashes in the JSON
 * record link one run to the next, telling an untouched copy from an edited one. Names are
 * appended directly to the game folder path, so it must end in its separator.
 */
#include "pack_install.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "file_changes.h"
#include "settings/story_index.h"
#include "sha256.h"
#include "story/file_copy.h"
#include "story/paths.h"
#include "story/text.h"

namespace yarnloom {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view RecordFormat = "yarnloom-pack-record";
constexpr std::string_view RecordEnding = ".json";
// What an installed copy may hold to be compared; a story is far smaller.
constexpr std::size_t MaxInstalledBytes = std::size_t{16} << 20;

// Folds only the letters A to Z, so "OAKS" and "Oaks" compare equal while every other byte,
// including those of multi-byte UTF-8 characters, stays as it is. The result does not depend on
// the locale.
std::string asciiFolded(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char ch) {
        // The two ASCII cases lie 32 apart: 'A' is 65 and becomes 97, which is 'a'.
        return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
    });
    return folded;
}

// Where a file of the pack lies in the game folder.
std::string targetFolder(std::string_view simGolfDir, char sep, int theme) {
    return ThemeFolderPath(simGolfDir, sep, theme);
}

// One folder per pack and theme, so files of the same name from two themes do not meet. With '/'
// as separator, the pack "Oaks" keeps its copies under "Yarnloom Packs/Oaks/<theme>/".
std::string backupFolder(std::string_view simGolfDir, char sep, std::string_view name, int theme) {
    return PackRecordsFolder(simGolfDir, sep) + std::string(name) + sep + ThemeName(theme) + sep;
}

// Drops the reason, since callers here only need to know whether the path has a place. A theme
// below 0 means it has none; parseRecord turns such paths away, so the uninstall code can use the
// result for recorded files without testing it again.
PackStoryPath placeOf(const std::string& path) {
    std::string reason;
    return parsePackStoryPath(path, reason);
}

// Any failure ends in the single message at the bottom: a missing key or wrong type raises a JSON
// exception, and a failed check throws an empty PackError that is caught just below. The empty
// text therefore never reaches a caller.
PackRecord parseRecord(const std::string& text, const std::string& file) {
    try {
        const Json json = Json::parse(text);
        if (json.at("format").get<std::string>() != RecordFormat ||
            json.at("format_version").get<int>() != 1) {
            throw PackError("");
        }
        PackRecord record;
        record.info.name = json.at("name").get<std::string>();
        record.info.version = json.at("version").get<std::string>();
        record.info.author = json.at("author").get<std::string>();
        record.info.description = json.at("description").get<std::string>();
        record.info.website = json.at("website").get<std::string>();
        // The name goes on to form the record's file name and the backup folder's path, so the
        // info has to pass the check before the record is used.
        if (!packInfoProblem(record.info).empty()) {
            throw PackError("");
        }
        for (const Json& entry : json.at("files")) {
            PackRecordFile recorded;
            recorded.path = entry.at("path").get<std::string>();
            recorded.size = entry.at("size").get<std::uint64_t>();
            recorded.sha256 = entry.at("sha256").get<std::string>();
            // The key has to be present even when nothing was overwritten: null states that case,
            // while a missing key makes the whole record unreadable.
            const Json& replaced = entry.at("replaced");
            if (!replaced.is_null()) {
                recorded.replaced = true;
                recorded.replacedSize = replaced.at("size").get<std::uint64_t>();
                recorded.replacedSha256 = replaced.at("sha256").get<std::string>();
            }
            // A record edited by hand must not steer an uninstall outside the theme folders.
            if (placeOf(recorded.path).theme < 0 || !isSha256Hex(recorded.sha256) ||
                (recorded.replaced && !isSha256Hex(recorded.replacedSha256))) {
                throw PackError("");
            }
            record.files.push_back(std::move(recorded));
        }
        return record;
    } catch (const nlohmann::json::exception&) {
    } catch (const PackError&) {
    }
    throw PackError("the install record " + file + " cannot be read");
}

std::string recordFileName(const PackInfo& info) {
    return info.name + std::string(RecordEnding);
}

// Returns the file's bytes, or an empty string with the cause in refused when something else lies
// there. A missing file and an empty file both give an empty string with refused unset, so a
// caller that must tell them apart also asks fileExists.
std::string installedBytes(const std::filesystem::path& path, std::string& refused) {
    std::error_code error;
    // Asks about the entry itself without following a link, so a link is seen as a link and its
    // target is never read.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(status)) {
        return {};
    }
    if (std::filesystem::is_symlink(status)) {
        refused = "the game folder holds a link in its place";
    } else if (!std::filesystem::is_regular_file(status)) {
        refused = "the game folder holds something other than a file in its place";
    } else {
        // ReadFileBytes is given the size limit; a FileError from it becomes a refusal of this one
        // file, so it does not end the whole plan.
        try {
            return ReadFileBytes(utf8FromPath(path), MaxInstalledBytes);
        } catch (const FileError&) {
            refused = "the installed copy cannot be read";
        }
    }
    return {};
}

// A file error names its file; any other names the step that failed.
std::string failedStep(const Error& error, const std::string& failing) {
    if (dynamic_cast<const FileError*>(&error) != nullptr) {
        return error.what();
    }
    return std::string(error.what()) + ": " + failing;
}

// Looks at the entry itself, so a link whose target is gone still counts as existing.
// PlanPackInstall then reports it as refused and does not take the place for free.
bool fileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

std::string PackRecordsFolder(std::string_view simGolfDir, char sep) {
    return std::string(simGolfDir) + std::string(PackRecordsFolderName) + sep;
}

// A missing records folder sets error at once, the loop does not run and the result is empty,
// which is the normal state before a first install. One bad record throws and is not skipped,
// since a plan made without it would miss the files that pack owns.
std::vector<PackRecord> ReadPackRecords(std::string_view simGolfDir, char sep) {
    std::vector<PackRecord> records;
    const std::filesystem::path folder = pathFromUtf8(PackRecordsFolder(simGolfDir, sep));
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = utf8FromPath(it->path().filename());
        std::error_code ignored;
        // The backup folders lie beside the records, so an entry must be a regular file as well as
        // have the ending; a folder with such a name is passed over.
        if (!name.ends_with(RecordEnding) || !it->is_regular_file(ignored)) {
            continue;
        }
        std::string text;
        try {
            text = ReadFileBytes(utf8FromPath(it->path()), MaxPackManifestBytes);
        } catch (const FileError&) {
            throw PackError("the install record " + name + " cannot be read");
        }
        PackRecord record = parseRecord(text, name);
        // Later steps derive the file to replace or remove from the name inside the record. If
        // "Oaks.json" held the name "Pines", they would act on "Pines.json", so the two must match
        // exactly, letter case included.
        if (recordFileName(record.info) != name) {
            throw PackError("the install record " + name + " names another pack");
        }
        records.push_back(std::move(record));
    }
    // Directory iteration has no fixed order; sorting makes the result the same from run to run.
    std::sort(records.begin(), records.end(),
              [](const PackRecord& a, const PackRecord& b) { return a.info.name < b.info.name; });
    return records;
}

// Also supplies the before text of an existing record in both changes functions, so the output has
// to stay stable for equal records. The ordered JSON type keeps the keys in the order they are
// assigned here. parseRecord reads the same keys, so a change to one needs the same change in the
// other.
std::string PackRecordJson(const PackRecord& record) {
    Json json;
    json["format"] = RecordFormat;
    json["format_version"] = 1;
    json["name"] = record.info.name;
    json["version"] = record.info.version;
    json["author"] = record.info.author;
    json["description"] = record.info.description;
    json["website"] = record.info.website;
    json["files"] = Json::array();
    for (const PackRecordFile& file : record.files) {
        Json entry;
        entry["path"] = file.path;
        entry["size"] = file.size;
        entry["sha256"] = file.sha256;
        if (file.replaced) {
            // The JSON library reads a list of pairs that each start with a string as an object,
            // so this gives {"size": ..., "sha256": ...} and not nested arrays.
            entry["replaced"] = {{"size", file.replacedSize}, {"sha256", file.replacedSha256}};
        } else {
            entry["replaced"] = nullptr;
        }
        json["files"].push_back(std::move(entry));
    }
    return json.dump(2) + "\n";
}

// There is no default label: Refused and any value without a case of its own leave the switch and
// give "refused".
std::string_view packFileStatusId(PackFileStatus status) {
    switch (status) {
    case PackFileStatus::New:
        return "new";
    case PackFileStatus::Identical:
        return "identical";
    case PackFileStatus::Changed:
        return "changed";
    case PackFileStatus::Conflict:
        return "conflict";
    case PackFileStatus::Refused:
        break;
    }
    return "refused";
}

std::string_view packFileStatusText(PackFileStatus status) {
    switch (status) {
    case PackFileStatus::New:
        return "New";
    case PackFileStatus::Identical:
        return "Identical";
    case PackFileStatus::Changed:
        return "Changed";
    case PackFileStatus::Conflict:
        return "Conflict";
    case PackFileStatus::Refused:
        break;
    }
    return "Refused";
}

// Two separate causes: the pack was refused as a whole, or at least one of its files was, either
// by the reader or because of what lies in the game folder.
bool PackPlan::refusesInstall() const {
    return !refused.empty() || count(PackFileStatus::Refused) > 0;
}

int PackPlan::count(PackFileStatus status) const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(),
                      [status](const PackPlanFile& file) { return file.status == status; }));
}

// Counts by takeTheirs and not by status, so it follows choices made after planning. With three
// New files and two Changed ones of which one is taken, it gives 4.
int PackPlan::written() const {
    return static_cast<int>(std::count_if(
        files.begin(), files.end(), [](const PackPlanFile& file) { return file.takeTheirs; }));
}

// Only reads the disk. The bytes of both sides are kept in the plan, so PackInstallChanges can
// later work from the plan alone.
PackPlan PlanPackInstall(const Pack& pack, std::string_view simGolfDir, char sep) {
    if (simGolfDir.empty()) {
        throw PackError("no game folder is set");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(pathFromUtf8(std::string(simGolfDir) + "Themes"), error)) {
        throw PackError("the game folder has no Themes folder: " + std::string(simGolfDir));
    }
    PackPlan plan;
    plan.simGolfDir = simGolfDir;
    plan.sep = sep;
    plan.info = pack.manifest.info;
    plan.refused = pack.refused;
    std::map<std::string, std::string> owners; // path -> the other pack that installed it
    const PackRecordFile* none = nullptr;
    // Points into plan.previous->files, so plan.previous must not be reassigned or its list
    // altered while the loop over the pack's files runs.
    std::map<std::string, const PackRecordFile*> previousFiles;
    std::vector<PackRecord> records = ReadPackRecords(simGolfDir, sep);
    for (PackRecord& record : records) {
        // Names match without regard to ASCII case, so "OAKS" is an upgrade of an installed "Oaks"
        // and not a second pack whose files would all conflict with it.
        if (asciiFolded(record.info.name) == asciiFolded(plan.info.name)) {
            plan.previous = std::move(record);
        } else {
            for (const PackRecordFile& file : record.files) {
                // emplace keeps the first entry for a path. Records come sorted by name, so if two
                // packs list the same path, the first by name is the one reported.
                owners.emplace(file.path, record.info.name);
            }
        }
    }
    if (plan.previous) {
        for (const PackRecordFile& file : plan.previous->files) {
            previousFiles.emplace(file.path, &file);
        }
    }
    for (const PackEntry& entry : pack.files) {
        PackPlanFile file;
        file.path = entry.path;
        file.theme = entry.theme;
        file.fileName = entry.fileName;
        file.reason = entry.refused;
        // The status is still the default Refused here, so an entry pushed at this point makes
        // refusesInstall true. It must not go further, as a theme below 0 gives no folder to look
        // in.
        if (!entry.refused.empty() || entry.theme < 0) {
            plan.files.push_back(std::move(file));
            continue;
        }
        file.theirs = entry.bytes;
        const std::filesystem::path target =
            pathFromUtf8(targetFolder(simGolfDir, sep, entry.theme) + entry.fileName);
        std::string refused;
        // Asked separately because an empty installed file and a missing one both yield empty
        // bytes; without it an empty file would pass for New and be overwritten with no backup.
        const bool exists = fileExists(target);
        file.mine = installedBytes(target, refused);
        const auto previous = previousFiles.find(entry.path);
        const PackRecordFile* older = previous == previousFiles.end() ? none : previous->second;
        // The order of these tests decides the status. Equal bytes come before ownership, so a
        // file another pack installed with the same content is Identical and not a Conflict;
        // ownership comes before the upgrade test, so a path another pack holds is not taken
        // automatically even if the older version listed it.
        if (!refused.empty()) {
            file.reason = refused;
        } else if (!exists) {
            file.status = PackFileStatus::New;
            file.takeTheirs = true;
        } else if (file.mine == file.theirs) {
            file.status = PackFileStatus::Identical;
        } else if (const auto owner = owners.find(entry.path); owner != owners.end()) {
            file.status = PackFileStatus::Conflict;
            file.reason = "installed by the pack " + owner->second;
        } else {
            file.status = PackFileStatus::Changed;
            // The installed bytes are hashed and compared with what the older version wrote. If
            // 1.0 wrote bytes with hash H and the file still hashes to H, nobody edited it and the
            // new copy is taken; any other hash leaves takeTheirs false.
            if (older != nullptr && sha256Hex(file.mine) == older->sha256) {
                file.reason = "as version " + plan.previous->info.version + " installed it";
                file.takeTheirs = true;
            } else if (older != nullptr) {
                file.reason =
                    "changed since version " + plan.previous->info.version + " installed it";
            }
        }
        plan.files.push_back(std::move(file));
    }
    return plan;
}

// Touches no file: everything comes from the plan, including the mine bytes that become backups
// and before contents. What is on disk should therefore still match the plan when the changes are
// applied.
PackChanges PackInstallChanges(const PackPlan& plan) {
    if (plan.refusesInstall()) {
        throw PackInstallError("The pack has refused files, so nothing was installed.");
    }
    const char sep = plan.sep;
    PackChanges changes;
    PackRecord& record = changes.record;
    record.info = plan.info;
    // A working copy of the older record's entries. Each one is erased once the new pack has dealt
    // with its path, so what remains after the loop is what the new version no longer holds.
    std::map<std::string, PackRecordFile> previousFiles;
    if (plan.previous) {
        for (const PackRecordFile& file : plan.previous->files) {
            previousFiles.emplace(file.path, file);
        }
    }
    const std::string records = PackRecordsFolder(plan.simGolfDir, sep);
    changes.folders.push_back(records);
    std::vector<PackFileChange> backups;
    for (const PackPlanFile& file : plan.files) {
        const auto older = previousFiles.find(file.path);
        // A file that already lay there with the same bytes and belonged to no older version gets
        // no entry, so a later uninstall leaves it alone. An edited copy that is kept retains its
        // older hash, which is how the uninstall recognizes it as changed.
        if (!file.takeTheirs) {
            // Kept or identical: still the pack's only where the older version had it.
            if (older != previousFiles.end()) {
                record.files.push_back(older->second);
                previousFiles.erase(older);
            }
            continue;
        }
        PackRecordFile written;
        written.path = file.path;
        written.size = file.theirs.size();
        written.sha256 = sha256Hex(file.theirs);
        const bool replaces = file.status != PackFileStatus::New;
        // If A lay there first, 1.0 wrote B and 2.0 now writes C, the backup stays A and no copy
        // of B is kept there. The entry carries over A's size and hash, so uninstalling 2.0 brings
        // back A.
        if (older != previousFiles.end()) {
            // The older version's backup is still what the game folder had first.
            written.replaced = older->second.replaced;
            written.replacedSize = older->second.replacedSize;
            written.replacedSha256 = older->second.replacedSha256;
            previousFiles.erase(older);
        } else if (replaces) {
            const std::string folder =
                backupFolder(plan.simGolfDir, sep, plan.info.name, file.theme);
            changes.folders.push_back(folder);
            // No before content, since the backup is a new file. Its size and hash go into the
            // record, and PlanPackUninstall later checks the backup against that hash.
            backups.push_back({folder, file.fileName, std::nullopt, file.mine});
            written.replaced = true;
            written.replacedSize = file.mine.size();
            written.replacedSha256 = sha256Hex(file.mine);
        }
        const std::string folder = targetFolder(plan.simGolfDir, sep, file.theme);
        changes.folders.push_back(folder);
        changes.files.push_back({folder, file.fileName,
                                 replaces ? std::optional<std::string>(file.mine) : std::nullopt,
                                 file.theirs});
        record.files.push_back(std::move(written));
    }
    // What the older version had that this one does not stay the pack's.
    for (auto& [path, file] : previousFiles) {
        record.files.push_back(std::move(file));
    }
    // Entries arrive in pack order with the older version's leftovers at the end, so they are
    // sorted to restore the path order a record promises.
    std::sort(record.files.begin(), record.files.end(),
              [](const PackRecordFile& a, const PackRecordFile& b) { return a.path < b.path; });
    // Backups first: no file is overwritten before its copy is kept.
    changes.files.insert(changes.files.begin(), backups.begin(), backups.end());
    // Stays empty on a first install, which marks the record as a file that does not exist yet.
    std::optional<std::string> oldRecord;
    if (plan.previous) {
        oldRecord = PackRecordJson(*plan.previous);
        if (recordFileName(plan.previous->info) != recordFileName(record.info)) {
            changes.files.push_back(
                {records, recordFileName(plan.previous->info), oldRecord, std::nullopt});
            oldRecord.reset();
        }
    }
    changes.files.push_back(
        {records, recordFileName(record.info), oldRecord, PackRecordJson(record)});
    // Each written file added its folder, so duplicates are common; unique only drops neighbours
    // and needs the sort first. Sorting also puts a parent before its subfolder, because a string
    // sorts before any longer one that begins with it.
    std::sort(changes.folders.begin(), changes.folders.end());
    changes.folders.erase(std::unique(changes.folders.begin(), changes.folders.end()),
                          changes.folders.end());
    return changes;
}

namespace {

// Makes the folders and writes or removes each file in order, all or nothing.
void applyChanges(const PackChanges& planned, const char* undone) {
    FileChanges changes;
    std::string failing;
    try {
        for (const std::string& folder : planned.folders) {
            failing = folder;
            changes.makeFolders(folder);
        }
        // The writes as one batch, then the removals: a removal never needs what a write left.
        std::vector<FileChanges::Write> writes;
        for (const PackFileChange& file : planned.files) {
            if (file.after) {
                // Passes a pointer to the content and does not copy it, so planned must stay alive
                // and unchanged until writeAll returns.
                writes.push_back({file.folder, file.name, &*file.after});
            }
        }
        // The batch is a single call, so no one file can be named from here; a FileError brings
        // its own file name and failedStep then leaves this text out.
        failing = "the files";
        changes.writeAll(writes);
        for (const PackFileChange& file : planned.files) {
            failing = file.folder + file.name;
            if (!file.after) {
                changes.remove(failing);
            }
        }
    } catch (const Error& error) {
        changes.rollBack();
        // A carriage return separates the cause from the closing sentence about the outcome, such
        // as "Nothing was installed."
        throw PackInstallError(failedStep(error, failing) + "\r" + undone);
    }
    changes.done();
}

} // namespace

// Moves the strings out in list order and then clears the list, so no emptied entries stay behind.
// The folders and the record are left untouched and can still be used, for example by
// MakePackFolders.
FileRewrite PackRewrite(PackChanges&& changes) {
    FileRewrite step;
    for (PackFileChange& file : changes.files) {
        step.add(std::move(file.folder), std::move(file.name), std::move(file.before),
                 std::move(file.after));
    }
    changes.files.clear();
    return step;
}

void MakePackFolders(const PackChanges& changes) {
    for (const std::string& folder : changes.folders) {
        std::error_code error;
        // A folder that is already there is not an error, so repeating this is harmless. On a
        // failure the folders made earlier in the loop stay.
        std::filesystem::create_directories(pathFromUtf8(folder), error);
        if (error) {
            throw FileError("Cannot create the folder", folder);
        }
    }
}

PackRecord InstallPack(const PackPlan& plan) {
    PackChanges changes = PackInstallChanges(plan);
    applyChanges(changes, "Nothing was installed.");
    // The move is written out because a member of a local object is not moved implicitly on
    // return; without it the whole record would be copied.
    return std::move(changes.record);
}

// Only reads the disk. plan.files gets one entry per recorded file in the same order, and
// PackUninstallChanges pairs the two lists by index, so neither may be sorted or filtered alone.
PackUninstallPlan PlanPackUninstall(std::string_view simGolfDir, char sep, std::string_view name) {
    PackUninstallPlan plan;
    plan.simGolfDir = simGolfDir;
    plan.sep = sep;
    bool found = false;
    for (PackRecord& record : ReadPackRecords(simGolfDir, sep)) {
        if (asciiFolded(record.info.name) == asciiFolded(name)) {
            plan.record = std::move(record);
            found = true;
        }
    }
    if (!found) {
        throw PackError("no pack named " + std::string(name) + " is installed in " +
                        std::string(simGolfDir));
    }
    for (const PackRecordFile& file : plan.record.files) {
        const PackStoryPath place = placeOf(file.path);
        const std::filesystem::path target =
            pathFromUtf8(targetFolder(simGolfDir, sep, place.theme) + place.fileName);
        PackUninstallFile planned{file.path, PackUninstallAction::Gone};
        if (fileExists(target)) {
            std::string refused;
            const std::string bytes = installedBytes(target, refused);
            // Anything that is not exactly what the install wrote is kept, including a link or an
            // unreadable file. With recorded hash H, a file hashing to H is restored if it had
            // replaced another and removed if not; a file with any other hash is KeepChanged.
            planned.action =
                !refused.empty() || sha256Hex(bytes) != file.sha256
                    ? PackUninstallAction::KeepChanged
                    : (file.replaced ? PackUninstallAction::Restore : PackUninstallAction::Remove);
        }
        // Checked whatever the action is, even for a file that is gone, since PackUninstallChanges
        // reads and removes every recorded backup. A mismatch stops the uninstall before anything
        // has been changed.
        if (file.replaced) {
            const std::string backup =
                backupFolder(simGolfDir, sep, plan.record.info.name, place.theme) + place.fileName;
            std::string refused;
            const std::string bytes = installedBytes(pathFromUtf8(backup), refused);
            if (!refused.empty() || sha256Hex(bytes) != file.replacedSha256) {
                throw PackError("the backup " + backup + " is missing or not as recorded");
            }
        }
        plan.files.push_back(std::move(planned));
    }
    return plan;
}

// Reads the current files and the backups into memory, so the changes hold the full contents that
// a restore writes. With removeChanged, a KeepChanged file is treated as if it were unedited.
PackChanges PackUninstallChanges(const PackUninstallPlan& plan, bool removeChanged) {
    const char sep = plan.sep;
    const std::string& name = plan.record.info.name;
    PackChanges changes;
    changes.record = plan.record;
    std::vector<PackFileChange> backups;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PackRecordFile& recorded = plan.record.files[i];
        PackUninstallAction action = plan.files[i].action;
        if (action == PackUninstallAction::KeepChanged && removeChanged) {
            action = recorded.replaced ? PackUninstallAction::Restore : PackUninstallAction::Remove;
        }
        const PackStoryPath place = placeOf(recorded.path);
        const std::string folder = targetFolder(plan.simGolfDir, sep, place.theme);
        const std::string target = folder + place.fileName;
        std::string refused;
        std::optional<std::string> now;
        if (action != PackUninstallAction::Gone) {
            now = installedBytes(pathFromUtf8(target), refused);
        }
        std::optional<std::string> kept;
        // The backup is scheduled for removal under every action, because the record that
        // describes it goes too. Only Restore also writes its content back to the theme folder.
        if (recorded.replaced) {
            const std::string keptIn = backupFolder(plan.simGolfDir, sep, name, place.theme);
            kept = ReadFileBytes(keptIn + place.fileName, MaxInstalledBytes);
            backups.push_back({keptIn, place.fileName, kept, std::nullopt});
        }
        if (action == PackUninstallAction::Remove) {
            changes.files.push_back({folder, place.fileName, now, std::nullopt});
        } else if (action == PackUninstallAction::Restore) {
            // Only a restore writes into the theme folder and needs it to exist; a removal asks
            // for no folder.
            changes.folders.push_back(folder);
            changes.files.push_back({folder, place.fileName, now, kept});
        }
    }
    // The files first, then their backups, then the record: each step leaves a record that
    // still tells what is left.
    changes.files.insert(changes.files.end(), backups.begin(), backups.end());
    const std::string records = PackRecordsFolder(plan.simGolfDir, sep);
    changes.files.push_back(
        {records, recordFileName(plan.record.info), PackRecordJson(plan.record), std::nullopt});
    return changes;
}

void UninstallPack(const PackUninstallPlan& plan, bool removeChanged) {
    applyChanges(PackUninstallChanges(plan, removeChanged), "Nothing was uninstalled.");
    // Reached only when the changes went through, as applyChanges throws otherwise. The backups
    // and the record are gone by then, so their folders can be empty.
    RemoveEmptyPackFolders(plan.simGolfDir, plan.sep, plan.record.info.name);
}

// Works from the inside out, as a folder can only be empty once its subfolders are gone: theme
// folders, then the pack's, then the records folder. remove does not delete a folder that still
// holds something, and the ignored error covers that case, so another pack's record keeps the
// records folder in place.
void RemoveEmptyPackFolders(std::string_view simGolfDir, char sep, std::string_view name) {
    const std::string records = PackRecordsFolder(simGolfDir, sep);
    std::error_code ignored;
    for (int theme = 0; theme < ThemeCount; ++theme) {
        std::filesystem::remove(pathFromUtf8(backupFolder(simGolfDir, sep, name, theme)), ignored);
    }
    std::filesystem::remove(pathFromUtf8(records + std::string(name)), ignored);
    std::filesystem::remove(pathFromUtf8(records), ignored);
}

} // namespace yarnloom
