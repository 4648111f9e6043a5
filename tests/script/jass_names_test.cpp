// The compiled-in name lists: which list a name is in, told apart the way
// the rewriter needs it. The 1.32 list of globals holds its types without
// marking them; they are the names in lower case that do not begin with bj_.

#include "script/jass_names.h"

#include <gtest/gtest.h>

#include <string_view>

namespace w3x::script {
namespace {

struct NameCase {
    std::string_view name;
    bool declared126;
    bool function132;
    bool globalOrType132;
    bool type132;
};

TEST(JassNames, EachNameInItsList) {
    const NameCase cases[] = {
        {"CreateUnit", true, false, false, false},
        {"GroupAddUnit", true, false, false, false},
        {"bj_lastCreatedUnit", true, false, false, false},
        {"unit", true, false, false, false},
        {"BlzCreateUnitWithSkin", false, true, false, false},
        {"SetEnemyStartLocPrio", false, true, false, false},
        {"framehandle", false, false, true, true},
        {"ORIGIN_FRAME_GAME_UI", false, false, true, false},
        // Lower case, yet a global.
        {"bj_lastCreatedMinimapIcon", false, false, true, false},
        // Whole names only, case and all.
        {"CreateUnitX", false, false, false, false},
        {"BlzCreateUnitWithSki", false, false, false, false},
        {"createunit", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(declaredBy126(c.name), c.declared126);
        EXPECT_EQ(only132Function(c.name), c.function132);
        EXPECT_EQ(only132GlobalOrType(c.name), c.globalOrType132);
        EXPECT_EQ(only132Type(c.name), c.type132);
    }
}

}  // namespace
}  // namespace w3x::script
