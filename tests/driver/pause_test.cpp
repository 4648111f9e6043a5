// "pause" waits for a key only when a person sees the prompt and can answer
// it: standard input and standard output both terminals. Runs on a
// pseudo-terminal; the tool is run without arguments, which ends in its
// message and the pause.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A child on a pseudo-terminal, its output collected from the terminal's
// other end.
class OnTerminal {
public:
    // `shellTail`, when given, runs after the tool in the same terminal.
    OnTerminal(bool stdinTerminal, bool stdoutTerminal, const std::string& shellTail) {
        int pipeEnds[2] = {-1, -1};
        if (!stdoutTerminal) {
            if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
            // The test may run with standard input closed; the pipe then gets
            // descriptor 0, which the terminal takes in the child.
            for (int& end : pipeEnds) end = aboveStandard(end);
        }
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            if (!stdinTerminal) ::close(STDIN_FILENO);
            if (!stdoutTerminal) {
                ::dup2(pipeEnds[1], STDOUT_FILENO);
                ::close(pipeEnds[0]);
                ::close(pipeEnds[1]);
            }
            const std::string script = "\"$0\"; " + shellTail;
            ::execl("/bin/sh", "sh", "-c", script.c_str(), W3X126_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (!stdoutTerminal) {
            ::close(pipeEnds[1]);
            pipe_ = pipeEnds[0];
        }
    }
    ~OnTerminal() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        if (pipe_ >= 0) ::close(pipe_);
    }

    // Reads what the terminal shows for up to `milliseconds`; true once the
    // child has ended (its status in `status`).
    bool runFor(int milliseconds, int& status) {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) {
            drain(master_, shown_);
            if (pipe_ >= 0) drain(pipe_, piped_);
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                drain(master_, shown_);
                return true;
            }
        }
        return false;
    }

    void type(const std::string& keys) const {
        if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            throw std::runtime_error("write failed");
        }
    }
    const std::string& shown() const { return shown_; }
    const std::string& piped() const { return piped_; }

private:
    static int aboveStandard(int fd) {
        const int moved = ::fcntl(fd, F_DUPFD, 3);
        ::close(fd);
        return moved;
    }

    static void drain(int fd, std::string& into) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) return;
            into.append(buffer, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int pipe_ = -1;
    std::string shown_;
    std::string piped_;
};

const std::string kPromptUtf8 = "Для продолжения нажмите любую клавишу . . .";

struct PauseCase {
    const char* name;
    bool stdinTerminal;
    bool stdoutTerminal;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseWithoutAPerson : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseWithoutAPerson, ShowsThePromptAndReturns) {
    const PauseCase& c = GetParam();
    OnTerminal run(c.stdinTerminal, c.stdoutTerminal, "");
    int status = 0;
    ASSERT_TRUE(run.runFor(10000, status)) << "the run waited for a key";
    EXPECT_EQ(status, 0);
    // The prompt is still written, where the output goes.
    const std::string& output = c.stdoutTerminal ? run.shown() : run.piped();
    EXPECT_NE(output.find(c.stdoutTerminal ? kPromptUtf8 : win1251(kPromptUtf8)), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Ends, PauseWithoutAPerson,
                         ::testing::Values(PauseCase{"OutputPiped", true, false},
                                           PauseCase{"InputClosed", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Pause, AtATerminalWaitsForOneKeyAndConsumesAllItsBytes) {
    // After the tool, the terminal goes raw and shows what input is left.
    OnTerminal run(true, true, "stty raw -echo min 0 time 5; printf '<left>'; dd bs=64 count=1 2>/dev/null; printf '</left>'");
    int status = 0;
    ASSERT_FALSE(run.runFor(1000, status)) << "the run did not wait: " << run.shown();
    ASSERT_NE(run.shown().find(kPromptUtf8), std::string::npos) << run.shown();
    run.type("\x1b[A");  // the up arrow
    ASSERT_TRUE(run.runFor(10000, status)) << "the key did not end the pause";
    EXPECT_EQ(status, 0);
    EXPECT_NE(run.shown().find("<left></left>"), std::string::npos) << run.shown();
}

}  // namespace
}  // namespace w3x::testing
