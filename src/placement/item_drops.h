#pragma once

// Item drop sets: the items that a placed doodad or unit may drop when it
// dies. Each set is one roll among its items. war3map.doo and
// war3mapUnits.doo store the list of sets the same way:
//
//   int32  set count
//   per set:
//     int32  item count
//     per item:
//       id     itemId   item type
//       int32  chance   drop chance in percent

#include <cstdint>
#include <vector>

#include "driver/object_id.h"
#include "driver/small_list.h"
#include "driver/stream_reader.h"

namespace w3x {

struct DroppedItem {
    ObjectId itemId;
    std::int32_t chance = 0;
};

// Up to two items are held in the set itself.
struct ItemDropSet {
    SmallList<DroppedItem, 2> items;
};

// Reads a set count and the sets. A count that is negative or that the bytes
// left cannot hold stops the run with the general message.
std::vector<ItemDropSet> readItemDropSets(CStreamReader& stream);

void writeItemDropSets(CStreamReader& stream, const std::vector<ItemDropSet>& sets);

}  // namespace w3x
