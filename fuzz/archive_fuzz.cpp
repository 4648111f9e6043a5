// The archive layer on damaged MPQ archives: a small map archive, built once
// with the map builder, with its MPQ header and tables changed by the input,
// taken through what a run does with the archive (open, read every entry,
// replace one, compact and close) and what --check does (open read-only and
// read). Whatever the bytes, this ends in the tool's own message or in
// success, never in an abort or a sanitizer report; and when the run's close
// succeeds, every entry that it read as it was built is in the closed
// archive with the same bytes (the replaced one with its new bytes).
//
// Input: patches, one after the other, each
//   uint8  where, modulo 6: 0 and 5 the MPQ header (44 bytes), 1 the hash
//          table and 2 the block table as stored, 3 the hash table and 4 the
//          block table decrypted (the patched values encrypted again). The
//          entries' own bytes are left alone: StormLib's decompressors are
//          not what is fuzzed here.
//   uint16 offset within that region (modulo its size)
//   uint8  length - 1 (modulo 8)
//   the bytes.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "driver/archive.h"
#include "driver/archive_layout.h"
#include "driver/fatal_error.h"
#include "mapbuilder/mpq_builder.h"

namespace {

using w3x::ArchiveTable;

const std::vector<w3x::mapbuilder::ArchiveEntry>& seedEntries() {
    static const std::vector<w3x::mapbuilder::ArchiveEntry> entries = [] {
        std::string import;
        for (int i = 0; i < 3000; ++i) import += "line " + std::to_string(i * 7919 % 1000) + "\n";
        return std::vector<w3x::mapbuilder::ArchiveEntry>{
            {"war3map.w3i", std::string(100, 'i')},
            {"war3map.j", "function main takes nothing returns nothing\nendfunction\n"},
            {"war3mapImported\\big.txt", import},
        };
    }();
    return entries;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string temporaryPath() {
    std::string path = "/tmp/w3x126-archive-fuzz-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) std::abort();
    ::close(fd);
    return path;
}

// The archive the inputs change, built once.
const std::string& seedArchive() {
    static const std::string bytes = [] {
        const std::string path = temporaryPath();
        w3x::mapbuilder::buildArchive(path, seedEntries());
        std::string built = readFile(path);
        ::unlink(path.c_str());
        return built;
    }();
    return bytes;
}

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

struct Region {
    std::size_t start = 0;
    std::size_t size = 0;
};

// The file with the input's patches applied.
std::string patched(const std::uint8_t* data, std::size_t size) {
    std::string file = seedArchive();
    // The seed's own layout: its header at 0, its tables where it says.
    const Region header{0, 44};
    const Region hashTable{u32At(file, 16), 16 * static_cast<std::size_t>(u32At(file, 24))};
    const Region blockTable{u32At(file, 20), 16 * static_cast<std::size_t>(u32At(file, 28))};
    std::size_t at = 0;
    while (at + 4 <= size) {
        const unsigned where = data[at] % 6;
        const std::size_t offset = data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8;
        const std::size_t length = (data[at + 3] % 8) + 1;
        at += 4;
        const std::string bytes(reinterpret_cast<const char*>(data + at), std::min(length, size - at));
        at += bytes.size();
        const auto put = [](std::string& target, const Region& region, std::size_t within, const std::string& b) {
            for (std::size_t i = 0; i < b.size(); ++i) target[region.start + (within + i) % region.size] = b[i];
        };
        switch (where) {
            case 1: put(file, hashTable, offset % hashTable.size, bytes); break;
            case 2: put(file, blockTable, offset % blockTable.size, bytes); break;
            case 3:
            case 4: {
                const Region& region = where == 3 ? hashTable : blockTable;
                const ArchiveTable table = where == 3 ? ArchiveTable::Hash : ArchiveTable::Block;
                std::string plain;
                for (const std::uint32_t value : w3x::decryptArchiveTable(file.substr(region.start, region.size), table)) {
                    for (std::size_t i = 0; i < 4; ++i) plain += static_cast<char>((value >> (8 * i)) & 0xFF);
                }
                put(plain, Region{0, region.size}, offset % region.size, bytes);
                std::vector<std::uint32_t> values(region.size / 4);
                for (std::size_t i = 0; i < values.size(); ++i) values[i] = u32At(plain, 4 * i);
                file.replace(region.start, region.size, w3x::encryptArchiveTable(values, table));
                break;
            }
            default: put(file, header, offset % header.size, bytes); break;
        }
    }
    return file;
}

// What --check does with the map: read every entry it names.
void readOnly(const std::string& path) {
    try {
        const w3x::ArchiveHandle archive = w3x::openMapArchiveReadOnly(path);
        for (const auto& entry : seedEntries()) (void)w3x::readWholeEntry(archive, entry.name);
    } catch (const w3x::FatalError&) {
    }
}

const std::string kReplaced = "war3map.w3i";
const std::string kReplacement = "the new map information";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file the inputs are written to, deleted when the fuzzer ends.
    static const struct TemporaryFile {
        std::string path = temporaryPath();
        ~TemporaryFile() { ::unlink(path.c_str()); }
    } file;
    const std::string& path = file.path;
    writeFile(path, patched(data, size));
    readOnly(path);

    // What a run does with its copy.
    std::map<std::string, std::string> read;
    bool closed = false;
    try {
        w3x::ArchiveHandle archive = w3x::openMapArchive(path);
        // The entries that read as they were built: a damaged block may read
        // as other bytes, which then are no entry of the map to keep.
        for (const auto& entry : seedEntries()) {
            const std::optional<std::string> bytes = w3x::readWholeEntry(archive, entry.name);
            if (bytes && *bytes == entry.bytes) read[entry.name] = *bytes;
        }
        if (read.count(kReplaced) != 0) {
            w3x::MapEntryHandle handle;
            w3x::replaceMapEntry(archive, handle, kReplaced, kReplacement);
            read[kReplaced] = kReplacement;
        }
        w3x::closeMapArchive(archive);
        closed = true;
    } catch (const w3x::FatalError&) {
    }
    if (!closed) return 0;

    // Nothing that the run read is lost.
    try {
        const w3x::ArchiveHandle archive = w3x::openMapArchiveReadOnly(path);
        for (const auto& [name, bytes] : read) {
            const std::optional<std::string> after = w3x::readWholeEntry(archive, name);
            if (!after || *after != bytes) {
                std::fprintf(stderr, "fuzz oracle: %s lost or changed by the run\n", name.c_str());
                std::abort();
            }
        }
    } catch (const w3x::FatalError&) {
        std::fprintf(stderr, "fuzz oracle: the closed archive cannot be read back\n");
        std::abort();
    }
    return 0;
}
