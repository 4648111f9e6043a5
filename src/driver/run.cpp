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

// The converted copy while it is being made: a temporary file beside its
// final name. It goes under that name in one rename once the archive has been
// compacted and closed; a run that stops before deletes it, so the folder
// keeps what it held, an earlier converted copy included.
class TemporaryCopy {
public:
    TemporaryCopy(std::string temporary, std::string destination)
        : temporary_(std::move(temporary)), destination_(std::move(destination)) {}
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;
    ~TemporaryCopy() {
        if (!placed_) platform::removeTemporary(temporary_);
    }

    void putInPlace() {
        if (const std::uint32_t code = platform::replaceWithTemporary(temporary_, destination_); code != 0) {
            fatalErrorWithCode(messages::kCopyFailed, code);
        }
        placed_ = true;
    }

private:
    std::string temporary_;
    std::string destination_;
    bool placed_ = false;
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
    const std::string destination = convertedCopyPath(mapPath);
    saveBackup(mapPath);
    TemporaryCopy copy(mapPath, destination);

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
    copy.putInPlace();

    printLine(messages::kDone);
}

}  // namespace

std::string convertedCopyPath(const std::string& mapPath) {
    // substr throws std::out_of_range for a path of fewer than four
    // characters; the general handler reports it before anything is copied.
    const std::string extension = mapPath.substr(mapPath.size() - 4);
    if (extension != ".w3x" && extension != ".w3m") fatalError(messages::kNotMapArchive);
    return mapPath.substr(0, mapPath.size() - 4) + "_CONVERTED" + extension;
}

void saveBackup(std::string& mapPath) {
    const std::string destination = convertedCopyPath(mapPath);
    // A copy that could not be put in place is refused now, before the work.
    std::uint32_t code = platform::checkReplaceable(destination);
    std::string temporary;
    if (code == 0) code = platform::copyToTemporary(mapPath, destination, temporary);
    if (code != 0) fatalErrorWithCode(messages::kCopyFailed, code);
    mapPath = std::move(temporary);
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
