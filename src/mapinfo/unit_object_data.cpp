#include "mapinfo/unit_object_data.h"

#include <cstddef>
#include <utility>

#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"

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
constexpr const char* kTeamColorField = "utco";

// Player slots 12 to 23 of the 24-slot editors: 1.26 has 12 slots, and a
// number above 11 becomes the slot twelve lower.
constexpr std::int32_t kHighestPlayerNumber126 = 11;
constexpr std::int32_t kPlayerSlots126 = 12;

// Smallest sizes in the file, for the count checks: an object is two ids and
// a count; a modification with no value is an id, a type and an id.
constexpr std::size_t kMinObjectBytes = 4 + 4 + 4;
constexpr std::size_t kMinModificationBytes = 4 + 4 + 4;

Modification readModification(CStreamReader& stream) {
    Modification m;
    m.modId = stream.readId();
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
    m.endToken = stream.readId();
    return m;
}

void writeModification(CStreamReader& stream, Modification& m) {
    stream.writeId(m.modId);
    stream.writeInt(m.valueType);
    switch (m.valueType) {
        case kIntegerValue:
            if (mapEditorVersion() >= kEditorVersion24Players && m.modId == kTeamColorField &&
                m.intValue > kHighestPlayerNumber126) {
                m.intValue -= kPlayerSlots126;
            }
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
    stream.writeId(m.endToken);
}

ObjectRecord readObject(CStreamReader& stream) {
    ObjectRecord object;
    object.baseId = stream.readId();
    object.newId = stream.readId();
    const std::int32_t count = readRecordCount(stream, kMinModificationBytes);
    object.modifications.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) object.modifications.push_back(readModification(stream));
    return object;
}

void writeObject(CStreamReader& stream, ObjectRecord& object) {
    stream.writeId(object.baseId);
    stream.writeId(object.newId);
    stream.writeInt(static_cast<std::int32_t>(object.modifications.size()));
    for (Modification& m : object.modifications) writeModification(stream, m);
}

void readTable(CStreamReader& stream, std::vector<ObjectRecord>& table) {
    const std::int32_t count = readRecordCount(stream, kMinObjectBytes);
    table.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) table.push_back(readObject(stream));
}

void writeTable(CStreamReader& stream, std::vector<ObjectRecord>& table) {
    stream.writeInt(static_cast<std::int32_t>(table.size()));
    for (ObjectRecord& object : table) writeObject(stream, object);
}

}  // namespace

void readUnitObjectData(CStreamReader& stream) {
    UnitObjectData data;
    data.formatVersion = stream.readInt();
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
