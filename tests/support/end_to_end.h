#pragma once

// End-to-end runs: a scratch working folder, a map archive built there by the
// map builder, the real w3x126 binary started in it with standard input
// closed, and what it printed. Every run through runOnMap also checks that the
// input map's bytes and modification time are untouched.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mapbuilder/mpq_builder.h"
#include "support/console_texts.h"

namespace w3x::testing {

// A fresh folder under the system's temporary folder, deleted with its
// contents at the end of the test.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void writeFile(const std::string& name, std::string_view bytes) const;
    std::string readFile(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Names of the files in the folder, sorted.
    std::set<std::string> files() const;

    // The two catalogue files the tool reads from its working folder.
    void writeCatalogues(std::string_view for132, std::string_view for126) const;

    // Packs entries into a map archive named `name` in the folder.
    void buildMap(const std::string& name, const std::vector<mapbuilder::ArchiveEntry>& entries,
                  const mapbuilder::ArchiveOptions& options = {}) const;

private:
    std::string dir_;
};

struct RunResult {
    std::string output;  // standard output, exactly as written
    std::string errors;  // standard error (the tool writes none)
    int exitStatus = -1;
    long peakMemoryKilobytes = -1;  // the run's peak resident memory, when measured
};

// Starts the binary in the workspace with these arguments (argv[1...]); with
// a user id, the binary runs as that user (the test must run as root).
RunResult runTool(const Workspace& workspace, const std::vector<std::string>& args, int asUser = -1);

// runTool with another binary (a copy of the tool placed elsewhere).
RunResult runBinaryAt(const std::string& binary, const Workspace& workspace, const std::vector<std::string>& args);

// The binary started in the workspace in the background (standard input
// closed), for tests that act while it runs. A run still going at the end is
// killed.
class BackgroundRun {
public:
    BackgroundRun(const Workspace& workspace, const std::vector<std::string>& args);
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // What the run printed so far.
    std::string outputSoFar() const;
    // Checks `condition` every millisecond until it holds (true), or until the
    // run ended or the time passed without it (false).
    bool waitUntil(const std::function<bool()>& condition, int timeoutMilliseconds) const;
    void signal(int number) const;
    RunResult wait();

private:
    struct Child;
    std::unique_ptr<Child> child_;
};

// Runs the binary on `mapName` and checks that the map itself was not written:
// same bytes, same modification time. Also checks the exit status is 0 and
// that nothing went to standard error.
RunResult runOnMap(const Workspace& workspace, const std::string& mapName);
RunResult runOnMapAs(const Workspace& workspace, const std::string& mapName, int asUser);

// runOnMap, measuring the run's peak memory with /usr/bin/time. (A child
// forked from the test process would count the test's own pages as its own.)
RunResult runOnMapMeasured(const Workspace& workspace, const std::string& mapName);

// Console lines as the tool writes them: each followed by a line feed.
std::string lines(const std::vector<std::string>& utf8Lines);

// What a run prints before it opens the archive, and the four lines of one entry.
std::vector<std::string> startLines();
std::vector<std::string> entryLines(const std::string& entryName);
std::string pauseLine();

// The seven entries a run converts, in its order.
extern const std::vector<std::string> kConvertedEntries;

// The console before the message of a run that stops inside the converter of
// `entry`: every entry before it converted, then its open, read and convert lines.
std::vector<std::string> linesUntilConverting(const std::string& entry);

// The whole console of a run that completes, for these entries in order.
std::string completeTranscript(const std::vector<std::string>& entryNames);

// The console of a run that stops with `message` (UTF-8) after `before`.
std::string failedTranscript(const std::vector<std::string>& before, const std::string& message);

// The smallest valid file of each kind the tool converts: each converts to a
// file of the same layout, with no records.
std::string minimalMapInfo();
std::string minimalTriggers();
std::string minimalCustomText();
std::string minimalUnits();
std::string minimalDoodads();
std::string minimalCameras();
std::string minimalUnitObjects();

// The seven entries of a map, each in its minimal form.
std::vector<mapbuilder::ArchiveEntry> minimalMapEntries();

// Replaces (or adds) the entry `name` in a list of entries.
void setEntry(std::vector<mapbuilder::ArchiveEntry>& entries, const std::string& name, std::string bytes);
void removeEntry(std::vector<mapbuilder::ArchiveEntry>& entries, const std::string& name);

// Builds "m.w3x" in the workspace from the minimal entries with `entry`
// replaced by `bytes`, writes minimal catalogues, and runs the tool on it
// (through runOnMap, so the input is checked too).
RunResult runOnMinimalMapWith(const Workspace& workspace, const std::string& entry, std::string bytes);

// Catalogue text that makes every name the minimal map uses known.
std::string minimalCatalogue();

// The two small catalogues of samples/, which cover what the sample maps use,
// written into the workspace.
void writeSampleCatalogues(const Workspace& workspace);

}  // namespace w3x::testing
