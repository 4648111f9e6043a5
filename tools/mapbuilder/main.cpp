// w3x126-mapbuild: writes map files from readable descriptions and packs them
// into a map archive.
//
//   w3x126-mapbuild encode DESCRIPTION OUTPUT
//   w3x126-mapbuild build MANIFEST OUTPUT
//   w3x126-mapbuild pack OUTPUT [--hm3w] [--no-listfile] [--no-attributes] ENTRY=FILE...
//
// In build and pack, a FILE whose name ends in ".desc" is a description (see
// description.h) and is encoded; any other FILE is stored as it is. A
// manifest (manifest.h) lists a map's entries and options.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "mapbuilder/description.h"
#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"

namespace {

using namespace w3x::mapbuilder;

int usage() {
    std::cerr << "usage: w3x126-mapbuild encode DESCRIPTION OUTPUT\n"
                 "       w3x126-mapbuild build MANIFEST OUTPUT\n"
                 "       w3x126-mapbuild pack OUTPUT [--hm3w] [--no-listfile] [--no-attributes] ENTRY=FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    try {
        if (args[0] == "encode" && args.size() == 3) {
            std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
            out << encodeDescription(readFileBytes(args[1]));
            if (!out.flush()) throw std::runtime_error("cannot write " + args[2]);
            return 0;
        }
        if (args[0] == "build" && args.size() == 3) {
            const Manifest manifest = loadManifest(args[1]);
            buildArchive(args[2], manifest.entries, manifest.options);
            return 0;
        }
        if (args[0] == "pack") {
            ArchiveOptions options;
            std::vector<ArchiveEntry> entries;
            for (std::size_t i = 2; i < args.size(); ++i) {
                const std::string& arg = args[i];
                if (arg == "--hm3w") {
                    options.hm3wHeader = true;
                } else if (arg == "--no-listfile") {
                    options.listFile = false;
                } else if (arg == "--no-attributes") {
                    options.attributes = false;
                } else if (const std::size_t eq = arg.find('='); eq != std::string::npos && eq > 0) {
                    entries.push_back({arg.substr(0, eq), loadEntryFile(arg.substr(eq + 1))});
                } else {
                    return usage();
                }
            }
            buildArchive(args[1], entries, options);
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "w3x126-mapbuild: " << error.what() << "\n";
        return 1;
    }
    return usage();
}
