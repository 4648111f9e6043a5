/*
 * Turns a MapHeader into the fixed block before an MPQ archive and back, and puts that block into
 * a map file. Writing and reading share one byte order and one layout, so a change to
 * mapHeaderBytes needs its counterpart in readMapHeader. Callers test a file's start with
 * startsWithMapHeader before reading it. A file failure in writeMapHeader ends the run through
 * fatalError.
 */
#include "driver/map_header.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/platform.h"

namespace w3x {

namespace {

constexpr std::size_t kIntBytes = 4;

// Least significant byte first, whatever the host's order: 258 becomes 02 01 00 00. The unsigned
// copy keeps the shifts clear of the sign bit.
void appendInt(std::string& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kIntBytes; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

// Bytes past the end count as zero, so a field cut short still gives a value without reading out
// of range.
std::int32_t intAt(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kIntBytes && at + i < bytes.size(); ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// A UTF-8 continuation byte (10xxxxxx): a cut before it would split a character.
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

std::string headerName(std::string_view name) {
    name = name.substr(0, name.find('\0'));
    if (name.size() > kMapHeaderLongestName) {
        // With a two-byte character at offsets 494 and 495, name[495] is a continuation byte, so
        // end drops to 494 and the whole character goes.
        std::size_t end = kMapHeaderLongestName;
        while (end > 0 && continuesCharacter(name[end])) --end;
        name = name.substr(0, end);
    }
    return std::string(name);
}

[[noreturn]] void headerWriteFailed() { fatalError(messages::kMapHeaderWriteFailed); }

}  // namespace

std::string mapHeaderBytes(const MapHeader& header) {
    std::string bytes(kMapHeaderMagic);
    appendInt(bytes, 0);
    bytes += headerName(header.name);
    bytes += '\0';
    appendInt(bytes, header.flags);
    appendInt(bytes, header.userSlots);
    // Only ever pads: the longest name gives 4 + 4 + 495 + 1 + 4 + 4 = 512 bytes already.
    bytes.resize(kMapHeaderBytes, '\0');
    return bytes;
}

bool startsWithMapHeader(std::string_view fileStart) {
    return fileStart.size() >= kMapHeaderBytes && fileStart.starts_with(kMapHeaderMagic);
}

MapHeader readMapHeader(std::string_view bytes) {
    bytes = bytes.substr(0, kMapHeaderBytes);
    MapHeader header;
    const std::size_t nameStart = kMapHeaderMagic.size() + kIntBytes;
    // Without a zero byte find gives npos, and min ends the name at the block's end; both integers
    // then read as 0.
    const std::size_t nameEnd = std::min(bytes.find('\0', nameStart), bytes.size());
    header.name = std::string(bytes.substr(nameStart, nameEnd - nameStart));
    header.flags = intAt(bytes, nameEnd + 1);
    header.userSlots = intAt(bytes, nameEnd + 1 + kIntBytes);
    return header;
}

void writeMapHeader(const std::string& path, std::uint64_t archiveOffset, const MapHeader& header) {
    const std::string bytes = mapHeaderBytes(header);
    const std::filesystem::path file = platform::fileSystemPath(path);
    // Opening with in as well as out keeps the archive's bytes; out alone would truncate the file.
    if (archiveOffset == kMapHeaderBytes) {
        // The header's place is there already: its bytes are overwritten.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            headerWriteFailed();
        }
        return;
    }
    // Otherwise the archive moves: the file is written anew, the header and
    // then the archive, from its MPQ header to the file's end.
    std::string archive;
    {
        // The archive is held in memory and this stream closed before the same path is truncated
        // below; an empty read stops the run while the file is still whole.
        std::ifstream in(file, std::ios::binary);
        if (!in || !in.seekg(static_cast<std::streamoff>(archiveOffset))) headerWriteFailed();
        archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad() || archive.empty()) headerWriteFailed();
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !out.write(archive.data(), static_cast<std::streamsize>(archive.size())) || !out.flush()) {
        headerWriteFailed();
    }
}

}  // namespace w3x
