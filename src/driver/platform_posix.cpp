#ifndef _WIN32

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>

#include "driver/cp1251.h"
#include "driver/messages.h"
#include "driver/platform.h"

namespace w3x::platform {

namespace {

std::uint32_t lastError() { return static_cast<std::uint32_t>(errno); }

// What the signal handler cleans up. The handler may only read memory and
// call async-signal-safe functions, so the paths live in fixed buffers,
// written only while the termination signals are blocked.
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char kCompactionSuffix[] = ".tmp";  // StormLib compacts through NAME.tmp
char gTemporary[PATH_MAX];
char gCompactionFile[PATH_MAX + sizeof kCompactionSuffix];
volatile sig_atomic_t gHasTemporary = 0;
// A scratch folder and the files it may hold, each path zero-terminated one
// after the other, the folder last.
constexpr std::size_t kScratchPaths = 4;
char gScratch[kScratchPaths + 1][PATH_MAX];
volatile sig_atomic_t gScratchPaths = 0;
// The terminal's settings while "pause" has it in single-key mode.
termios gTerminal{};
volatile sig_atomic_t gTerminalChanged = 0;

extern "C" void onTerminationSignal(int signal) {
    if (gHasTemporary) {
        ::unlink(gTemporary);
        ::unlink(gCompactionFile);
    }
    for (sig_atomic_t i = 0; i < gScratchPaths; ++i) {
        if (i + 1 < gScratchPaths) {
            ::unlink(gScratch[i]);
        } else {
            ::rmdir(gScratch[i]);
        }
    }
    if (gTerminalChanged) ::tcsetattr(STDIN_FILENO, TCSANOW, &gTerminal);
    ::_exit(128 + signal);
}

// Blocks the termination signals for its lifetime.
class TerminationBlocked {
public:
    TerminationBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kTerminationSignals) sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~TerminationBlocked() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    TerminationBlocked(const TerminationBlocked&) = delete;
    TerminationBlocked& operator=(const TerminationBlocked&) = delete;

private:
    sigset_t saved_{};
};

// Called with the termination signals blocked.
void rememberTemporary(const std::string& path) {
    path.copy(gTemporary, path.size());
    gTemporary[path.size()] = '\0';
    const std::string compaction = path + kCompactionSuffix;
    compaction.copy(gCompactionFile, compaction.size());
    gCompactionFile[compaction.size()] = '\0';
    gHasTemporary = 1;
}

void forgetTemporary() { gHasTemporary = 0; }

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
    if (temporary.size() >= sizeof gTemporary) {
        ::close(in);
        temporary.clear();
        return ENAMETOOLONG;
    }
    int out = -1;
    {
        // No interruption between the file's creation and its registration.
        TerminationBlocked blocked;
        out = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (out >= 0) rememberTemporary(temporary);
    }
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
    // An interruption after the rename finds nothing under the old name.
    if (::rename(temporary.c_str(), destination.c_str()) != 0) return lastError();
    forgetTemporary();
    return 0;
}

void removeTemporary(const std::string& temporary) {
    ::unlink(temporary.c_str());
    ::unlink((temporary + kCompactionSuffix).c_str());
    forgetTemporary();
}

std::filesystem::path fileSystemPath(const std::string& path) { return path; }

std::string consoleText(const std::string& path) { return path; }

std::string shellWord(const std::string& path) {
    // Letters, digits, bytes of non-ASCII characters and a few signs that no
    // POSIX shell gives a meaning inside a word.
    const auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
               byte >= 0x80 || std::string_view("_-./,:+@%=").find(c) != std::string_view::npos;
    };
    if (!path.empty() && std::all_of(path.begin(), path.end(), plain)) return path;
    std::string word = "'";
    for (const char c : path) {
        if (c == '\'') {
            word += "'\\''";
        } else {
            word += c;
        }
    }
    word += '\'';
    return word;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string readFileStart(const std::string& path, std::size_t n) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        const ssize_t part = ::read(fd, bytes.data() + got, n - got);
        if (part < 0 && errno == EINTR) continue;
        if (part <= 0) break;
        got += static_cast<std::size_t>(part);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), folder.size()) == nullptr) return path;
    folder.resize(folder.find('\0'));
    return folder + "/" + path;
}

std::string executableFolder() {
    // Linux names the executable in /proc; where there is no such link the
    // folder is not known and only the other places are looked in.
    std::string target(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) return "";
    target.resize(static_cast<std::size_t>(size));
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : target.substr(0, slash);
}

void handleInterruptions() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The handler must not be interrupted by the next signal half-way.
    for (const int signal : kTerminationSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kTerminationSignals) {
        // A signal the run was started ignoring (nohup, a background job)
        // stays ignored.
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void removeOnInterruption(const std::string& folder, const std::vector<std::string>& files) {
    const TerminationBlocked blocked;
    gScratchPaths = 0;
    std::size_t count = 0;
    for (const std::string& path : files) {
        if (count == kScratchPaths || path.size() >= PATH_MAX) continue;
        path.copy(gScratch[count], path.size());
        gScratch[count][path.size()] = '\0';
        ++count;
    }
    if (folder.size() >= PATH_MAX) return;  // too long to remember: left as it is
    folder.copy(gScratch[count], folder.size());
    gScratch[count][folder.size()] = '\0';
    gScratchPaths = static_cast<sig_atomic_t>(count + 1);
}

void forgetScratchFolder() {
    const TerminationBlocked blocked;
    gScratchPaths = 0;
}

void stopIfInterrupted() {}

// Never reached: stopIfInterrupted never throws here.
void exitInterrupted() { ::_exit(128 + SIGINT); }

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
    // Only a person at a terminal sees the prompt and can answer it: with
    // the output piped (w3x126 map.w3x | tee log) the prompt is not shown,
    // and the wait would hang silently.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return;

    // One key, without waiting for a line end and without echoing it.
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
    {
        TerminationBlocked blocked;
        gTerminal = saved;
        gTerminalChanged = 1;
    }
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key[64];
    ssize_t got = 0;
    while ((got = ::read(STDIN_FILENO, key, 1)) < 0 && errno == EINTR) {
    }
    // A key can send several bytes (an arrow: ESC [ A), which arrive
    // together; the rest of them are read here, up to a tenth of a second of
    // quiet, so that they do not spill into the shell.
    if (got > 0) {
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        while ((got = ::read(STDIN_FILENO, key, sizeof key)) > 0 || (got < 0 && errno == EINTR)) {
        }
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    gTerminalChanged = 0;
}

}  // namespace w3x::platform

#endif  // !_WIN32
