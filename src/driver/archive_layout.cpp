#include "driver/archive_layout.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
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
// MPQ_FILE_* flags of a block.
constexpr std::uint32_t kBlockExists = 0x80000000;
constexpr std::uint32_t kBlockImploded = 0x00000100;     // PKWARE's implode, the first compression
constexpr std::uint32_t kBlockCompressedZ = 0x00000200;  // a mask byte in front of each sector says which
constexpr std::uint32_t kBlockEncrypted = 0x00010000;
constexpr std::uint32_t kBlockFixedKey = 0x00020000;     // the key depends on the position too
constexpr std::uint32_t kBlockSingleUnit = 0x01000000;   // one piece, no sectors
constexpr std::uint32_t kBlockSectorChecksums = 0x04000000;
// A sector is kSectorBase << shift bytes.
constexpr std::uint32_t kSectorBase = 512;
// An entry compressed in one piece is taken up to this expansion (zlib's
// limit is about 1032 to 1); a file size beyond it is a damaged one, for
// which StormLib and the run would allocate up to 4 GiB.
constexpr std::uint64_t kLargestSingleUnitRatio = 4096;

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

// The cipher on values of any key (a table's, or an entry's).
std::vector<std::uint32_t> decryptWithKey(const std::string& bytes, std::uint32_t key) {
    std::vector<std::uint32_t> values(bytes.size() / 4);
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

// The keys an encrypted entry's sector offset table may have when its first
// offset is `first`, as StormLib finds them when it does not know the
// entry's name: each low byte of the key, tried in turn, gives one.
std::vector<std::uint32_t> sectorTableKeys(const std::string& start, std::uint32_t first) {
    std::vector<std::uint32_t> keys;
    const std::uint32_t mixed = u32At(start, 0) ^ first;
    for (std::uint32_t low = 0; low < 0x100; ++low) {
        const std::uint32_t key = mixed - 0xEEEEEEEE - kCryptTable[0x400 + low];
        if ((key & 0xFF) == low) keys.push_back(key);
    }
    return keys;
}

// A sector offset table StormLib reads safely: the first offset the table's
// own length, none decreasing, none past the entry.
bool sectorTableSound(const std::vector<std::uint32_t>& table, std::uint64_t storedSize) {
    if (table.empty() || table[0] != table.size() * 4) return false;
    std::uint32_t previous = 0;
    for (const std::uint32_t offset : table) {
        if (offset < previous || offset > storedSize) return false;
        previous = offset;
    }
    return true;
}

// The MPQ_FILE_* flags that 1.26's Storm acts on. StormLib knows more
// (incremental patches, other compressions, deletion markers of later
// games) and acts on them where the game does not: in the copy they are
// cleared.
constexpr std::uint32_t kFlagsTheGameKnows = kBlockExists | kBlockImploded | kBlockCompressedZ | kBlockEncrypted |
                                             kBlockFixedKey | kBlockSingleUnit | kBlockSectorChecksums;

// The compression mask of LZMA, which came with later games: StormLib
// asserts on a sector of a format-0 archive that names it.
constexpr std::uint8_t kLzmaMask = 0x12;

// Each sector that is stored compressed (shorter than its part of the file)
// begins with a mask byte naming its compressions; none may be LZMA.
// `firstKey`: the key of the first sector of an encrypted entry.
bool sectorsDecompressible(const ArchiveBytesReader& read, std::uint64_t at, const std::vector<std::uint32_t>& table,
                           std::uint64_t fileSize, std::uint32_t sectorSize, std::uint32_t flags,
                           std::optional<std::uint32_t> firstKey) {
    if ((flags & kBlockCompressedZ) == 0) return true;  // imploded: no mask bytes
    const std::uint64_t sectorCount = (fileSize - 1) / sectorSize + 1;
    std::string start;
    for (std::uint64_t i = 0; i < sectorCount && i + 1 < table.size(); ++i) {
        const std::uint64_t stored = table[i + 1] - table[i];
        const std::uint64_t whole = std::min<std::uint64_t>(sectorSize, fileSize - i * sectorSize);
        if (stored == 0 || stored >= whole) continue;
        const std::size_t bytes = stored >= 4 ? 4 : 1;
        if (!read(at + table[i], bytes, start)) return false;
        std::uint8_t mask = static_cast<std::uint8_t>(start[0]);
        if (firstKey && bytes == 4) {
            mask = static_cast<std::uint8_t>(decryptWithKey(start, *firstKey + static_cast<std::uint32_t>(i))[0] & 0xFF);
        }
        if (mask == kLzmaMask) return false;
    }
    return true;
}

// A block as the game reads it (position, stored size, file size, flags).
void setBlockAsTheGameReads(std::uint32_t* fields) {
    std::uint32_t& flags = fields[3];
    // A file of no bytes reads as empty wherever it stands and however it is
    // stored. StormLib leaves such a block out when it places new entries
    // and cuts the file behind the last one it counts, so one behind the
    // others would end up behind the archive's end: it is an empty file
    // stored as it is right behind the header.
    if (fields[2] == 0 && (flags & kBlockExists) != 0) {
        fields[0] = kFormat0HeaderSize;
        fields[1] = 0;
        flags = kBlockExists;
        return;
    }
    flags &= kFlagsTheGameKnows;
    const bool compressed = (flags & (kBlockImploded | kBlockCompressedZ)) != 0;
    // Sector checksums belong to an entry compressed in sectors; StormLib
    // asserts on them anywhere else.
    if (!compressed || (flags & kBlockSingleUnit) != 0) flags &= ~kBlockSectorChecksums;
    // An entry stored as it is has the bytes of its file size; StormLib
    // reads all of the stored size into a buffer of the file size.
    if (!compressed && fields[1] > fields[2]) fields[1] = fields[2];
}

// A block that a hash entry names and that exists: it lies within the
// archive, and its sizes and sector offset table are ones StormLib reads
// without running off its buffers (position, stored size, file size, flags).
bool blockReadable(const ArchiveBytesReader& read, std::uint64_t headerOffset, std::uint64_t archiveSize,
                   std::uint32_t sectorSize, const std::uint32_t* fields) {
    const std::uint64_t position = fields[0];
    const std::uint64_t storedSize = fields[1];
    const std::uint64_t fileSize = fields[2];
    const std::uint32_t flags = fields[3];
    if (position < kFormat0HeaderSize || position + storedSize > archiveSize) return false;
    const bool compressed = (flags & (kBlockImploded | kBlockCompressedZ)) != 0;
    const bool sectors = compressed && (flags & kBlockSingleUnit) == 0;
    if (!compressed) return fileSize <= storedSize;
    if (!sectors) {
        if (fileSize > storedSize * kLargestSingleUnitRatio) return false;
        // Compressed in one piece: one mask byte in front (an encrypted
        // entry's is read only with its name).
        if ((flags & kBlockCompressedZ) == 0 || (flags & kBlockEncrypted) != 0 || storedSize >= fileSize ||
            storedSize == 0) {
            return true;
        }
        std::string mask;
        return read(headerOffset + position, 1, mask) && static_cast<std::uint8_t>(mask[0]) != kLzmaMask;
    }
    if (fileSize == 0) return true;
    // The table of sector offsets in front of the sectors: one more offset
    // than sectors (and one for the checksums), the first the table's own
    // length, none decreasing, none past the entry. An encrypted one is read
    // with a key found from its first offset.
    const std::uint64_t sectorCount = (fileSize - 1) / sectorSize + 1;
    const std::uint64_t tableBytes = (sectorCount + 1 + ((flags & kBlockSectorChecksums) != 0 ? 1 : 0)) * 4;
    if (tableBytes > storedSize) return false;
    std::string stored;
    if (!read(headerOffset + position, static_cast<std::size_t>(tableBytes), stored)) return false;
    if ((flags & kBlockEncrypted) == 0) {
        std::vector<std::uint32_t> table;
        for (std::size_t i = 0; i < tableBytes / 4; ++i) table.push_back(u32At(stored, 4 * i));
        return sectorTableSound(table, storedSize) &&
               sectorsDecompressible(read, headerOffset + position, table, fileSize, sectorSize, flags, std::nullopt);
    }
    for (const std::uint32_t key : sectorTableKeys(stored, static_cast<std::uint32_t>(tableBytes))) {
        const std::vector<std::uint32_t> table = decryptWithKey(stored, key);
        if (sectorTableSound(table, storedSize)) {
            // The sectors' keys follow the table's: the first sector's is one more.
            return sectorsDecompressible(read, headerOffset + position, table, fileSize, sectorSize, flags, key + 1);
        }
    }
    return false;
}

}  // namespace

