/*
 * Runs the built tool as a child process in a temporary folder and returns its output, errors and
 * exit status. A test fills a Workspace with catalogues and a map, then runs the tool to its end
 * or holds it as a BackgroundRun; both paths start in startBinary and are closed by finish. Map
 * runs also check that the input map stays untouched. The rest builds the smallest map entries and
 * the Windows-1251 transcripts that the captured output is compared with.
 */
#include "support/end_to_end.h"

#include <dirent.h>
#include <grp.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/manifest.h"

namespace w3x::testing {

using mapbuilder::ArchiveEntry;
using mapbuilder::ByteWriter;

// TMPDIR is used unless unset or empty, then /tmp. mkdtemp overwrites the six X in place, which is
// why the pattern is a modifiable string and is stored only afterwards.
Workspace::Workspace() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/w3x126-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
}

// Both calls take an error code instead of throwing, since an exception leaving a destructor would
// end the test program.
Workspace::~Workspace() {
    std::error_code ignored;
    // Folders a test made read-only must become writable again to be removed.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

void Workspace::writeFile(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers all failures: a stream that did not open or write stays failed, and flush
    // reports it along with errors on the buffered rest.
    if (!out.flush()) throw std::runtime_error("cannot write " + path(name));
}

std::string Workspace::readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path(name));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Workspace::exists(const std::string& name) const {
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    return ::lstat(path(name).c_str(), &st) == 0;
}

// Names of the direct entries only, subfolders included but not entered. After a run as another
// user the set also holds ".w3x126", the copy startBinary makes.
std::set<std::string> Workspace::files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void Workspace::writeCatalogues(std::string_view for132, std::string_view for126) const {
    writeFile("TriggerData_JNGP_32.txt", for132);
    writeFile("TriggerData_JNGP_26.txt", for126);
}

void Workspace::buildMap(const std::string& name, const std::vector<ArchiveEntry>& entries,
                         const mapbuilder::ArchiveOptions& options) const {
    mapbuilder::buildArchive(path(name), entries, options);
}

