#include "driver/archive.h"

#include <StormLib.h>

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <string>
#include <utility>

#include "driver/archive_layout.h"
#include "driver/console.h"
#include "driver/entry_names.h"
#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/platform.h"
#include "driver/stream_reader.h"

namespace w3x {

ArchiveHandle& ArchiveHandle::operator=(ArchiveHandle&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.release();
        privateCopy_ = std::exchange(other.privateCopy_, {});
        headerFieldsSet_ = other.headerFieldsSet_;
        sharedEncryptedBlocks_ = std::move(other.sharedEncryptedBlocks_);
    }
    return *this;
}

ArchiveHandle::~ArchiveHandle() { close(); }

void ArchiveHandle::close() {
    if (handle_ != nullptr) SFileCloseArchive(release());
    if (!privateCopy_.empty()) platform::removeTemporary(std::exchange(privateCopy_, {}));
}

void* ArchiveHandle::release() { return std::exchange(handle_, nullptr); }

MapEntryHandle& MapEntryHandle::operator=(MapEntryHandle&& other) noexcept {
    if (this != &other) {
        reset();
        mode_ = other.mode_;
        handle_ = other.release();
    }
    return *this;
}

MapEntryHandle::~MapEntryHandle() { reset(); }

void* MapEntryHandle::release() { return std::exchange(handle_, nullptr); }

void MapEntryHandle::reset() {
    void* handle = release();
    if (handle == nullptr) return;
    // A new entry that never got its bytes is dropped by StormLib when it is
    // finished after a failed write.
    if (mode_ == Mode::Writing) {
        SFileFinishFile(handle);
    } else {
        SFileCloseFile(handle);
    }
}

namespace {

std::string quoted(const std::string& entryName) { return "\"" + entryName + "\""; }

[[noreturn]] void entryError(std::string_view message, const std::string& entryName) {
    fatalError(std::string(message) + quoted(entryName));
}

void printStage(std::string_view stage, const std::string& entryName) {
    printLine(std::string(stage) + entryName + std::string(messages::kEllipsis.view()));
}

void openMapEntry(const ArchiveHandle& archive, const std::string& entryName, MapEntryHandle& fileHandle) {
    HANDLE handle = nullptr;
    if (!SFileOpenFileEx(archive.get(), entryName.c_str(), SFILE_OPEN_FROM_MPQ, &handle)) {
        entryError(messages::kEntryOpenFailed, entryName);
    }
    fileHandle = MapEntryHandle(handle, MapEntryHandle::Mode::Reading);
}

void readMapEntry(MapEntryHandle& fileHandle, const std::string& entryName, std::string& content) {
    const DWORD size = SFileGetFileSize(fileHandle.get(), nullptr);
    // StormLib answers SFILE_INVALID_SIZE only for a handle it cannot size;
    // that is a read that cannot succeed, not a four-gigabyte entry.
    if (size == SFILE_INVALID_SIZE) entryError(messages::kEntryReadFailed, entryName);
    content.assign(size, '\0');
    DWORD read = 0;
    if (!SFileReadFile(fileHandle.get(), content.data(), size, &read, nullptr)) {
        entryError(messages::kEntryReadFailed, entryName);
    }
}

// MPQ_FILE_COMPRESS: the entry is split into sectors of the archive's sector
// size, each compressed with what SFileWriteFile is given.
constexpr DWORD kNewEntryFlags = MPQ_FILE_COMPRESS;
constexpr DWORD kNewEntryCompression = MPQ_COMPRESSION_ZLIB;

}  // namespace

void replaceMapEntry(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                     const std::string& content) {
    // The read handle is done with; it must not outlive the entry it reads.
    fileHandle.reset();

    if (!SFileRemoveFile(archive.get(), entryName.c_str(), 0)) {
        entryError(messages::kEntryReplaceFailed, entryName);
    }
    const DWORD size = static_cast<DWORD>(content.size());
    HANDLE handle = nullptr;
    // Stored as the editors store map files: compressed sector by sector with
    // zlib (a sector that does not shrink is kept as it is), neutral locale,
    // unencrypted. 1.26 reads such entries; stored uncompressed, a converted
    // map would be several times its input's size.
    if (!SFileCreateFile(archive.get(), entryName.c_str(), 0, size, 0, kNewEntryFlags, &handle)) {
        entryError(messages::kEntryReplaceFailed, entryName);
    }
    fileHandle = MapEntryHandle(handle, MapEntryHandle::Mode::Writing);
    if (!SFileWriteFile(fileHandle.get(), content.data(), size, kNewEntryCompression)) {
        entryError(messages::kEntryReplaceFailed, entryName);
    }
    // SFileFinishFile releases the handle whatever it returns.
    if (!SFileFinishFile(fileHandle.release())) {
        entryError(messages::kEntryReplaceFailed, entryName);
    }
}

