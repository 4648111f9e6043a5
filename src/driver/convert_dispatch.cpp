/*
 * Picks the converter for a kind of map file and runs it on the caller's stream, which the
 * converter gets by reference, so the caller finds its result there.
 */
#include "driver/map_file_kind.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/unit_object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "triggers/custom_text.h"
#include "triggers/triggers.h"

namespace w3x {

void convertMapFile(MapFileKind kind, CStreamReader& stream) {
    // There is no default case: a new kind needs its own case here, since a value without one
    // falls through and leaves the stream untouched.
    switch (kind) {
        case MapFileKind::Cameras:
            convertCameras(stream);
            break;
        case MapFileKind::CustomTextTriggers:
            convertCustomTextTriggers(stream);
            break;
        case MapFileKind::Triggers:
            convertTriggers(stream);
            break;
        case MapFileKind::MapInformation:
            convertMapInfo(stream);
            break;
        case MapFileKind::Doodads:
            convertDoodads(stream);
            break;
        case MapFileKind::Units:
            convertUnits(stream);
            break;
        case MapFileKind::UnitObjects:
            convertUnitObjectData(stream);
            break;
    }
}

}  // namespace w3x
