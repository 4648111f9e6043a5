#include "driver/run.h"

#include <exception>
#include <string>
#include <string_view>

#include "driver/archive.h"
#include "driver/console.h"
#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/options.h"
#include "driver/platform.h"
#include "triggers/catalogue.h"

namespace w3x {

namespace {

// The converted copy on disk. A run that stops part-way deletes it, so that a
// half-converted map never lies next to the input looking like a result.
class ConvertedCopy {
public:
    explicit ConvertedCopy(std::string path) : path_(std::move(path)) {}
    ConvertedCopy(const ConvertedCopy&) = delete;
    ConvertedCopy& operator=(const ConvertedCopy&) = delete;
    ~ConvertedCopy() {
        if (!kept_) platform::removeFile(path_);
    }
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

struct MapEntry {
    const char* name;
    MapFileKind kind;
};

// The order matters: the map information reader publishes the versions that
// the others consult, and the custom text converter walks the triggers that
// the trigger converter read.
constexpr MapEntry kAlwaysConverted[] = {
    {"war3map.w3i", MapFileKind::MapInformation},
    {"war3map.wtg", MapFileKind::Triggers},
    {"war3map.wct", MapFileKind::CustomTextTriggers},
    {"war3mapUnits.doo", MapFileKind::Units},
    {"war3map.doo", MapFileKind::Doodads},
};
constexpr MapEntry kConvertedWhenPresent[] = {
    {"war3map.w3c", MapFileKind::Cameras},
    {"war3map.w3u", MapFileKind::UnitObjects},
};

// Prints a text of several lines, one console line each.
void printText(std::string_view text) {
    while (true) {
        const std::size_t end = text.find('\n');
        printLine(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

void printHelp() {
    printText(messages::kHelpUsage);
    printLine(messages::kHelpWorkingFolder);
    printLine(messages::kHelpProgramFolder);
    printLine("  " W3X126_DATADIR);
    printText(messages::kHelpOptions);
}

void printVersion() { printLine("w3x126 " W3X126_VERSION); }

// The seven entries of a plain run, in their order, on the open archive.
void convertPlainEntries(ArchiveHandle& archive) {
    // One handle variable per map file, as each entry's pipeline fills it.
    MapEntryHandle fileHandles[std::size(kAlwaysConverted) + std::size(kConvertedWhenPresent)];
    std::size_t next = 0;
    for (const MapEntry& entry : kAlwaysConverted) {
        processMapFile(archive, fileHandles[next++], entry.name, entry.kind);
    }
    for (const MapEntry& entry : kConvertedWhenPresent) {
        MapEntryHandle& handle = fileHandles[next++];
        if (hasMapEntry(archive, entry.name)) processMapFile(archive, handle, entry.name, entry.kind);
    }
}

void convertMap(const Options& options) {
    if (!options.mapPath) fatalError(messages::kNoArguments);
    std::string mapPath = *options.mapPath;

    printLine(messages::kCopying);
    saveBackup(mapPath);
    ConvertedCopy copy(mapPath);

    printLine(messages::kLoadingCatalogue132);
    loadCatalogue132();
    printLine(messages::kLoadingCatalogue126);
    loadCatalogue126();

    {
        ArchiveHandle archive = openMapArchive(mapPath);
        convertPlainEntries(archive);
        // Steps beyond the plain conversion go here, on the open archive,
        // after the seven entries of a plain run and before the compaction.
        closeMapArchive(archive);
    }
    copy.keep();

    printLine(messages::kDone);
}

}  // namespace

void saveBackup(std::string& mapPath) {
    // substr throws std::out_of_range for a path of fewer than four
    // characters; the general handler reports it before anything is copied.
    const std::string extension = mapPath.substr(mapPath.size() - 4);
    std::string newPath;
    if (extension == ".w3x") {
        newPath = mapPath.substr(0, mapPath.size() - 4) + "_CONVERTED.w3x";
    } else if (extension == ".w3m") {
        newPath = mapPath.substr(0, mapPath.size() - 4) + "_CONVERTED.w3m";
    } else {
        fatalError(messages::kNotMapArchive);
    }
    if (const std::uint32_t code = platform::copyFileReplacing(mapPath, newPath); code != 0) {
        fatalErrorWithCode(messages::kCopyFailed, code);
    }
    mapPath = std::move(newPath);
}

int runTool(int argc, char** argv) {
    platform::setRussianLocale();
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        printHelp();
        return 0;
    }
    if (options.version) {
        printVersion();
        return 0;
    }
    // Everything the run holds (the archive, a half-converted copy) has been
    // released by the time a handler prints its message.
    try {
        convertMap(options);
    } catch (const FatalError& error) {
        printLine(error.message());
    } catch (const std::exception&) {
        printLine(messages::kUnexpectedFailure);
    }
    if (!options.noPause) platform::pause();
    return 0;
}

}  // namespace w3x
