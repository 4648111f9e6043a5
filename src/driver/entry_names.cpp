#include "driver/entry_names.h"

#include <StormLib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_set>
#include <utility>

#include "driver/archive.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_strings.h"
#include "models/mdx_model.h"
#include "objects/object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "script/script_rewrite.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

// The map files no reader of this tool defines: what the editors from 1.0 to
// 2.0 write beside the files the tool converts.
constexpr std::string_view kOtherStandardEntries[] = {
    "war3map.shd",           // shadow map
    "war3map.mmp",           // minimap icons
    "war3map.wpm",           // pathing map
    "war3map.w3r",           // regions
    "war3map.wai",           // AI of the map (editor 1.07 on)
    "war3mapMap.blp",        // minimap image
    "war3mapMap.tga",
    "war3mapMap.b00",
    "war3mapMap.dds",
    "war3mapPreview.tga",    // preview image (custom)
    "war3mapPreview.blp",
    "war3mapPreview.dds",
    "war3mapPath.tga",       // pathing texture of old editors
    "war3mapMisc.txt",       // gameplay constants
    "war3mapExtra.txt",      // sky, fog, weather and other map settings
    "conversation.json",     // the 1.32 editor's dialogue data
    "Scripts\\war3map.lua",
};

// Scanning for names is bounded, so that a large map does not make the run
// slow or large: an entry larger than this is not scanned, and the scan stops
// once this much has been read in all.
constexpr std::size_t kLargestScannedEntry = 32u * 1024 * 1024;
constexpr std::size_t kMostScannedBytes = 256u * 1024 * 1024;
// An entry tried for whether it reads is read in pieces of this size.
constexpr DWORD kReadChunk = 64u * 1024;
// ...and the names looked for are bounded too: those one file gives, and all
// that are tried (a real map of 2,000 entries gives some ten thousand).
constexpr std::size_t kMostPathsOfOneFile = std::size_t{1} << 16;
constexpr std::size_t kMostTriedNames = std::size_t{1} << 18;
// The longest name StormLib takes (its MAX_PATH of 260, the zero included).
constexpr std::size_t kLongestName = 259;
// The longest extension a path-like string is taken with.
constexpr std::size_t kLongestExtension = 4;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The archive's hashes ignore letter case and take '/' for '\'.
std::string hashKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = c == '/' ? '\\' : upper(c);
    return key;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && hashKey(text.substr(0, prefix.size())) == hashKey(prefix);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && hashKey(text.substr(text.size() - suffix.size())) == hashKey(suffix);
}

// The extension of a path-like string, without its dot, upper-cased; empty
// when the string does not end in one.
std::string extensionOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || path.size() - dot - 1 > kLongestExtension) return "";
    const std::string_view extension = path.substr(dot + 1);
    if (extension.empty()) return "";
    for (const char c : extension) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) return "";
    }
    return hashKey(extension);
}

// The extensions the game tries for one another when it loads a file: a
// model named .mdl is loaded as .mdx, a texture of any of the three image
// formats from the others.
constexpr std::array<std::string_view, 2> kModelExtensions{{"mdx", "mdl"}};
constexpr std::array<std::string_view, 3> kTextureExtensions{{"blp", "tga", "dds"}};

template <typename List>
bool isOneOf(const std::string& upperExtension, const List& extensions) {
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](std::string_view extension) { return hashKey(extension) == upperExtension; });
}

// A unit's portrait: the game loads "NAME_Portrait.mdx" beside "NAME.mdx".
constexpr std::string_view kPortraitSuffix = "_Portrait";
// A command button's icon "BTNx" (or passive "PASBTNx") has its greyed-out
// form "DISBTNx" that the game loads from the folder beside it; imports keep
// both in one folder.
constexpr std::string_view kButtonFolder = "CommandButtons\\";
constexpr std::string_view kDisabledButtonFolder = "CommandButtonsDisabled\\";
constexpr std::string_view kDisabledPrefix = "DIS";

