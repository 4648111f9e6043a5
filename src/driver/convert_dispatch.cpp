#include "driver/map_file_kind.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/unit_object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/units.h"

namespace w3x {

// A kind whose converter is not plugged in leaves the stream as it was built,
// so the entry goes back into the archive with its bytes unchanged.
void convertMapFile(MapFileKind kind, CStreamReader& stream) {
    switch (kind) {
        case MapFileKind::Cameras:
            convertCameras(stream);
            break;
        case MapFileKind::CustomTextTriggers:
            break;
        case MapFileKind::Triggers:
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
    (void)stream;
}

}  // namespace w3x
