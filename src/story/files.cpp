#include "files.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "errors.h"
#include "host_file.h"
#include "text.h"

namespace yarnloom {

bool isRefusedFileName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    for (const char ch : name) {
        // Where char is signed, the bytes of a UTF-8 letter beyond ASCII are negative and would
        // count as control characters without the cast.
        if (static_cast<unsigned char>(ch) < 0x20 ||
            std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

namespace {

// The UTF-16 characters of a UTF-8 text, as Windows counts a name (a byte that is no UTF-8
// counts as one).
std::size_t utf16Length(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        const Utf8Char next = decodeUtf8(text);
        count += next.valid && next.codePoint > 0xFFFF ? 2 : 1;
        text.remove_prefix(next.length);
    }
    return count;
}

} // namespace

std::string NameTooLongReason(std::string_view folder, std::string_view name, NameRules rules) {
    constexpr std::size_t MostInAName = 255;
    constexpr std::size_t MostInAWindowsPath = 259; // MAX_PATH, less the closing NUL
    if (rules == NameRules::Posix) {
        if (name.size() > MostInAName) {
            return "The file name is too long: " + std::to_string(name.size()) +
                   " bytes, where the file system takes at most " + std::to_string(MostInAName);
        }
        return {};
    }
    if (const std::size_t length = utf16Length(name); length > MostInAName) {
        return "The file name is too long: " + std::to_string(length) +
               " characters, where Windows takes at most " + std::to_string(MostInAName);
    }
    if (const std::size_t length = utf16Length(folder) + utf16Length(name);
        length > MostInAWindowsPath) {
        return "The path is too long: " + std::to_string(length) +
               " characters, where Windows takes at most " + std::to_string(MostInAWindowsPath);
    }
    return {};
}

namespace {

constexpr std::size_t PendingBytes = 64 * 1024;
constexpr int MaxLinkDepth = 40;
constexpr std::string_view TemporaryPrefix = ".yarnloom-";
constexpr std::string_view TemporarySuffix = ".tmp";

// A name beside the target that does not end in .txt, so the game never lists a half-written file.
std::string temporaryName(std::mt19937_64& random) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string name(TemporaryPrefix);
    std::uint64_t value = random();
    // Each round takes the low four bits as one hex digit, so the name uses 48 of the 64 random
    // bits.
    for (int i = 0; i < 12; ++i, value >>= 4) {
        name += digits[value & 0xF];
    }
    return name + std::string(TemporarySuffix);
}

std::mt19937_64 seededRandom() {
    std::random_device seed;
    // The device gives 32 bits a call, so two calls fill the upper and lower halves of the seed.
    return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
}

// The file a save writes: the target, or the file its chain of symbolic links ends at (which need
// not exist yet), as an editor that writes through links does. A link that someone else may have
// planted in a folder open to others is not followed: the save fails as a write does.
std::filesystem::path followLinks(std::filesystem::path path, const std::string& target) {
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        std::error_code error;
        // A path that does not exist or cannot be examined is no link either, and is returned as
        // it stands; creating the temporary file then shows whether its folder can be used.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        if (!host::mayFollowLink(path)) {
            throw FileError("Cannot write the file", target);
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            throw FileError("Cannot create the file", target);
        }
        // A relative link counts from the folder the link is in, not from the current one:
        // "a/x.txt" pointing at "../y.txt" gives "a/../y.txt".
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    // Reached after 40 links, whether or not they form a loop; a chain of 39 still resolves.
    throw FileError("A loop of symbolic links", target);
}

// Temporary files of ours that a crash left behind; a day is far longer than any save takes.
void removeStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::directory_iterator it(folder, error);
    // An unreadable folder or a failed step just ends the sweep, since tidying up must not make
    // the save fail.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (!isTemporaryFileName(utf8FromPath(it->path().filename())) ||
            !it->is_regular_file(ignored)) {
            continue;
        }
        const auto written = it->last_write_time(ignored);
        // A younger file may belong to a save still running in another process.
        if (!ignored && now - written > std::chrono::hours(24)) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

// Listing a folder costs as much as the folder holds, so each folder is swept once per run, on its
// first save: a temporary file only turns stale over a day, far longer than one run usually lasts.
void removeStaleTemporaryFilesOnce(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> swept;
    std::error_code error;
    std::filesystem::path key = std::filesystem::absolute(folder, error).lexically_normal();
    if (error) {
        key = folder;
    }
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert(std::move(key)).second) {
            return;
        }
    }
    removeStaleTemporaryFiles(folder);
}

} // namespace

