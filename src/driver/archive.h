#pragma once

// The map archive: the only code that calls StormLib. A run is a list of
// steps (EntryStep) that walkEntrySteps takes in order, once; every entry it
// converts goes through processMapFile: open it, read it whole, hand its
// bytes to its converter in a CStreamReader, read the converter's output back
// (read_back.h), and store it in the archive in place of the old entry,
// zlib-compressed as the editors store it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/read_back.h"

namespace w3x {

class CStreamReader;

// An open StormLib archive. Move-only; closing it (without compacting) is the
// destructor's job unless closeMapArchive already did it. An archive read
// through a private copy (openMapArchiveReadOnly on a map whose MPQ header
// needed setting right) deletes that copy once it is closed.
class ArchiveHandle {
public:
    ArchiveHandle() = default;
    explicit ArchiveHandle(void* handle) : handle_(handle) {}
    ArchiveHandle(ArchiveHandle&& other) noexcept
        : handle_(other.release()),
          privateCopy_(std::exchange(other.privateCopy_, {})),
          headerFieldsSet_(other.headerFieldsSet_),
          sharedEncryptedBlocks_(std::move(other.sharedEncryptedBlocks_)) {}
    ArchiveHandle& operator=(ArchiveHandle&& other) noexcept;
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;
    ~ArchiveHandle();

    void* get() const { return handle_; }
    void* release();

    // The MPQ header's size, format version or archive size were not those
    // of a format-0 archive of the file's length (archive_layout.h), and were
    // set so in the copy StormLib reads.
    bool headerFieldsSet() const { return headerFieldsSet_; }
    void setHeaderFieldsSet(bool set) { headerFieldsSet_ = set; }
    // The blocks of encrypted bytes that several names share in the copy
    // (archive_layout.h): before compacting, each must read under its name.
    const std::vector<std::uint32_t>& sharedEncryptedBlocks() const { return sharedEncryptedBlocks_; }
    void setSharedEncryptedBlocks(std::vector<std::uint32_t> blocks) { sharedEncryptedBlocks_ = std::move(blocks); }
    // Takes over an open StormLib handle (the handle holds none).
    void adopt(void* handle) { handle_ = handle; }
    // A temporary file of the archive's own, deleted with the handle.
    void ownPrivateCopy(std::string path) { privateCopy_ = std::move(path); }

private:
    void close();

    void* handle_ = nullptr;
    std::string privateCopy_;
    bool headerFieldsSet_ = false;
    std::vector<std::uint32_t> sharedEncryptedBlocks_;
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
// "Ошибка при открытии карты!" when StormLib cannot. Before StormLib sees it,
// the copy's MPQ header gets the fields the game reads it with, and a header
// or table StormLib cannot take safely is refused with the same message
// (archive_layout.h).
ArchiveHandle openMapArchive(const std::string& path);

bool hasMapEntry(const ArchiveHandle& archive, const std::string& entryName);

// Read-only access, for the report that looks at a map without converting it.
// The archive is opened with StormLib's read-only stream, so nothing (not even
// the archive's own bookkeeping) is ever written back; failing is the same
// "Ошибка при открытии карты!" as for the copy. A map whose MPQ header needs
// the copy's fixes is read through a private copy in the system's temporary
// folder that has them, deleted with the handle (and on an interruption).
ArchiveHandle openMapArchiveReadOnly(const std::string& path);

// The whole entry, or nothing when the archive has no such entry. An entry
// that is there but cannot be opened or read stops with the same messages as
// the pipeline's ("Не удалось открыть файл ..." / "Не удалось прочитать файл ...").
std::optional<std::string> readWholeEntry(const ArchiveHandle& archive, const std::string& entryName);

// The four stages of one entry, each announced on the console, with a
// converter and the read-back of its output.
using EntryConverter = std::function<void(CStreamReader&)>;
void processMapFile(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                    const EntryConverter& convert, const EntryReadBack& readBack);

// A look at the first bytes of an entry before a run changes anything in the
// map: `check` stops the run when the entry holds a file the run does not
// take. It is given the first `bytes` bytes; an entry the archive lacks, or
// one too short to hold them, is left to the step that converts it.
struct EntryStartCheck {
    std::string entry;
    std::size_t bytes = 0;
    std::function<void(CStreamReader& start)> check;
};

// Each check of `checks` in turn, failing as readWholeEntry does.
void checkEntryStarts(const ArchiveHandle& archive, const std::vector<EntryStartCheck>& checks);

// One step of a run: an entry and what becomes of it.
struct EntryStep {
    enum class Presence {
        Required,     // an entry the archive lacks stops the run when it is opened
        WhenPresent,  // the step is skipped when the archive lacks the entry
    };
    // The converter, given the entry's stream and the bytes of `mergedEntry`
    // (nullptr when the step has none or the archive lacks it).
    using Converter = std::function<void(CStreamReader& stream, const std::string* merged)>;

    std::string entry;
    Presence presence = Presence::Required;
    Converter convert;
    EntryReadBack readBack;  // empty: the entry is stored unchecked
    // An entry whose contents the converter takes into the step's entry (the
    // skin file of an object data file): when the archive holds it, it is
    // read whole before the step's entry is opened and removed once that
    // entry is stored. Empty: none.
    std::string mergedEntry;
    // A step that leaves its entry as it is (under --full, a file only the
    // editor reads that is missing or no file of its kind): the walk prints
    // this line in place of the step's stages and goes on. Empty: none.
    std::string leftAsIs;
    // A step the run cannot take: the walk stops the run with it when it
    // reaches the step, before anything of the step is read. It does not
    // return.
    std::function<void()> refuse;
};

// The step converter of a converter that takes no merged entry.
EntryStep::Converter withoutMergedEntry(EntryConverter convert);

// The run's walk through the archive: the steps in their order, each through
// the four stages of processMapFile.
void walkEntrySteps(ArchiveHandle& archive, const std::vector<EntryStep>& steps);

// The last stage of the pipeline on its own: closes the read handle in
// `fileHandle`, removes the entry and stores `content` under its name, the
// new entry's handle passing through `fileHandle`; stops the run with
// "Не удалось перезаписать файл " and the quoted name when StormLib cannot.
// The benchmark's floor (the archive work alone) stores entries through it.
void replaceMapEntry(ArchiveHandle& archive, MapEntryHandle& fileHandle, const std::string& entryName,
                     const std::string& content);

// Where the archive's MPQ header lies in the file, as StormLib found it: 0,
// or a multiple of 512 behind the bytes in front of it (a map header).
std::uint64_t mpqHeaderOffset(const ArchiveHandle& archive);

// Stores each named entry that the archive holds as a single unit again,
// with the same bytes, as the pipeline stores entries (in zlib-compressed
// sectors), so that 1.26 can read it (entry_names.h: singleUnitEntryNames).
// An entry that does not read is left as it is. The number stored again.
std::size_t storeSingleUnitEntriesInSectors(ArchiveHandle& archive);

// Compacts and closes the archive; stops the run with "Не удалось закрыть карту"
// when either fails. Compacting needs every entry's name: when StormLib lacks
// some, the map is asked for them first (entry_names.h); an entry still
// unnamed then, the archive is closed without compacting (every entry stays
// where it is, readable) and one line says how many have no name.
void closeMapArchive(ArchiveHandle& archive);

}  // namespace w3x
