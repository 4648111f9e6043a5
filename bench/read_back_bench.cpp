// The read-back of each converted entry before it is stored: the entry's
// converter run once more on what it wrote, at the versions of a 1.26 map,
// and the bytes compared. Each input is the one its converter's benchmark
// converts; "read" is the converted bytes read back per second, to set
// against the converter's own figures.

#include <sstream>

#include "bench_support.h"
#include "driver/map_file_kind.h"
#include "driver/read_back.h"
#include "mapinfo/map_versions_set.h"
#include "synthetic.h"
#include "triggers/catalogue.h"
#include "triggers/catalogue_set.h"
#include "triggers/trigger_model.h"

namespace w3x::bench {
namespace {

void runReadBack(benchmark::State& state, MapFileKind kind, const std::string& input) {
    std::istringstream for132(synthesizeCatalogue(true));
    std::istringstream for126(synthesizeCatalogue(false));
    setCatalogues(parseTriggerData(for132), parseTriggerData(for126));
    setMapVersions(132, 6114);
    // The custom text entries follow the trigger model: five thousand, none
    // a comment, as in the custom text benchmarks.
    triggerModel() = TriggerModel{};
    triggerModel().triggers.resize(5000);
    CStreamReader stream(input);
    convertMapFile(kind, stream);
    const std::string written = stream.takeContents();
    const EntryReadBack readBack = readBackOf(kind);
    for (auto _ : state) readBack(written);
    state.counters["read"] = benchmark::Counter(static_cast<double>(state.iterations()) * written.size(),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["written_MB"] = static_cast<double>(written.size()) / 1048576.0;
}

void ReadBackMapInformation(benchmark::State& state) {
    runReadBack(state, MapFileKind::MapInformation, synthesizeMapInfo(500, 500));
}
BENCHMARK(ReadBackMapInformation)->Unit(benchmark::kMillisecond);

// With the notes that replace the functions 1.26 lacks.
void ReadBackTriggers(benchmark::State& state) {
    runReadBack(state, MapFileKind::Triggers, synthesizeTriggers(5000, 30));
}
BENCHMARK(ReadBackTriggers)->Unit(benchmark::kMillisecond);

void ReadBackCustomTextScripts(benchmark::State& state) {
    runReadBack(state, MapFileKind::CustomTextTriggers, synthesizeCustomScripts(5000, 2048));
}
BENCHMARK(ReadBackCustomTextScripts)->Unit(benchmark::kMillisecond);

void ReadBackDoodads(benchmark::State& state) {
    runReadBack(state, MapFileKind::Doodads, synthesizeDoodads(200000));
}
BENCHMARK(ReadBackDoodads)->Unit(benchmark::kMillisecond);

void ReadBackUnits(benchmark::State& state) { runReadBack(state, MapFileKind::Units, synthesizeUnits(50000)); }
BENCHMARK(ReadBackUnits)->Unit(benchmark::kMillisecond);

void ReadBackCameras(benchmark::State& state) {
    runReadBack(state, MapFileKind::Cameras, synthesizeCameras(100000));
}
BENCHMARK(ReadBackCameras)->Unit(benchmark::kMillisecond);

void ReadBackUnitObjects(benchmark::State& state) {
    runReadBack(state, MapFileKind::UnitObjects, synthesizeUnitObjects(5000));
}
BENCHMARK(ReadBackUnitObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
