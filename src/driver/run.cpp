#include "driver/run.h"

#include <exception>
#include <string>
#include <string_view>

#include "driver/archive.h"
#include "driver/console.h"
#include "driver/fatal_error.h"
#include "driver/messages.h"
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

void convertMap(int argc, char** argv) {
    platform::setRussianLocale();
    if (argc < 2) fatalError(messages::kNoArguments);
    std::string mapPath = argv[1];

    printLine(messages::kCopying);
    saveBackup(mapPath);
    ConvertedCopy copy(mapPath);

    printLine(messages::kLoadingCatalogue132);
    loadCatalogue132();
    printLine(messages::kLoadingCatalogue126);
    loadCatalogue126();

    {
        ArchiveHandle archive = openMapArchive(mapPath);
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
        closeMapArchive(archive);
    }
    copy.keep();

    printLine(messages::kDone);
    platform::pause();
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
    // Everything the run holds (the archive, a half-converted copy) has been
    // released by the time a handler prints its message.
    try {
        convertMap(argc, argv);
    } catch (const FatalError& error) {
        printLine(error.message());
        platform::pause();
    } catch (const std::exception&) {
        printLine(messages::kUnexpectedFailure);
        platform::pause();
    }
    return 0;
}

}  // namespace w3x
