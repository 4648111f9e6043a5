/*
 * Reads a map's manifest into a Manifest whose entries already hold their final bytes.
 * loadManifest goes through the text line by line, and loadEntryFile fetches each named file,
 * passing it through encodeDescription when its suffix asks for that. The first unreadable file or
 * malformed line ends the whole load with an exception.
 */
#include "mapbuilder/manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "mapbuilder/description.h"

namespace w3x::mapbuilder {

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string loadEntryFile(const std::string& path) {
    std::string bytes = readFileBytes(path);
    if (!endsWith(path, ".desc")) return bytes;
    try {
        return encodeDescription(bytes);
    } catch (const DescriptionError& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

Manifest loadManifest(const std::string& manifestPath) {
    const std::size_t slash = manifestPath.find_last_of('/');
    // maps/a/list gives maps/a, list alone gives "." and /list gives an empty folder, which still
    // makes /file below.
    const std::string folder = slash == std::string::npos ? "." : manifestPath.substr(0, slash);
    std::istringstream text(readFileBytes(manifestPath));
    Manifest manifest;
    std::string line;
    int lineNumber = 0;
    while (std::getline(text, line)) {
        ++lineNumber;
        // Without this, a file with CRLF line ends would leave a \r on the hm3w map name, which is
        // the rest of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword.front() == '#') continue;
        if (keyword == "hm3w") {
            std::string name;
            std::getline(words >> std::ws, name);
            manifest.options.hm3wHeader = true;
            manifest.options.hm3wMapName = name;
        } else if (keyword == "entry") {
            std::string entryName, file;
            if (!(words >> entryName >> file)) {
                throw std::runtime_error(manifestPath + ":" + std::to_string(lineNumber) + ": entry NAME FILE");
            }
            manifest.entries.push_back({entryName, loadEntryFile(folder + "/" + file)});
        } else {
            throw std::runtime_error(manifestPath + ":" + std::to_string(lineNumber) + ": unknown keyword " + keyword);
        }
    }
    return manifest;
}

}  // namespace w3x::mapbuilder
