// The whole run against the archive work alone, on a large synthetic map.
//
//   w3x126-bench-run [RUNS] [--keep] [--trigger-heavy] [--binary PATH]
//
// With --keep the map, its catalogues and the last converted copy stay in
// the printed folder, for profiling the tool on them. --trigger-heavy builds
// a map shaped like a real trigger-heavy one instead: 2.7 MB of map files of
// which a 2 MB trigger file, 8 MB of imports, and catalogues of an editor's
// size (about 1 MB each). --binary runs another build of the tool on the same
// map, to compare two builds;
//
//   w3x126-bench-run --archive-only MAP
//
// does the archive work alone once on MAP, for counting its instructions
// (valgrind --tool=callgrind) against the tool's on the same map.
//
// Builds a map of about 64 MB (the seven converted entries about 20 MB
// together, the rest imports that do not compress), then times, alternately,
// the real w3x126 binary on it and the archive work alone done in this
// process with the tool's own archive calls (copy, replace the same seven
// entries with their unchanged bytes, compact, close). Prints the converted
// copy's size against the map's, the medians, their ratio, and the tool's
// peak memory against the map's and the largest entry's size.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "driver/archive.h"
#include "driver/fatal_error.h"
#include "driver/platform.h"
#include "mapbuilder/mpq_builder.h"
#include "synthetic.h"

