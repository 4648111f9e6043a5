#pragma once

// The few operating-system services the tool needs, written for what it does
// with them: a POSIX implementation (platform_posix.cpp) and a Windows one
// (platform_windows.cpp), each compiled only on its own system.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// Paths inside the tool are std::string: bytes on POSIX, UTF-8 on Windows.
// The path as the standard library names files.
std::filesystem::path fileSystemPath(const std::string& path);

// The reverse: a path of the standard library's as the tool holds paths.
inline std::string toolPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A path for a line of console text: on Windows the UTF-8 path in
// Windows-1251, with '?' for what that code page lacks; on POSIX as it is.
std::string consoleText(const std::string& path);

// A path as one word of a command line that the user can paste back into
// the system's shell: as it is when it holds nothing the shell would take
// apart; otherwise quoted, on POSIX in single quotes (a quote inside as
// '\''), on Windows in double quotes, as cmd.exe takes them.
std::string shellWord(const std::string& path);

#ifdef _WIN32
// The command line's wide arguments in UTF-8, for the run.
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv);

// The path as the wide Windows calls (and StormLib's wide build) take it:
// UTF-16, full, in the "\\?\" form that lifts the MAX_PATH limit.
std::wstring nativePath(const std::string& path);
#endif

// True when something other than a folder is at the path.
bool fileExists(const std::string& path);

// Up to `n` bytes from the start of the file, for the check report's look at
// what lies in front of the archive: fewer when the file is shorter, none
// when it cannot be opened or read.
std::string readFileStart(const std::string& path, std::size_t n);

// The path made absolute against the working folder.
std::string absolutePath(const std::string& path);

// The folder that holds the running executable, without a trailing
// separator; empty when the system does not say.
std::string executableFolder();

// Interruptions: Ctrl-C (SIGINT), SIGTERM and SIGHUP on POSIX; Ctrl-C,
// Ctrl-Break and a closed console window, logoff or shutdown on Windows. From
// this call on, an interruption deletes the run's temporary copy (and the
// compaction's work file beside it) and ends the process: on POSIX at once,
// from the signal handler, with status 128 + the signal's number; on Windows,
// where the console's handler runs on a thread of its own while the archive
// holds the file open, at the run's next stopIfInterrupted.
void handleInterruptions();

// A scratch folder of the run's own (the check report's full conversion),
// which an interruption also removes: the named files in it, then the folder.
// On Windows the run's own cleanup does it, as it unwinds from
// stopIfInterrupted. Forgotten again by forgetScratchFolder.
void removeOnInterruption(const std::string& folder, const std::vector<std::string>& files);
void forgetScratchFolder();

// Thrown by stopIfInterrupted; the run catches it once it has released
// everything (the archive closed, the temporary deleted) and calls
// exitInterrupted.
struct Interrupted {};

// Throws Interrupted when an interruption is waiting (only ever on Windows).
void stopIfInterrupted();

// Ends the process with the interruption's status.
[[noreturn]] void exitInterrupted();

// The "pause" at the end of every run: shows the prompt, and waits for one key
// (all the bytes it sends) only when both standard input and standard output
// are terminals, that is when a person sees the prompt and can answer it.
void pause();

}  // namespace w3x::platform
