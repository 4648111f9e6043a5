#pragma once

// The map header: the 512 bytes in front of the archive in a map saved by
// the editors up to 1.26 (and left out by most maps of the 1.31 and later
// editors). Game version 1.26's map list takes the map's name and player
// count from it, not from the archive. As those editors write it:
//
//   "HM3W"
//   int32 0 (unused)
//   the map's name, zero-terminated (war3map.w3i's name, a TRIGSTR_n
//     reference resolved through war3map.wts)
//   int32 the map flags of war3map.w3i
//   int32 the number of war3map.w3i's player slots of type user
//   zero bytes up to 512
//
// The archive follows at offset 512. Its own offsets count from the MPQ
// header, so the bytes in front of it can be replaced without touching it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace w3x {

// The header's size and its first four bytes (the editors of 1.0 to 1.26).
inline constexpr std::size_t kMapHeaderBytes = 512;
inline constexpr std::string_view kMapHeaderMagic = "HM3W";
// The longest name that fits: the magic, the unused int32, the name's zero
// byte, the flags and the player count take the rest of the 512 bytes.
inline constexpr std::size_t kMapHeaderLongestName = kMapHeaderBytes - 4 - 4 - 1 - 4 - 4;

struct MapHeader {
    std::string name;  // the bytes as war3map.w3i and war3map.wts hold them
    std::int32_t flags = 0;
    std::int32_t userSlots = 0;
};

// The header's 512 bytes. A name is cut at its first zero byte and to
// kMapHeaderLongestName bytes, at the start of a UTF-8 character.
std::string mapHeaderBytes(const MapHeader& header);

// Whether a file starting with `fileStart` (at least its first 512 bytes)
// begins with a map header.
bool startsWithMapHeader(std::string_view fileStart);

// The header as `bytes` (a file start of kMapHeaderBytes bytes that
// startsWithMapHeader accepts) holds it.
MapHeader readMapHeader(std::string_view bytes);

// Puts `header` in front of the archive that starts `archiveOffset` bytes
// into the file at `path` (StormLib's offset of the MPQ header), in place of
// whatever lay before it. Stops the run with "Не удалось записать заголовок
// карты" when the file cannot be read or written.
void writeMapHeader(const std::string& path, std::uint64_t archiveOffset, const MapHeader& header);

}  // namespace w3x
