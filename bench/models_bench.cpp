#include <string>
#include <vector>

#include "bench_support.h"
#include "models/mdx_model.h"
#include "support/mdx_builder.h"

namespace w3x::bench {
namespace {

// The 1.32.8 map's imported HD props: 12 models of version 1000, each a
// shader-named material of six layers over .dds textures and three geosets
// of 2,000 vertices with SKIN, TANG and matrix groups, and a bind pose.
std::vector<std::string> hdProps() {
    std::vector<std::string> models;
    for (int i = 0; i < 12; ++i) models.push_back(testing::buildModel(testing::hdPropModel(2000, 3)));
    return models;
}

void ModelsTwelveHdProps(benchmark::State& state) {
    const std::vector<std::string> models = hdProps();
    std::size_t read = 0;
    for (const std::string& m : models) read += m.size();
    for (auto _ : state) {
        for (const std::string& m : models) {
            CStreamReader stream(m);
            convertModel(stream);
            const std::string output = stream.takeContents();
            benchmark::DoNotOptimize(output.data());
        }
    }
    state.counters["read"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(read),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["input_MB"] = static_cast<double>(read) / 1048576.0;
}
BENCHMARK(ModelsTwelveHdProps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
