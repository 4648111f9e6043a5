#pragma once

// The few operating-system services the tool needs, written for what it does
// with them: a POSIX implementation (platform_posix.cpp) and a Windows one
// (platform_windows.cpp), each compiled only on its own system.

#include <cstdint>
#include <string>
#include <string_view>

namespace w3x::platform {

// Sets the process locale to Russian; where no such locale exists the run
// carries on with the one it has.
void setRussianLocale();

// The converted copy is made in a temporary file beside its final name and
// renamed over that name only once it is complete, so a run that stops
// part-way leaves the folder as it found it.
//
// 0 when a file at `destination` could be replaced by that rename, or the
// system's error code when it could not: a folder, or a read-only file. (A
// link there is replaced itself, never followed.)
std::uint32_t checkReplaceable(const std::string& destination);

// Copies source into a new temporary file in destination's folder, named
// after destination, and sets `temporary` to its path. The copy gets ordinary
// new-file permissions whatever the source's are. Returns 0, or the system's
// error code of the step that failed, in which case no temporary is left.
std::uint32_t copyToTemporary(const std::string& source, const std::string& destination, std::string& temporary);

// Renames the temporary over destination in one step, replacing a file
// there. Returns 0 or the system's error code.
std::uint32_t replaceWithTemporary(const std::string& temporary, const std::string& destination);

// Deletes the temporary, with the work file that compacting the archive in
// it may have left beside it.
void removeTemporary(const std::string& temporary);

// Writes one console line: the Windows-1251 bytes, a line end, a flush. The
// bytes go out as they are, except on a terminal that is not a Windows console,
// which is shown the same text in UTF-8 so that a person can read it.
void writeConsoleLine(std::string_view cp1251Bytes);

// The "pause" at the end of every run: waits for a key when a person can press
// one, and returns at once when standard input is not a terminal.
void pause();

}  // namespace w3x::platform
