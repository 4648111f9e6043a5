#include "placement/item_drops.h"

#include <cstddef>

#include "driver/record_checks.h"
#include "driver/value_sizes.h"

namespace w3x {

namespace {

// A set holds at least its item count; an item is an id and its chance.
constexpr std::size_t kMinDropSetBytes = kCountBytes;
constexpr std::size_t kDroppedItemBytes = kIdBytes + kIntBytes;

// One set: its items, each an item type and a chance.
void readDropSet(CStreamReader& stream, ItemDropSet& set) {
    readCountedList(stream, kDroppedItemBytes, set.items, [&](DroppedItem& item) {
        item.itemId = readObjectId(stream);
        item.chance = stream.readInt();
    });
}

void writeDropSet(CStreamReader& stream, const ItemDropSet& set) {
    writeCountedList(stream, set.items, [&](const DroppedItem& item) {
        writeObjectId(stream, item.itemId);
        stream.writeInt(item.chance);
    });
}

}  // namespace

std::vector<ItemDropSet> readItemDropSets(CStreamReader& stream) {
    std::vector<ItemDropSet> sets;
    readCountedList(stream, kMinDropSetBytes, sets, [&](ItemDropSet& set) { readDropSet(stream, set); });
    return sets;
}

void writeItemDropSets(CStreamReader& stream, const std::vector<ItemDropSet>& sets) {
    writeCountedList(stream, sets, [&](const ItemDropSet& set) { writeDropSet(stream, set); });
}

}  // namespace w3x
