#include "script/jass_names.h"

#include <array>
#include <cassert>
#include <vector>

#include "script/jass_reader.h"
#include "script/jass_tokens.h"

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
    std::string_view type;
    std::string_view parameterTypes;
    bool array;
};

constexpr Entry kEntries[] = {
#include "jass_names_table.inc"
};
constexpr std::size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

// A script has an identifier every few bytes, and most of them are its own
// names, which the table does not hold: the hash takes the length and the
// first and last eight bytes (names that differ only in the middle merely
// share a probe sequence), and the table is sparse enough that a name it
// lacks mostly lands on a free slot at once.
constexpr std::uint64_t loadBytes(std::string_view name, std::size_t from, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v |= std::uint64_t{static_cast<unsigned char>(name[from + i])} << (8 * i);
    return v;
}

constexpr std::uint32_t hashName(std::string_view name) {
    const std::size_t n = name.size();
    const std::size_t head = n < 8 ? n : 8;
    std::uint64_t h = loadBytes(name, 0, head) * 0x9E3779B97F4A7C15ull;
    if (n > 8) h ^= loadBytes(name, n - 8, 8) * 0xC2B2AE3D27D4EB4Full;
    h ^= n;
    h *= 0x165667B19E3779F9ull;
    return static_cast<std::uint32_t>(h >> 32);
}

// Open addressing with linear probing, built while compiling; a slot holds an
// entry's index plus one, 0 when free. One table holds every name, another
// only the names of 1.32 that 1.26 lacks, which the rewriter asks about for
// every identifier of a script.
constexpr std::size_t kSlotCount = 8192;
static_assert(kEntryCount * 3 < kSlotCount * 2, "the name table needs more slots");
static_assert(kEntryCount < 65535, "slot indices are 16 bits");

struct Table {
    std::array<std::uint16_t, kSlotCount> slots{};
};

constexpr Table buildTable(std::uint8_t flags) {
    Table table;
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        if ((kEntries[i].flags & flags) == 0) continue;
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

constexpr Table kAllNames = buildTable(0xFF);
constexpr Table kOnly132Names = buildTable(kOnly132);

JassName find(const Table& table, std::string_view name) {
    std::size_t slot = hashName(name) & (kSlotCount - 1);
    for (;;) {
        const std::uint16_t entry = table.slots[slot];
        if (entry == 0) return {};
        if (kEntries[entry - 1].name == name) return {static_cast<std::int32_t>(entry - 1), kEntries[entry - 1].flags};
        slot = (slot + 1) & (kSlotCount - 1);
    }
}

}  // namespace

JassName lookupJassName(std::string_view name) { return find(kAllNames, name); }
JassName lookupOnly132(std::string_view name) { return find(kOnly132Names, name); }

std::size_t jassNameCount() { return kEntryCount; }

Only132Declaration only132Declaration(std::int32_t index) {
    const Entry& entry = kEntries[static_cast<std::size_t>(index)];
    assert((entry.flags & kOnly132) != 0);
    return {entry.type, entry.parameterTypes, entry.array};
}

bool declaredBy126(std::string_view name) { return (lookupJassName(name).flags & kDeclaredBy126) != 0; }
bool only132Function(std::string_view name) { return (lookupJassName(name).flags & k132OnlyFunction) != 0; }
bool only132GlobalOrType(std::string_view name) {
    return (lookupJassName(name).flags & (k132OnlyGlobal | k132OnlyType)) != 0;
}
bool only132Type(std::string_view name) { return (lookupJassName(name).flags & k132OnlyType) != 0; }

std::size_t countNamesLacking126(std::string_view text) {
    std::vector<std::uint8_t> seen(jassNameCount(), 0);
    std::size_t count = 0;
    const std::vector<JassLine> lines = readJassLines(text);
    std::vector<JassToken> tokens;
    for (const JassStatement& statement : readJassStatements(text, lines)) {
        const std::string_view line = text.substr(statement.begin, statement.end - statement.begin);
        tokenizeJassLine(line, tokens);
        for (const JassToken& token : tokens) {
            if (token.kind != JassTokenKind::Identifier) continue;
            const JassName info = lookupOnly132(line.substr(token.begin, token.end - token.begin));
            if (info.flags == 0 || seen[static_cast<std::size_t>(info.index)] != 0) continue;
            seen[static_cast<std::size_t>(info.index)] = 1;
            ++count;
        }
    }
    return count;
}

}  // namespace w3x::script
