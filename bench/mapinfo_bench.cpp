/*
 * Times the map information and unit object converters on generated input. UnitObjects sets the
 * map versions before its converter runs, while MapInformation sets none and passes only its file.
 */
#include "bench_support.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_versions_set.h"
#include "mapinfo/unit_object_data.h"
#include "synthetic.h"

namespace w3x::bench {
namespace {

void MapInformation(benchmark::State& state) {
    runConverter(state, synthesizeMapInfo(500, 500), convertMapInfo);
}
BENCHMARK(MapInformation)->Unit(benchmark::kMillisecond);

void UnitObjects(benchmark::State& state) {
    setMapVersions(132, 6114);
    runConverter(state, synthesizeUnitObjects(5000), convertUnitObjectData);
}
BENCHMARK(UnitObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