namespace {

// Reads from the start whatever the position is: the child wrote through the same open file, so
// its writes left the shared position at the end. An interrupted read is repeated; another error
// ends the text at what was read.
std::string readDescriptor(int fd) {
    std::string bytes;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

struct FileStamp {
    std::string bytes;
    timespec modified{};
};

// A file that cannot be examined gives the empty stamp, no bytes and time zero, so a map missing
// both before and after a run compares as unchanged.
FileStamp stamp(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.modified = st.st_mtim;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    s.bytes = bytes.str();
    return s;
}

}  // namespace

namespace {

// A started child: its process id and the unlinked files that collect its
// standard output and standard error.
struct Started {
    // Above 0 while a child is running or not yet reaped; finish sets it back to -1, and the
    // BackgroundRun destructor relies on that.
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
};

// Starts the child and returns at once; the caller must pass the result to finish, which reaps the
// child and closes both files. argvStrings comes in as the words of a wrapper command, or empty,
// and the binary and its arguments are appended. An asUser of -1 keeps the current user.
Started startBinary(const Workspace& workspace, std::vector<std::string> argvStrings, const std::string& binaryArg,
                    const std::vector<std::string>& args, int asUser) {
    // Output goes to unlinked temporary files, so nothing is left in the
    // workspace and a large output cannot block the child.
    char outName[] = "/tmp/w3x126-out-XXXXXX";
    char errName[] = "/tmp/w3x126-err-XXXXXX";
    Started started;
    started.outFd = ::mkstemp(outName);
    started.errFd = ::mkstemp(errName);
    if (started.outFd < 0 || started.errFd < 0) throw std::runtime_error("mkstemp failed");
    ::unlink(outName);
    ::unlink(errName);

    // Another user may not reach the build folder; a copy of the binary in
    // the workspace, which that user can enter, runs the same code.
    std::string binary = binaryArg;
    if (asUser >= 0 && static_cast<uid_t>(asUser) != ::geteuid()) {
        binary = workspace.path(".w3x126");
        std::filesystem::copy_file(binaryArg, binary, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(binary, std::filesystem::perms(0755));
    }
    argvStrings.push_back(binary);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argvStrings, so it must not grow or change from here until execv;
    // the closing null marks the end of the list.
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    started.pid = ::fork();
    if (started.pid < 0) throw std::runtime_error("fork failed");
    if (started.pid == 0) {
        ::dup2(started.outFd, STDOUT_FILENO);
        ::dup2(started.errFd, STDERR_FILENO);
        ::close(STDIN_FILENO);  // the tool must never wait for a key here
        // The order matters: groups and group id go first, because after setuid the process no
        // longer has the right to change them. The folder is entered only afterwards, so the other
        // user needs access to it.
        if (asUser >= 0 && static_cast<uid_t>(asUser) != ::geteuid()) {
            const auto id = static_cast<uid_t>(asUser);
            if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(125);
        }
        // Failures in the child show as exit statuses: 125 for the user switch, 126 for the
        // folder, 127 for a binary that could not be started. _exit skips destructors, so the
        // child does not remove the parent's workspace.
        if (::chdir(workspace.dir().c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return started;
}

// Waits first and reads afterwards, so that the collected output is complete. Use it once per
// child, since it also closes the descriptors.
RunResult finish(Started& started) {
    int status = 0;
    // A signal handled by the test process can interrupt the wait; only then is it repeated.
    while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
    }
    started.pid = -1;
    RunResult result;
    result.output = readDescriptor(started.outFd);
    result.errors = readDescriptor(started.errFd);
    ::close(started.outFd);
    ::close(started.errFd);
    // A child ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunResult runBinary(const Workspace& workspace, const std::vector<std::string>& args, int asUser,
                    bool measureMemory, const std::string& binary = W3X126_BINARY) {
    char memoryName[] = "/tmp/w3x126-mem-XXXXXX";
    std::vector<std::string> wrapper;
    if (measureMemory) {
        const int memoryFd = ::mkstemp(memoryName);
        if (memoryFd < 0) throw std::runtime_error("mkstemp failed");
        ::close(memoryFd);
        // With -o the figure goes to its own file instead of standard error, so a measured run can
        // still be checked for empty errors. %M is the peak resident memory in kilobytes.
        wrapper = {"/usr/bin/time", "-f", "%M", "-o", memoryName};
    }
    Started started = startBinary(workspace, wrapper, binary, args, asUser);
    RunResult result = finish(started);
    if (measureMemory) {
        std::ifstream memory(memoryName);
        memory >> result.peakMemoryKilobytes;
        ::unlink(memoryName);
    }
    return result;
}

// Compares the map before and after the run, and expects status 0 and nothing on standard error. A
// run meant to end differently has to go through runTool, which checks nothing.
RunResult runOnMapChecked(const Workspace& workspace, const std::string& mapName, int asUser, bool measureMemory) {
    const FileStamp before = stamp(workspace.path(mapName));
    RunResult result = runBinary(workspace, {mapName}, asUser, measureMemory);
    const FileStamp after = stamp(workspace.path(mapName));
    // Comparing inside EXPECT_TRUE keeps the map's binary contents out of the failure message.
    EXPECT_TRUE(before.bytes == after.bytes) << "the input map " << mapName << " was written";
    EXPECT_EQ(before.modified.tv_sec, after.modified.tv_sec) << "the input map's time changed";
    // Seconds alone would miss a rewrite with equal bytes within the same second.
    EXPECT_EQ(before.modified.tv_nsec, after.modified.tv_nsec) << "the input map's time changed";
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "");
    return result;
}

}  // namespace

RunResult runTool(const Workspace& workspace, const std::vector<std::string>& args, int asUser) {
    return runBinary(workspace, args, asUser, false);
}

RunResult runBinaryAt(const std::string& binary, const Workspace& workspace, const std::vector<std::string>& args) {
    return runBinary(workspace, args, -1, false, binary);
}

// Deriving from Started lets finish take a Child directly.
struct BackgroundRun::Child : Started {};

BackgroundRun::BackgroundRun(const Workspace& workspace, const std::vector<std::string>& args)
    : child_(std::make_unique<Child>()) {
    // Assigns only the Started part of the Child, which is all it holds.
    static_cast<Started&>(*child_) = startBinary(workspace, {}, W3X126_BINARY, args, -1);
}

BackgroundRun::~BackgroundRun() {
    // True only if wait was not called. The child is killed and then reaped through finish, so an
    // abandoned run leaves neither a process nor open descriptors.
    if (child_->pid > 0) {
        ::kill(child_->pid, SIGKILL);
        finish(*child_);
    }
}

// Rereads the output from byte 0 on each call. Valid only before wait, which closes the
// descriptor.
std::string BackgroundRun::outputSoFar() const {
    // pread leaves the file position, which the child shares, alone.
    std::string bytes;
    char buffer[4096];
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(child_->outFd, buffer, sizeof buffer, offset);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return bytes;
}

// Tries the condition about once per millisecond. The limit counts sleeps, not clock time, so a
// slow condition stretches it, and a limit of 0 returns false without trying.
bool BackgroundRun::waitUntil(const std::function<bool()>& condition, int timeoutMilliseconds) const {
    for (int waited = 0; waited < timeoutMilliseconds; ++waited) {
        if (condition()) return true;
        // Ended? Asked without reaping it, so that wait() still can.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child_->pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid != 0) {
            // The child may have met the condition after the check above and then ended, so it is
            // tried one last time.
            return condition();
        }
        ::usleep(1000);
    }
    return false;
}

// Call only before wait: afterwards the pid is -1, which kill takes to mean every process the
// caller may signal.
void BackgroundRun::signal(int number) const { ::kill(child_->pid, number); }

// Blocks without a time limit and may be called once; the destructor then has nothing left to do.
RunResult BackgroundRun::wait() { return finish(*child_); }

RunResult runOnMap(const Workspace& workspace, const std::string& mapName) {
    return runOnMapChecked(workspace, mapName, -1, false);
}

RunResult runOnMapAs(const Workspace& workspace, const std::string& mapName, int asUser) {
    return runOnMapChecked(workspace, mapName, asUser, false);
}

RunResult runOnMapMeasured(const Workspace& workspace, const std::string& mapName) {
    return runOnMapChecked(workspace, mapName, -1, true);
}

// Turns UTF-8 lines into the bytes expected on the console, each ended by a single line feed. The
// helpers below keep UTF-8, and completeTranscript and failedTranscript pass through here last, so
// nothing is converted twice.
std::string lines(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const std::string& line : utf8Lines) out += win1251(line) + "\n";
    return out;
}

std::vector<std::string> startLines() {
    return {"Копирование карты...", "Чтение данных о триггерах 1.32...", "Чтение данных о триггерах 1.26..."};
}

// The order is fixed: linesUntilConverting takes the first three as open, read and convert.
std::vector<std::string> entryLines(const std::string& entryName) {
    return {"Открытие " + entryName + "...", "Чтение " + entryName + "...", "Патчинг " + entryName + "...",
            "Перезапись " + entryName + "..."};
}

std::string pauseLine() { return "Для продолжения нажмите любую клавишу . . ."; }

// Listed in the order of the expected transcript; linesUntilConverting counts on it.
const std::vector<std::string> kConvertedEntries = {"war3map.w3i",      "war3map.wtg", "war3map.wct",
                                                    "war3mapUnits.doo", "war3map.doo", "war3map.w3c",
                                                    "war3map.w3u"};

// The transcript up to the conversion of the given entry, without its write line. For war3map.wct,
// the third entry, that is 3 start lines, 4 each for two finished entries, and 3 more: 14. Meant
// as the first argument of failedTranscript.
std::vector<std::string> linesUntilConverting(const std::string& entry) {
    std::vector<std::string> lines = startLines();
    for (const std::string& name : kConvertedEntries) {
        std::vector<std::string> four = entryLines(name);
        if (name == entry) {
            lines.insert(lines.end(), four.begin(), four.begin() + 3);  // open, read, convert
            return lines;
        }
        lines.insert(lines.end(), four.begin(), four.end());
    }
    // An unknown name marks the test as failed but does not stop it; the full list comes back.
    ADD_FAILURE() << "not an entry the run converts: " << entry;
    return lines;
}

// The bytes of a successful run over the given entries, in their order. Two entries give 3 + 8 + 2
// = 13 lines.
std::string completeTranscript(const std::vector<std::string>& entryNames) {
    std::vector<std::string> all = startLines();
    for (const std::string& name : entryNames) {
        for (std::string& line : entryLines(name)) all.push_back(std::move(line));
    }
    all.push_back("Завершено!");
    all.push_back(pauseLine());
    return lines(all);
}

// The message is UTF-8 like the lines before it, so kGeneralMessage goes in unconverted. The pause
// line follows a failure too.
std::string failedTranscript(const std::vector<std::string>& before, const std::string& message) {
    std::vector<std::string> all = before;
    all.push_back(message);
    all.push_back(pauseLine());
    return lines(all);
}

// Fields have no tags and are found by position alone, so even unused ones must be written, in
// this order and width.
std::string minimalMapInfo() {
    ByteWriter w;
    w.i32(25).i32(1).i32(6059);                               // format, saves, editor
    w.text("Map").text("Author").text("").text("Any");        // name, author, description, players
    for (int i = 0; i < 8; ++i) w.f32(0.0f);                  // camera bounds
    for (int i = 0; i < 4; ++i) w.i32(0);                     // complements
    w.i32(64).i32(64).i32(0).u8('L');                         // playable area, flags, ground
    w.i32(-1).text("").text("").text("").text("").i32(0);     // loading screen, data set
    w.text("").text("").text("").text("");                    // prologue
    w.i32(0).f32(3000.0f).f32(5000.0f).f32(0.5f);             // fog
    w.u8(0).u8(0).u8(0).u8(255).id(std::string(4, '\0'));     // fog colour, weather
    w.text("").u8(0).u8(255).u8(255).u8(255).u8(255);         // sound, light, water
    // Counts of zero: no records follow, and the entry ends here.
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);              // players .. random item tables
    return w.bytes();
}

