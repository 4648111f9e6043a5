#pragma once

// The JASS names a map script finds declared for it: those of the 1.26 game's
// common.j and Blizzard.j, and those that 1.32's declare and 1.26's lack. The
// lists live in src/script/data and are compiled in as one table at build
// time, with the 1.32 signatures of the functions and the types of the
// globals that 1.26 lacks. A name is case-sensitive and whole: "CreateUnitX"
// is not "CreateUnit". Also here: how many of the names 1.26 lacks a whole
// JASS file names (countNamesLacking126).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace w3x::script {

// What the table knows of a name; a name can be only one of these.
enum JassNameFlag : std::uint8_t {
    k126Native = 1 << 0,
    k126Function = 1 << 1,
    k126Global = 1 << 2,
    k126Type = 1 << 3,
    k132OnlyFunction = 1 << 4,  // function or native
    k132OnlyGlobal = 1 << 5,
    k132OnlyType = 1 << 6,
};
inline constexpr std::uint8_t kDeclaredBy126 = k126Native | k126Function | k126Global | k126Type;
inline constexpr std::uint8_t kOnly132 = k132OnlyFunction | k132OnlyGlobal | k132OnlyType;

struct JassName {
    // The name's place in the table, 0 to jassNameCount() - 1; -1 when the
    // table does not hold the name (and flags is 0).
    std::int32_t index = -1;
    std::uint8_t flags = 0;
};

// What 1.32 declares a name that 1.26 lacks as.
struct Only132Declaration {
    // A function's result type ("nothing" for none), a global's type; empty
    // for a type.
    std::string_view type;
    std::string_view parameterTypes;  // a function's, comma-separated; empty when it takes nothing
    bool array = false;               // a global array
};

JassName lookupJassName(std::string_view name);
// The same for the names that 1.32 declares and 1.26 lacks; any other name
// reads as not held. Faster, for the names of a whole script.
JassName lookupOnly132(std::string_view name);
std::size_t jassNameCount();
// For the index of a name with a flag of kOnly132.
Only132Declaration only132Declaration(std::int32_t index);

bool declaredBy126(std::string_view name);
// Declared by 1.32 and not by 1.26.
bool only132Function(std::string_view name);
bool only132GlobalOrType(std::string_view name);
bool only132Type(std::string_view name);

// How many distinct names that 1.26 lacks a JASS file names outside strings
// and comments (for the game's own files that a map carries, which declare
// them too).
std::size_t countNamesLacking126(std::string_view text);

}  // namespace w3x::script
