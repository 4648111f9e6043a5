#pragma once

// The object data files (war3map.w3u units, .w3t items, .w3b destructables,
// .w3d doodads, .w3a abilities, .w3h buffs, .w3q upgrades) and, from the 1.33
// editors on, the skin files beside them (war3mapSkin.w3u and so on): the one
// reader and writer of their layout, which the plain run's unit object data
// converter (mapinfo/unit_object_data.h) and the full conversion's step to
// the format that 1.26 reads both use. Little-endian, no padding:
//
//   int32  format version: 1 (the earliest editors), 2 (up to 1.32) or 3
//          (1.33 to 2.0)
//   int32  count, original objects (standard objects the map changes)
//   int32  count, custom objects (objects the map derives from a base object)
//
// An object of formats 1 and 2:
//
//   id     base id
//   id     new id (four zero bytes for an original object)
//   int32  modification count, then the modifications
//
// An object of format 3 has two more int32 between the new id and the
// modification count: the set count and a set flag. Every object the 1.33 to
// 2.0 editors write has set count 1 and set flag 0 (one set of modifications,
// written like format 2's list); what other values mean is unknown.
//
// A modification, alike in every format:
//
//   id     field
//   int32  value type: 0 integer, 1 real, 2 unreal (a second kind of real),
//          3 text
//   int32  level (or variation), int32 data column: doodads, abilities and
//          upgrades only
//   the value: int32 (type 0), float (1, 2), or a zero-ended text (3)
//   id     end token
//
// Any other value type the plain run's unit reader has always taken as a
// modification without a value (its end token right behind the type); the
// full conversion's reader stops on it (readObjectDataFile).
//
// The editors from 1.33 on split every object between two files of the same
// format: the skin file holds the fields of its looks (names, models, icons,
// tooltips, art, sounds, hotkeys), the main file the rest; both list the same
// objects in the same order, each with its own modifications (none where the
// object has no fields of that file), and no field is in both. 1.26 reads the
// main file only, so the skin file's modifications are appended to the main
// object's own, and the result is written as format 2: the set count and set
// flag go, every modification is kept byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/conversion.h"
#include "driver/file_verdict.h"
#include "driver/object_id.h"
#include "driver/stream_reader.h"

