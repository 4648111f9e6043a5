/*
 * Writes MPQ archives through StormLib and reads them back for inspection. buildArchive creates
 * the archive, adds the entries in order and closes it; with a map header it builds the archive in
 * a side file first, then joins header and archive in the target. readArchive, entryInfo and
 * verifyArchive each open a finished archive read-only by its path and share no state with the
 * build. StormLib handles sit in Handle objects, so a thrown error still closes them, and fail
 * turns a failed call into an ArchiveError.
 */
#include "mapbuilder/mpq_builder.h"

#include <StormLib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "driver/map_header.h"
#include "mapbuilder/manifest.h"

namespace w3x::mapbuilder {

namespace {

// Closes a StormLib handle with the call that belongs to it.
template <bool (*Close)(HANDLE)>
class Handle {
public:
    Handle() = default;
    // Empties the source, so that exactly one object closes the handle.
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&&) = delete;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != nullptr) Close(handle_);
    }
    // For StormLib calls that store a new handle here. Use it on an empty object only: a handle
    // already held would be overwritten without being closed.
    HANDLE* out() { return &handle_; }
    HANDLE get() const { return handle_; }
    // Gives up ownership: the destructor then does nothing, and the caller has to close the
    // result.
    HANDLE release() { return std::exchange(handle_, nullptr); }

private:
    HANDLE handle_ = nullptr;
};

bool closeArchive(HANDLE h) { return SFileCloseArchive(h); }
bool closeFile(HANDLE h) { return SFileCloseFile(h); }
bool finishFile(HANDLE h) { return SFileFinishFile(h); }
bool closeFind(HANDLE h) { return SFileFindClose(h); }

using ArchiveHandle = Handle<closeArchive>;
using FileHandle = Handle<closeFile>;
using NewFileHandle = Handle<finishFile>;
using FindHandle = Handle<closeFind>;

// The number is whatever GetLastError holds now, so call this before another library call can
// change it.
[[noreturn]] void fail(const std::string& what) {
    throw ArchiveError(what + " (StormLib error " + std::to_string(GetLastError()) + ")");
}

void addEntry(HANDLE archive, const std::string& name, const std::string& bytes, DWORD flags) {
    // If the write below throws, the destructor finishes the half-written entry and thereby frees
    // its handle.
    NewFileHandle file;
    const DWORD size = static_cast<DWORD>(bytes.size());
    // Set even for entries with their own flags: of two entries with the same name, the later one
    // replaces the earlier.
    flags |= MPQ_FILE_REPLACEEXISTING;
    if (!SFileCreateFile(archive, name.c_str(), 0, size, 0, flags, file.out())) {
        fail("cannot create entry " + name);
    }
    // An empty entry has nothing to write and goes straight to finishing.
    if (size > 0 && !SFileWriteFile(file.get(), bytes.data(), size, MPQ_COMPRESSION_ZLIB)) {
        fail("cannot write entry " + name);
    }
    // Released first, so the destructor cannot finish the same handle twice. The explicit call
    // also lets a failure be reported, which the destructor would drop.
    if (!SFileFinishFile(file.release())) fail("cannot finish entry " + name);
}

ArchiveHandle openForReading(const std::string& path) {
    ArchiveHandle archive;
    if (!SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, archive.out())) {
        fail("cannot open archive " + path);
    }
    return archive;
}

}  // namespace

void buildArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                  const ArchiveOptions& options) {
    // With a header, "a.w3x" is first built as "a.w3x.mpq-part".
    const std::string mpqPath = options.hm3wHeader ? path + ".mpq-part" : path;
    std::remove(mpqPath.c_str());
    {
        // SFileCreateArchive2, because SFileCreateArchive adds a (listfile)
        // even when asked not to.
        SFILE_CREATE_MPQ create{};
        create.cbSize = sizeof create;
        create.dwMpqVersion = MPQ_FORMAT_VERSION_1;
        create.dwFileFlags1 = options.listFile ? MPQ_FILE_DEFAULT_INTERNAL : 0;
        create.dwFileFlags2 = options.attributes ? MPQ_FILE_DEFAULT_INTERNAL : 0;
        create.dwAttrFlags = options.attributes ? MPQ_ATTRIBUTE_CRC32 | MPQ_ATTRIBUTE_FILETIME | MPQ_ATTRIBUTE_MD5 : 0;
        create.dwSectorSize = 0x1000;
        // Leaves room beyond the entries, also for StormLib's internal files: 2 entries give 20,
        // none gives 16.
        create.dwMaxFileCount = static_cast<DWORD>(entries.size() * 2 + 16);
        ArchiveHandle archive;
        if (!SFileCreateArchive2(mpqPath.c_str(), &create, archive.out())) {
            fail("cannot create archive " + mpqPath);
        }
        const DWORD usual = MPQ_FILE_COMPRESS | (options.encrypt ? MPQ_FILE_ENCRYPTED : 0);
        for (const ArchiveEntry& entry : entries) {
            // An entry's own flags replace the usual ones entirely, so options.encrypt has no
            // effect on it.
            addEntry(archive.get(), entry.name, entry.bytes, entry.fileFlags.value_or(usual));
        }
        // Closing writes out the archive's tables, so its result counts, and it must come before
        // the file is read back below.
        if (!SFileCloseArchive(archive.release())) fail("cannot close archive " + mpqPath);
    }
    if (options.hm3wHeader) {
        const std::string mpq = readFileBytes(mpqPath);
        std::remove(mpqPath.c_str());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << mapHeaderBytes({options.hm3wMapName, options.hm3wFlags, options.hm3wUserSlots}) << mpq;
        if (!out.flush()) throw ArchiveError("cannot write " + path);
    }
}

std::map<std::string, std::string> readArchive(const std::string& path, std::set<std::string>* unreadable) {
    ArchiveHandle archive = openForReading(path);
    std::map<std::string, std::string> entries;
    SFILE_FIND_DATA found{};
    // Declared after the archive, so the search is closed before the archive it runs on.
    FindHandle find;
    *find.out() = SFileFindFirstFile(archive.get(), "*", &found, nullptr);
    if (find.get() == nullptr) return entries;
    do {
        FileHandle file;
        if (!SFileOpenFileEx(archive.get(), found.cFileName, SFILE_OPEN_FROM_MPQ, file.out())) {
            fail(std::string("cannot open entry ") + found.cFileName);
        }
        std::string bytes(SFileGetFileSize(file.get(), nullptr), '\0');
        DWORD read = 0;
        if (!bytes.empty() && !SFileReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read,
                                             nullptr)) {
            if (unreadable == nullptr) fail(std::string("cannot read entry ") + found.cFileName);
            unreadable->insert(found.cFileName);
            // In a do-while loop this jumps to the condition, so the search still moves on to the
            // next entry.
            continue;
        }
        entries[found.cFileName] = std::move(bytes);
    } while (SFileFindNextFile(find.get(), &found));
    return entries;
}

