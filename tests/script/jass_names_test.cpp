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

// The 1.32 declarations compiled in with the names: a function's result and
// parameter types, a global's type and whether it is an array.
TEST(JassNames, DeclarationsOfThe132Names) {
    struct Case {
        std::string_view name;
        std::string_view type;
        std::string_view parameters;
        bool array;
    };
    const Case cases[] = {
        {"BlzGetFrameByName", "framehandle", "string,integer", false},
        {"BlzGetTriggerPlayerMouseX", "real", "", false},
        {"BlzFrameSetVisible", "nothing", "framehandle,boolean", false},
        {"CAMERA_FIELD_NEARZ", "camerafield", "", false},
        {"bj_lastCreatedMinimapIcon", "minimapicon", "", false},
        {"framehandle", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JassName name = lookupOnly132(c.name);
        ASSERT_NE(name.index, -1);
        const Only132Declaration declaration = only132Declaration(name.index);
        EXPECT_EQ(declaration.type, c.type);
        EXPECT_EQ(declaration.parameterTypes, c.parameters);
        EXPECT_EQ(declaration.array, c.array);
    }
}

}  // namespace
}  // namespace w3x::script
