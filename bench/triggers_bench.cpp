#include <sstream>

#include "bench_support.h"
#include "mapinfo/map_versions_set.h"
#include "synthetic.h"
#include "triggers/catalogue.h"
#include "triggers/catalogue_set.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x::bench {
namespace {

void useSyntheticCatalogues() {
    std::istringstream for132(synthesizeCatalogue(true));
    std::istringstream for126(synthesizeCatalogue(false));
    setCatalogues(parseTriggerData(for132), parseTriggerData(for126));
    setMapVersions(132, 6114);
}

void Triggers(benchmark::State& state) {
    useSyntheticCatalogues();
    runConverter(state, synthesizeTriggers(5000, 30), convertTriggers);
}
BENCHMARK(Triggers)->Unit(benchmark::kMillisecond);

// The same, with the model of the previous iteration freed outside the
// timing: in a run the trigger converter only builds and writes the model,
// and the custom text converter frees it afterwards.
void TriggersWithoutRelease(benchmark::State& state) {
    useSyntheticCatalogues();
    const std::string input = synthesizeTriggers(5000, 30);
    runConverter(state, input, convertTriggers, [&] {
        state.PauseTiming();
        triggerModel() = TriggerModel{};
        state.ResumeTiming();
    });
}
BENCHMARK(TriggersWithoutRelease)->Unit(benchmark::kMillisecond);

// The same file looked up in catalogues of an editor's size.
void TriggersEditorCatalogues(benchmark::State& state) {
    std::istringstream for132(synthesizeTriggerData(5000, true));
    std::istringstream for126(synthesizeTriggerData(5000, false));
    setCatalogues(parseTriggerData(for132), parseTriggerData(for126));
    setMapVersions(132, 6114);
    runConverter(state, synthesizeTriggers(5000, 30), convertTriggers);
}
BENCHMARK(TriggersEditorCatalogues)->Unit(benchmark::kMillisecond);

void runCustomText(benchmark::State& state, const std::string& input) {
    std::size_t written = 0;
    for (auto _ : state) {
        // The custom script entries follow the triggers of the trigger model,
        // which the converter empties when done: five thousand, none a
        // comment, set up outside the timing.
        state.PauseTiming();
        triggerModel() = TriggerModel{};
        triggerModel().triggers.resize(5000);
        state.ResumeTiming();
        CStreamReader stream(input);
        convertCustomTextTriggers(stream);
        const std::string output = stream.takeContents();
        written = output.size();
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["read"] = benchmark::Counter(static_cast<double>(state.iterations()) * input.size(),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["written"] = benchmark::Counter(static_cast<double>(state.iterations()) * written,
                                                   benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

void CustomText(benchmark::State& state) { runCustomText(state, synthesizeCustomText(5000)); }
BENCHMARK(CustomText)->Unit(benchmark::kMillisecond);

// A map whose triggers are all script text, 2 KB each: 10 MB.
void CustomTextScripts(benchmark::State& state) { runCustomText(state, synthesizeCustomScripts(5000, 2048)); }
BENCHMARK(CustomTextScripts)->Unit(benchmark::kMillisecond);

void Catalogue(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "Function" + std::to_string(i) + "=0,integer,unit,player,real\n";
        if (i % 1000 == 0) text += "[TriggerCalls]\n";
    }
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(parseTriggerData(in));
    }
    state.counters["read"] = benchmark::Counter(static_cast<double>(state.iterations()) * text.size(),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}
BENCHMARK(Catalogue)->Unit(benchmark::kMillisecond);

// The catalogue the way a run parses it from an editor's TriggerData file.
void CatalogueTriggerData(benchmark::State& state) {
    const std::string text = synthesizeTriggerData(5000, true);
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(parseTriggerData(in));
    }
    state.counters["read"] = benchmark::Counter(static_cast<double>(state.iterations()) * text.size(),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["input_MB"] = static_cast<double>(text.size()) / 1048576.0;
}
BENCHMARK(CatalogueTriggerData)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