void addWithSwappedExtensions(const std::string& path, std::vector<std::string>& out) {
    out.push_back(path);
    const std::string extension = extensionOf(path);
    const std::string stem = path.substr(0, path.size() - extension.size() - 1);
    if (isOneOf(extension, kModelExtensions)) {
        for (const std::string_view other : kModelExtensions) out.push_back(stem + "." + std::string(other));
        if (!endsWithIgnoringCase(stem, kPortraitSuffix)) {
            for (const std::string_view other : kModelExtensions) {
                out.push_back(stem + std::string(kPortraitSuffix) + "." + std::string(other));
            }
        }
    } else if (isOneOf(extension, kTextureExtensions)) {
        const std::size_t slash = stem.find_last_of("\\/");
        const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
        const std::string_view fileName = std::string_view(stem).substr(fileStart);
        std::vector<std::string> stems{stem};
        if (startsWithIgnoringCase(fileName, "BTN") || startsWithIgnoringCase(fileName, "PASBTN")) {
            std::string folder = stem.substr(0, fileStart);
            const std::string disabled = std::string(kDisabledPrefix) + std::string(fileName);
            stems.push_back(folder + disabled);
            if (endsWithIgnoringCase(folder, kButtonFolder)) {
                folder.replace(folder.size() - kButtonFolder.size(), kButtonFolder.size(), kDisabledButtonFolder);
                stems.push_back(folder + disabled);
            }
        }
        for (const std::string& each : stems) {
            for (const std::string_view other : kTextureExtensions) out.push_back(each + "." + std::string(other));
        }
    }
}

// A path as given, with the game's swaps, and each also inside the import
// folder.
void addPathForms(const std::string& path, std::set<std::string>& paths) {
    if (path.empty() || path.size() > kLongestName) return;
    std::vector<std::string> forms;
    addWithSwappedExtensions(path, forms);
    for (const std::string& form : forms) {
        paths.insert(form);
        if (!startsWithIgnoringCase(form, kImportFolder) && form.size() + kImportFolder.size() <= kLongestName) {
            paths.insert(std::string(kImportFolder) + form);
        }
    }
}

// What ends a string in a text or a binary file: control bytes (the zero of
// a C string among them), quotation marks, and the separators of the game's
// text files (key=value, comma-separated lists).
bool endsString(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '=' || c == ',' || c == ';' || c == '|' ||
           c == '<' || c == '>' || c == '*' || c == '?';
}

void addCandidate(std::string_view text, std::set<std::string>& paths) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\\')) text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > kLongestName * 2) return;
    std::string path;
    path.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        path += text[i];
        // A JASS or Lua string writes a backslash twice.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
    }
    if (extensionOf(path).empty()) return;
    addPathForms(path, paths);
    // A path after a word in unquoted text ("File x.blp"): its last word too.
    if (const std::size_t space = path.rfind(' '); space != std::string::npos) {
        addPathForms(path.substr(space + 1), paths);
    }
}

// The extensions of the files whose text or strings name other files.
constexpr std::string_view kNamingExtensions[] = {
    "j", "lua", "ai", "txt", "fdf", "toc", "slk", "wts", "mdl", "mdx", "w3i",
    "w3s", "wtg", "wct", "w3u", "w3t", "w3b", "w3d", "w3a", "w3h", "w3q",
};

