#include "driver/map_file_kind.h"
#include "driver/stream_reader.h"
#include "triggers/custom_text.h"
#include "triggers/triggers.h"

namespace w3x {

// A kind whose converter is not plugged in leaves the stream as it was built,
// so the entry goes back into the archive with its bytes unchanged.
void convertMapFile(MapFileKind kind, CStreamReader& stream) {
    switch (kind) {
        case MapFileKind::Cameras:
            break;
        case MapFileKind::CustomTextTriggers:
            convertCustomTextTriggers(stream);
            break;
        case MapFileKind::Triggers:
            convertTriggers(stream);
            break;
        case MapFileKind::MapInformation:
            break;
        case MapFileKind::Doodads:
            break;
        case MapFileKind::Units:
            break;
        case MapFileKind::UnitObjects:
            break;
    }
    (void)stream;
}

}  // namespace w3x
