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

std::uint32_t checkReplaceable(const std::string& destination) {
    const DWORD attributes = GetFileAttributesA(destination.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? 0 : code;
    }
    // What MoveFileEx would answer for either, only before the work.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
    return 0;
}

std::uint32_t copyToTemporary(const std::string& source, const std::string& destination, std::string& temporary) {
    char name[MAX_PATH + 1] = {};
    if (GetTempFileNameA(folderOf(destination).c_str(), "w3x", 0, name) == 0) return GetLastError();
    temporary = name;
    if (!CopyFileA(source.c_str(), name, FALSE)) {
        const DWORD code = GetLastError();
        removeTemporary(temporary);
        temporary.clear();
        return code;
    }
    // CopyFileA keeps the source's attributes; a read-only input must still
    // give a copy that can be converted.
    SetFileAttributesA(name, FILE_ATTRIBUTE_NORMAL);
    return 0;
}

std::uint32_t replaceWithTemporary(const std::string& temporary, const std::string& destination) {
    if (!MoveFileExA(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING)) return GetLastError();
    return 0;
}

void removeTemporary(const std::string& temporary) {
    DeleteFileA(temporary.c_str());
    // StormLib compacts an archive through "NAME.tmp" beside it.
    DeleteFileA((temporary + ".tmp").c_str());
}

void writeConsoleLine(std::string_view cp1251Bytes) {
    std::fwrite(cp1251Bytes.data(), 1, cp1251Bytes.size(), stdout);
    std::fputc('\n', stdout);  // text mode: the runtime writes CR LF
    std::fflush(stdout);
}

void pause() { std::system("pause"); }

}  // namespace w3x::platform

#endif  // _WIN32
