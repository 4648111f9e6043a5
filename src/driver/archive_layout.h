#pragma once

// The MPQ archive's own structure (its header and its two tables) as the
// game's Storm library of 1.26 reads it, checked and set right before
// StormLib is given the file.
//
// The header, at offset 0 or the first multiple of 512 behind a map header
// (HM3W) where "MPQ\x1A" stands with a header size of at least 32 (Storm of
// that era skips a signature with a smaller one):
//
//   0   "MPQ\x1A"
//   4   uint32 header size           32 for format 0
//   8   uint32 archive size          bytes from the header to the archive's end
//   12  uint16 format version        0: the only format 1.26 reads
//   14  uint16 sector size shift     a sector is 512 << shift bytes; only the low byte counts
//   16  uint32 hash table position   from the header's start
//   20  uint32 block table position  from the header's start
//   24  uint32 hash table entries
//   28  uint32 block table entries
//
// Later formats put more fields behind these (format 1: the high words of
// the positions and a high block table); 1.26 reads none of them, nor the
// header size, archive size and format version, which protectors set to
// values that make StormLib assert or open the archive read-only.
//
// Both tables are encrypted with the keys of their names, "(hash table)" and
// "(block table)". A hash entry (16 bytes): two name hashes, a uint16 locale,
// a uint16 platform, a uint32 block index (0xFFFFFFFF: free, 0xFFFFFFFE:
// deleted). A block entry (16 bytes): uint32 position from the header's
// start, stored size, file size, MPQ_FILE_* flags (0x80000000: the entry
// exists).
//
// What 1.26 plays and StormLib would mishandle is set right in the copy: a
// hash entry whose block is past the block table, is no file or begins
// behind the archive's end (junk that protectors fill the hash table with)
// is marked deleted; a block that two
// or more hash entries name (the script under a second name) gets one block
// entry per name, all on the same bytes, in a block table grown behind the
// archive's end, so that replacing or compacting one name leaves the other
// names' bytes as they were.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace w3x {

// Bytes the copy gets at an offset of the file; one may begin at the file's
// end (a grown block table), which it extends.
struct ArchivePatch {
    std::uint64_t offset = 0;
    std::string bytes;
};

struct ArchiveLayoutFix {
    std::uint64_t headerOffset = 0;
    // The header's size, format version or archive size were not those of a
    // format-0 archive of the file's length.
    bool headerFieldsSet = false;
    // Everything the copy needs before StormLib opens it; empty when the file
    // is as StormLib takes it.
    std::vector<ArchivePatch> patches;
    // The blocks (in the patched block table) of encrypted bytes that
    // several names share. The key of such bytes comes from one name
    // without its path; a name with another one reads them neither in the
    // game nor in StormLib, which cannot compact the archive then.
    std::vector<std::uint32_t> sharedEncryptedBlocks;
};

// The two tables' encryption (the standard MPQ cipher with the keys of
// "(hash table)" and "(block table)"), for tests and fuzz targets that write
// tables of their own.
enum class ArchiveTable { Hash, Block };
std::vector<std::uint32_t> decryptArchiveTable(const std::string& bytes, ArchiveTable table);
std::string encryptArchiveTable(const std::vector<std::uint32_t>& values, ArchiveTable table);

// Reads `size` bytes at `offset` of the file into `out`; false when it cannot.
using ArchiveBytesReader = std::function<bool(std::uint64_t offset, std::size_t size, std::string& out)>;

// The fixes a file of `fileSize` bytes needs, or nothing when StormLib cannot
// take it safely even with them (the caller refuses the map).
std::optional<ArchiveLayoutFix> inspectArchiveLayout(const ArchiveBytesReader& read, std::uint64_t fileSize);

// The same on a file; nothing also when it cannot be read.
std::optional<ArchiveLayoutFix> inspectArchiveFile(const std::string& path);

// Writes the patches into the file at `path`; false when that fails.
bool applyArchivePatches(const std::string& path, const std::vector<ArchivePatch>& patches);

}  // namespace w3x