namespace {

using Clock = std::chrono::steady_clock;
using w3x::mapbuilder::ArchiveEntry;

const char* const kConverted[] = {"war3map.w3i", "war3map.wtg", "war3map.wct", "war3mapUnits.doo",
                                  "war3map.doo", "war3map.w3c", "war3map.w3u"};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string incompressible(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

[[noreturn]] void die(const std::string& what) {
    std::cerr << "w3x126-bench-run: " << what << "\n";
    std::exit(1);
}

// The archive work of one run, without any converter: the tool's own
// archive calls, so that the entries are stored as a run stores them.
void archiveWorkAlone(const std::string& map, const std::string& copy) {
    std::string temporary;
    if (w3x::platform::copyToTemporary(map, copy, temporary) != 0) die("copy failed");
    try {
        w3x::ArchiveHandle archive = w3x::openMapArchive(temporary);
        for (const char* name : kConverted) {
            const std::optional<std::string> content = w3x::readWholeEntry(archive, name);
            if (!content) die(std::string("no entry ") + name);
            w3x::MapEntryHandle handle;
            w3x::replaceMapEntry(archive, handle, name, *content);
        }
        w3x::closeMapArchive(archive);
    } catch (const w3x::FatalError&) {
        die("the archive work failed");
    }
    if (w3x::platform::replaceWithTemporary(temporary, copy) != 0) die("rename failed");
}

struct Measured {
    double seconds;
    long peakKilobytes;
};

// Runs `work` in a child process and measures its time and peak memory.
template <typename Work>
Measured measureInChild(Work work) {
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("a measured run failed");
    return {seconds, usage.ru_maxrss};
}

Measured runTool(const std::string& binary, const std::string& dir, const std::string& map) {
    return measureInChild([&] {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
        if (std::freopen("/dev/null", "r", stdin) == nullptr) ::_exit(126);
        ::execl(binary.c_str(), binary.c_str(), map.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--archive-only") {
        const std::string map = argv[2];
        archiveWorkAlone(map, map.substr(0, map.size() - 4) + "_ALONE.w3x");
        return 0;
    }
    int runs = 5;
    bool keep = false;
    bool triggerHeavy = false;
    std::string binary = W3X126_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--keep") {
            keep = true;
        } else if (std::string(argv[i]) == "--trigger-heavy") {
            triggerHeavy = true;
        } else if (std::string(argv[i]) == "--binary" && i + 1 < argc) {
            binary = argv[++i];
        } else {
            runs = std::max(1, std::atoi(argv[i]));
        }
    }
    const std::string dir = std::filesystem::temp_directory_path() / ("w3x126-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    std::vector<ArchiveEntry> entries;
    if (triggerHeavy) {
        entries = {
            {"war3map.w3i", w3x::bench::synthesizeMapInfo(20, 20)},
            {"war3map.wtg", w3x::bench::synthesizeTriggers(350, 30)},
            {"war3map.wct", w3x::bench::synthesizeCustomText(350)},
            {"war3mapUnits.doo", w3x::bench::synthesizeUnits(1200)},
            {"war3map.doo", w3x::bench::synthesizeDoodads(6000)},
            {"war3map.w3c", w3x::bench::synthesizeCameras(50)},
            {"war3map.w3u", w3x::bench::synthesizeUnitObjects(300)},
        };
    } else {
        entries = {
            {"war3map.w3i", w3x::bench::synthesizeMapInfo(200, 200)},
            {"war3map.wtg", w3x::bench::synthesizeTriggers(1000, 30)},
            {"war3map.wct", w3x::bench::synthesizeCustomText(1000)},
            {"war3mapUnits.doo", w3x::bench::synthesizeUnits(25000)},
            {"war3map.doo", w3x::bench::synthesizeDoodads(110000)},
            {"war3map.w3c", w3x::bench::synthesizeCameras(1000)},
            {"war3map.w3u", w3x::bench::synthesizeUnitObjects(5000)},
        };
    }
    std::size_t convertedBytes = 0;
    std::size_t largestEntry = 0;
    for (const ArchiveEntry& e : entries) {
        convertedBytes += e.bytes.size();
        largestEntry = std::max(largestEntry, e.bytes.size());
    }
    // The converted entries compress to about a fifth in the archive; imports
    // make up the rest of about 64 MB.
    const std::size_t importBytes = triggerHeavy ? (8u << 20) : (64u << 20) - convertedBytes / 5;
    for (unsigned i = 0; i < 11; ++i) {
        entries.push_back({"war3mapImported\\file" + std::to_string(i) + ".bin", incompressible(importBytes / 11, i)});
    }
    const std::string map = dir + "/bench.w3x";
    w3x::mapbuilder::buildArchive(map, entries, {});
    writeFile(dir + "/TriggerData_JNGP_32.txt", triggerHeavy ? w3x::bench::synthesizeTriggerData(5000, true)
                                                             : w3x::bench::synthesizeCatalogue(true));
    writeFile(dir + "/TriggerData_JNGP_26.txt", triggerHeavy ? w3x::bench::synthesizeTriggerData(5000, false)
                                                             : w3x::bench::synthesizeCatalogue(false));
    const auto mapBytes = std::filesystem::file_size(map);
    // The archive work runs in a forked child, which would count these pages
    // as its own.
    std::vector<ArchiveEntry>().swap(entries);

    std::vector<double> tool, alone;
    long toolPeak = 0;
    long alonePeak = 0;
    for (int i = 0; i < runs; ++i) {
        const Measured run = runTool(binary, dir, map);
        tool.push_back(run.seconds);
        toolPeak = std::max(toolPeak, run.peakKilobytes);
        const Measured work = measureInChild([&] { archiveWorkAlone(map, dir + "/alone_CONVERTED.w3x"); });
        alone.push_back(work.seconds);
        alonePeak = std::max(alonePeak, work.peakKilobytes);
    }

    const auto convertedMapBytes = std::filesystem::file_size(dir + "/bench_CONVERTED.w3x");
    const double toolMedian = median(tool);
    const double aloneMedian = median(alone);
    const double mb = 1048576.0;
    std::printf("map: %.1f MB; the seven entries %.1f MB together, the largest %.1f MB\n", mapBytes / mb,
                convertedBytes / mb, largestEntry / mb);
    std::printf("converted copy:        %.1f MB (%.3f x the map)\n", convertedMapBytes / mb,
                convertedMapBytes / static_cast<double>(mapBytes));
    std::printf("w3x126 run:            %.3f s (median of %d)\n", toolMedian, runs);
    std::printf("archive work alone:    %.3f s (median of %d)\n", aloneMedian, runs);
    std::printf("ratio:                 %.3f\n", toolMedian / aloneMedian);
    std::printf("peak memory, w3x126:   %.1f MB\n", toolPeak / 1024.0);
    std::printf("peak memory, archive:  %.1f MB (what StormLib and the copy need)\n", alonePeak / 1024.0);
    std::printf("difference:            %.1f MB = %.2f x the largest entry\n", (toolPeak - alonePeak) / 1024.0,
                (toolPeak - alonePeak) * 1024.0 / static_cast<double>(largestEntry));
    if (keep) {
        std::printf("kept in:               %s\n", dir.c_str());
    } else {
        std::filesystem::remove_all(dir);
    }
    return 0;
}
