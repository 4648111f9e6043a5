#include "mapinfo/unit_object_data.h"

#include <cstddef>
#include <utility>

#include "driver/fatal_error.h"
#include "driver/record_checks.h"
#include "driver/value_sizes.h"
#include "mapinfo/map_versions.h"
#include "objects/object_data.h"

// The file:
//
//   int32 format version
//   int32 count, standard objects; int32 count, custom objects
//
// and each object:
//
//   id base id, id new id, int32 modification count, then per modification:
//   id field, int32 value type, the value (int32 for type 0, float for 1 and
//   2, text for 3, nothing for any other type), id end token

namespace w3x {

UnitObjectData unitObjectData;

namespace {

enum ValueType : std::int32_t {
    kIntegerValue = 0,
    kRealValue = 1,
    kUnrealValue = 2,  // the editor's second kind of real, stored alike
    kTextValue = 3,
};

// The unit field that holds a player number: the slot whose colour the unit
// shows (the "team colour" field).
constexpr ObjectId kTeamColorField = "utco";

// Smallest sizes in the file, for the count checks: an object is two ids and
// a count; a modification with no value is an id, a type and an id.
constexpr std::size_t kMinObjectBytes = 2 * kIdBytes + kCountBytes;
constexpr std::size_t kMinModificationBytes = kIdBytes + kIntBytes + kIdBytes;

// A team colour as 1.26 numbers the slots, for maps of the 24-player editors.
void lowerTeamColor(Modification& m) {
    if (mapEditorVersion() >= kEditorVersion24Players && m.modId == kTeamColorField) {
        m.intValue = playerNumber126(m.intValue);
    }
}

// One changed field: its id, the value's type, the value, the end token.
void readModification(CStreamReader& stream, Modification& m) {
    m.modId = readObjectId(stream);
    m.valueType = stream.readInt();
    switch (m.valueType) {
        case kIntegerValue:
            m.intValue = stream.readInt();
            break;
        case kRealValue:
        case kUnrealValue:
            m.realValue = stream.readFloat();
            break;
        case kTextValue:
            m.textValue = stream.readString();
            break;
        default:
            break;
    }
    m.endToken = readObjectId(stream);
}

void writeModification(CStreamReader& stream, Modification& m) {
    writeObjectId(stream, m.modId);
    stream.writeInt(m.valueType);
    switch (m.valueType) {
        case kIntegerValue:
            lowerTeamColor(m);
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
    writeObjectId(stream, m.endToken);
}

// One object: its base id, its own id (zero for a standard unit), and its
// changed fields.
void readObject(CStreamReader& stream, ObjectRecord& object) {
    object.baseId = readObjectId(stream);
    object.newId = readObjectId(stream);
    readCountedList(stream, kMinModificationBytes, object.modifications,
                    [&](Modification& m) { readModification(stream, m); });
}

void writeObject(CStreamReader& stream, ObjectRecord& object) {
    writeObjectId(stream, object.baseId);
    writeObjectId(stream, object.newId);
    stream.writeInt(static_cast<std::int32_t>(object.modifications.size()));
    for (Modification& m : object.modifications) writeModification(stream, m);
}

// A table of objects: the standard units changed, or the custom units.
void readTable(CStreamReader& stream, std::vector<ObjectRecord>& table) {
    readCountedList(stream, kMinObjectBytes, table, [&](ObjectRecord& object) { readObject(stream, object); });
}

void writeTable(CStreamReader& stream, std::vector<ObjectRecord>& table) {
    stream.writeInt(static_cast<std::int32_t>(table.size()));
    for (ObjectRecord& object : table) writeObject(stream, object);
}

}  // namespace

void readUnitObjectData(CStreamReader& stream) {
    UnitObjectData data;
    data.formatVersion = stream.readInt();
    if (stream.fail()) corruptMapError();
    // Read in another format's layout, a file would lose its objects.
    requireObjectDataFormat(data.formatVersion, false);
    readTable(stream, data.standardObjects);
    readTable(stream, data.customObjects);
    requireCompleteRead(stream);
    unitObjectData = std::move(data);
}

void writeUnitObjectData(CStreamReader& stream) {
    stream.resetForWriting();
    stream.writeInt(unitObjectData.formatVersion);
    writeTable(stream, unitObjectData.standardObjects);
    writeTable(stream, unitObjectData.customObjects);
}

void convertUnitObjectData(CStreamReader& stream) {
    readUnitObjectData(stream);
    writeUnitObjectData(stream);
    // Written: nothing reads the model again in this run.
    unitObjectData = UnitObjectData{};
}

}  // namespace w3x
