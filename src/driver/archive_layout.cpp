#include "driver/archive_layout.h"

#include <array>
#include <fstream>
#include <string_view>

#include "driver/platform.h"

namespace w3x {

namespace {

constexpr std::string_view kHeaderSignature("MPQ\x1A", 4);
// The header of format 0 (the first MPQ format, the only one of Storm up
// to 1.26): 32 bytes.
constexpr std::uint32_t kFormat0HeaderSize = 32;
constexpr std::uint16_t kFormat0Version = 0;
// Storm looks for the header at every multiple of 512 bytes.
constexpr std::uint64_t kHeaderAlignment = 512;
// StormLib stops looking for a header after 128 MiB.
constexpr std::uint64_t kHeaderSearchLimit = 0x08000000;
// Format 0 states positions and sizes in 32 bits.
constexpr std::uint64_t kFormat0LargestArchive = 0xFFFFFFFF;
// A sector is 512 << shift bytes; the editors of every version write 3
// (4 KiB). StormLib divides by the sector size (zero from shift 23 on) and
// gives every open entry a buffer of one sector, so the largest shift taken
// is 15 (16 MiB sectors).
constexpr std::uint16_t kSectorShiftByteMask = 0x00FF;
constexpr std::uint16_t kLargestSectorShift = 15;
constexpr std::size_t kTableEntryBytes = 16;
constexpr std::uint32_t kHashEntryFree = 0xFFFFFFFF;
constexpr std::uint32_t kHashEntryDeleted = 0xFFFFFFFE;
constexpr std::uint32_t kBlockExists = 0x80000000;

// Offsets of the header's fields.
constexpr std::size_t kHeaderSizeAt = 4;
constexpr std::size_t kArchiveSizeAt = 8;
constexpr std::size_t kFormatVersionAt = 12;
constexpr std::size_t kSectorShiftAt = 14;
constexpr std::size_t kHashTablePositionAt = 16;
constexpr std::size_t kBlockTablePositionAt = 20;
constexpr std::size_t kHashTableEntriesAt = 24;
constexpr std::size_t kBlockTableEntriesAt = 28;

// The MPQ crypt table: 1280 values from the one seed every MPQ reader uses.
constexpr std::array<std::uint32_t, 0x500> makeCryptTable() {
    std::array<std::uint32_t, 0x500> table{};
    std::uint32_t seed = 0x00100001;
    for (std::uint32_t index1 = 0; index1 < 0x100; ++index1) {
        for (std::uint32_t i = 0, index2 = index1; i < 5; ++i, index2 += 0x100) {
            seed = (seed * 125 + 3) % 0x2AAAAB;
            const std::uint32_t high = (seed & 0xFFFF) << 16;
            seed = (seed * 125 + 3) % 0x2AAAAB;
            table[index2] = high | (seed & 0xFFFF);
        }
    }
    return table;
}
constexpr std::array<std::uint32_t, 0x500> kCryptTable = makeCryptTable();

// The hash of a name under one of the table's hash kinds (3: an encryption key).
constexpr std::uint32_t kHashKindKey = 3;
constexpr std::uint32_t hashString(std::string_view text, std::uint32_t kind) {
    std::uint32_t seed1 = 0x7FED7FED;
    std::uint32_t seed2 = 0xEEEEEEEE;
    for (char c : text) {
        std::uint32_t ch = static_cast<unsigned char>(c);
        if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
        seed1 = kCryptTable[(kind << 8) + ch] ^ (seed1 + seed2);
        seed2 = ch + seed1 + seed2 + (seed2 << 5) + 3;
    }
    return seed1;
}

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t u16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string u32Bytes(std::uint32_t value) {
    std::string out(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string u16Bytes(std::uint16_t value) { return u32Bytes(value).substr(0, 2); }

// The cipher's next key.
constexpr std::uint32_t nextKey(std::uint32_t key) { return ((~key << 0x15) + 0x11111111) | (key >> 0x0B); }

std::uint32_t tableKey(ArchiveTable table) {
    return hashString(table == ArchiveTable::Hash ? "(hash table)" : "(block table)", kHashKindKey);
}

// The first offset where the game's Storm finds a header.
std::optional<std::uint64_t> findHeader(const ArchiveBytesReader& read, std::uint64_t fileSize) {
    std::string start;
    for (std::uint64_t at = 0; at + kFormat0HeaderSize <= fileSize && at < kHeaderSearchLimit;
         at += kHeaderAlignment) {
        if (!read(at, kFormat0HeaderSize, start)) return std::nullopt;
        if (std::string_view(start).substr(0, 4) == kHeaderSignature && u32At(start, kHeaderSizeAt) >= kFormat0HeaderSize) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint32_t> decryptArchiveTable(const std::string& bytes, ArchiveTable table) {
    std::vector<std::uint32_t> values(bytes.size() / 4);
    std::uint32_t key = tableKey(table);
    std::uint32_t seed = 0xEEEEEEEE;
    for (std::size_t i = 0; i < values.size(); ++i) {
        seed += kCryptTable[0x400 + (key & 0xFF)];
        const std::uint32_t value = u32At(bytes, 4 * i) ^ (key + seed);
        key = nextKey(key);
        seed = value + seed + (seed << 5) + 3;
        values[i] = value;
    }
    return values;
}

std::string encryptArchiveTable(const std::vector<std::uint32_t>& values, ArchiveTable table) {
    std::string bytes;
    std::uint32_t key = tableKey(table);
    std::uint32_t seed = 0xEEEEEEEE;
    for (const std::uint32_t value : values) {
        seed += kCryptTable[0x400 + (key & 0xFF)];
        bytes += u32Bytes(value ^ (key + seed));
        key = nextKey(key);
        seed = value + seed + (seed << 5) + 3;
    }
    return bytes;
}

std::optional<ArchiveLayoutFix> inspectArchiveLayout(const ArchiveBytesReader& read, std::uint64_t fileSize) {
    const std::optional<std::uint64_t> headerOffset = findHeader(read, fileSize);
    if (!headerOffset) return std::nullopt;
    ArchiveLayoutFix fix;
    fix.headerOffset = *headerOffset;
    std::string header;
    if (!read(fix.headerOffset, kFormat0HeaderSize, header)) return std::nullopt;
    const std::uint64_t archiveSize = fileSize - fix.headerOffset;
    if (archiveSize > kFormat0LargestArchive) return std::nullopt;
    const auto patch = [&](std::size_t at, std::string bytes) {
        fix.patches.push_back({fix.headerOffset + at, std::move(bytes)});
    };

    // The three fields the game ignores: those of a format-0 archive of this
    // length.
    if (u32At(header, kHeaderSizeAt) != kFormat0HeaderSize || u16At(header, kFormatVersionAt) != kFormat0Version ||
        u32At(header, kArchiveSizeAt) != archiveSize) {
        fix.headerFieldsSet = true;
        patch(kHeaderSizeAt, u32Bytes(kFormat0HeaderSize));
        patch(kArchiveSizeAt, u32Bytes(static_cast<std::uint32_t>(archiveSize)));
        patch(kFormatVersionAt, u16Bytes(kFormat0Version));
    }
    // Only the low byte of the sector size shift counts; StormLib takes a
    // high byte for a damaged archive and opens it read-only.
    const std::uint16_t sectorShift = u16At(header, kSectorShiftAt);
    if ((sectorShift & kSectorShiftByteMask) > kLargestSectorShift) return std::nullopt;
    if ((sectorShift & ~kSectorShiftByteMask) != 0) {
        patch(kSectorShiftAt, u16Bytes(sectorShift & kSectorShiftByteMask));
    }

    // A table lies behind the header and within the archive; it must not
    // share bytes with the header, whose fields the copy may change.
    const auto tableFits = [&](std::uint64_t position, std::uint64_t entries) {
        return position >= kFormat0HeaderSize && position + entries * kTableEntryBytes <= archiveSize;
    };
    const std::uint64_t hashPosition = u32At(header, kHashTablePositionAt);
    const std::uint64_t hashEntries = u32At(header, kHashTableEntriesAt);
    const std::uint64_t blockPosition = u32At(header, kBlockTablePositionAt);
    std::uint64_t blockEntries = u32At(header, kBlockTableEntriesAt);
    if (hashEntries == 0 || !tableFits(hashPosition, hashEntries)) return std::nullopt;
    // A block table that claims more entries than the file holds (the ones
    // past its end are never used) is cut to what is there.
    if (blockPosition >= kFormat0HeaderSize && blockPosition <= archiveSize &&
        !tableFits(blockPosition, blockEntries)) {
        blockEntries = (archiveSize - blockPosition) / kTableEntryBytes;
        patch(kBlockTableEntriesAt, u32Bytes(static_cast<std::uint32_t>(blockEntries)));
    }
    if (!tableFits(blockPosition, blockEntries)) return std::nullopt;

    std::string bytes;
    if (!read(fix.headerOffset + hashPosition, static_cast<std::size_t>(hashEntries * kTableEntryBytes), bytes)) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> hashTable = decryptArchiveTable(bytes, ArchiveTable::Hash);
    if (!read(fix.headerOffset + blockPosition, static_cast<std::size_t>(blockEntries * kTableEntryBytes), bytes)) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> blockTable = decryptArchiveTable(bytes, ArchiveTable::Block);

    // Every hash entry in use names a block that exists, and each such block
    // lies within the archive.
    for (std::size_t entry = 0; entry < hashEntries; ++entry) {
        const std::uint32_t block = hashTable[4 * entry + 3];
        if (block == kHashEntryFree || block == kHashEntryDeleted) continue;
        if (block >= blockEntries) return std::nullopt;
        const std::uint64_t position = blockTable[4 * block];
        const std::uint64_t storedSize = blockTable[4 * block + 1];
        const std::uint32_t flags = blockTable[4 * block + 3];
        if ((flags & kBlockExists) == 0) continue;
        if (position + storedSize > archiveSize) return std::nullopt;
    }
    return fix;
}

std::optional<ArchiveLayoutFix> inspectArchiveFile(const std::string& path) {
    std::ifstream in(platform::fileSystemPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    const ArchiveBytesReader read = [&in](std::uint64_t offset, std::size_t count, std::string& out) {
        out.assign(count, '\0');
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(out.data(), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(in.gcount()) == count;
    };
    return inspectArchiveLayout(read, static_cast<std::uint64_t>(size));
}

bool applyArchivePatches(const std::string& path, const std::vector<ArchivePatch>& patches) {
    if (patches.empty()) return true;
    std::fstream file(platform::fileSystemPath(path), std::ios::binary | std::ios::in | std::ios::out);
    if (!file) return false;
    for (const ArchivePatch& patch : patches) {
        file.seekp(static_cast<std::streamoff>(patch.offset));
        file.write(patch.bytes.data(), static_cast<std::streamsize>(patch.bytes.size()));
    }
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace w3x
