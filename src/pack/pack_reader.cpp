/*
 * Reads a story pack from a zip, 7z or tar archive, given by path or as bytes, into memory.
 * ReadPack and ReadPackBytes open a libarchive reader and hand it to a PackReading, which takes
 * the entries once in archive order, then parses the manifest, marks twin names, compares the
 * files with the manifest and sorts them. Trouble has three levels: an unreadable archive or
 * manifest throws PackError, a pack over a total limit gets Pack::refused, and a bad entry gets
 * its own refused text.
 */
#include "pack_reader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include <archive.h>
#include <archive_entry.h>
#ifndef _WIN32
#include <locale.h>
#endif

#include "sha256.h"
#include "story/files.h"
#include "story/paths.h"
#include "story/story.h"
#include "story/story_text.h"
#include "story/text.h"

namespace yarnloom {

namespace {

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

#ifdef _WIN32
// On Windows libarchive converts names by code page through wide strings, whatever the C locale
// is, so a UTF-8 name comes through and one that is no UTF-8 fails the conversion.
class Utf8Locale {
public:
    Utf8Locale() {}
};
#else
// libarchive converts names to the locale's character set; a UTF-8 one for the thread while a
// pack is read lets every UTF-8 name through whatever locale the program runs in, and a name that
// is no UTF-8 fails that conversion, which is how it is told.
class Utf8Locale {
public:
    Utf8Locale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        // Where the system has no such locale, nothing is switched and the destructor has nothing
        // to undo.
        if (locale_ != static_cast<locale_t>(nullptr)) {
            previous_ = uselocale(locale_);
        }
    }
    ~Utf8Locale() {
        if (locale_ != static_cast<locale_t>(nullptr)) {
            // The old locale goes back first, since a locale the thread still uses must not be
            // freed.
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    // A copy would free the same locale twice.
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t locale_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
};
#endif

// Formats, filters and options have to be set before the archive is opened, so both ways of
// opening a pack start here. The handle is freed with the returned object, also when a PackError
// is thrown.
Archive newReader() {
    Archive reader(archive_read_new(), &archive_read_free);
    if (!reader) {
        throw PackError("the archive cannot be read: out of memory");
    }
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_7zip(reader.get());
    archive_read_support_format_tar(reader.get());
    // A filter only where libarchive has its library: without one it would start a program of
    // that name, found on the path, to unpack the pack.
    if (archive_zlib_version() != nullptr) {
        archive_read_support_filter_gzip(reader.get());
    }
    if (archive_liblzma_version() != nullptr) {
        archive_read_support_filter_xz(reader.get());
    }
    if (archive_bzlib_version() != nullptr) {
        archive_read_support_filter_bzip2(reader.get());
    }
    if (archive_libzstd_version() != nullptr) {
        archive_read_support_filter_zstd(reader.get());
    }
    // Names are UTF-8 whatever a zip entry's flag says, so one with other bytes is refused.
    archive_read_set_options(reader.get(), "hdrcharset=UTF-8");
    return reader;
}

std::string readerError(archive* reader) {
    const char* text = archive_error_string(reader);
    return std::string("the archive cannot be read: ") + (text != nullptr ? text : "damaged");
}

// Reads the entry's data, at most limit + 1 bytes so that a longer one is told; the rest is
// skipped.
std::string readData(archive* reader, std::uint64_t limit) {
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
        // Zero is the end of the entry; a negative status, even a warning, gives up the whole
        // archive.
        const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
        if (got < 0) {
            throw PackError(readerError(reader));
        }
        if (got == 0) {
            return data;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        // Tested after a whole block is added, so the data can run past limit by up to 64 KiB. A
        // caller learns that the entry is too long, not how long it is.
        if (data.size() > limit) {
            return data;
        }
    }
}

bool isFolderOfPack(std::string_view path) {
    return path.ends_with('/');
}

// Parses the text only to see whether that works and drops the story. Only a ReadError becomes a
// reason; other exceptions go on to the caller.
std::string storyTextProblem(const std::string& bytes) {
    Story story;
    TextLineReader lines(bytes);
    try {
        ReadStoryText(story, lines);
    } catch (const ReadError& error) {
        return "not valid story text (" + std::string(error.what()) + ", line " +
               std::to_string(error.lineNumber()) + ")";
    }
    return {};
}

// Gathers one pack from an opened reader, which it borrows and does not free. An object serves for
// a single read(), as that moves the result out.
class PackReading {
public:
    PackReading(archive* reader, std::uint64_t archiveBytes)
        : reader_(reader), archiveBytes_(archiveBytes) {}

    Pack read() {
        // Has to live until the last header is read, because names are converted while the entries
        // are gone through.
        Utf8Locale utf8;
        std::optional<std::string> manifest;
        archive_entry* entry = nullptr;
        for (;;) {
            const int status = archive_read_next_header(reader_, &entry);
            if (status == ARCHIVE_EOF) {
                break;
            }
            // ARCHIVE_WARN still delivers a usable entry, so only worse statuses end the reading
            // with an error.
            if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
                throw PackError(readerError(reader_));
            }
            if (!takeEntry(entry, manifest)) {
                break;
            }
        }
        if (!manifest) {
            throw PackError("the pack has no manifest.json");
        }
        pack_.manifest = ParsePackManifest(*manifest);
        // Twins come first because compareWithManifest passes over entries that are already
        // refused. Sorting comes last so that it also places the missing files the comparison
        // adds.
        markTwins();
        compareWithManifest();
        std::stable_sort(pack_.files.begin(), pack_.files.end(),
                         [](const PackEntry& a, const PackEntry& b) { return a.path < b.path; });
        // A plain return would copy the member, with the contents of all its files.
        return std::move(pack_);
    }

private:
    // Takes one entry; false once the pack is refused as a whole and reading stops.
    bool takeEntry(archive_entry* entry, std::optional<std::string>& manifest) {
        // An entry refused before its data is read needs no clean-up: asking for the next header
        // skips that data.
        PackEntry file;
        const char* utf8 = archive_entry_pathname_utf8(entry);
        if (utf8 == nullptr) {
            // libarchive keeps no bytes of a name it could not convert.
            file.path = "(a name that is not UTF-8)";
            file.refused = "the name is not UTF-8";
            pack_.files.push_back(std::move(file));
            return true;
        }
        file.path = utf8;
        const mode_t type = archive_entry_filetype(entry);
        // A hard link shows by its target and not by its type, so this comes before the test for a
        // regular file.
        if (archive_entry_hardlink(entry) != nullptr || type == AE_IFLNK) {
            file.refused = "a link";
            pack_.files.push_back(std::move(file));
            return true;
        }
        if (type == AE_IFDIR && isFolderOfPack(file.path)) {
            return true; // folders are made as their files need them, never from the pack
        }
        if (type != AE_IFREG) {
            file.refused = "not a regular file";
            pack_.files.push_back(std::move(file));
            return true;
        }
        // Only this exact name at the top of the pack counts; Manifest.json goes on to the path
        // check and is refused there.
        if (file.path == PackManifestName) {
            // The manifest is not added to pack_.files, so markTwins could not notice a second
            // one.
            if (manifest) {
                throw PackError("the pack holds manifest.json twice");
            }
            manifest = readData(reader_, MaxPackManifestBytes);
            if (manifest->size() > MaxPackManifestBytes) {
                throw PackError("the manifest is over 8 MiB");
            }
            return count(manifest->size());
        }
        std::string reason;
        // README.md skips the path rules and keeps theme -1 with an empty reason. A refused path
        // sets a reason and returns, so further down a negative theme means the readme.
        const PackStoryPath place =
            file.path == PackReadmeName ? PackStoryPath{} : parsePackStoryPath(file.path, reason);
        if (!reason.empty()) {
            file.refused = reason;
            pack_.files.push_back(std::move(file));
            return true;
        }
        std::string data = readData(reader_, MaxPackEntryBytes);
        // Counted before the entry's own limit is tested, so what was read of an oversized entry
        // still adds to the total.
        if (!count(data.size())) {
            return false;
        }
        if (data.size() > MaxPackEntryBytes) {
            file.refused = "over 1 MiB";
            pack_.files.push_back(std::move(file));
            return true;
        }
        if (place.theme < 0) {
            pack_.readme = std::move(data);
            return true;
        }
        file.theme = place.theme;
        file.fileName = place.fileName;
        file.sha256 = sha256Hex(data);
        file.bytes = std::move(data);
        pack_.files.push_back(std::move(file));
        return true;
    }

    // Adds up bytes as they were unpacked, not sizes the archive states. The ratio binds small
    // packs: an archive of 1,000 bytes may unpack to 100,000. From 671,089 bytes on, the 64 MiB
    // limit is the lower one. False makes read() stop.
    bool count(std::uint64_t bytes) {
        pack_.unpackedBytes += bytes;
        if (pack_.unpackedBytes > MaxPackBytes) {
            pack_.refused = "the pack unpacks to over 64 MiB";
        } else if (pack_.unpackedBytes > MaxPackCompressionRatio * archiveBytes_) {
            pack_.refused = "the pack is compressed over 100:1";
        }
        return pack_.refused.empty();
    }

    // Groups the entries by folded path and refuses each one in a group of two or more, replacing
    // a reason set earlier.
    void markTwins() {
        std::map<std::string, std::vector<std::size_t>> byFolded;
        for (std::size_t i = 0; i < pack_.files.size(); ++i) {
            byFolded[foldedPackPath(pack_.files[i].path)].push_back(i);
        }
        for (const auto& [folded, indexes] : byFolded) {
            if (indexes.size() < 2) {
                continue;
            }
            for (const std::size_t i : indexes) {
                PackEntry& file = pack_.files[i];
                // The first of a group names the second, and the others name the first: with
                // indexes 2, 5 and 7, entry 2 names 5, while 5 and 7 name 2.
                const std::string& other = pack_.files[indexes[i == indexes[0] ? 1 : 0]].path;
                file.refused = other == file.path
                                   ? "the pack holds this name twice"
                                   : "two names that differ only in letter case (" + other + ")";
            }
        }
    }

    // Crosses each path found in the pack off listed, so what remains is missing. listed points
    // into pack_.manifest.files, which must not change meanwhile.
    void compareWithManifest() {
        std::map<std::string, const PackManifestFile*> listed;
        for (const PackManifestFile& file : pack_.manifest.files) {
            if (!listed.emplace(file.path, &file).second) {
                throw PackError("the manifest lists " + escapeControls(file.path) + " twice");
            }
        }
        for (PackEntry& file : pack_.files) {
            const auto it = listed.find(file.path);
            const PackManifestFile* said = it == listed.end() ? nullptr : it->second;
            // Done for refused entries too, or they would be reported a second time as missing.
            // said outlives the erase because it points to the manifest's own record, not into the
            // map.
            if (said != nullptr) {
                listed.erase(it);
            }
            if (!file.refused.empty() || file.theme < 0) {
                continue;
            }
            if (said == nullptr) {
                file.refused = "not listed in the manifest";
            } else if (said->size != file.bytes.size()) {
                file.refused = "the size does not match the manifest";
            } else if (said->sha256 != file.sha256) {
                file.refused = "the SHA-256 does not match the manifest";
            } else {
                // The text is parsed only once size and hash agree; an empty result leaves the
                // file accepted.
                file.refused = storyTextProblem(file.bytes);
            }
            if (!file.refused.empty()) {
                file.bytes.clear();
            }
        }
        for (const auto& [path, said] : listed) {
            if (!pack_.refused.empty()) {
                break; // reading stopped early, so the rest were never looked for
            }
            PackEntry missing;
            missing.path = escapeControls(path);
            missing.refused = "listed in the manifest but not in the pack";
            pack_.files.push_back(std::move(missing));
        }
    }

    archive* reader_;
    std::uint64_t archiveBytes_;
    Pack pack_;
};

} // namespace

// A file missing from the pack counts as well, since compareWithManifest adds a refused entry for
// it. A pack with no files at all is sound unless it was refused as a whole.
bool Pack::sound() const {
    return refused.empty() && std::none_of(files.begin(), files.end(), [](const PackEntry& file) {
               return !file.refused.empty();
           });
}

// Goes by the ending alone, in either letter case. ReadPack does not ask it, as libarchive tells
// the format by the content.
bool isPackFileName(std::string_view name) {
    std::string folded(name);
    for (char& ch : folded) {
        ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
    }
    for (const std::string_view ending : {".zip", ".7z", ".tar", ".tar.gz", ".tgz", ".tar.xz"}) {
        // Strictly longer, so a bare .zip with nothing before it fails.
        if (folded.size() > ending.size() && folded.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

Pack ReadPack(std::string_view path) {
    std::error_code error;
    const std::filesystem::path file = pathFromUtf8(path);
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // status follows links, so a link to a regular file is accepted, while a folder, pipe or
    // device is refused before libarchive opens it.
    if (error || !std::filesystem::is_regular_file(status)) {
        throw PackError(error ? "the pack cannot be opened" : "the pack is not a regular file");
    }
    // The packed size is what count measures the compression ratio against.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    Archive reader = newReader();
#ifdef _WIN32
    // By its wide name, which holds every name Windows can give a file.
    const auto open = archive_read_open_filename_w;
#else
    const auto open = archive_read_open_filename;
#endif
    if (error || open(reader.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK) {
        throw PackError(readerError(reader.get()));
    }
    // reader owns the handle and outlives the PackReading that borrows it.
    return PackReading(reader.get(), size).read();
}

// libarchive reads straight from bytes without copying them, so the view has to stay valid until
// this returns.
Pack ReadPackBytes(std::string_view bytes) {
    Archive reader = newReader();
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        throw PackError(readerError(reader.get()));
    }
    return PackReading(reader.get(), bytes.size()).read();
}

} // namespace yarnloom
