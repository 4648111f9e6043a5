#pragma once

// The first bytes of a file on disk, for the report's look at what lies in
// front of the archive. One implementation per system (file_start_posix.cpp,
// file_start_windows.cpp), each compiled only on its own.

#include <cstddef>
#include <string>

namespace w3x::platform {

// Up to `n` bytes from the start of the file: fewer when the file is shorter,
// none when it cannot be opened or read. The path is UTF-8 on Windows.
std::string readFileStart(const std::string& path, std::size_t n);

}  // namespace w3x::platform