// A find handle of SFileFindFirstFile.
class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (handle_ != nullptr) SFileFindClose(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// StormLib's name for an entry it knows no name of: "File", the block index
// in eight digits, a dot and an extension it guesses from the contents.
bool isStormLibStandInName(const SFILE_FIND_DATA& found) {
    constexpr std::string_view kPrefix = "File";
    constexpr std::size_t kDigits = 8;
    const std::string_view name = found.cFileName;
    if (name.size() < kPrefix.size() + kDigits + 1 || name.substr(0, kPrefix.size()) != kPrefix ||
        name[kPrefix.size() + kDigits] != '.') {
        return false;
    }
    std::uint64_t index = 0;
    for (const char c : name.substr(kPrefix.size(), kDigits)) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return index == found.dwBlockIndex;
}

// Every entry StormLib lists, with whether it knows its name.
template <typename Visit>
void forEachListedEntry(const ArchiveHandle& archive, Visit visit) {
    SFILE_FIND_DATA found{};
    FindHandle find(SFileFindFirstFile(archive.get(), "*", &found, nullptr));
    if (find.get() == nullptr) return;
    do {
        visit(found, !isStormLibStandInName(found));
    } while (SFileFindNextFile(find.get(), &found));
}

// Opens the entry by its name, which makes StormLib record the name for the
// entry; false when the archive has no such entry.
bool recordName(const ArchiveHandle& archive, const std::string& name) {
    if (!SFileHasFile(archive.get(), name.c_str())) return false;
    HANDLE handle = nullptr;
    if (!SFileOpenFileEx(archive.get(), name.c_str(), SFILE_OPEN_FROM_MPQ, &handle)) return false;
    const MapEntryHandle entry(handle, MapEntryHandle::Mode::Reading);
    return true;
}

// The entry's bytes, or nothing when it cannot be read or is larger than
// `largest`: the names are looked for in what reads.
std::optional<std::string> readIfPossible(const ArchiveHandle& archive, const std::string& name, std::size_t largest) {
    HANDLE handle = nullptr;
    if (!SFileOpenFileEx(archive.get(), name.c_str(), SFILE_OPEN_FROM_MPQ, &handle)) return std::nullopt;
    const MapEntryHandle entry(handle, MapEntryHandle::Mode::Reading);
    const DWORD size = SFileGetFileSize(handle, nullptr);
    if (size == SFILE_INVALID_SIZE || size > largest) return std::nullopt;
    std::string bytes(size, '\0');
    DWORD read = 0;
    if (size > 0 && !SFileReadFile(handle, bytes.data(), size, &read, nullptr)) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

// The names given to the archive: each tried once, those that name an entry
// recorded, and those of them that name other files scanned in turn.
class EntryNamer {
public:
    explicit EntryNamer(const ArchiveHandle& archive) : archive_(archive) {}

    void offer(const std::string& name) {
        if (name.empty() || name.size() > kLongestName || tried_.size() >= kMostTriedNames ||
            !tried_.insert(hashKey(name)).second) {
            return;
        }
        if (!recordName(archive_, name)) return;
        if (namesOtherEntries(name)) toScan_.push_back(name);
    }

    void scanUntilNothingNew() {
        while (!toScan_.empty() && scannedBytes_ < kMostScannedBytes) {
            const std::string name = std::move(toScan_.front());
            toScan_.pop_front();
            const std::optional<std::string> bytes =
                readIfPossible(archive_, name, std::min(kLargestScannedEntry, kMostScannedBytes - scannedBytes_));
            if (!bytes) continue;
            scannedBytes_ += bytes->size();
            std::set<std::string> paths;
            pathsNamedIn(*bytes, paths);
            for (const std::string& path : paths) offer(path);
        }
    }

    // The entries still unnamed, read through StormLib's stand-in names
    // (which it does not record as names; an encrypted one reads when
    // StormLib can work out its key): a model nothing names may still name
    // its texture. Each once; true when that named an entry whose file may
    // name others.
    bool scanUnnamedEntries() {
        std::vector<SFILE_FIND_DATA> unnamed;
        forEachListedEntry(archive_, [&](const SFILE_FIND_DATA& found, bool named) {
            if (!named && scannedUnnamed_.insert(found.dwBlockIndex).second) unnamed.push_back(found);
        });
        for (const SFILE_FIND_DATA& found : unnamed) {
            if (scannedBytes_ >= kMostScannedBytes) break;
            const std::optional<std::string> bytes = readIfPossible(
                archive_, found.cFileName, std::min(kLargestScannedEntry, kMostScannedBytes - scannedBytes_));
            if (!bytes) continue;
            scannedBytes_ += bytes->size();
            std::set<std::string> paths;
            pathsNamedIn(*bytes, paths);
            for (const std::string& path : paths) offer(path);
        }
        return !toScan_.empty();
    }

private:
    const ArchiveHandle& archive_;
    std::unordered_set<DWORD> scannedUnnamed_;
    std::unordered_set<std::string> tried_;
    std::deque<std::string> toScan_;
    std::size_t scannedBytes_ = 0;
};

}  // namespace

std::vector<std::string> standardMapEntryNames() {
    std::vector<std::string> names = {
        std::string(kListFileEntry),    std::string(kAttributesEntry), std::string(kSignatureEntry),
        std::string(kImportListEntry),  std::string(kMapInfoEntry),    std::string(kTriggersEntry),
        std::string(kCustomTextEntry),  std::string(kUnitsEntry),      std::string(kDoodadsEntry),
        std::string(kCamerasEntry),     std::string(kSoundListEntry),  std::string(kTerrainEntry),
        std::string(script::kLuaScriptEntry),   std::string(kSkinTextEntry),
    };
    for (const std::string_view script : script::kScriptEntries) names.emplace_back(script);
    for (const ObjectDataEntryPair& pair : kObjectDataEntryPairs) {
        names.emplace_back(pair.mainEntry);
        names.emplace_back(pair.skinEntry);
    }
    names.emplace_back(kStringTableEntry);
    // A map's own copies of the game's script files.
    for (const std::string_view game : script::kGameScriptEntries) names.emplace_back(game);
    for (const std::string_view other : kOtherStandardEntries) names.emplace_back(other);
    return names;
}

std::vector<std::string> importListPaths(std::string_view bytes) {
    // int32 version, int32 count: 0 for the editors before 1.?? and 1 after;
    // the entries are laid out alike, so neither is checked.
    constexpr std::size_t kHeaderBytes = 8;
    std::vector<std::string> paths;
    if (bytes.size() < kHeaderBytes) return paths;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < 4; ++i) count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
    std::size_t position = kHeaderBytes;
    for (std::uint32_t entry = 0; entry < count && position < bytes.size(); ++entry) {
        // The flag byte: 5 or 8 in the old editors' lists (the path is inside
        // the import folder), 10 or 13 in the newer ones' (the path is whole).
        ++position;
        const std::size_t end = bytes.find('\0', position);
        if (end == std::string_view::npos) break;
        const std::string path(bytes.substr(position, end - position));
        position = end + 1;
        if (path.empty() || path.size() > kLongestName) continue;
        paths.push_back(path);
        if (!startsWithIgnoringCase(path, kImportFolder)) paths.push_back(std::string(kImportFolder) + path);
    }
    return paths;
}