std::string existingFileName(std::string_view folder, std::string_view name) {
    // Listed rather than asked for by name: a file system that ignores case answers for any
    // case, and only the listing tells the name the file has.
    const std::string wanted = foldFileNameCase(name);
    std::string found;
    std::error_code error;
    std::filesystem::directory_iterator it(pathFromUtf8(folder), error);
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string other = utf8FromPath(it->path().filename());
        std::error_code ignored;
        if (foldFileNameCase(other) != wanted || !it->is_regular_file(ignored)) {
            continue;
        }
        if (other == name) {
            return other;
        }
        if (found.empty() || other < found) {
            found = other;
        }
    }
    return found.empty() ? std::string(name) : found;
}

bool isTemporaryFileName(std::string_view name) {
    // Something must stand between the two parts: ".yarnloom-.tmp" itself, 14 characters, does not
    // count.
    return name.size() > TemporaryPrefix.size() + TemporarySuffix.size() &&
           name.starts_with(TemporaryPrefix) && name.ends_with(TemporarySuffix);
}

void CheckOwnFileTarget(std::string_view folder, std::string_view name) {
    const std::string target = std::string(folder) + std::string(name);
    if (isRefusedFileName(name)) {
        throw FileError("A file of this name cannot be created", target);
    }
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(pathFromUtf8(target), error);
    if (std::filesystem::is_symlink(status)) {
        throw FileError("Not written through a symbolic link", target);
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw FileError::notRegular(target);
    }
    const std::filesystem::path parent = pathFromUtf8(target).parent_path();
    if (!host::folderTrust(parent.empty() ? "." : parent).ownedByUserOrRoot) {
        throw FileError("The folder belongs to another user", target);
    }
}

SaveFile::SaveFile(std::string_view folder, std::string_view name, FileEncoding encoding,
                   Temporary temporary, Whose whose)
    : target_(std::string(folder) + std::string(name)), encoding_(encoding) {
    if (isRefusedFileName(name)) {
        throw FileError("A file of this name cannot be created", target_);
    }
    if (whose == Whose::OwnFile) {
        // The new file is renamed over the name itself, so a link put there later is replaced,
        // never followed.
        CheckOwnFileTarget(folder, name);
        finalPath_ = pathFromUtf8(target_);
    } else {
        finalPath_ = followLinks(pathFromUtf8(target_), target_);
    }
    folder_ = finalPath_.parent_path();
    if (folder_.empty()) {
        folder_ = ".";
    }
    const host::FileState previous = host::fileState(finalPath_);
    // Renaming over a device, FIFO or socket would put a file in its place (as root, in /dev);
    // a folder cannot be replaced at all.
    if (previous.exists && !previous.regular) {
        throw FileError::notRegular(target_);
    }
    // Root may write anything, so the owner's write bit is what says the user wants it kept.
    if (previous.exists && !previous.ownerMayWrite) {
        throw FileError("The file is read-only", target_);
    }
    removeStaleTemporaryFilesOnce(folder_);

    if (temporary == Temporary::UnnamedWherePossible) {
        file_ = host::createUnnamedFile(folder_);
    }
    std::mt19937_64 random = seededRandom();
    for (int attempt = 0; attempt < 16 && file_ == host::NoFile; ++attempt) {
        tempPath_ = folder_ / pathFromUtf8(temporaryName(random));
        bool exists = false;
        file_ = host::createNewFile(tempPath_, exists);
        if (file_ == host::NoFile) {
            tempPath_.clear();
            if (!exists) {
                break;
            }
        }
    }
    if (file_ == host::NoFile) {
        throw host::failedForWantOfRoom() ? FileError::diskFull(target_)
                                          : FileError("Cannot create the file", target_);
    }
    host::copyModeAndOwner(file_, previous);
}

SaveFile::~SaveFile() {
    discard();
}

void SaveFile::discard() noexcept {
    // Closed before the removal, because Windows does not delete a file held open like this. An
    // unnamed file is gone with its last handle.
    if (file_ != host::NoFile) {
        host::closeFile(file_);
        file_ = host::NoFile;
    }
    if (!tempPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tempPath_, ignored);
        tempPath_.clear();
    }
}

void SaveFile::writePending() {
    const bool ok = host::writeFile(file_, pending_.data(), pending_.size());
    const bool full = !ok && host::failedForWantOfRoom();
    pending_.clear();
    if (!ok) {
        throw full ? FileError::diskFull(target_) : FileError("Cannot write the file", target_);
    }
}

void SaveFile::writeLine(std::string_view text) {
    if (file_ == host::NoFile) {
        throw FileError("The file is already closed", target_);
    }
    pending_ += encodeLine(text, encoding_);
    if (pending_.size() >= PendingBytes) {
        writePending();
    }
}

void SaveFile::writeBytes(std::string_view bytes) {
    if (file_ == host::NoFile) {
        throw FileError("The file is already closed", target_);
    }
    pending_ += bytes;
    // Tested after the append, so pending_ can pass 64 KiB by the length of the last piece.
    if (pending_.size() >= PendingBytes) {
        writePending();
    }
}

