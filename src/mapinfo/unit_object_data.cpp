#include "mapinfo/unit_object_data.h"

#include <vector>

#include "driver/object_id.h"
#include "mapinfo/map_versions.h"

namespace w3x {

UnitObjectData unitObjectData;

namespace {

// The unit field that holds a player number: the slot whose colour the unit
// shows (the "team colour" field).
constexpr ObjectId kTeamColorField = "utco";

// The team colours of a table as 1.26 numbers the slots, for maps of the
// 24-player editors.
void lowerTeamColors(std::vector<ObjectRecord>& table) {
    for (ObjectRecord& object : table) {
        for (Modification& m : object.modifications) {
            if (m.valueType == kIntegerValue && m.modId == kTeamColorField) m.intValue = playerNumber126(m.intValue);
        }
    }
}

}  // namespace

void readUnitObjectData(CStreamReader& stream) {
    unitObjectData = readObjectDataFile(stream, ObjectDataKind::Units, Conversion::Plain);
}

void writeUnitObjectData(CStreamReader& stream) {
    if (mapEditorVersion() >= kEditorVersion24Players) {
        lowerTeamColors(unitObjectData.standardObjects);
        lowerTeamColors(unitObjectData.customObjects);
    }
    writeObjectData(stream, unitObjectData);
}

void convertUnitObjectData(CStreamReader& stream) {
    readUnitObjectData(stream);
    writeUnitObjectData(stream);
    // Written: nothing reads the model again in this run.
    unitObjectData = UnitObjectData{};
}

}  // namespace w3x