bool namesOtherEntries(std::string_view entryName) {
    const std::string extension = extensionOf(entryName);
    return !extension.empty() && isOneOf(extension, kNamingExtensions);
}

void pathsNamedIn(std::string_view bytes, std::set<std::string>& paths) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size() && paths.size() < kMostPathsOfOneFile; ++i) {
        if (i < bytes.size() && !endsString(static_cast<unsigned char>(bytes[i]))) continue;
        if (i > start) addCandidate(bytes.substr(start, i - start), paths);
        start = i + 1;
    }
}

std::vector<std::string> mapEntryNames(const ArchiveHandle& archive) {
    EntryNamer namer(archive);
    // The names StormLib knows already ((listfile)'s) go first: their files
    // may name the others.
    std::vector<std::string> known;
    forEachListedEntry(archive, [&](const SFILE_FIND_DATA& found, bool named) {
        if (named) known.emplace_back(found.cFileName);
    });
    for (const std::string& name : known) namer.offer(name);
    for (const std::string& name : standardMapEntryNames()) namer.offer(name);
    if (const std::optional<std::string> list = readIfPossible(archive, std::string(kImportListEntry), kLargestScannedEntry)) {
        for (const std::string& path : importListPaths(*list)) namer.offer(path);
    }
    do {
        namer.scanUntilNothingNew();
    } while (namer.scanUnnamedEntries());

    std::vector<std::string> names;
    forEachListedEntry(archive, [&](const SFILE_FIND_DATA& found, bool named) {
        if (named) names.emplace_back(found.cFileName);
    });
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> modelEntryNames(const ArchiveHandle& archive) {
    std::vector<std::string> names;
    if (unnamedEntryCount(archive) > 0) {
        names = mapEntryNames(archive);
    } else {
        forEachListedEntry(archive, [&](const SFILE_FIND_DATA& found, bool) { names.emplace_back(found.cFileName); });
        std::sort(names.begin(), names.end());
    }
    std::erase_if(names, [](const std::string& name) { return !isModelEntryName(name); });
    return names;
}

std::vector<std::string> singleUnitEntryNames(const ArchiveHandle& archive) {
    std::vector<std::string> names;
    forEachListedEntry(archive, [&](const SFILE_FIND_DATA& found, bool named) {
        const std::string_view name = found.cFileName;
        const bool ownFile = name == kListFileEntry || name == kAttributesEntry || name == kSignatureEntry;
        if (named && !ownFile && (found.dwFileFlags & MPQ_FILE_SINGLE_UNIT) != 0) names.emplace_back(name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The entry reads to its end under its name.
bool readsToItsEnd(const ArchiveHandle& archive, const char* name) {
    HANDLE handle = nullptr;
    if (!SFileOpenFileEx(archive.get(), name, SFILE_OPEN_FROM_MPQ, &handle)) return false;
    const MapEntryHandle entry(handle, MapEntryHandle::Mode::Reading);
    const DWORD size = SFileGetFileSize(handle, nullptr);
    if (size == SFILE_INVALID_SIZE) return false;
    std::string chunk(kReadChunk, '\0');
    for (DWORD done = 0; done < size;) {
        DWORD read = 0;
        const DWORD wanted = std::min<DWORD>(kReadChunk, size - done);
        if (!SFileReadFile(handle, chunk.data(), wanted, &read, nullptr) || read != wanted) return false;
        done += read;
    }
    return true;
}

}  // namespace

std::size_t unreadableEntryCount(const ArchiveHandle& archive, const std::vector<std::uint32_t>& blocks) {
    if (blocks.empty()) return 0;
    std::vector<std::string> names;
    forEachListedEntry(archive, [&](const SFILE_FIND_DATA& found, bool named) {
        if (named && std::find(blocks.begin(), blocks.end(), found.dwBlockIndex) != blocks.end()) {
            names.emplace_back(found.cFileName);
        }
    });
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [&](const std::string& name) {
        return !readsToItsEnd(archive, name.c_str());
    }));
}

std::size_t unnamedEntryCount(const ArchiveHandle& archive) {
    std::size_t unnamed = 0;
    forEachListedEntry(archive, [&](const SFILE_FIND_DATA&, bool named) {
        if (!named) ++unnamed;
    });
    return unnamed;
}

}  // namespace w3x