void SaveFile::commit() {
    commit([] {});
}

void SaveFile::commit(const std::function<void()>& check) {
    close(true);
    check();
    replace();
    if (!host::flushFolder(folder_)) {
        throw FileError("Cannot write the file", target_);
    }
}

void SaveFile::prepare() {
    close(!host::syncsFileSystemAtOnce());
}

void SaveFile::close(bool flush) {
    if (file_ == host::NoFile) {
        throw FileError("The file is already closed", target_);
    }
    writePending();
    std::string().swap(pending_); // a batch holds many closed files at once
    if (flush && !host::flushFile(file_)) {
        // Space is taken at the flush on file systems that allocate late.
        throw host::failedForWantOfRoom() ? FileError::diskFull(target_)
                                          : FileError("Cannot write the file", target_);
    }
    // An unnamed file gets a temporary name first: a name can only be given to a free name.
    if (tempPath_.empty()) {
        std::mt19937_64 random = seededRandom();
        for (int attempt = 0; attempt < 16 && tempPath_.empty(); ++attempt) {
            const std::filesystem::path candidate = folder_ / pathFromUtf8(temporaryName(random));
            if (host::nameUnnamedFile(file_, candidate)) {
                tempPath_ = candidate;
            }
        }
    }
    host::closeFile(file_);
    file_ = host::NoFile;
    if (tempPath_.empty()) {
        throw FileError("Cannot create the file", target_);
    }
}

void SaveFile::replace() {
    if (tempPath_.empty()) {
        throw FileError("The file is already closed", target_);
    }
    if (!host::replaceFile(tempPath_, finalPath_)) {
        throw FileError("Cannot replace the file", target_);
    }
    tempPath_.clear();
}

void SyncFileSystem(std::string_view folder) {
    if (host::syncsFileSystemAtOnce() && !host::syncFileSystem(pathFromUtf8(folder))) {
        throw FileError("Cannot write the file", std::string(folder));
    }
}

void SaveFilesAtOnce(const std::vector<BatchFile>& files,
                     const std::function<void(std::size_t)>& replaced) {
    std::vector<std::unique_ptr<SaveFile>> saves;
    saves.reserve(files.size());
    // Each folder, with a target in it to name when its flush fails.
    std::map<std::filesystem::path, std::string> folders;
    for (const BatchFile& file : files) {
        // Named from the start: a batch's temporary files get their names before the renames
        // anyway, and naming an unnamed file costs a call more.
        auto save = std::make_unique<SaveFile>(file.folder, file.name, FileEncoding::Host,
                                               SaveFile::Temporary::Named);
        save->writeBytes(file.bytes);
        save->prepare();
        folders.emplace(save->folderWritten(), save->target());
        saves.push_back(std::move(save));
    }
    if (host::syncsFileSystemAtOnce()) {
        std::set<unsigned long long> synced;
        for (const auto& [folder, target] : folders) {
            if (synced.insert(host::fileSystemOf(folder)).second && !host::syncFileSystem(folder)) {
                throw FileError("Cannot write the file", target);
            }
        }
    }
    for (std::size_t i = 0; i < saves.size(); ++i) {
        saves[i]->replace();
        saves[i].reset();
        replaced(i);
    }
    for (const auto& [folder, target] : folders) {
        if (!host::flushFolder(folder)) {
            throw FileError("Cannot write the file", target);
        }
    }
}

int OpenRegularFileForReading(std::string_view path) {
    host::OpenFailure failure = host::OpenFailure::None;
    const host::FileHandle file = host::openRegularFile(pathFromUtf8(path), failure);
    // Without a default case, a compiler can warn when a new OpenFailure value is not handled
    // here.
    switch (failure) {
    case host::OpenFailure::None:
        break;
    case host::OpenFailure::NotRegular:
        throw FileError("Not a regular file", std::string(path));
    case host::OpenFailure::LinkLoop:
        throw FileError("A loop of symbolic links", std::string(path));
    case host::OpenFailure::Missing:
    case host::OpenFailure::Other:
        throw FileError("Cannot open the file", std::string(path));
    }
    return file;
}

FileLineReader::FileLineReader(std::string_view path, FileEncoding encoding, Limits limits)
    : BufferedLineReader(encoding, limits), path_(path), file_(OpenRegularFileForReading(path)) {}

FileLineReader::~FileLineReader() {
    host::closeFile(file_);
}

std::size_t FileLineReader::readBytes(char* buffer, std::size_t size) {
    const long long count = host::readFile(file_, buffer, size);
    // Tested while still signed: cast to size_t, -1 would become a huge length.
    if (count < 0) {
        throw FileError("Cannot read the file", path_);
    }
    return static_cast<std::size_t>(count);
}

} // namespace yarnloom
