#pragma once

// war3map.w3u, the unit object data: for standard units whose fields the map
// changes, and for custom units derived from a base unit, the changed fields
// with their new values. The file is read and written in one layout; the only
// change is to the "utco" field of maps saved by an editor with 24 player
// slots (see writeUnitObjectData).

#include <cstdint>
#include <string>
#include <vector>

#include "driver/object_id.h"
#include "driver/stream_reader.h"

namespace w3x {

// One changed field. All three value fields exist; valueType selects the one
// that the file holds: 0 an integer, 1 and 2 a real, 3 a text, and any other
// value none at all.
struct Modification {
    ObjectId modId;
    std::int32_t valueType = 0;
    std::int32_t intValue = 0;
    float realValue = 0.0f;
    std::string textValue;
    ObjectId endToken;  // closes the modification, copied as read
};

struct ObjectRecord {
    ObjectId baseId;
    ObjectId newId;  // four zero bytes for a changed standard unit
    std::vector<Modification> modifications;
};

struct UnitObjectData {
    std::int32_t formatVersion = 0;  // 1 or 2, written back as read
    std::vector<ObjectRecord> standardObjects;
    std::vector<ObjectRecord> customObjects;
};

// The unit object data model of the run: filled by readUnitObjectData,
// consumed by writeUnitObjectData, and emptied by convertUnitObjectData once
// written.
extern UnitObjectData unitObjectData;

// Reads the format version and both tables into unitObjectData; bytes behind
// the custom table are ignored. Formats 1 and 2 are read; format 3 stops the
// run with the message for maps newer than 1.32 (the full conversion brings
// it to format 2 first), any other format with the general message, as does a
// damaged file (a count that cannot be true, data that runs out).
void readUnitObjectData(CStreamReader& stream);

// Empties the stream and writes unitObjectData back in the same layout. For a
// map of editor version 6060 or later, an integer "utco" value above 11 is
// lowered by 12 on the way (and in the model).
void writeUnitObjectData(CStreamReader& stream);

// The converter of war3map.w3u: readUnitObjectData, then writeUnitObjectData.
void convertUnitObjectData(CStreamReader& stream);

}  // namespace w3x