// The four signature bytes and five int32 values, 24 bytes in all.
std::string minimalTriggers() {
    ByteWriter w;
    w.raw("WTG!").i32(7).i32(0).i32(2).i32(0).i32(0);
    return w.bytes();
}

std::string minimalCustomText() {
    ByteWriter w;
    w.i32(1).text("").i32(0).i32(0);
    return w.bytes();
}

// Shares its first 16 bytes with minimalDoodads, which adds two more zero values.
std::string minimalUnits() {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(0);
    return w.bytes();
}

std::string minimalDoodads() {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(0).i32(0).i32(0);
    return w.bytes();
}

std::string minimalCameras() {
    ByteWriter w;
    w.i32(0).i32(0);
    return w.bytes();
}

std::string minimalUnitObjects() {
    ByteWriter w;
    w.i32(2).i32(0).i32(0);
    return w.bytes();
}

// Same names and order as kConvertedEntries, so a run on this map can be compared with those
// transcripts. Tests vary the returned copy through setEntry and removeEntry.
std::vector<ArchiveEntry> minimalMapEntries() {
    return {
        {"war3map.w3i", minimalMapInfo()},   {"war3map.wtg", minimalTriggers()},
        {"war3map.wct", minimalCustomText()}, {"war3mapUnits.doo", minimalUnits()},
        {"war3map.doo", minimalDoodads()},   {"war3map.w3c", minimalCameras()},
        {"war3map.w3u", minimalUnitObjects()},
    };
}

