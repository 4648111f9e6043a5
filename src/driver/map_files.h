#pragma once

// The table of map files: one row for each kind of file a run converts, in
// the order the run takes them. Everything a run, the full conversion, the
// read-back, the survey and the check report decide about a file they decide
// from its row; each row is made of what the file's own folder declares in
// its header (the entry name, the version reader, the verdict, the
// converters), and the folder remains the one place that knows the file's
// layout.
//
// A row says:
//   - its entry (or, for a file found by name pattern, the function that
//     names its entries in an archive),
//   - whether the archive may lack it (a plain run stops on a missing
//     Required file, and skips a WhenPresent one),
//   - whether it is a file only the editor reads, which --full leaves as it
//     is when it is missing or no file of its kind (check/map_survey.h,
//     editorFiles), and the magic such a file of its kind starts with,
//   - how its header states its version, and the verdict its folder gives
//     on that version (driver/file_verdict.h),
//   - the plain run's converter and the full conversion's (none: that
//     conversion leaves the file as it is), and whether the full conversion
//     converts only a file whose verdict says so,
//   - a file the full conversion merges into it, with the converter that
//     merges it and that converter's read-back,
//   - the read-back of its converters' output (driver/read_back.h),
//   - the reader's checks the survey runs on a file whose contents it
//     reports nothing of, and whether the run checks its version before the
//     first step.
//
// Adding a file kind: its folder (reader, writer, converter, version reader
// and verdict, entry name), a MapFileKind value, its row here (map_files.cpp)
// and its findings' texts in the check report (check/report_messages.h, with
// their line in kVerdictTexts for a file whose findings are its verdict
// alone); docs/design.md, "Adding a converter for a new file", says it all.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/archive.h"
#include "driver/conversion.h"
#include "driver/file_verdict.h"
#include "driver/map_file_kind.h"
#include "driver/object_id.h"

namespace w3x {

class CStreamReader;

struct MapFileRow {
    // Required: a plain run stops when the archive lacks it; WhenPresent: a
    // run skips it then (archive.h).
    using Presence = EntryStep::Presence;
    using Converter = void (*)(CStreamReader& stream);
    // The converter of a file that another file is merged into: it is given
    // the merged file's bytes, nullptr when the archive lacks it.
    using MergingConverter = void (*)(CStreamReader& stream, const std::string* merged);

    MapFileKind kind;
    // The entry name; for a row whose entries come from a function
    // (entriesOf), the name it is reported by.
    std::string_view entry;
    // The entries of a file kind found by name pattern (every .mdx entry) or
    // in one of several places (the script), as the archive holds them;
    // nullptr for a file of the one entry above.
    std::vector<std::string> (*entriesOf)(const ArchiveHandle& archive) = nullptr;
    Presence presence = Presence::Required;
    bool editorOnly = false;
    // A file only the editor reads whose kind has one: the four bytes it
    // starts with, whose absence makes it no file of its kind. The default
    // id (four zero bytes): none.
    ObjectId magic = {};
    // The bytes of the file's start its version reader is given; 0: the
    // whole file (a model states its version in a chunk anywhere).
    std::size_t headerBytes = 0;
    FileHeaderVersion (*headerVersion)(CStreamReader& header) = nullptr;
    FileVerdict (*verdict)(const FileHeaderVersion& file, const MapVersionsOfFile& map) = nullptr;
    Converter plain = nullptr;  // nullptr: the plain run leaves it
    Converter full = nullptr;   // nullptr: the full conversion has no step of its own for it
    // The full conversion takes its step only for a file whose verdict is
    // ConvertedByFull (a terrain of version 12, a model of version 900 or
    // 1000); 1.26 reads the others as they are. Otherwise it takes it
    // whenever the archive holds the file.
    bool fullOnlyIfConvertedByFull = false;
    // The file merged into it by the full conversion (the skin file of an
    // object data file), the converter that merges it and the read-back of
    // what that converter writes. Empty: none.
    std::string_view mergedEntry = {};
    MergingConverter merge = nullptr;
    Converter mergeReadBack = nullptr;
    // Run on the converters' output to read it back; nullptr: stored
    // unchecked (the script is text for the game to compile).
    Converter readBack = nullptr;
    // The file's reader run for its checks alone, keeping nothing of what it
    // read: how the survey finds a file of a version the run takes that the
    // run would stop on (or, for a file only the editor reads, the reader's
    // message its finding gives), for the files whose contents it reports
    // nothing of. nullptr: the survey reads the file for what it reports.
    void (*readerChecks)(CStreamReader& stream, const MapVersionsOfFile& map) = nullptr;
    // The run looks at the file's version before its first step, and stops
    // on one its conversion does not take (requireConversionTakes) before
    // anything in the map changes: a file whose reader, given another
    // version, would lose what it holds instead of stopping.
    bool versionCheckedFirst = false;
};

// The rows, one for each MapFileKind, in the order a run takes them: the map
// information first (it publishes the versions the others consult), the
// trigger file before the custom text (whose converter walks the triggers),
// the plain run's files before those only the full conversion converts.
std::span<const MapFileRow> mapFileRows();

// The row of `kind`.
const MapFileRow& mapFileRow(MapFileKind kind);

// The step of `entry` (the row's, or one entriesOf names) with the row's
// converter of `conversion`, its presence and its read-back.
EntryStep converterStep(const MapFileRow& row, Conversion conversion, std::string entry);

// The full conversion's step that merges the row's mergedEntry into it.
EntryStep mergeStep(const MapFileRow& row);

// The checks of the rows' versions that a run of `conversion` makes before
// its first step (versionCheckedFirst). A file too short to state its version
// is its converter's to refuse.
std::vector<EntryStartCheck> versionChecksBeforeFirstStep(Conversion conversion);

// The bytes of `file` that its row's version reader is given, and what it
// reads from them.
FileHeaderVersion headerVersionOf(const MapFileRow& row, const std::string& file);

}  // namespace w3x
