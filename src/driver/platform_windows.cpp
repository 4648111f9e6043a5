#ifdef _WIN32

// Paths inside the tool are UTF-8 std::string; every call that names a file
// is the wide one, given the path in UTF-16 and in the extended "\\?\" form,
// so that a name outside the ANSI code page (a map named in Chinese, a
// Cyrillic folder on a Windows set to another code page) and a path longer
// than MAX_PATH both work. Console texts stay Windows-1251.

#include <windows.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "driver/messages.h"
#include "driver/platform.h"

namespace w3x::platform {

namespace {

// The console event that interrupts the run, plus one; 0 while there is none.
// The console's handler runs on a thread of its own.
std::atomic<unsigned long> gInterruption{0};
// Set by the run once it has released everything after an interruption.
HANDLE gCleanedUp = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
    gInterruption = event + 1;
    // Ctrl-C and Ctrl-Break: the run stops at its next step and exits.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // A closed window, logoff or shutdown: the process ends when this returns,
    // and the system waits about five seconds at most; the run has that long
    // to close the archive and delete its temporary copy.
    if (gCleanedUp != nullptr) WaitForSingleObject(gCleanedUp, 4500);
    return TRUE;
}

// Both ends are the console itself (not a pipe, a file or NUL).
bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string narrow(const std::wstring& wide, UINT codePage = CP_UTF8) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

// The full path, with "." and ".." resolved and '/' turned into '\'; the
// extended form below does none of that itself.
std::wstring fullPath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(size);
    return full;
}

// Wide calls take paths of up to 32767 characters in the "\\?\" form
// ("\\?\UNC\server\share\..." for a network path).
std::wstring extendedPath(const std::string& utf8) {
    const std::wstring wide = widen(utf8);
    if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
    const std::wstring full = fullPath(wide);
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Cancels CopyFileExW once an interruption is waiting.
DWORD CALLBACK copyProgress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE,
                            HANDLE, LPVOID) {
    return gInterruption != 0 ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

}  // namespace

std::vector<std::string> utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(narrow(argv[i]));
    return arguments;
}

std::wstring nativePath(const std::string& path) { return extendedPath(path); }

std::filesystem::path fileSystemPath(const std::string& path) { return std::filesystem::path(extendedPath(path)); }

void setRussianLocale() {
    std::setlocale(LC_ALL, "Russian");
    // The texts are Windows-1251 bytes; a console set to another code page
    // would show them as the wrong letters.
    SetConsoleOutputCP(1251);
}

std::string shellWord(const std::string& path) {
    // The characters after which cmd.exe needs a file name quoted (cmd /?);
    // a Windows path cannot hold a double quote.
    constexpr std::string_view kSpecial = " \t&()[]{}^=;!'+,`~%<>|";
    if (!path.empty() && path.find_first_of(kSpecial) == std::string::npos) return path;
    return '"' + path + '"';
}

bool fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(extendedPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string readFileStart(const std::string& path, std::size_t n) {
    HANDLE file = CreateFileW(nativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        DWORD part = 0;
        const DWORD want = static_cast<DWORD>(n - got);
        if (!ReadFile(file, bytes.data() + got, want, &part, nullptr) || part == 0) break;
        got += part;
    }
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

std::string absolutePath(const std::string& path) { return narrow(fullPath(widen(path))); }

std::string executableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return "";
        if (size < name.size()) {
            name.resize(size);
            break;
        }
        name.resize(name.size() * 2);  // cut short: try a larger buffer
    }
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return "";
    return narrow(name.substr(0, slash));
}

std::string consoleText(const std::string& utf8) { return narrow(widen(utf8), 1251); }

std::uint32_t checkReplaceable(const std::string& destination) {
    const DWORD attributes = GetFileAttributesW(extendedPath(destination).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? 0 : code;
    }
    // What MoveFileExW would answer for either, only before the work.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
    return 0;
}

std::uint32_t copyToTemporary(const std::string& source, const std::string& destination, std::string& temporary) {
    // NAME_CONVERTED.w3x.XXXXXX, made with CREATE_NEW so that it is ours.
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    DWORD code = ERROR_FILE_EXISTS;
    for (DWORD attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06lx", static_cast<unsigned long>((seed + attempt * 7919) & 0xFFFFFF));
        temporary = destination + suffix;
        const HANDLE file = CreateFileW(extendedPath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            code = 0;
        } else {
            code = GetLastError();
        }
    }
    if (code != 0) {
        temporary.clear();
        return code;
    }
    const std::wstring to = extendedPath(temporary);
    if (!CopyFileExW(extendedPath(source).c_str(), to.c_str(), copyProgress, nullptr, nullptr, 0)) {
        code = GetLastError();
        removeTemporary(temporary);
        temporary.clear();
        return code;
    }
    // The copy keeps the source's attributes; a read-only input must still
    // give a copy that can be converted.
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    return 0;
}

std::uint32_t replaceWithTemporary(const std::string& temporary, const std::string& destination) {
    if (!MoveFileExW(extendedPath(temporary).c_str(), extendedPath(destination).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return GetLastError();
    }
    return 0;
}

void removeTemporary(const std::string& temporary) {
    DeleteFileW(extendedPath(temporary).c_str());
    // StormLib compacts an archive through "NAME.tmp" beside it.
    DeleteFileW(extendedPath(temporary + ".tmp").c_str());
}

void writeConsoleLine(std::string_view cp1251Bytes) {
    std::fwrite(cp1251Bytes.data(), 1, cp1251Bytes.size(), stdout);
    std::fputc('\n', stdout);  // text mode: the runtime writes CR LF
    std::fflush(stdout);
}

void handleInterruptions() {
    if (gCleanedUp == nullptr) gCleanedUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// The run removes its scratch folder itself as it unwinds from
// stopIfInterrupted; nothing to remember here.
void removeOnInterruption(const std::string&, const std::vector<std::string>&) {}
void forgetScratchFolder() {}

void stopIfInterrupted() {
    if (gInterruption != 0) throw Interrupted{};
}

void exitInterrupted() {
    if (gCleanedUp != nullptr) SetEvent(gCleanedUp);
    // The status of a console program ended by Ctrl-C.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void pause() {
    // Only a person at the console sees the prompt and can answer it; the
    // command processor's pause reads one whole key.
    if (isConsole(STD_INPUT_HANDLE) && isConsole(STD_OUTPUT_HANDLE)) {
        std::system("pause");
        return;
    }
    writeConsoleLine(messages::kPausePrompt);
}

}  // namespace w3x::platform

#endif  // _WIN32
