/*
 * Reads a file's first bytes through POSIX descriptor calls, in a loop because one read may return
 * fewer bytes than asked.
 */
#ifndef _WIN32

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "check/file_start.h"

namespace w3x::platform {

std::string readFileStart(const std::string& path, std::size_t n) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        const ssize_t part = ::read(fd, bytes.data() + got, n - got);
        // A signal came before any byte did: read again.
        if (part < 0 && errno == EINTR) continue;
        if (part <= 0) break;
        got += static_cast<std::size_t>(part);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace w3x::platform

#endif  // !_WIN32
