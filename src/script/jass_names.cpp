#include "script/jass_names.h"

#include <array>

namespace w3x::script {

namespace {

// The generated table's spelling of the flags.
constexpr std::uint8_t k126NATIVE = k126Native;
constexpr std::uint8_t k126FUNCTION = k126Function;
constexpr std::uint8_t k126GLOBAL = k126Global;
constexpr std::uint8_t k126TYPE = k126Type;
constexpr std::uint8_t k132FUNCTION = k132OnlyFunction;
constexpr std::uint8_t k132GLOBAL = k132OnlyGlobal;
constexpr std::uint8_t k132TYPE = k132OnlyType;

struct Entry {
    std::string_view name;
    std::uint8_t flags;
};

constexpr Entry kEntries[] = {
#include "jass_names_table.inc"
};
constexpr std::size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

// FNV-1a: a map script has an identifier every few bytes, and most of them
// are the script's own names, which the table does not hold.
constexpr std::uint32_t hashName(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Open addressing with linear probing, built while compiling; a slot holds an
// entry's index plus one, 0 when free. Under two thirds full, so that a name
// the table lacks ends its probe soon.
constexpr std::size_t kSlotCount = 8192;
static_assert(kEntryCount * 3 < kSlotCount * 2, "the name table needs more slots");
static_assert(kEntryCount < 65535, "slot indices are 16 bits");

struct Table {
    std::array<std::uint16_t, kSlotCount> slots{};
};

constexpr Table buildTable() {
    Table table;
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        std::size_t slot = hashName(kEntries[i].name) & (kSlotCount - 1);
        while (table.slots[slot] != 0) {
            // The lists are disjoint and each holds a name once; the
            // generator's checks and this keep it so.
            if (kEntries[table.slots[slot] - 1].name == kEntries[i].name) throw "a name is listed twice";
            slot = (slot + 1) & (kSlotCount - 1);
        }
        table.slots[slot] = static_cast<std::uint16_t>(i + 1);
    }
    return table;
}

constexpr Table kTable = buildTable();

}  // namespace

JassName lookupJassName(std::string_view name) {
    std::size_t slot = hashName(name) & (kSlotCount - 1);
    for (;;) {
        const std::uint16_t entry = kTable.slots[slot];
        if (entry == 0) return {};
        if (kEntries[entry - 1].name == name) return {static_cast<std::int32_t>(entry - 1), kEntries[entry - 1].flags};
        slot = (slot + 1) & (kSlotCount - 1);
    }
}

std::size_t jassNameCount() { return kEntryCount; }

bool declaredBy126(std::string_view name) { return (lookupJassName(name).flags & kDeclaredBy126) != 0; }
bool only132Function(std::string_view name) { return (lookupJassName(name).flags & k132OnlyFunction) != 0; }
bool only132GlobalOrType(std::string_view name) {
    return (lookupJassName(name).flags & (k132OnlyGlobal | k132OnlyType)) != 0;
}
bool only132Type(std::string_view name) { return (lookupJassName(name).flags & k132OnlyType) != 0; }

}  // namespace w3x::script
