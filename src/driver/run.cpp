#include "driver/run.h"

#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_map.h"
#include "driver/archive.h"
#include "driver/console.h"
#include "driver/failure_report.h"
#include "driver/fatal_error.h"
#include "driver/full_conversion.h"
#include "driver/map_files.h"
#include "driver/map_header.h"
#include "driver/messages.h"
#include "driver/options.h"
#include "driver/platform.h"
#include "driver/stream_reader.h"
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

// Where a catalogue file is taken from: the working folder (the folder a
// modder runs the tool in), then the folder of the executable (where a
// Windows user keeps it, dropping maps onto it from anywhere), then the data
// folder of an installed tool. Empty when none of them holds it.
std::string findCatalogue(std::string_view fileName) {
    const std::string name(fileName);
    std::vector<std::string> candidates = {name};
    if (const std::string folder = platform::executableFolder(); !folder.empty()) {
        candidates.push_back(folder + "/" + name);
    }
    candidates.push_back(W3X126_DATADIR "/" + name);
    for (const std::string& candidate : candidates) {
        if (platform::fileExists(candidate)) return candidate;
    }
    return "";
}

// Loads a catalogue from where findCatalogue finds it; when no folder holds
// it, the attempt in the working folder ends in the catalogue's own message,
// a failure of the catalogue kind (which the report's full conversion ends
// with under an exit status of its own).
template <typename Load>
void loadCatalogue(std::string_view fileName, Load load) {
    const std::string found = findCatalogue(fileName);
    load(platform::fileSystemPath(found.empty() ? std::string(fileName) : found));
}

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

void printVersion() {
    printLine("w3x126 " W3X126_VERSION);
    for (const std::string_view fileName : {messages::kCatalogue132File.view(), messages::kCatalogue126File.view()}) {
        const std::string found = findCatalogue(fileName);
        printLine(std::string(fileName) +
                  (found.empty() ? std::string(messages::kVersionCatalogueMissing.view())
                                 : ": " + platform::consoleText(platform::absolutePath(found))));
    }
}

// The run, step by step, in the order of the table of map files
// (map_files.h): the map information reader publishes the versions that the
// others consult, and the custom text converter walks the triggers that the
// trigger converter read. The plain run takes the rows with a converter of
// its own; a full conversion takes each row's steps as its survey decides
// (FullConversion::stepsOf): three of the plain run's files with readers of
// its own, the unit object data brought to format 2 (its skin file merged in)
// before the plain run's converter takes it, and its own files after them.
std::vector<EntryStep> runSteps(FullConversion* full) {
    std::vector<EntryStep> steps;
    for (const MapFileRow& row : mapFileRows()) {
        if (full != nullptr) {
            for (EntryStep& step : full->stepsOf(row)) steps.push_back(std::move(step));
        } else if (row.plain != nullptr) {
            steps.push_back(converterStep(row, Conversion::Plain, std::string(row.entry)));
        }
    }
    return steps;
}

// The conversion; `checkArguments`, when given, is what the summary's
// pointer to the report names in place of the converted map (the report's
// full conversion works on a scratch copy, which is removed afterwards).
void convertMap(const Options& options, const std::string* checkArguments = nullptr) {
    if (!options.mapPath) fatalError(messages::kNoArguments);
    std::string mapPath = *options.mapPath;

    platform::handleInterruptions();
    printLine(messages::kCopying);
    const std::string destination = convertedCopyPath(mapPath);
    saveBackup(mapPath);
    TemporaryCopy copy(mapPath, destination);

    platform::stopIfInterrupted();
    printLine(messages::kLoadingCatalogue132);
    loadCatalogue(messages::kCatalogue132File, [](const std::filesystem::path& file) { loadCatalogue132(file); });
    printLine(messages::kLoadingCatalogue126);
    loadCatalogue(messages::kCatalogue126File, [](const std::filesystem::path& file) { loadCatalogue126(file); });

    {
        ArchiveHandle archive = openMapArchive(mapPath);
        checkEntryStarts(archive, versionChecksBeforeFirstStep(options.conversion()));
        // The full conversion looks at the map before the plain entries
        // change it; its steps follow from what it finds.
        std::optional<FullConversion> full;
        if (options.full) full.emplace(archive, mapPath);
        walkEntrySteps(archive, runSteps(full ? &*full : nullptr));
        platform::stopIfInterrupted();
        // The full conversion puts the map header that 1.26's map list reads
        // in front of the closed archive, in the copy; a plain run leaves
        // what lies in front of it as it found it.
        std::optional<MapHeader> header;
        std::uint64_t archiveOffset = 0;
        if (full) {
            // 1.26 reads no entry stored as a single unit; neither does
            // StormLib once the map header is in front.
            if (const std::size_t stored = storeSingleUnitEntriesInSectors(archive); stored > 0) {
                printLine(std::string(messages::kSingleUnitEntriesStored.view()) + std::to_string(stored));
            }
            header = full->mapHeader(archive);
            archiveOffset = mpqHeaderOffset(archive);
        }
        closeMapArchive(archive);
        if (header) writeMapHeader(mapPath, archiveOffset, *header);
        platform::stopIfInterrupted();
        copy.putInPlace();
        if (full) {
            full->printSummary(destination,
                               checkArguments != nullptr ? *checkArguments : platform::shellWord(destination));
        }
    }

    printLine(messages::kDone);
}

