#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>

#include "driver/cp1251.h"
#include "driver/messages.h"
#include "driver/platform.h"

namespace w3x::platform {

namespace {

std::uint32_t lastError() { return static_cast<std::uint32_t>(errno); }

// Writes the whole buffer, resuming after signals and partial writes.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies everything from one descriptor to the other; 0 or the error code.
std::uint32_t copyContents(int from, int to) {
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        if (got == 0) return 0;
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return lastError();
    }
}

}  // namespace

void setRussianLocale() {
    // The Windows name first, then the usual POSIX names; text bytes are never
    // converted by the locale, so going on without one changes nothing printed.
    if (std::setlocale(LC_ALL, "Russian") != nullptr) return;
    if (std::setlocale(LC_ALL, "ru_RU.CP1251") != nullptr) return;
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
}

std::uint32_t checkReplaceable(const std::string& destination) {
    struct stat st {};
    if (::lstat(destination.c_str(), &st) != 0) return errno == ENOENT ? 0 : lastError();
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISLNK(st.st_mode)) return 0;
    // rename() would replace even a file nobody may write; a read-only copy
    // is one the user protected, so it is refused as Windows refuses it.
    // (The mode bits are asked too, since the superuser may write anything.)
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(destination.c_str(), W_OK) != 0) {
        return EACCES;
    }
    return 0;
}

std::uint32_t copyToTemporary(const std::string& source, const std::string& destination, std::string& temporary) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return lastError();

    temporary = destination + ".XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        const std::uint32_t code = lastError();
        ::close(in);
        temporary.clear();
        return code;
    }

    // mkstemp creates the file for its owner only; give it what a new file
    // of this user would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::uint32_t code = 0;
    if (::fchmod(out, 0666 & ~mask) != 0) code = lastError();
    if (code == 0) code = copyContents(in, out);
    ::close(in);
    if (::close(out) != 0 && code == 0) code = lastError();
    if (code != 0) {
        removeTemporary(temporary);
        temporary.clear();
    }
    return code;
}

std::uint32_t replaceWithTemporary(const std::string& temporary, const std::string& destination) {
    if (::rename(temporary.c_str(), destination.c_str()) != 0) return lastError();
    return 0;
}

void removeTemporary(const std::string& temporary) {
    ::unlink(temporary.c_str());
    // StormLib compacts an archive through "NAME.tmp" beside it.
    ::unlink((temporary + ".tmp").c_str());
}

void writeConsoleLine(std::string_view cp1251Bytes) {
    if (::isatty(STDOUT_FILENO)) {
        const std::string shown = cp1251::toUtf8(cp1251Bytes);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
    } else {
        std::fwrite(cp1251Bytes.data(), 1, cp1251Bytes.size(), stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void pause() {
    writeConsoleLine(messages::kPausePrompt);
    if (!::isatty(STDIN_FILENO)) return;

    // One key, without waiting for a line end and without echoing it.
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key = 0;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace w3x::platform

#endif  // !_WIN32
