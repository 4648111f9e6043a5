#include "placement/item_drops.h"

#include <cstddef>

#include "driver/record_checks.h"

namespace w3x {

namespace {

// A set holds at least its item count; an item is an id and an int32.
constexpr std::size_t kMinDropSetBytes = 4;
constexpr std::size_t kDroppedItemBytes = 4 + 4;

}  // namespace

std::vector<ItemDropSet> readItemDropSets(CStreamReader& stream) {
    std::vector<ItemDropSet> sets;
    readCountedList(stream, kMinDropSetBytes, sets, [&](ItemDropSet& set) {
        readCountedList(stream, kDroppedItemBytes, set.items, [&](DroppedItem& item) {
            item.itemId = stream.readId();
            item.chance = stream.readInt();
        });
    });
    return sets;
}

void writeItemDropSets(CStreamReader& stream, const std::vector<ItemDropSet>& sets) {
    stream.writeInt(static_cast<std::int32_t>(sets.size()));
    for (const ItemDropSet& set : sets) {
        stream.writeInt(static_cast<std::int32_t>(set.items.size()));
        for (const DroppedItem& item : set.items) {
            stream.writeId(item.itemId);
            stream.writeInt(item.chance);
        }
    }
}

}  // namespace w3x
