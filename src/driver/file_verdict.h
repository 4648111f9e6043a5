#pragma once

// Which conversion takes a map file, by the version its header states: each
// converter folder answers it for its own files, beside its reader, and the
// check report prints what they answer.

#include <cstdint>

#include "driver/conversion.h"

namespace w3x {

enum class FileVerdict {
    ReadBy126,        // 1.26 reads the file as it is: no conversion needs to change it
    ConvertedByRun,   // the plain run (and so the full conversion) converts it
    ConvertedByFull,  // only the full conversion converts it
    TakenByNeither,   // no conversion reads it: a version no reader knows
};

// Stops a run of `conversion` on a file of `verdict`, before the run changes
// anything in the map, or returns when the run takes the file: a file only
// the full conversion takes stops a plain run with the message for maps newer
// than 1.32, and one that no conversion takes every run with the general
// message.
void requireConversionTakes(FileVerdict verdict, Conversion conversion);

// A file's version as its header states it: the first version field and,
// where the file has one, the field behind it (the .doo files' sub-version,
// the sub-version behind a trigger file's marker of the newer layouts).
struct FileHeaderVersion {
    std::int32_t version = 0;
    std::int32_t subVersion = 0;
};

// The map's versions, as war3map.w3i states them: the placement files and the
// cameras are judged by them too (0 when the map has no war3map.w3i).
struct MapVersionsOfFile {
    std::int32_t game = 0;    // major * 100 + minor, 0 below format 27
    std::int32_t editor = 0;
};

}  // namespace w3x
