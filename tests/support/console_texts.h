#pragma once

// The tool's console texts as the tests expect them: Windows-1251 bytes made
// from UTF-8 by the system's own conversion (iconv on POSIX, the Windows code
// page tables on Windows), so that expected lines do not come from the
// tool's own tables.

#include <string>
#include <string_view>

namespace w3x::testing {

// UTF-8 text to Windows-1251 bytes; throws for a character that code page lacks.
std::string win1251(std::string_view utf8);

// The message of a map whose data cannot be what it claims to be (UTF-8).
inline const std::string kGeneralMessage =
    "Произошла непредвиденная ошибка, возможно карта изначально была повреждена!";

}  // namespace w3x::testing