// The catalogues, when both are found where a run looks for them: the check
// report walks the GUI triggers with them, and does without them otherwise.
bool loadCataloguesIfPresent() {
    const std::string for132 = findCatalogue(messages::kCatalogue132File);
    const std::string for126 = findCatalogue(messages::kCatalogue126File);
    if (for132.empty() || for126.empty()) return false;
    loadCatalogue132(platform::fileSystemPath(for132));
    loadCatalogue126(platform::fileSystemPath(for126));
    return true;
}

// A folder of the system's temporary folder, made for one run and removed
// with everything in it when the run is done.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = base / ("w3x126-check-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                path_ = std::move(candidate);
                return;
            }
        }
        throw std::runtime_error("no scratch folder");
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        platform::forgetScratchFolder();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// --check: the report on the map, or with --full on the map a full
// conversion would make of it, converted in a scratch folder that is gone
// afterwards. Never writes next to the map and never pauses.
int checkRun(const Options& options) {
    int status = kCheckMapUnreadable;
    reportingFailures([&] {
        if (!options.mapPath) fatalError(messages::kNoArguments);
        if (!options.full) {
            status = checkMap(*options.mapPath, loadCataloguesIfPresent());
            return;
        }
        const ScratchFolder scratch;
        const std::filesystem::path input = platform::fileSystemPath(*options.mapPath);
        const std::filesystem::path copy = scratch.path() / input.filename();
        const std::string copyPath = platform::toolPath(copy);
        platform::removeOnInterruption(platform::toolPath(scratch.path()), {copyPath, convertedCopyPath(copyPath)});
        std::error_code failed;
        std::filesystem::copy_file(input, copy, failed);
        if (failed) fatalErrorWithCode(messages::kCopyFailed, static_cast<std::uint32_t>(failed.value()));
        Options conversion = options;
        conversion.mapPath = copyPath;
        // The summary's pointer to the report names this very run: the
        // scratch copy it converted is gone once the report is printed.
        const std::string checkArguments = "--full " + platform::shellWord(*options.mapPath);
        try {
            convertMap(conversion, &checkArguments);
        } catch (const FatalError& error) {
            if (error.kind() == FailureKind::Catalogue) status = kCheckCataloguesMissing;
            throw;
        }
        // The report names the map the user gave, not the scratch copy.
        status = checkMap(convertedCopyPath(copyPath), true, *options.mapPath);
    });
    return status;
}

}  // namespace

std::string convertedCopyPath(const std::string& mapPath) {
    // A path of fewer than four characters has no room for an extension; it
    // is refused with the general message, before anything is copied.
    if (mapPath.size() < 4) corruptMapError();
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
    if (code != 0) {
        // A copy cut short by an interruption is not a copy failure.
        platform::stopIfInterrupted();
        fatalErrorWithCode(messages::kCopyFailed, code);
    }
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
    if (options.check) return checkRun(options);
    // Everything the run holds (the archive, a half-converted copy) has been
    // released by the time a failure's message is printed.
    reportingFailures([&] { convertMap(options); });
    if (!options.noPause) platform::pause();
    return 0;
}

}  // namespace w3x
