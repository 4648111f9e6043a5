#pragma once

// A map's manifest: which file goes into which archive entry.
//
//   # comment
//   hm3w Sample Map          the 512-byte map header, with this map name
//   entry war3map.w3i map/war3map.w3i.desc
//   entry war3mapImported\readme.txt map/readme.txt
//
// A file whose name ends in ".desc" is a description (description.h) and is
// encoded; any other file is stored as it is. File paths are relative to the
// manifest's folder.

#include <string>
#include <vector>

#include "mapbuilder/mpq_builder.h"

namespace w3x::mapbuilder {

struct Manifest {
    std::vector<ArchiveEntry> entries;
    ArchiveOptions options;
};

// Reads the manifest and every file it names; throws std::runtime_error.
Manifest loadManifest(const std::string& manifestPath);

// The bytes of one entry file: a description encoded, anything else as it is.
std::string loadEntryFile(const std::string& path);

// A whole file's bytes; throws std::runtime_error when it cannot be read.
std::string readFileBytes(const std::string& path);

}  // namespace w3x::mapbuilder
