/*
 * Times the doodad, unit and camera converters on generated files of 200,000, 50,000 and 100,000
 * records. Each benchmark sets the map versions itself, so none relies on another having run
 * first, as when a filter selects just one.
 */
#include "bench_support.h"
#include "mapinfo/map_versions_set.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "synthetic.h"

namespace w3x::bench {
namespace {

void Doodads(benchmark::State& state) {
    setMapVersions(132, 6114);
    runConverter(state, synthesizeDoodads(200000), convertDoodads);
}
BENCHMARK(Doodads)->Unit(benchmark::kMillisecond);

void Units(benchmark::State& state) {
    setMapVersions(132, 6114);
    runConverter(state, synthesizeUnits(50000), convertUnits);
}
BENCHMARK(Units)->Unit(benchmark::kMillisecond);

void Cameras(benchmark::State& state) {
    setMapVersions(132, 6114);
    runConverter(state, synthesizeCameras(100000), convertCameras);
}
BENCHMARK(Cameras)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
