#pragma once

// Packs map files into a real MPQ archive with StormLib, the way the editor
// stores a map: compressed entries, a (listfile), an (attributes) file, and
// optionally the 512-byte "HM3W" header that maps carry before the archive.
// Also reads archives back, for tests that check what a run left.

#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace w3x::mapbuilder {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ArchiveEntry {
    std::string name;
    std::string bytes;
    // MPQ_FILE_* flags of this entry instead of the archive's usual ones.
    std::optional<std::uint32_t> fileFlags = std::nullopt;
};

struct ArchiveOptions {
    // The map header (driver/map_header.h, whose writer packs it): "HM3W",
    // four zero bytes, the map name, flags, player count, zero-padded to 512
    // bytes; the archive follows it.
    bool hm3wHeader = false;
    std::string hm3wMapName = "Map";
    std::int32_t hm3wFlags = 0;
    std::int32_t hm3wUserSlots = 1;
    // StormLib's own (listfile) naming every entry. Without it, a reader
    // knows only the names it asks for.
    bool listFile = true;
    bool attributes = true;
    // Encrypts the entries, as the editor does: an entry whose name a reader
    // does not know can then not be decrypted (nor moved by a compaction).
    bool encrypt = false;
};

void buildArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                  const ArchiveOptions& options = {});

// Every entry StormLib can name, with its bytes. An entry that does not read
// is an error, or, with `unreadable`, goes there by its name.
std::map<std::string, std::string> readArchive(const std::string& path, std::set<std::string>* unreadable = nullptr);

struct EntryInfo {
    std::uint32_t flags = 0;            // MPQ_FILE_* flags of the block table
    std::uint32_t compressedSize = 0;
    std::uint32_t fileSize = 0;
    std::uint32_t locale = 0;
    // The entry's places in the hash table and the block table, for tests
    // that rewrite the tables.
    std::uint32_t hashIndex = 0;
    std::uint32_t blockIndex = 0;
    // An unencrypted entry stored in sectors (MPQ_FILE_COMPRESS without
    // MPQ_FILE_SINGLE_UNIT): how each sector is stored, read from the
    // archive's bytes. The compression mask in front of a sector that was
    // compressed (0x02 for zlib), 0 for a sector kept as it is because it
    // would not shrink. Empty for any other entry.
    std::vector<std::uint8_t> sectorCompressions;
};
EntryInfo entryInfo(const std::string& path, const std::string& entryName);

// Asks StormLib to verify every entry (checksums of (attributes) among them);
// returns the names of the entries that fail.
std::vector<std::string> verifyArchive(const std::string& path);

}  // namespace w3x::mapbuilder
