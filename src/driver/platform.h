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

// Copies source to destination, replacing a file already there. The bytes go
// into a new temporary file in the destination's folder, which is then renamed
// over the destination: a destination that is a link is replaced, never
// followed, so the copy cannot write through it into another file, the input
// map included. The copy gets ordinary new-file permissions whatever the
// source's are. Returns 0, or the system's error code of the step that failed.
std::uint32_t copyFileReplacing(const std::string& source, const std::string& destination);

// Deletes a file; a file that is not there is not an error.
void removeFile(const std::string& path);

// Writes one console line: the Windows-1251 bytes, a line end, a flush. The
// bytes go out as they are, except on a terminal that is not a Windows console,
// which is shown the same text in UTF-8 so that a person can read it.
void writeConsoleLine(std::string_view cp1251Bytes);

// The "pause" at the end of every run: waits for a key when a person can press
// one, and returns at once when standard input is not a terminal.
void pause();

}  // namespace w3x::platform