namespace {

#ifdef _WIN32
// StormLib's Unicode build: TCHAR is wchar_t, and the path goes to the wide
// CreateFileW as it is, "\\?\" form included.
static_assert(sizeof(TCHAR) == sizeof(wchar_t), "build with UNICODE and _UNICODE against StormLib's Unicode build");
std::wstring archiveName(const std::string& path) { return platform::nativePath(path); }
#else
const std::string& archiveName(const std::string& path) { return path; }
#endif

// Opens the archive at `path` with StormLib's stream flags; the one message
// for every way that fails.
HANDLE openArchive(const std::string& path, DWORD streamFlags) {
    HANDLE handle = nullptr;
    if (!SFileOpenArchive(archiveName(path).c_str(), 0, streamFlags, &handle)) {
        fatalError(messages::kOpenArchiveFailed);
    }
    return handle;
}

// What the file needs before StormLib may see it; a file that it cannot take
// safely is refused here.
ArchiveLayoutFix requiredLayoutFix(const std::string& path) {
    std::optional<ArchiveLayoutFix> fix = inspectArchiveFile(path);
    if (!fix) fatalError(messages::kOpenArchiveFailed);
    return std::move(*fix);
}

// The name the private copy of a map read read-only is made from, in the
// system's temporary folder.
constexpr std::string_view kPrivateCopyName = "w3x126-read.w3x";

}  // namespace

ArchiveHandle openMapArchive(const std::string& path) {
    const ArchiveLayoutFix fix = requiredLayoutFix(path);
    if (!applyArchivePatches(path, fix.patches)) fatalError(messages::kOpenArchiveFailed);
    ArchiveHandle archive(openArchive(path, STREAM_FLAG_WRITE_SHARE));
    archive.setHeaderFieldsSet(fix.headerFieldsSet);
    archive.setSharedEncryptedBlocks(fix.sharedEncryptedBlocks);
    return archive;
}

bool hasMapEntry(const ArchiveHandle& archive, const std::string& entryName) {
    return SFileHasFile(archive.get(), entryName.c_str());
}

ArchiveHandle openMapArchiveReadOnly(const std::string& path) {
    const ArchiveLayoutFix fix = requiredLayoutFix(path);
    ArchiveHandle archive;
    archive.setHeaderFieldsSet(fix.headerFieldsSet);
    archive.setSharedEncryptedBlocks(fix.sharedEncryptedBlocks);
    if (fix.patches.empty()) {
        archive.adopt(openArchive(path, STREAM_FLAG_READ_ONLY));
        return archive;
    }
    // The input is never written: the fixes go into a copy of the handle's
    // own, which it deletes, whatever happens from here on.
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed) fatalError(messages::kOpenArchiveFailed);
    std::string copy;
    platform::handleInterruptions();
    const std::uint32_t code =
        platform::copyToTemporary(path, platform::toolPath(folder / std::string(kPrivateCopyName)), copy);
    if (code != 0) {
        platform::stopIfInterrupted();
        fatalErrorWithCode(messages::kCopyFailed, code);
    }
    archive.ownPrivateCopy(copy);
    if (!applyArchivePatches(copy, fix.patches)) fatalError(messages::kOpenArchiveFailed);
    archive.adopt(openArchive(copy, STREAM_FLAG_READ_ONLY));
    return archive;
}

std::optional<std::string> readWholeEntry(const ArchiveHandle& archive, const std::string& entryName) {
    if (!hasMapEntry(archive, entryName)) return std::nullopt;
    // The reading half of the pipeline, with its messages.
    MapEntryHandle fileHandle;
    openMapEntry(archive, entryName, fileHandle);
    std::string content;
    readMapEntry(fileHandle, entryName, content);
    return content;
}

void checkEntryStarts(const ArchiveHandle& archive, const std::vector<EntryStartCheck>& checks) {
    for (const EntryStartCheck& look : checks) {
        if (!hasMapEntry(archive, look.entry)) continue;
        MapEntryHandle fileHandle;
        openMapEntry(archive, look.entry, fileHandle);
        const DWORD size = SFileGetFileSize(fileHandle.get(), nullptr);
        if (size == SFILE_INVALID_SIZE) entryError(messages::kEntryReadFailed, look.entry);
        std::string start(std::min<std::size_t>(size, look.bytes), '\0');
        DWORD read = 0;
        if (!SFileReadFile(fileHandle.get(), start.data(), static_cast<DWORD>(start.size()), &read, nullptr)) {
            entryError(messages::kEntryReadFailed, look.entry);
        }
        if (start.size() < look.bytes) continue;
        CStreamReader stream(std::move(start));
        look.check(stream);
    }
}

