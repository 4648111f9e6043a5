// The platform layer's files as a user's system meets them: a map path with
// Cyrillic, Chinese and an emoji, longer than 260 characters; the copy to a
// temporary name beside the converted copy and the rename over an earlier
// one; an earlier copy that cannot be replaced, refused with the system's
// error number. On Windows (run under Wine in CI) also what the console is
// given, the pause and Ctrl-C, in a process of their own (probe/).

#include "driver/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include "support/console_texts.h"

namespace w3x::testing {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class Scratch {
public:
    Scratch() {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path candidate = base / ("w3x126-platform-" + std::to_string(random()));
            if (fs::create_directory(candidate)) dir_ = platform::toolPath(candidate);
        }
        if (dir_.empty()) throw std::runtime_error("no scratch folder");
    }
    ~Scratch() {
        std::error_code ignored;
        // A read-only file is removed once it can be written again.
        for (const auto& entry : fs::recursive_directory_iterator(platform::fileSystemPath(dir_), ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
        fs::remove_all(platform::fileSystemPath(dir_), ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(platform::fileSystemPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(platform::fileSystemPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool exists(const std::string& path) { return fs::exists(platform::fileSystemPath(path)); }

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(platform::fileSystemPath(folder))) {
        names.push_back(platform::toolPath(entry.path().filename()));
    }
    return names;
}

const std::string kMapBytes = "HM3W the map's bytes";
const std::string kEarlierBytes = "the converted map of an earlier run";
// Outside every ANSI code page at once: Cyrillic, Chinese, an emoji (two
// UTF-16 units). Each folder of the path stays short: a name is limited on
// its own (255 UTF-16 units on Windows, 255 bytes on Linux).
const std::string kFolder = "Карты 地图 \xF0\x9F\x97\xBA";  // U+1F5FA, the world map
const std::string kMap = "Карта 魔兽 \xF0\x9F\x97\xBA.w3x";
const std::string kConverted = "Карта 魔兽 \xF0\x9F\x97\xBA_CONVERTED.w3x";

// The length of UTF-8 text in UTF-16 units, as Windows counts a path.
std::size_t utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;  // each character's first byte
        if (byte >= 0xF0) ++units;           // beyond U+FFFF: a surrogate pair
    }
    return units;
}

// Folders of kFolder until the path of the converted copy is longer than 260
// characters (MAX_PATH).
std::string longFolder(const std::string& base) {
    std::string folder = base;
    while (utf16Length(folder + "/" + kConverted) <= 260) {
        folder += "/" + kFolder;
        fs::create_directory(platform::fileSystemPath(folder));
    }
    return folder;
}

TEST(PlatformFiles, NonAnsiLongPathCopiedAndRenamedOverEarlierCopy) {
    Scratch scratch;
    const std::string folder = longFolder(scratch.dir());
    const std::string map = folder + "/" + kMap;
    const std::string destination = folder + "/" + kConverted;
    writeBytes(map, kMapBytes);
    writeBytes(destination, kEarlierBytes);
    ASSERT_TRUE(platform::fileExists(map));
    EXPECT_FALSE(platform::fileExists(folder));

    EXPECT_EQ(platform::checkReplaceable(destination), 0u);
    std::string temporary;
    ASSERT_EQ(platform::copyToTemporary(map, destination, temporary), 0u);
    // Beside the destination, named after it; the earlier copy untouched.
    EXPECT_TRUE(temporary.starts_with(destination + ".")) << temporary;
    EXPECT_EQ(readBytes(temporary), kMapBytes);
    EXPECT_EQ(readBytes(destination), kEarlierBytes);

    ASSERT_EQ(platform::replaceWithTemporary(temporary, destination), 0u);
    EXPECT_EQ(readBytes(destination), kMapBytes);
    EXPECT_EQ(readBytes(map), kMapBytes);
    // (Not listed: mingw-w64's directory iterator does not open a folder past
    // MAX_PATH, a limit of the test's own calls.)
    EXPECT_FALSE(exists(temporary));
}

// The check report's look at the first bytes of a map, at a path only the
// wide calls name: a part of the file, all of a shorter one, nothing of a
// folder or of a file that is not there.
TEST(PlatformFiles, FileStartOfANonAnsiLongPath) {
    Scratch scratch;
    const std::string folder = longFolder(scratch.dir());
    const std::string map = folder + "/" + kMap;
    writeBytes(map, kMapBytes);
    EXPECT_EQ(platform::readFileStart(map, 4), "HM3W");
    EXPECT_EQ(platform::readFileStart(map, kMapBytes.size() + 100), kMapBytes);
    EXPECT_EQ(platform::readFileStart(map, 0), "");
    EXPECT_EQ(platform::readFileStart(folder, 4), "");
    EXPECT_EQ(platform::readFileStart(folder + "/" + kConverted, 4), "");
}

TEST(PlatformFiles, ConsoleTextOfANonAnsiPath) {
#ifdef _WIN32
    // Windows-1251 has the Cyrillic letters; each character it lacks is one '?'.
    EXPECT_EQ(platform::consoleText("C:/Карты/地图.w3x"), win1251("C:/Карты/") + "??.w3x");
#else
    EXPECT_EQ(platform::consoleText("/карты/地图.w3x"), "/карты/地图.w3x");
#endif
}

enum class InTheWay { ReadOnlyFile, Folder };

struct RefusalCase {
    const char* name;
    InTheWay what;
    std::uint32_t code;  // the system's error number
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class EarlierCopyRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EarlierCopyRefused, WithTheSystemsErrorNumber) {
    const RefusalCase& c = GetParam();
    Scratch scratch;
    const std::string map = scratch.dir() + "/" + kMap;
    const std::string destination = scratch.dir() + "/" + kConverted;
    writeBytes(map, kMapBytes);
    if (c.what == InTheWay::Folder) {
        fs::create_directory(platform::fileSystemPath(destination));
    } else {
        writeBytes(destination, kEarlierBytes);
        fs::permissions(platform::fileSystemPath(destination),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    if (c.what == InTheWay::Folder) {
        EXPECT_FALSE(platform::fileExists(destination));
    }

    EXPECT_EQ(platform::checkReplaceable(destination), c.code);
#ifdef _WIN32
    // For a folder the refusal before the work is what the rename at its end
    // would answer. Over a read-only file Windows' MoveFileExW answers 5 too,
    // but Wine's replaces the file, so that rename is not tried here; the
    // refusal above, from the file's attributes, is what keeps the copy.
    if (c.what == InTheWay::Folder) {
        std::string temporary;
        ASSERT_EQ(platform::copyToTemporary(map, destination, temporary), 0u);
        EXPECT_EQ(platform::replaceWithTemporary(temporary, destination), c.code);
        platform::removeTemporary(temporary);
    }
#endif
    if (c.what == InTheWay::ReadOnlyFile) {
        EXPECT_EQ(readBytes(destination), kEarlierBytes);
    }
    EXPECT_EQ(namesIn(scratch.dir()).size(), 2u);
}

#ifdef _WIN32
constexpr std::uint32_t kReadOnlyCode = ERROR_ACCESS_DENIED;
constexpr std::uint32_t kFolderCode = ERROR_ACCESS_DENIED;
#else
constexpr std::uint32_t kReadOnlyCode = EACCES;
constexpr std::uint32_t kFolderCode = EISDIR;
#endif

INSTANTIATE_TEST_SUITE_P(InTheWay, EarlierCopyRefused,
                         ::testing::Values(RefusalCase{"ReadOnlyFile", InTheWay::ReadOnlyFile, kReadOnlyCode},
                                           RefusalCase{"Folder", InTheWay::Folder, kFolderCode}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32

// The probe in a process of its own, on a console of its own (as a map
// dropped onto the tool gets one), its standard output a file and its
// standard input the null device, as when redirected.
struct ProbeRun {
    std::string output;  // the bytes it wrote
    DWORD exitCode = 0;
};

std::wstring wide(const std::string& text) {
    std::wstring out(text.size(), L'\0');
    out.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                            out.data(), static_cast<int>(out.size()))));
    return out;
}

// The probe's output goes to a folder of its own: the console the system
// makes for it may hold the inherited handle a moment after it ended.
ProbeRun runProbe(const std::vector<std::string>& args) {
    const Scratch scratch;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const std::wstring outputPath = platform::nativePath(scratch.dir() + "/probe-output");
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                               0, nullptr);
    std::wstring command = L"\"" + wide(platform::absolutePath(W3X126_PLATFORM_PROBE)) + L"\"";
    for (const std::string& arg : args) command += L" \"" + wide(arg) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(output);
    CloseHandle(input);
    ProbeRun run;
    if (!started) throw std::runtime_error("cannot start the probe");
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    run.output = readBytes(scratch.dir() + "/probe-output");
    return run;
}

// Redirected, the console's bytes are the Windows-1251 texts with CR LF line
// ends, and the pause shows its prompt without waiting for a key nobody can
// press (the probe would otherwise never end).
TEST(PlatformConsole, RedirectedBytesAreWindows1251AndThePauseDoesNotWait) {
    const ProbeRun run = runProbe({"console"});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, win1251("Копирование карты...") + "\r\n" +
                              win1251("Для продолжения нажмите любую клавишу . . .") + "\r\nafter the pause\r\n");
}

// Ctrl-C between two steps: the run's next step stops, the temporary copy is
// deleted, the earlier converted copy stays, and the process ends with the
// status of a console program ended by Ctrl-C.
TEST(PlatformInterruption, CtrlCStopsBetweenStepsAndTheTemporaryIsRemoved) {
    Scratch scratch;
    const std::string map = scratch.dir() + "/m.w3x";
    const std::string destination = scratch.dir() + "/m_CONVERTED.w3x";
    writeBytes(map, kMapBytes);
    writeBytes(destination, kEarlierBytes);
    const ProbeRun run = runProbe({"interrupt", map, destination});
    EXPECT_TRUE(run.output.starts_with("temporary " + destination + ".")) << run.output;
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) << run.output;
    EXPECT_EQ(namesIn(scratch.dir()).size(), 2u) << run.output;
    EXPECT_EQ(readBytes(destination), kEarlierBytes);
}

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Once Ctrl-C is waiting, the copy is cancelled (CopyFileExW's progress
// routine) and leaves no temporary file. Wine's CopyFileExW never calls the
// progress routine, so only a real Windows shows it; under Wine the run
// still stops at its next step, as the test above shows.
TEST(PlatformInterruption, CopyAfterCtrlCIsCancelledAndLeavesNothing) {
    if (underWine()) GTEST_SKIP() << "Wine's CopyFileExW does not call the progress routine";
    Scratch scratch;
    const std::string map = scratch.dir() + "/m.w3x";
    writeBytes(map, kMapBytes);
    const ProbeRun run = runProbe({"cancel", map, scratch.dir() + "/m_CONVERTED.w3x"});
    EXPECT_EQ(run.output, "copy " + std::to_string(ERROR_REQUEST_ABORTED) + ", temporary \"\"\r\n");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(namesIn(scratch.dir()), std::vector<std::string>{"m.w3x"});
}

#endif  // _WIN32

}  // namespace
}  // namespace w3x::testing
