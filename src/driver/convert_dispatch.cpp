#include "driver/map_file_kind.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/unit_object_data.h"

namespace w3x {

// A kind whose converter is not plugged in leaves the stream as it was built,
// so the entry goes back into the archive with its bytes unchanged.
void convertMapFile(MapFileKind kind, CStreamReader& stream) {
    switch (kind) {
        case MapFileKind::Cameras:
            break;
        case MapFileKind::CustomTextTriggers:
            break;
        case MapFileKind::Triggers:
            break;
        case MapFileKind::MapInformation:
            convertMapInfo(stream);
            break;
        case MapFileKind::Doodads:
            break;
        case MapFileKind::Units:
            break;
        case MapFileKind::UnitObjects:
            convertUnitObjectData(stream);
            break;
    }
    (void)stream;
}

}  // namespace w3x