void processMapFile(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                    const EntryConverter& convert, const EntryReadBack& readBack) {
    printStage(messages::kOpening, entryName);
    openMapEntry(archive, entryName, fileHandle);

    printStage(messages::kReading, entryName);
    std::string content;
    readMapEntry(fileHandle, entryName, content);

    std::string newContent;
    {
        // The stream takes the bytes over, so the entry is not held twice,
        // and is gone before the new entry is written.
        CStreamReader stream(std::move(content));
        printStage(messages::kPatching, entryName);
        convert(stream);

        printStage(messages::kRewriting, entryName);
        newContent = stream.takeContents();
    }
    if (readBack) readBack(newContent);
    replaceMapEntry(archive, fileHandle, entryName, newContent);
}

namespace {

// Removes an entry for good (a merged skin file); stops the run with
// "Не удалось перезаписать файл " and the quoted name when StormLib cannot.
void removeMapEntry(ArchiveHandle& archive, const std::string& entryName) {
    if (!SFileRemoveFile(archive.get(), entryName.c_str(), 0)) entryError(messages::kEntryReplaceFailed, entryName);
}

}  // namespace

EntryStep::Converter withoutMergedEntry(EntryConverter convert) {
    return [convert = std::move(convert)](CStreamReader& stream, const std::string*) { convert(stream); };
}

void walkEntrySteps(ArchiveHandle& archive, const std::vector<EntryStep>& steps) {
    for (const EntryStep& step : steps) {
        if (step.refuse) {
            step.refuse();
            assert(false && "a refusing step stops the run");
        }
        if (!step.leftAsIs.empty()) {
            printLine(step.leftAsIs);
            continue;
        }
        if (step.presence == EntryStep::Presence::WhenPresent && !hasMapEntry(archive, step.entry)) continue;
        const std::optional<std::string> merged =
            step.mergedEntry.empty() ? std::nullopt : readWholeEntry(archive, step.mergedEntry);
        const std::string* mergedBytes = merged ? &*merged : nullptr;
        MapEntryHandle fileHandle;
        processMapFile(
            archive, fileHandle, step.entry, [&](CStreamReader& stream) { step.convert(stream, mergedBytes); },
            step.readBack);
        if (merged) removeMapEntry(archive, step.mergedEntry);
    }
}

std::uint64_t mpqHeaderOffset(const ArchiveHandle& archive) {
    ULONGLONG offset = 0;
    if (!SFileGetFileInfo(archive.get(), SFileMpqHeaderOffset, &offset, sizeof offset, nullptr)) {
        fatalError(messages::kMapHeaderWriteFailed);
    }
    return offset;
}

std::size_t storeSingleUnitEntriesInSectors(ArchiveHandle& archive) {
    std::size_t stored = 0;
    for (const std::string& name : singleUnitEntryNames(archive)) {
        MapEntryHandle fileHandle;
        std::string content;
        try {
            openMapEntry(archive, name, fileHandle);
            readMapEntry(fileHandle, name, content);
        } catch (const FatalError&) {
            // What StormLib cannot read stays as it was: nothing is lost.
            continue;
        }
        replaceMapEntry(archive, fileHandle, name, content);
        ++stored;
    }
    return stored;
}

void closeMapArchive(ArchiveHandle& archive) {
    // StormLib compacts only an archive all of whose entries it can name
    // (ERROR_UNKNOWN_FILE_NAMES otherwise, before it changes anything). When
    // it knows too few names (no (listfile), or one that lists too few), the
    // map itself is asked for them first.
    std::size_t unnamed = unnamedEntryCount(archive);
    if (unnamed > 0) {
        mapEntryNames(archive);
        unnamed = unnamedEntryCount(archive);
    }
    // StormLib compacts an encrypted entry with the key of its name, and
    // fails half-way (leaving its tables changed) on one whose bytes another
    // name's key encrypted, as on a name that shares such bytes in the input:
    // that name reads in neither the game nor StormLib, and the archive is
    // kept as it is.
    const std::size_t unreadable = unreadableEntryCount(archive, archive.sharedEncryptedBlocks());
    bool compacted = false;
    if (unnamed == 0 && unreadable == 0) {
        compacted = SFileCompactArchive(archive.get(), nullptr, false);
        // An entry StormLib lists under no name of its own (a block no hash
        // entry points at) shows only here.
        if (!compacted && GetLastError() != ERROR_UNKNOWN_FILE_NAMES) fatalError(messages::kCloseFailed);
    }
    // Without compacting, every entry stays where it is, readable: an
    // encrypted entry with no known name keeps the key of its name and
    // place. The replaced entries' old bytes stay in the copy unused.
    if (unnamed == 0 && unreadable > 0) {
        printLine(std::string(messages::kEntriesEncryptedForOtherName.view()) + std::to_string(unreadable) +
                  std::string(messages::kEntriesUnnamedKept.view()));
    } else if (!compacted) {
        printLine(std::string(messages::kEntriesUnnamed.view()) + std::to_string(std::max<std::size_t>(unnamed, 1)) +
                  std::string(messages::kEntriesUnnamedKept.view()));
    }
    // SFileCloseArchive frees the handle whatever it returns.
    if (!SFileCloseArchive(archive.release())) fatalError(messages::kCloseFailed);
}

}  // namespace w3x
