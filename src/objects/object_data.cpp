#include "objects/object_data.h"

#include <cassert>
#include <cstddef>
#include <iterator>
#include <limits>

#include "driver/fatal_error.h"
#include "driver/record_checks.h"
#include "driver/value_sizes.h"

namespace w3x {

namespace {

// The one set layout the editors write (see object_data.h).
constexpr std::int32_t kOnlySetCount = 1;
constexpr std::int32_t kOnlySetFlag = 0;

// Reading, writing and the minimum object size all ask this one test, so they agree on whether the
// two header integers are there.
bool hasSetHeader(std::int32_t formatVersion) { return formatVersion == kObjectDataFormat3; }

// Smallest sizes, for the count checks. A modification: field, value type,
// the level and column where the kind has them, the smallest value (a text's
// zero byte, or nothing where a value type may hold none), end token. An
// object: two ids and the modification count, and in format 3 the set count
// and flag.
std::size_t minModificationBytes(ObjectDataKind kind, Conversion reader) {
    const std::size_t smallestValue = reader == Conversion::Plain ? 0 : kMinTextBytes;
    return kIdBytes + kIntBytes + (hasLevelAndColumn(kind) ? 2 * kIntBytes : 0) + smallestValue + kIdBytes;
}

std::size_t minObjectBytes(std::int32_t formatVersion) {
    // An empty object takes 8 + 4 = 12 bytes, or 20 with the format 3 header.
    return 2 * kIdBytes + kCountBytes + (hasSetHeader(formatVersion) ? 2 * kIntBytes : 0);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first, which keeps b[i] in range. Only A to Z are folded; other bytes
// must match exactly.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

bool objectDataReaderTakes(std::int32_t format, Conversion reader) {
    if (reader == Conversion::Plain) return format == kObjectDataFormat1 || format == kObjectDataFormat2;
    return format == kObjectDataFormat2 || format == kObjectDataFormat3;
}

FileVerdict skinObjectDataVerdict(std::int32_t mainFormat, std::int32_t skinFormat) {
    const bool merged =
        objectDataReaderTakes(mainFormat, Conversion::Full) && objectDataReaderTakes(skinFormat, Conversion::Full);
    return merged ? FileVerdict::ConvertedByFull : FileVerdict::TakenByNeither;
}

namespace {

// Read in another format's layout, a file would lose its objects.
void requireReaderFormat(std::int32_t formatVersion, Conversion reader) {
    if (reader == Conversion::Plain) {
        requireConversionTakes(objectDataVerdict(formatVersion), Conversion::Plain);
    } else if (!objectDataReaderTakes(formatVersion, Conversion::Full)) {
        corruptMapError();
    }
}

// How one file is read: from its format, its kind and the reader.
struct ReadLayout {
    std::int32_t formatVersion;
    bool levelAndColumn;
    Conversion reader;
    // Kept here because it depends only on kind and reader, and so is the same for every object of
    // the file.
    std::size_t minModificationBytes;
};

void readValue(CStreamReader& stream, Conversion reader, Modification& m) {
    switch (m.valueType) {
        case kIntegerValue:
            m.intValue = stream.readInt();
            break;
        case kRealValue:
        case kUnrealValue:
            m.realValue = stream.readFloat();
            break;
        case kTextValue:
            stream.readString(m.textValue);
            break;
        default:
            if (reader == Conversion::Full) corruptMapError();
            break;
    }
}

// An unknown type writes no value, mirroring the plain run's reading, so such a record goes back
// with the bytes it came with.
void writeValue(CStreamReader& stream, const Modification& m) {
    switch (m.valueType) {
        case kIntegerValue:
            stream.writeInt(m.intValue);
            break;
        case kRealValue:
        case kUnrealValue:
            stream.writeFloat(m.realValue);
            break;
        case kTextValue:
            stream.writeString(m.textValue);
            break;
        default:
            break;
    }
}

// One changed field: its id, the value's type, the level and column where
// the kind has them, the value, the end token.
void readModification(CStreamReader& stream, const ReadLayout& layout, Modification& m) {
    m.modId = readObjectId(stream);
    m.valueType = stream.readInt();
    if (layout.levelAndColumn) {
        m.level = stream.readInt();
        m.column = stream.readInt();
    }
    readValue(stream, layout.reader, m);
    // The token is stored without being checked, and writeModification puts it back as it was
    // read.
    m.endToken = readObjectId(stream);
}

void writeModification(CStreamReader& stream, bool levelAndColumn, const Modification& m) {
    writeObjectId(stream, m.modId);
    stream.writeInt(m.valueType);
    if (levelAndColumn) {
        stream.writeInt(m.level);
        stream.writeInt(m.column);
    }
    writeValue(stream, m);
    writeObjectId(stream, m.endToken);
}

// Format 3's set count and set flag, between the ids and the modifications.
void readSetHeader(CStreamReader& stream) {
    // An ObjectRecord has one modification list and no field for a set's flag, so any other header
    // could not be represented and stops the run.
    if (stream.readInt() != kOnlySetCount) corruptMapError();
    if (stream.readInt() != kOnlySetFlag) corruptMapError();
}

void writeSetHeader(CStreamReader& stream) {
    stream.writeInt(kOnlySetCount);
    stream.writeInt(kOnlySetFlag);
}

// One object: its base id, its own id (zero for a standard object), and its
// changed fields.
void readObject(CStreamReader& stream, const ReadLayout& layout, ObjectRecord& object) {
    object.baseId = readObjectId(stream);
    object.newId = readObjectId(stream);
    if (hasSetHeader(layout.formatVersion)) readSetHeader(stream);
    readCountedList(stream, layout.minModificationBytes, object.modifications,
                    [&](Modification& m) { readModification(stream, layout, m); });
}

void writeObject(CStreamReader& stream, std::int32_t formatVersion, bool levelAndColumn,
                 const ObjectRecord& object) {
    writeObjectId(stream, object.baseId);
    writeObjectId(stream, object.newId);
    if (hasSetHeader(formatVersion)) writeSetHeader(stream);
    writeCountedList(stream, object.modifications,
                     [&](const Modification& m) { writeModification(stream, levelAndColumn, m); });
}

// A table of objects: the standard objects changed, or the custom ones.
void readTable(CStreamReader& stream, const ReadLayout& layout, std::vector<ObjectRecord>& table) {
    readCountedList(stream, minObjectBytes(layout.formatVersion), table,
                    [&](ObjectRecord& object) { readObject(stream, layout, object); });
}

void writeTable(CStreamReader& stream, std::int32_t formatVersion, bool levelAndColumn,
                const std::vector<ObjectRecord>& table) {
    writeCountedList(stream, table,
                     [&](const ObjectRecord& object) { writeObject(stream, formatVersion, levelAndColumn, object); });
}

// The whole file in the layout of `formatVersion`.
void writeFile(CStreamReader& stream, const ObjectDataFile& data, std::int32_t formatVersion) {
    // The file does not record its kind, so data.kind must be the one it was read with; otherwise
    // level and column would be added or left out wrongly.
    const bool levelAndColumn = hasLevelAndColumn(data.kind);
    // This discards the stream's old content, so data must already be complete in memory.
    stream.resetForWriting();
    stream.writeInt(formatVersion);
    writeTable(stream, formatVersion, levelAndColumn, data.standardObjects);
    writeTable(stream, formatVersion, levelAndColumn, data.customObjects);
}

// One table of the skin file into the same table of the main file.
void mergeTable(std::vector<ObjectRecord>& main, std::vector<ObjectRecord>& skin) {
    // Objects are paired by position, not looked up by id, so both tables need the same length and
    // order.
    if (main.size() != skin.size()) corruptMapError();
    for (std::size_t i = 0; i < main.size(); ++i) {
        ObjectRecord& object = main[i];
        ObjectRecord& skinObject = skin[i];
        // Both ids are compared because several custom objects may share a base id. A mismatch can
        // come after earlier objects were merged, but the run stops there.
        if (object.baseId != skinObject.baseId || object.newId != skinObject.newId) corruptMapError();
        // Each count is at most a file's size over the smallest record, so
        // the sum of two is far from the int32 limit.
        assert(object.modifications.size() <=
               static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - skinObject.modifications.size());
        // Skin changes go behind the main ones: 3 and 2 give 5, in that order. A field present in
        // both files is kept twice.
        object.modifications.insert(object.modifications.end(),
                                    std::make_move_iterator(skinObject.modifications.begin()),
                                    std::make_move_iterator(skinObject.modifications.end()));
    }
}

}  // namespace

// Either name of a pair, in any letter case, gives the same kind; a name in no pair gives nullopt.
std::optional<ObjectDataKind> objectDataKindOf(std::string_view entryName) {
    for (const ObjectDataEntryPair& pair : kObjectDataEntryPairs) {
        if (equalIgnoringCase(entryName, pair.mainEntry) || equalIgnoringCase(entryName, pair.skinEntry)) {
            return pair.kind;
        }
    }
    return std::nullopt;
}

bool hasLevelAndColumn(ObjectDataKind kind) {
    return kind == ObjectDataKind::Doodads || kind == ObjectDataKind::Abilities || kind == ObjectDataKind::Upgrades;
}

// Consumes the format number, leaving the stream at the standard table, where readObjectDataFile
// continues.
std::int32_t objectDataFormat(CStreamReader& stream) { return stream.readInt(); }

FileVerdict objectDataVerdict(std::int32_t format) {
    if (format == kObjectDataFormat1 || format == kObjectDataFormat2) return FileVerdict::ReadBy126;
    if (format == kObjectDataFormat3) return FileVerdict::ConvertedByFull;
    return FileVerdict::TakenByNeither;
}

// mainFormat matters only when the main file is present. A format 2 file with a skin file is still
// converted, as the skin's changes have to be merged in; alone it stays untouched.
ObjectDataStep objectDataStepFor(bool mainPresent, std::int32_t mainFormat, bool skinPresent) {
    if (!mainPresent) return skinPresent ? ObjectDataStep::StopLoneSkinFile : ObjectDataStep::LeaveAsIs;
    if (skinPresent || mainFormat == kObjectDataFormat3) return ObjectDataStep::ConvertToFormat2;
    return ObjectDataStep::LeaveAsIs;
}

void stopForLoneSkinFile() { corruptMapError(); }

ObjectDataFile readObjectDataFile(CStreamReader& stream, ObjectDataKind kind, Conversion reader) {
    ObjectDataFile file;
    file.kind = kind;
    file.formatVersion = objectDataFormat(stream);
    if (stream.fail()) corruptMapError();
    requireReaderFormat(file.formatVersion, reader);
    const ReadLayout layout{file.formatVersion, hasLevelAndColumn(kind), reader, minModificationBytes(kind, reader)};
    readTable(stream, layout, file.standardObjects);
    readTable(stream, layout, file.customObjects);
    requireCompleteRead(stream);
    return file;
}

void writeObjectData(CStreamReader& stream, const ObjectDataFile& data) {
    writeFile(stream, data, data.formatVersion);
}

ObjectDataFile readObjectData(CStreamReader& stream, ObjectDataKind kind) {
    return readObjectDataFile(stream, kind, Conversion::Full);
}

// Takes skin by value because its modifications are moved out. The kinds are compared only in
// builds with assertions.
void mergeSkinObjectData(ObjectDataFile& main, ObjectDataFile skin) {
    assert(main.kind == skin.kind);
    mergeTable(main.standardObjects, skin.standardObjects);
    mergeTable(main.customObjects, skin.customObjects);
}

// Format 3 data loses only its set headers here, which held fixed values; data.formatVersion
// itself is not changed.
void writeObjectDataFormat2(CStreamReader& stream, const ObjectDataFile& data) {
    writeFile(stream, data, kObjectDataFormat2);
}

// A null skinBytes means there is no skin file. Main and skin may differ in format, say 3 and 2,
// since merging works on the parsed records.
ObjectDataFile mergedObjectData(CStreamReader& main, const std::string* skinBytes, ObjectDataKind kind) {
    ObjectDataFile data = readObjectData(main, kind);
    if (skinBytes != nullptr) {
        CStreamReader skinStream(*skinBytes);
        mergeSkinObjectData(data, readObjectData(skinStream, kind));
    }
    return data;
}

void convertObjectDataToFormat2(CStreamReader& main, const std::string* skinBytes, ObjectDataKind kind) {
    // main is both source and target. The argument is evaluated before the writer's body runs, so
    // parsing and merging are finished when the stream is reset.
    writeObjectDataFormat2(main, mergedObjectData(main, skinBytes, kind));
}

}  // namespace w3x
