#pragma once

// Packs made in the tests: sound ones through the pack writer, hostile ones entry by entry with
// libarchive, so each case shows exactly the bytes it is about.

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pack/pack_manifest.h"
#include "pack/sha256.h"
#include "settings/settings.h"
#include "support/files.h"

namespace yarnloom::testing {

// A story file's bytes, as the editor writes one, with its first statement given.
inline std::string storyBytes(const std::string& statement) {
    return " A Title\r\n - Pat\r\n\r\n" + statement +
           "\r\n Right answer.\r\n Wrong answer.\r\n\r\nPart two.\r\n Yes.\r\n No.\r\n\r\n"
           "Part three.\r\n Yes.\r\n No.\r\n\r\nPart four.\r\n Yes.\r\n No.\r\n\r\n"
           "*** Made with Kesmor's Yarnloom ***\r\n";
}

// Bytes that do not compress, so a size limit is met before the compression ratio's.
inline std::string noiseBytes(std::size_t size, std::uint32_t seed = 1) {
    std::string noise(size, '\0');
    for (char& byte : noise) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return noise;
}

// One entry of a hand-made archive.
struct RawEntry {
    enum class Kind { File, Symlink, Hardlink, Folder, Fifo };
    RawEntry(std::string path_, std::string bytes_ = "", Kind kind_ = Kind::File,
             std::string link_ = "")
        : path(std::move(path_)), bytes(std::move(bytes_)), kind(kind_), link(std::move(link_)) {}
    std::string path;
    std::string bytes;
    Kind kind;
    std::string link; // the target of a link
};

// A ustar archive of regular files, each header written here byte by byte: libarchive's tar
// writers on Windows make every backslash in a name a slash, and a pack with backslashes must be
// made there too.
inline std::string handMadeTarOf(const std::vector<RawEntry>& entries) {
    constexpr std::size_t block = 512;
    std::string bytes;
    const auto octal = [](std::string& header, std::size_t at, std::size_t width,
                          std::uint64_t value) {
        for (std::size_t i = width - 1; i-- > 0; value >>= 3) {
            header[at + i] = static_cast<char>('0' + (value & 7));
        }
    };
    for (const RawEntry& raw : entries) {
        std::string header(block, '\0');
        header.replace(0, std::min<std::size_t>(raw.path.size(), 99), raw.path, 0, 99);
        octal(header, 100, 8, 0644);
        octal(header, 108, 8, 0);
        octal(header, 116, 8, 0);
        octal(header, 124, 12, raw.bytes.size());
        octal(header, 136, 12, 315532800);
        header[156] = '0';
        header.replace(257, 8,
                       std::string("ustar\0"
                                   "00",
                                   8));
        // The checksum counts its own field as eight spaces.
        header.replace(148, 8, std::string(8, ' '));
        std::uint32_t sum = 0;
        for (const char ch : header) {
            sum += static_cast<unsigned char>(ch);
        }
        octal(header, 148, 7, sum);
        bytes += header;
        bytes += raw.bytes;
        bytes.append((block - raw.bytes.size() % block) % block, '\0');
    }
    bytes.append(2 * block, '\0');
    return bytes;
}

// An archive of the entries, in that order: a zip unless format says otherwise (a libarchive
// format name such as "gnutar", or "hand-made tar" for handMadeTarOf), with an optional filter
// ("gzip").
inline std::string archiveOf(const std::vector<RawEntry>& entries,
                             const std::string& format = "zip", const std::string& filter = "",
                             const std::string& options = "") {
    if (format == "hand-made tar") {
        return handMadeTarOf(entries);
    }
    std::string bytes;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(),
                                                                   &archive_write_free);
    archive_write_set_format_by_name(writer.get(), format.c_str());
    if (!filter.empty()) {
        archive_write_add_filter_by_name(writer.get(), filter.c_str());
    }
    if (!options.empty()) {
        archive_write_set_options(writer.get(), options.c_str());
    }
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    archive_write_open2(
        writer.get(), &bytes, nullptr,
        [](archive*, void* target, const void* data, size_t size) -> la_ssize_t {
            static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
            return static_cast<la_ssize_t>(size);
        },
        nullptr, nullptr);
    for (const RawEntry& raw : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.path.c_str());
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_mtime(entry, 315532800, 0);
        switch (raw.kind) {
        case RawEntry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(raw.bytes.size()));
            break;
        case RawEntry::Kind::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, raw.link.c_str());
            break;
        case RawEntry::Kind::Hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, raw.link.c_str());
            archive_entry_set_size(entry, 0);
            break;
        case RawEntry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case RawEntry::Kind::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        archive_write_header(writer.get(), entry);
        if (raw.kind == RawEntry::Kind::File && !raw.bytes.empty()) {
            archive_write_data(writer.get(), raw.bytes.data(), raw.bytes.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer.get());
    return bytes;
}

// A manifest listing each story entry (those under Themes/) with its true size and hash.
inline std::string manifestFor(const std::vector<RawEntry>& entries,
                               const std::string& name = "Hostile",
                               const std::string& version = "1.0.0") {
    PackManifest manifest;
    manifest.info = {name, version, "Pat", "", ""};
    for (const RawEntry& entry : entries) {
        const bool listed =
            std::any_of(manifest.files.begin(), manifest.files.end(),
                        [&](const PackManifestFile& file) { return file.path == entry.path; });
        if (entry.kind == RawEntry::Kind::File && entry.path != "manifest.json" && !listed) {
            manifest.files.push_back({entry.path, entry.bytes.size(), sha256Hex(entry.bytes)});
        }
    }
    return PackManifestJson(manifest);
}

// The entries with their manifest first.
inline std::vector<RawEntry> withManifest(std::vector<RawEntry> entries) {
    entries.insert(entries.begin(), RawEntry{"manifest.json", manifestFor(entries)});
    return entries;
}

// Every file below root with its SHA-256, and every folder (hash empty), by relative path: what
// "as before" is compared by.
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        tree[relative] = entry.is_directory() ? "" : sha256Hex(readWholeFile(entry.path()));
    }
    return tree;
}

} // namespace yarnloom::testing
