#pragma once

// The names of a map's entries. An MPQ archive keeps no names, only two
// hashes of each name; its (listfile) is a plain list of names that a reader
// may use, and the tools that protect maps remove it. StormLib can then read
// an entry only when asked for it by name, and compacts an archive only when
// it knows the name of every entry: an encrypted entry's key is made from its
// name (and, with MPQ_FILE_FIX_KEY, from its position), so an entry it cannot
// name it can neither decrypt nor move.
//
// The names the tool finds in the map itself: the standard names of the map
// files any editor from 1.0 to 2.0 writes, the paths war3map.imp lists, and
// the paths that the map's texts and models name (the script, object data,
// text files, model texture paths), each also with the extensions the game
// swaps when it loads a file.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace w3x {

class ArchiveHandle;

// The archive's own files, written by the editors and by StormLib.
inline constexpr std::string_view kListFileEntry = "(listfile)";
inline constexpr std::string_view kAttributesEntry = "(attributes)";
inline constexpr std::string_view kSignatureEntry = "(signature)";

// war3map.imp, the editor's list of the map's imported files (the game does
// not read it): int32 version, int32 count, then per file a flag byte and a
// zero-terminated path.
inline constexpr std::string_view kImportListEntry = "war3map.imp";
// The folder the editors put imports in; the oldest ones list an import's
// path relative to it.
inline constexpr std::string_view kImportFolder = "war3mapImported\\";

// Every standard name of a map file, those defined beside their readers
// included; each name once.
std::vector<std::string> standardMapEntryNames();

// The paths war3map.imp lists, each as given and inside kImportFolder
// (editors differ in which of the two they mean). Reads what it can of a
// cut-off or damaged list and stops there.
std::vector<std::string> importListPaths(std::string_view bytes);

// Whether the paths of an entry's text or strings are looked for
// (pathsNamedIn): scripts, object data and the other files that name files,
// text files, models. By the name's extension.
bool namesOtherEntries(std::string_view entryName);

// The paths that the text or strings in `bytes` may name: every quoted or
// delimited string that ends in an extension, with a JASS string's doubled
// backslashes made single, each also with the extension swapped as the game
// swaps it on loading (.mdl and .mdx, .blp, .tga and .dds), a model's portrait
// beside it, and inside kImportFolder. Added to `paths`, until it holds some
// tens of thousands.
void pathsNamedIn(std::string_view bytes, std::set<std::string>& paths);

// Asks the archive for every name the map gives (the standard names, those of
// war3map.imp, those its texts and models name, until nothing new turns up),
// so that StormLib records the name of each entry it finds. The entries still
// unnamed are read too, through StormLib's stand-in names, for the names they
// hold; entries that cannot be read are passed over. Then the names of all the entries StormLib
// knows, (listfile)'s among them, sorted; entries that remain unnamed are not
// in it.
std::vector<std::string> mapEntryNames(const ArchiveHandle& archive);

// The names of the model entries (.mdx, models/mdx_model.h) the archive
// holds, sorted: those StormLib knows, and when it knows too few, those
// mapEntryNames finds. A model nothing in the map names is not found.
std::vector<std::string> modelEntryNames(const ArchiveHandle& archive);

// The named entries that the archive stores as a single unit
// (MPQ_FILE_SINGLE_UNIT: one compressed piece, not sectors). Warcraft III's
// Storm reads no such entry of a map: it takes every entry for one stored in
// sectors, and StormLib does the same once a map header stands in front of
// the archive. The archive's own files, which StormLib writes anew on
// closing, are not among them.
std::vector<std::string> singleUnitEntryNames(const ArchiveHandle& archive);

// How many of the archive's entries StormLib knows no name of.
std::size_t unnamedEntryCount(const ArchiveHandle& archive);

// How many of the named entries in the given blocks StormLib cannot read to
// their end under their names.
std::size_t unreadableEntryCount(const ArchiveHandle& archive, const std::vector<std::uint32_t>& blocks);

}  // namespace w3x