std::vector<std::uint32_t> decryptArchiveTable(const std::string& bytes, ArchiveTable table) {
    return decryptWithKey(bytes, tableKey(table));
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

namespace {

std::optional<ArchiveLayoutFix> layoutFix(const ArchiveBytesReader& read, std::uint64_t fileSize);

// The reader of the file with the patches written over it; a patch may
// lie behind the file's end (a grown block table), which it then extends.
ArchiveBytesReader patchedReader(const ArchiveBytesReader& read, std::uint64_t fileSize,
                                 const std::vector<ArchivePatch>& patches) {
    return [&read, fileSize, &patches](std::uint64_t offset, std::size_t size, std::string& out) {
        if (offset < fileSize) {
            const std::size_t within = static_cast<std::size_t>(std::min<std::uint64_t>(size, fileSize - offset));
            if (!read(offset, within, out)) return false;
            out.resize(size, '\0');
        } else {
            out.assign(size, '\0');
        }
        for (const ArchivePatch& patch : patches) {
            for (std::size_t i = 0; i < patch.bytes.size(); ++i) {
                const std::uint64_t at = patch.offset + i;
                if (at >= offset && at < offset + size) out[static_cast<std::size_t>(at - offset)] = patch.bytes[i];
            }
        }
        return true;
    };
}

// The file's length with the patches written.
std::uint64_t patchedSize(std::uint64_t fileSize, const std::vector<ArchivePatch>& patches) {
    for (const ArchivePatch& patch : patches) fileSize = std::max<std::uint64_t>(fileSize, patch.offset + patch.bytes.size());
    return fileSize;
}

}  // namespace

std::optional<ArchiveLayoutFix> inspectArchiveLayout(const ArchiveBytesReader& read, std::uint64_t fileSize) {
    std::optional<ArchiveLayoutFix> fix = layoutFix(read, fileSize);
    if (!fix || fix->patches.empty()) return fix;
    // The fixes must leave a file that needs none: a rewritten table that
    // overlaps the other one would change it.
    const std::optional<ArchiveLayoutFix> again =
        layoutFix(patchedReader(read, fileSize, fix->patches), patchedSize(fileSize, fix->patches));
    if (!again || !again->patches.empty()) return std::nullopt;
    return fix;
}

namespace {

std::optional<ArchiveLayoutFix> layoutFix(const ArchiveBytesReader& read, std::uint64_t fileSize) {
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

    // Every block gets the flags and sizes the game reads it with; every
    // hash entry in use names a block that exists, and each such block is
    // one StormLib reads safely.
    std::vector<std::uint32_t> fixedBlocks = blockTable;
    for (std::size_t block = 0; block < blockEntries; ++block) {
        setBlockAsTheGameReads(&fixedBlocks[4 * block]);
    }
    const std::uint32_t sectorSize = kSectorBase << (sectorShift & kSectorShiftByteMask);
    std::vector<std::uint32_t> fixedHashes = hashTable;
    std::set<std::uint32_t> namedBlocks;
    // The blocks given to the second and further names of a block.
    std::vector<std::uint32_t> addedBlocks;
    for (std::size_t entry = 0; entry < hashEntries; ++entry) {
        std::uint32_t& block = fixedHashes[4 * entry + 3];
        if (block == kHashEntryFree || block == kHashEntryDeleted) continue;
        // An entry whose block is past the table, or is no file (protectors
        // fill the hash table with such entries): the game finds no file
        // through it. Marked deleted, not free, it keeps the probe chains of
        // the names behind it.
        if (block >= blockEntries || (fixedBlocks[4 * block + 3] & kBlockExists) == 0) {
            block = kHashEntryDeleted;
            continue;
        }
        // Likewise one whose block begins behind the archive's end: the game
        // reads no byte of it under any name (a file of no bytes, which it
        // reads as empty, has been moved right behind the header).
        if (fixedBlocks[4 * block] >= archiveSize) {
            block = kHashEntryDeleted;
            continue;
        }
        // Two names of one block (protectors store the script under two):
        // StormLib keeps one file for both, so replacing one name gave the
        // other the new bytes. Each further name gets a block of its own on
        // the same bytes, which a replacement of the other name leaves alone
        // and a compaction copies apart; an entry encrypted with a fixed key
        // keeps its key, its position staying the same.
        if (!namedBlocks.insert(block).second) {
            const bool encrypted = (fixedBlocks[4 * block + 3] & kBlockEncrypted) != 0;
            std::vector<std::uint32_t>& shared = fix.sharedEncryptedBlocks;
            if (encrypted && std::find(shared.begin(), shared.end(), block) == shared.end()) shared.push_back(block);
            addedBlocks.insert(addedBlocks.end(), &fixedBlocks[4 * block], &fixedBlocks[4 * block] + 4);
            block = static_cast<std::uint32_t>(blockEntries + addedBlocks.size() / 4 - 1);
            if (encrypted) shared.push_back(block);
            continue;
        }
        if (!blockReadable(read, fix.headerOffset, archiveSize, sectorSize, &fixedBlocks[4 * block])) {
            return std::nullopt;
        }
    }
    // Blocks no name leads to are never read by the game; StormLib places
    // new entries behind the last block it holds, so one with a stray
    // position would have it write over the header. They are emptied.
    for (std::uint32_t block = 0; block < blockEntries; ++block) {
        if (namedBlocks.count(block) == 0) std::fill_n(&fixedBlocks[4 * block], 4, 0u);
    }
    if (fixedHashes != hashTable) {
        fix.patches.push_back({fix.headerOffset + hashPosition, encryptArchiveTable(fixedHashes, ArchiveTable::Hash)});
    }
    if (!addedBlocks.empty()) {
        // The grown block table does not fit where the table was: it goes
        // behind the archive's last byte, and the header points at it.
        fixedBlocks.insert(fixedBlocks.end(), addedBlocks.begin(), addedBlocks.end());
        const std::uint64_t grownSize = archiveSize + fixedBlocks.size() / 4 * kTableEntryBytes;
        if (grownSize > kFormat0LargestArchive) return std::nullopt;
        fix.patches.push_back({fix.headerOffset + archiveSize, encryptArchiveTable(fixedBlocks, ArchiveTable::Block)});
        patch(kBlockTablePositionAt, u32Bytes(static_cast<std::uint32_t>(archiveSize)));
        patch(kBlockTableEntriesAt, u32Bytes(static_cast<std::uint32_t>(fixedBlocks.size() / 4)));
        patch(kArchiveSizeAt, u32Bytes(static_cast<std::uint32_t>(grownSize)));
    } else if (fixedBlocks != blockTable) {
        fix.patches.push_back(
            {fix.headerOffset + blockPosition, encryptArchiveTable(fixedBlocks, ArchiveTable::Block)});
    }
    return fix;
}

}  // namespace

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
