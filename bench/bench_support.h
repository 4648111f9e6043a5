#pragma once

// Runs one converter the way the pipeline does (a stream over a copy of the
// entry, the converter, the new contents taken out) and reports the bytes read and
// written per second.

#include <benchmark/benchmark.h>

#include <string>

#include "driver/stream_reader.h"

namespace w3x::bench {

// `beforeEach` runs at the start of every iteration (to pause the timing
// around work that is not the converter's, for instance).
template <typename Converter, typename BeforeEach = void (*)()>
void runConverter(benchmark::State& state, const std::string& input, Converter convert,
                  BeforeEach beforeEach = [] {}) {
    std::size_t written = 0;
    for (auto _ : state) {
        beforeEach();
        CStreamReader stream(input);
        convert(stream);
        const std::string output = stream.takeContents();
        written = output.size();
        benchmark::DoNotOptimize(output.data());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["read"] = benchmark::Counter(iterations * static_cast<double>(input.size()),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["written"] = benchmark::Counter(iterations * static_cast<double>(written),
                                                   benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["input_MB"] = static_cast<double>(input.size()) / 1048576.0;
}

}  // namespace w3x::bench
