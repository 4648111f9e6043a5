#ifdef _WIN32

#include <windows.h>

#include "check/file_start.h"

namespace w3x::platform {

namespace {

// UTF-8 to the UTF-16 that the wide file calls take; empty when the bytes are
// not UTF-8.
std::wstring widePath(const std::string& path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace

std::string readFileStart(const std::string& path, std::size_t n) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) return {};
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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

}  // namespace w3x::platform

#endif  // _WIN32