namespace w3x {

// The earliest editors' format, laid out as format 2; 1.26 reads it too.
inline constexpr std::int32_t kObjectDataFormat1 = 1;
// Every editor up to 1.32, and the format 1.26's own editor writes.
inline constexpr std::int32_t kObjectDataFormat2 = 2;
// Game version 1.33: the set count and set flag in every object.
inline constexpr std::int32_t kObjectDataFormat3 = 3;

enum class ObjectDataKind : std::uint8_t {
    Units,          // w3u
    Items,          // w3t
    Destructables,  // w3b
    Doodads,        // w3d
    Abilities,      // w3a
    Buffs,          // w3h
    Upgrades,       // w3q
};

// The archive entries of one kind: the object data file and its skin file.
struct ObjectDataEntryPair {
    ObjectDataKind kind;
    std::string_view mainEntry;
    std::string_view skinEntry;
};

// The seven kinds, in the order the object data files are converted.
inline constexpr std::array<ObjectDataEntryPair, 7> kObjectDataEntryPairs{{
    {ObjectDataKind::Units, "war3map.w3u", "war3mapSkin.w3u"},
    {ObjectDataKind::Items, "war3map.w3t", "war3mapSkin.w3t"},
    {ObjectDataKind::Destructables, "war3map.w3b", "war3mapSkin.w3b"},
    {ObjectDataKind::Doodads, "war3map.w3d", "war3mapSkin.w3d"},
    {ObjectDataKind::Abilities, "war3map.w3a", "war3mapSkin.w3a"},
    {ObjectDataKind::Buffs, "war3map.w3h", "war3mapSkin.w3h"},
    {ObjectDataKind::Upgrades, "war3map.w3q", "war3mapSkin.w3q"},
}};

// The place of `kind` in kObjectDataEntryPairs, and its entries.
constexpr std::size_t objectDataKindIndex(ObjectDataKind kind) {
    std::size_t index = 0;
    while (index + 1 < kObjectDataEntryPairs.size() && kObjectDataEntryPairs[index].kind != kind) ++index;
    return index;
}
constexpr const ObjectDataEntryPair& objectDataEntryPair(ObjectDataKind kind) {
    return kObjectDataEntryPairs[objectDataKindIndex(kind)];
}

// The kind of an object data file or skin file by its entry name (archive
// names ignore letter case, so this does too); nothing for any other name.
std::optional<ObjectDataKind> objectDataKindOf(std::string_view entryName);

// Whether the modifications of a kind carry the level and data column.
bool hasLevelAndColumn(ObjectDataKind kind);

// The format version of the file in `stream`, its first int32.
std::int32_t objectDataFormat(CStreamReader& stream);

// Which conversion takes an object data file of `format`. Formats 1 and 2
// 1.26 reads (the plain run's war3map.w3u rule aside): every run takes them.
// Format 3 (the 1.33 to 2.0 editors) the full conversion writes as 2: read
// in format 2's layout it would lose every object, so a plain run stops on
// it, with the message for maps newer than 1.32. Any other format no run
// knows the layout of, and it stops every run with the general message.
FileVerdict objectDataVerdict(std::int32_t format);

// Whether the reader of `reader` takes a file of `format` (readObjectDataFile):
// the plain run's 1 and 2, the full conversion's 2 and 3 (the object data
// file or the skin file it merges in).
bool objectDataReaderTakes(std::int32_t format, Conversion reader);

// Which conversion takes a kind's skin file beside its object data file: the
// full conversion merges it when its reader takes both files' formats; no
// conversion does otherwise.
FileVerdict skinObjectDataVerdict(std::int32_t mainFormat, std::int32_t skinFormat);

// war3mapSkin.txt (editors from 1.32.9 on): the looks of the game's own
// objects as text, which 1.26 neither reads nor needs; no conversion touches
// it.
inline constexpr std::string_view kSkinTextEntry = "war3mapSkin.txt";

// What the full conversion does with one kind, from what the archive holds:
// whether the object data file is there and the format its first int32
// states, and whether the skin file is there.
enum class ObjectDataStep {
    // Neither file, or an object data file of any format but 3 without a
    // skin file: 1.26 reads it as it is (or, for units, the plain converter
    // does what is needed).
    LeaveAsIs,
    // convertObjectDataToFormat2 on the object data file, then the skin file,
    // when there is one, is removed from the archive.
    ConvertToFormat2,
    // A skin file without its object data file. The editors never write one:
    // an object without fields of the main file is still listed there. What
    // the game makes of objects that only a skin file lists (custom ones
    // above all) is unknown, and taking the skin file as the object data file,
    // dropping it or leaving it (1.26 ignores it) could each be wrong, so the
    // run stops with the general message (stopForLoneSkinFile).
    StopLoneSkinFile,
};

ObjectDataStep objectDataStepFor(bool mainPresent, std::int32_t mainFormat, bool skinPresent);

// Stops the run with the general message: the StopLoneSkinFile step.
[[noreturn]] void stopForLoneSkinFile();

// A modification's value type: which of its values the file holds.
enum ObjectValueType : std::int32_t {
    kIntegerValue = 0,
    kRealValue = 1,
    kUnrealValue = 2,  // the editor's second kind of real, stored alike
    kTextValue = 3,
};

// One changed field. All three value fields exist; valueType selects the one
// that the file holds (none, for a type the plain run's reader takes without
// a value). Floats keep their bits, texts their bytes.
struct Modification {
    ObjectId modId;
    std::int32_t valueType = kIntegerValue;
    std::int32_t level = 0;   // the kinds with level and column only
    std::int32_t column = 0;  // the same
    std::int32_t intValue = 0;
    float realValue = 0.0f;
    std::string textValue;
    ObjectId endToken;  // closes the modification, copied as read
};

struct ObjectRecord {
    ObjectId baseId;
    ObjectId newId;  // four zero bytes for a changed standard object
    std::vector<Modification> modifications;
};

// One file. Format 3's set count and set flag are not kept: every object
// read has the only ones the editors write.
struct ObjectDataFile {
    ObjectDataKind kind = ObjectDataKind::Units;  // decides level and column
    std::int32_t formatVersion = 0;               // as read
    std::vector<ObjectRecord> standardObjects;    // the original objects
    std::vector<ObjectRecord> customObjects;
};

// Reads a file of `kind` as the reader of `reader` takes it. The two readers
// of the layout take different formats and value types. The plain run's
// (war3map.w3u only): formats 1 and 2 (format 3 and any other stop the run,
// as objectDataVerdict says for a plain run: requireConversionTakes); a value type other than
// 0 to 3 is a modification without a value. The full conversion's, for the
// main and the skin files of every kind: formats 2 and 3, any other format
// stops the run with the general message, and so does a value type other
// than 0 to 3 (its value's size is unknown, and with it where the next
// modification starts). Bytes behind the custom table
// are ignored, as in the other map files. Stops the run on a format the
// reader does not take, a value type as said above, an object of
// format 3 whose set count is not 1 or whose set flag is not 0, a count that
// is negative or more than the bytes left can hold, or data that runs out.
ObjectDataFile readObjectDataFile(CStreamReader& stream, ObjectDataKind kind, Conversion reader);

// Empties the stream and writes `data` in the layout of its format and kind,
// format 3's objects with the only set count and flag there are: what
// readObjectDataFile read comes back byte for byte, up to the custom table.
void writeObjectData(CStreamReader& stream, const ObjectDataFile& data);

// readObjectDataFile as the full conversion takes a file (or skin file).
ObjectDataFile readObjectData(CStreamReader& stream, ObjectDataKind kind);

// Appends the skin file's modifications to the main file's objects. Both must
// list the same number of objects in each table, and object i of a table the
// same base id and new id in both; anything else stops the run with the
// general message. The formats may differ: each file was read in its own.
// The skin file's modifications are moved, not copied.
void mergeSkinObjectData(ObjectDataFile& main, ObjectDataFile skin);

// Empties the stream and writes `data` as format 2, whatever format it was
// read in.
void writeObjectDataFormat2(CStreamReader& stream, const ObjectDataFile& data);

// Reads the object data file in `main` and, when skinBytes is given, the skin
// file, and merges the skin file in: what the ConvertToFormat2 step writes.
ObjectDataFile mergedObjectData(CStreamReader& main, const std::string* skinBytes, ObjectDataKind kind);

// The converter of the full conversion for the ConvertToFormat2 step:
// mergedObjectData, written as format 2 into `main`.
void convertObjectDataToFormat2(CStreamReader& main, const std::string* skinBytes, ObjectDataKind kind);

}  // namespace w3x