// Replaces the first entry of that exact name where it stands, keeping the order; an unknown name
// is appended.
void setEntry(std::vector<ArchiveEntry>& entries, const std::string& name, std::string bytes) {
    for (ArchiveEntry& entry : entries) {
        if (entry.name == name) {
            entry.bytes = std::move(bytes);
            return;
        }
    }
    entries.push_back({name, std::move(bytes)});
}

// Erases every entry of that name, and does nothing if there is none.
void removeEntry(std::vector<ArchiveEntry>& entries, const std::string& name) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const ArchiveEntry& e) { return e.name == name; }),
                  entries.end());
}

// The usual route for a test of one entry: the other entries stay minimal and both catalogues are
// identical. The run goes through runOnMap, so its checks on the input map, status and errors
// apply here too.
RunResult runOnMinimalMapWith(const Workspace& workspace, const std::string& entry, std::string bytes) {
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, entry, std::move(bytes));
    workspace.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    workspace.buildMap("m.w3x", entries);
    return runOnMap(workspace, "m.w3x");
}

std::string minimalCatalogue() { return "[TriggerTypes]\ninteger=0\n"; }

// Copies the sample catalogues under the same two names that writeCatalogues uses, so either one
// can prepare a workspace.
void writeSampleCatalogues(const Workspace& workspace) {
    const std::string samples = std::string(W3X126_SOURCE_DIR) + "/samples/";
    for (const char* name : {"TriggerData_JNGP_32.txt", "TriggerData_JNGP_26.txt"}) {
        workspace.writeFile(name, mapbuilder::readFileBytes(samples + name));
    }
}

}  // namespace w3x::testing
