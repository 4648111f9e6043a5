#include "placement/placement_file.h"

#include "mapinfo/value_sizes.h"

namespace w3x {

PlacementHeader readPlacementHeader(CStreamReader& stream) {
    stream.skip(kIdBytes);  // magic
    PlacementHeader header;
    header.formatVersion = stream.readInt();
    header.subVersion = stream.readInt();
    return header;
}

void writePlacementHeader(CStreamReader& stream) {
    writeObjectId(stream, kPlacementMagic);
    stream.writeInt(kPlacementFormatItemDrops);
    stream.writeInt(kPlacementSubVersionHeroAttributes);
}

}  // namespace w3x
