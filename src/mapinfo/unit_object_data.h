#pragma once

// war3map.w3u, the unit object data: for standard units whose fields the map
// changes, and for custom units derived from a base unit, the changed fields
// with their new values. The layout and its one reader and writer are the
// object data files' (objects/object_data.h); the file is written back in the
// layout it was read in, and the only change is to the "utco" field of maps
// saved by an editor with 24 player slots (see writeUnitObjectData).

#include "driver/stream_reader.h"
#include "objects/object_data.h"

namespace w3x {

// The plain run's model of the file: kind Units, format 1 or 2 as read.
using UnitObjectData = ObjectDataFile;

// The unit object data model of the run: filled by readUnitObjectData,
// consumed by writeUnitObjectData, and emptied by convertUnitObjectData once
// written.
extern UnitObjectData unitObjectData;

// Reads the file into unitObjectData as the plain run's reader takes it
// (Conversion::Plain); bytes behind the custom table are ignored.
// Formats 1 and 2 are read; format 3 stops the run with the message for maps
// newer than 1.32 (the full conversion brings it to format 2 first), any
// other format with the general message, as does a damaged file (a count that
// cannot be true, data that runs out).
void readUnitObjectData(CStreamReader& stream);

// Empties the stream and writes unitObjectData back in the same layout. For a
// map of editor version 6060 or later, an integer "utco" value above 11 is
// lowered by 12 on the way (and in the model).
void writeUnitObjectData(CStreamReader& stream);

// The converter of war3map.w3u: readUnitObjectData, then writeUnitObjectData.
void convertUnitObjectData(CStreamReader& stream);

}  // namespace w3x
