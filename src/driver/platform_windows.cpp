#ifdef _WIN32

#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "driver/platform.h"

namespace w3x::platform {

namespace {

// The folder part of a path, "." when it has none.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

}  // namespace

void setRussianLocale() {
    std::setlocale(LC_ALL, "Russian");
    // The texts are Windows-1251 bytes; a console set to another code page
    // would show them as the wrong letters.
    SetConsoleOutputCP(1251);
}

std::uint32_t copyFileReplacing(const std::string& source, const std::string& destination) {
    char temporary[MAX_PATH + 1] = {};
    if (GetTempFileNameA(folderOf(destination).c_str(), "w3x", 0, temporary) == 0) {
        return GetLastError();
    }
    if (!CopyFileA(source.c_str(), temporary, FALSE)) {
        const DWORD code = GetLastError();
        DeleteFileA(temporary);
        return code;
    }
    // CopyFileA keeps the source's attributes; a read-only input must still
    // give a copy that can be converted.
    SetFileAttributesA(temporary, FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExA(temporary, destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD code = GetLastError();
        DeleteFileA(temporary);
        return code;
    }
    return 0;
}

void removeFile(const std::string& path) { DeleteFileA(path.c_str()); }

void writeConsoleLine(std::string_view cp1251Bytes) {
    std::fwrite(cp1251Bytes.data(), 1, cp1251Bytes.size(), stdout);
    std::fputc('\n', stdout);  // text mode: the runtime writes CR LF
    std::fflush(stdout);
}

void pause() { std::system("pause"); }

}  // namespace w3x::platform

#endif  // _WIN32
