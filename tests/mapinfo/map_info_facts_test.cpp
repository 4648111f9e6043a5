// What the readers of war3map.w3i tell about a map beyond what format 25
// keeps (its versions, script language and camera zoom), without touching
// the run's model or the published map versions: parseMapInfo for the
// formats a reader takes, parseMapInfoStart for those none takes.

#include "mapinfo/map_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "support/w3i_samples.h"

namespace w3x {
namespace {

using namespace w3i;

struct Facts {
    std::int32_t format = 0;
    std::int32_t editorVersion = 0;
    std::int32_t gameVersion = 0;
    std::int32_t scriptLanguage = 0;
    std::vector<std::int32_t> cameraZoom;
    bool operator==(const Facts&) const = default;
};

void PrintTo(const Facts& f, std::ostream* os) {
    *os << "format " << f.format << ", editor " << f.editorVersion << ", game " << f.gameVersion << ", language "
        << f.scriptLanguage << ", zoom values " << f.cameraZoom.size();
}

Facts factsOf(const MapInfo& info) {
    return {info.formatVersion, info.editorVersion, info.gameVersion, info.scriptLanguage, info.cameraZoom};
}

struct FactsCase {
    const char* name;
    std::string file;
    bool start;  // parseMapInfoStart; parseMapInfo with the newer editors' formats otherwise
    Facts facts;
};

void PrintTo(const FactsCase& c, std::ostream* os) { *os << c.name; }

// A format no reader knows yet, laid out as 33 up to the script language,
// with the rest of the file left out.
std::string newerFormatStart() {
    return head(34, 2, 6118) + gameVersion(2, 1, 0, 1) + mapArea() + longPresentation(0) + scriptLanguage();
}

const FactsCase kFactsCases[] = {
    {"Format31", map132(), false, {31, 6112, 132, 1, {}}},
    {"Format27GameVersionWithoutLanguage", map131GameVersion(), false, {27, 6071, 131, 0, {}}},
    {"Format32TwoZoomValues", map203Ptr(), false, {32, 6116, 200, 1, {1512, 3000}}},
    {"Format33ThreeZoomValues", map204(), false, {33, 6117, 200, 1, {1600, 3000, 1300}}},
    {"NewerFormatUpToItsLanguage", newerFormatStart(), true, {34, 6118, 201, 1, {}}},
    // Cut inside the language field: JASS's 0, the versions still read.
    {"NewerFormatCutInItsLanguage", newerFormatStart().substr(0, newerFormatStart().size() - 1), true,
     {34, 6118, 201, 0, {}}},
    {"NewerFormatCutBeforeItsArea", head(34, 2, 6118) + gameVersion(2, 1, 0, 1), true, {34, 6118, 201, 0, {}}},
    {"OldFormatWithoutGameVersion", head(18, 1, 6050) + mapArea(), true, {18, 6050, 0, 0, {}}},
};

class MapInfoFacts : public ::testing::TestWithParam<FactsCase> {};

TEST_P(MapInfoFacts, AreReadWithoutTouchingTheRun) {
    const FactsCase& c = GetParam();
    mapInfo = MapInfo{};
    mapInfo.mapName = "the run's";
    setMapVersions(-7, -7);
    CStreamReader stream(c.file);
    const MapInfo read = c.start ? parseMapInfoStart(stream) : parseMapInfo(stream, w3x::Conversion::Full);
    EXPECT_EQ(factsOf(read), c.facts);
    EXPECT_EQ(mapInfo.mapName, "the run's");
    EXPECT_EQ(mapGameVersion(), -7);
    EXPECT_EQ(mapEditorVersion(), -7);
    setMapVersions(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, MapInfoFacts, ::testing::ValuesIn(kFactsCases),
                         [](const ::testing::TestParamInfo<FactsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace w3x
