#pragma once

// war3map.wts, the map's string table: the texts that war3map.w3i, the
// triggers and the object data name by a reference "TRIGSTR_n" instead of
// holding them. A text file in UTF-8 (a byte order mark may come first), in
// blocks:
//
//   STRING n
//   // a comment line, optional (the newer editors name the text's owner)
//   {
//   the text, any number of lines
//   }
//
// n is decimal and may have leading zeros ("TRIGSTR_007" names string 7).
// Lines end in CR LF as the editors write them; a file that went through
// other tools may have LF or CR alone, and all three are taken.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w3x {

// The string table's archive entry.
inline constexpr std::string_view kStringTableEntry = "war3map.wts";

// The number n of a text that is a reference "TRIGSTR_n" and nothing else;
// nothing for any other text.
std::optional<std::uint32_t> triggerStringNumber(std::string_view text);

// The text of string n in `table`: the bytes between the line of "{" and the
// line of "}", its own line ends inside kept as they are. Nothing when the
// table has no string n, or its block ends before a "}".
std::optional<std::string> tableString(std::string_view table, std::uint32_t number);

// `text` with a reference resolved through `table` (nullptr: the map has no
// string table); any other text, and a reference to a string the table
// lacks, as it is.
std::string resolvedText(const std::string& text, const std::string* table);

}  // namespace w3x
