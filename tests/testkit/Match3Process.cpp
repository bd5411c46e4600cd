/*
 * Runs a program through /bin/sh in a forked child and turns its wait status and output files into
 * a ProgramRun. The constructor writes in.txt and starts the child; Running polls it, Finish waits
 * for it or kills it, and both leave the result in status_. A positive pid_ stands for a child not
 * yet reaped. It goes to -1 once the child is reaped, because the system may then give the number
 * to another process.
 */
#include "Match3Process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace Quorvane::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int StatusOf(int waited) {
    if (WIFEXITED(waited)) return WEXITSTATUS(waited);
    // A process ended by SIGKILL (9) gives 137, the number a shell would report.
    if (WIFSIGNALED(waited)) return 128 + WTERMSIG(waited);
    return -1;
}

}  // namespace

std::string ShellWord(const std::string& text) {
    std::string word = "'";
    // A single quote cannot stand inside single quotes, so it closes the word, adds an escaped
    // quote and opens the word again: it's becomes 'it'\''s'.
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

Match3Process::Match3Process(Match3Call call) : call_(std::move(call)) {
    std::filesystem::create_directories(call_.dir);
    // The temporary stream closes at the end of this statement, so the input is written out before
    // the fork.
    std::ofstream(call_.dir / "in.txt", std::ios::binary) << call_.input;
    // The shell becomes match3 (exec), so the process the test holds is the program's own.
    std::string command = "cd " + ShellWord(call_.dir.string()) + " && exec env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy";
    // These follow the SDL drivers because env lets the last setting of a name win. Only the value
    // is quoted.
    for (const auto& [name, value] : call_.environment) command += " " + name + "=" + ShellWord(value);
    // The arguments go in unquoted so that the shell splits them into words. The redirections come
    // after the cd, so relative paths start from the call's folder.
    command += " " + ShellWord(QUORVANE_MATCH3_EXE) + " " + call_.arguments + " <in.txt >" +
               (call_.output.empty() ? std::string("out.txt") : ShellWord(call_.output)) + " 2>err.txt";
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

Match3Process::~Match3Process() {
    if (!Running()) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

bool Match3Process::Running() {
    if (pid_ <= 0) return false;
    int waited = 0;
    if (::waitpid(pid_, &waited, WNOHANG) != pid_) return true;
    status_ = StatusOf(waited);
    pid_ = -1;
    return false;
}

ProgramRun Match3Process::Finish(std::chrono::milliseconds limit) {
    if (limit == std::chrono::milliseconds::max()) {
        int waited = 0;
        if (pid_ > 0 && ::waitpid(pid_, &waited, 0) == pid_) status_ = StatusOf(waited);
        pid_ = -1;
    } else {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Asked once more, so a process that ended during the last sleep keeps its real status.
        if (Running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            status_ = -1;
        }
    }
    ProgramRun run;
    run.status = status_;
    if (call_.output.empty()) run.out = ReadAll(call_.dir / "out.txt");
    run.err = ErrorsSoFar();
    return run;
}

std::string Match3Process::ErrorsSoFar() const {
    return ReadAll(call_.dir / "err.txt");
}

ProgramRun RunMatch3(const Match3Call& call) {
    return Match3Process(call).Finish();
}

}  // namespace Quorvane::Testing
