#pragma once

// The object data files (war3map.w3u units, .w3t items, .w3b destructables,
// .w3d doodads, .w3a abilities, .w3h buffs, .w3q upgrades) of the editors from
// 1.33 on, and the skin files beside them (war3mapSkin.w3u and so on), brought
// to the format that 1.26 reads. Little-endian, no padding:
//
//   int32  format version: 2 (up to 1.32) or 3 (1.33 to 2.0)
//   int32  count, original objects (standard objects the map changes)
//   int32  count, custom objects (objects the map derives from a base object)
//
// An object of format 2:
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
// A modification, alike in both formats:
//
//   id     field
//   int32  value type: 0 integer, 1 real, 2 unreal (a second kind of real),
//          3 text
//   int32  level (or variation), int32 data column: doodads, abilities and
//          upgrades only
//   the value: int32 (type 0), float (1, 2), or a zero-ended text (3)
//   id     end token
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
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The kind of an object data file or skin file by its entry name (archive
// names ignore letter case, so this does too); nothing for any other name.
std::optional<ObjectDataKind> objectDataKindOf(std::string_view entryName);

// Whether the modifications of a kind carry the level and data column.
bool hasLevelAndColumn(ObjectDataKind kind);

// What a run makes of an object data file by the format its first int32
// states, before it changes anything in the map. Formats 1 and 2, which 1.26
// reads, every run takes. Format 3 (the 1.33 to 2.0 editors) only the full
// conversion takes: read in format 2's layout it would lose every object, so
// a plain run stops on it, with the message for maps newer than 1.32. Any
// other format no run knows the layout of, and it stops every run with the
// general message.
enum class ObjectDataFormatCheck { Taken, StopsPlainRun, Unknown };

ObjectDataFormatCheck objectDataFormatCheck(std::int32_t format, bool fullConversion);

// Stops the run as objectDataFormatCheck says, or returns when the file is
// taken.
void requireObjectDataFormat(std::int32_t format, bool fullConversion);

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

// One object: its ids and its modifications as the bytes of the file, back to
// back, exactly as read.
struct ObjectDataObject {
    std::string baseId;          // four bytes
    std::string newId;           // four bytes; zero for an original object
    std::int32_t setCount = 1;   // format 3 only; always 1 once read
    std::int32_t setFlag = 0;    // format 3 only; always 0 once read
    std::int32_t modificationCount = 0;
    std::string modifications;  // modificationCount records
};

struct ObjectDataFile {
    std::int32_t formatVersion = kObjectDataFormat2;  // 2 or 3, as read
    std::vector<ObjectDataObject> originalObjects;
    std::vector<ObjectDataObject> customObjects;
};

// Reads an object data file (or skin file) of format 2 or 3. Bytes behind the
// custom table are ignored, as in the other map files. Stops the run with the
// general message on any other format, an object whose set count is not 1 or
// whose set flag is not 0, a value type other than 0 to 3 (its value's size
// is unknown, and with it where the next modification starts), a count that
// is negative or more than the bytes left can hold, or data that runs out.
ObjectDataFile readObjectData(CStreamReader& stream, ObjectDataKind kind);

// Appends the skin file's modifications to the main file's objects. Both must
// list the same number of objects in each table, and object i of a table the
// same base id and new id in both; anything else stops the run with the
// general message. The formats may differ: each file was read in its own.
void mergeSkinObjectData(ObjectDataFile& main, const ObjectDataFile& skin);

// Empties the stream and writes `data` as format 2.
void writeObjectDataFormat2(CStreamReader& stream, const ObjectDataFile& data);

// The converter of the full conversion for the ConvertToFormat2 step: reads
// the object data file in `main` and, when skinBytes is given, the skin file,
// merges the skin file in, and writes the result as format 2 into `main`.
void convertObjectDataToFormat2(CStreamReader& main, const std::string* skinBytes, ObjectDataKind kind);

}  // namespace w3x
