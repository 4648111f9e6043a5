// The converted copy's name, and the paths that cannot have one: each is
// refused with one of the tool's own failures, which the run prints.

#include <gtest/gtest.h>

#include <string>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/run.h"

namespace w3x {
namespace {

struct CopyPathCase {
    const char* name;
    std::string mapPath;
    std::string copyPath;  // empty: refused with `message`
    std::string message;
};

void PrintTo(const CopyPathCase& c, std::ostream* os) { *os << c.name; }

class ConvertedCopyPath : public ::testing::TestWithParam<CopyPathCase> {};

TEST_P(ConvertedCopyPath, NamesTheCopyOrRefusesThePath) {
    const CopyPathCase& c = GetParam();
    if (!c.copyPath.empty()) {
        EXPECT_EQ(convertedCopyPath(c.mapPath), c.copyPath);
        return;
    }
    try {
        convertedCopyPath(c.mapPath);
        ADD_FAILURE() << "the path was taken";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.kind(), FailureKind::General);
    }
}

const std::string kNotMap(messages::kNotMapArchive.view());
const std::string kGeneral(messages::kUnexpectedFailure.view());

INSTANTIATE_TEST_SUITE_P(
    Paths, ConvertedCopyPath,
    ::testing::Values(CopyPathCase{"W3x", "dir/m.w3x", "dir/m_CONVERTED.w3x", ""},
                      CopyPathCase{"W3m", "m.w3m", "m_CONVERTED.w3m", ""},
                      CopyPathCase{"ExtensionAlone", ".w3x", "_CONVERTED.w3x", ""},
                      CopyPathCase{"UpperCase", "m.W3X", "", kNotMap},
                      CopyPathCase{"FourCharactersNoExtension", "abcd", "", kNotMap},
                      // Too short for an extension: no room is no map either,
                      // said with the general message the run always gave it.
                      CopyPathCase{"ThreeCharacters", "m.w", "", kGeneral},
                      CopyPathCase{"OneCharacter", "m", "", kGeneral},
                      CopyPathCase{"Empty", "", "", kGeneral}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x
