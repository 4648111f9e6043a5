#pragma once

// The map archive: the only code that calls StormLib. Every entry the tool
// converts goes through processMapFile: open it, read it whole, hand its bytes
// to its converter in a CStreamReader, read the converter's output back
// (read_back.h), and store it in the archive in place of the old entry,
// zlib-compressed as the editors store it.

#include <functional>
#include <optional>
#include <string>

#include "driver/map_file_kind.h"
#include "driver/read_back.h"

namespace w3x {

class CStreamReader;

// An open StormLib archive. Move-only; closing it (without compacting) is the
// destructor's job unless closeMapArchive already did it.
class ArchiveHandle {
public:
    ArchiveHandle() = default;
    explicit ArchiveHandle(void* handle) : handle_(handle) {}
    ArchiveHandle(ArchiveHandle&& other) noexcept : handle_(other.release()) {}
    ArchiveHandle& operator=(ArchiveHandle&& other) noexcept;
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;
    ~ArchiveHandle();

    void* get() const { return handle_; }
    void* release();

private:
    void* handle_ = nullptr;
};

// An open entry: a read handle (closed with SFileCloseFile) or the handle of
// a new entry being written (completed with SFileFinishFile). Move-only.
class MapEntryHandle {
public:
    enum class Mode { Reading, Writing };

    MapEntryHandle() = default;
    MapEntryHandle(void* handle, Mode mode) : handle_(handle), mode_(mode) {}
    MapEntryHandle(MapEntryHandle&& other) noexcept : handle_(other.release()), mode_(other.mode_) {}
    MapEntryHandle& operator=(MapEntryHandle&& other) noexcept;
    MapEntryHandle(const MapEntryHandle&) = delete;
    MapEntryHandle& operator=(const MapEntryHandle&) = delete;
    ~MapEntryHandle();

    void* get() const { return handle_; }
    void* release();
    void reset();

private:
    void* handle_ = nullptr;
    Mode mode_ = Mode::Reading;
};

// Opens the copy for reading and writing; stops the run with
// "Ошибка при открытии карты!" when StormLib cannot.
ArchiveHandle openMapArchive(const std::string& path);

bool hasMapEntry(const ArchiveHandle& archive, const std::string& entryName);

// Read-only access, for the report that looks at a map without converting it.
// The archive is opened with StormLib's read-only stream, so nothing (not even
// the archive's own bookkeeping) is ever written back; failing is the same
// "Ошибка при открытии карты!" as for the copy.
ArchiveHandle openMapArchiveReadOnly(const std::string& path);

// The whole entry, or nothing when the archive has no such entry. An entry
// that is there but cannot be opened or read stops with the same messages as
// the pipeline's ("Не удалось открыть файл ..." / "Не удалось прочитать файл ...").
std::optional<std::string> readWholeEntry(const ArchiveHandle& archive, const std::string& entryName);

// The first `count` bytes of the entry (all of it when it is shorter), or
// nothing when the archive has no such entry; failing as readWholeEntry does.
std::optional<std::string> readEntryStart(const ArchiveHandle& archive, const std::string& entryName,
                                          std::size_t count);

// The four stages of one entry, each announced on the console, with the
// converter of `kind` and its read-back.
void processMapFile(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                    MapFileKind kind);

// The same four stages with a converter of the caller's and the read-back of
// its output: the steps that only a full conversion takes, whose converters
// need more than the stream.
using EntryConverter = std::function<void(CStreamReader&)>;
void processMapFile(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                    const EntryConverter& convert, const EntryReadBack& readBack);

// The last stage of the pipeline on its own: closes the read handle in
// `fileHandle`, removes the entry and stores `content` under its name, the
// new entry's handle passing through `fileHandle`; stops the run with
// "Не удалось перезаписать файл " and the quoted name when StormLib cannot.
// The benchmark's floor (the archive work alone) stores entries through it.
void replaceMapEntry(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                     const std::string& content);

// Removes an entry for good (the full conversion's skin files, once merged);
// stops the run with "Не удалось перезаписать файл " and the quoted name when
// StormLib cannot.
void removeMapEntry(ArchiveHandle& archive, const std::string& entryName);

// Compacts and closes the archive; stops the run with "Не удалось закрыть карту"
// when either fails.
void closeMapArchive(ArchiveHandle& archive);

}  // namespace w3x
