/*
 * Reads a file's first bytes through a Win32 handle, looping until enough have come.
 */
#ifdef _WIN32

#include <windows.h>

#include "check/file_start.h"
#include "driver/platform.h"

namespace w3x::platform {

std::string readFileStart(const std::string& path, std::size_t n) {
    // Sharing for writing lets the open succeed while another program holds the file open for
    // writing.
    HANDLE file = CreateFileW(nativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        DWORD part = 0;
        const DWORD want = static_cast<DWORD>(n - got);
        // Success with zero bytes is the end of the file.
        if (!ReadFile(file, bytes.data() + got, want, &part, nullptr) || part == 0) break;
        got += part;
    }
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

}  // namespace w3x::platform

#endif  // _WIN32