EntryInfo entryInfo(const std::string& path, const std::string& entryName) {
    ArchiveHandle archive = openForReading(path);
    FileHandle file;
    if (!SFileOpenFileEx(archive.get(), entryName.c_str(), SFILE_OPEN_FROM_MPQ, file.out())) {
        fail("cannot open entry " + entryName);
    }
    EntryInfo info;
    SFileGetFileInfo(file.get(), SFileInfoFlags, &info.flags, sizeof info.flags, nullptr);
    SFileGetFileInfo(file.get(), SFileInfoCompressedSize, &info.compressedSize, sizeof info.compressedSize, nullptr);
    SFileGetFileInfo(file.get(), SFileInfoFileSize, &info.fileSize, sizeof info.fileSize, nullptr);
    SFileGetFileInfo(file.get(), SFileInfoLocale, &info.locale, sizeof info.locale, nullptr);
    SFileGetFileInfo(file.get(), SFileInfoHashIndex, &info.hashIndex, sizeof info.hashIndex, nullptr);
    SFileGetFileInfo(file.get(), SFileInfoFileIndex, &info.blockIndex, sizeof info.blockIndex, nullptr);
    // The comparison below needs the compress bit set and the other three clear. Compressed and
    // encrypted together, for example, returns without sector details.
    const DWORD layout = MPQ_FILE_COMPRESS | MPQ_FILE_SINGLE_UNIT | MPQ_FILE_ENCRYPTED | MPQ_FILE_SECTOR_CRC;
    if ((info.flags & layout) != MPQ_FILE_COMPRESS || info.fileSize == 0) return info;

    // The entry's bytes start with a table of sector offsets (one more than
    // there are sectors), relative to the entry's start.
    ULONGLONG headerOffset = 0;
    ULONGLONG entryOffset = 0;
    DWORD sectorSize = 0;
    SFileGetFileInfo(archive.get(), SFileMpqHeaderOffset, &headerOffset, sizeof headerOffset, nullptr);
    SFileGetFileInfo(archive.get(), SFileMpqSectorSize, &sectorSize, sizeof sectorSize, nullptr);
    SFileGetFileInfo(file.get(), SFileInfoByteOffset, &entryOffset, sizeof entryOffset, nullptr);
    const std::string archiveBytes = readFileBytes(path);
    // Rounds up: 5000 bytes in sectors of 4096 make 9095 / 4096 = 2 sectors.
    const std::size_t sectors = (info.fileSize + sectorSize - 1) / sectorSize;
    const auto offsetAt = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > archiveBytes.size()) fail("the sectors of " + entryName + " lie beyond the archive");
        std::uint32_t value = 0;
        // Little-endian, highest byte first: 10 02 00 00 gives 0x210. The cast keeps bytes from
        // 0x80 up from turning negative.
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(archiveBytes[at + i]);
        return value;
    };
    // The entry offset counts from the archive's header, while archiveBytes holds the whole file:
    // behind a 512-byte map header, offset 32 becomes 544.
    const std::size_t start = headerOffset + entryOffset;
    for (std::size_t i = 0; i < sectors; ++i) {
        const std::uint32_t from = offsetAt(start + 4 * i);
        // The next table offset ends this sector: offsets 12 and 1012 mean 1000 stored bytes.
        const std::uint32_t stored = offsetAt(start + 4 * (i + 1)) - from;
        // The last sector may be shorter: of 5000 bytes, the second holds 904.
        const std::uint32_t whole = std::min<std::uint32_t>(sectorSize, info.fileSize - i * sectorSize);
        if (start + from >= archiveBytes.size()) fail("a sector of " + entryName + " lies beyond the archive");
        // Fewer stored bytes than the sector's full length mean it was compressed, and its first
        // byte is the mask. Equal lengths mean plain data, whose first byte says nothing.
        info.sectorCompressions.push_back(stored < whole ? static_cast<std::uint8_t>(archiveBytes[start + from]) : 0);
    }
    return info;
}

std::vector<std::string> verifyArchive(const std::string& path) {
    ArchiveHandle archive = openForReading(path);
    std::vector<std::string> failing;
    SFILE_FIND_DATA found{};
    FindHandle find;
    *find.out() = SFileFindFirstFile(archive.get(), "*", &found, nullptr);
    if (find.get() == nullptr) return failing;
    do {
        const DWORD result = SFileVerifyFile(archive.get(), found.cFileName, SFILE_VERIFY_ALL);
        // The result also carries bits that only tell which checksums exist, so only the error
        // bits count as a failure.
        if ((result & VERIFY_FILE_ERROR_MASK) != 0) failing.emplace_back(found.cFileName);
    } while (SFileFindNextFile(find.get(), &found));
    return failing;
}

}  // namespace w3x::mapbuilder
