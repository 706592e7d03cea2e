// The pack reader on any bytes: it fails only with PackError, and whatever it accepts keeps its
// promises: every story file it lets through lies under a theme folder with a name that decodes,
// holds at most 1 MiB and has the hash it is given, and the whole stays within 64 MiB.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pack/pack_reader.h"
#include "pack/sha256.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yarnloom;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Pack pack;
    try {
        pack = ReadPackBytes(bytes);
    } catch (const PackError&) {
        return 0;
    }
    fuzz::require(pack.unpackedBytes <= MaxPackBytes + MaxPackManifestBytes + MaxPackEntryBytes,
                  "the reader went on past 64 MiB");
    for (const PackEntry& file : pack.files) {
        if (!file.refused.empty()) {
            fuzz::require(file.bytes.empty(), "a refused file keeps its bytes");
            continue;
        }
        if (file.theme < 0) {
            continue;
        }
        std::string reason;
        const PackStoryPath place = parsePackStoryPath(file.path, reason);
        fuzz::require(reason.empty() && place.theme == file.theme &&
                          place.fileName == file.fileName,
                      "a story file passed with a path the rules refuse");
        fuzz::require(file.bytes.size() <= MaxPackEntryBytes, "a story file over 1 MiB passed");
        fuzz::require(sha256Hex(file.bytes) == file.sha256, "a story file's hash is not its own");
    }
    return 0;
}
