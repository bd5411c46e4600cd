#pragma once
// The match3 executable in a process of its own, started as a player's shell would start it: its
// standard input from a file, its standard output and errors into files that are read back once
// it has ended. The dummy SDL drivers keep a window or a sound device from being opened, unless
// the call's environment names others.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace Quorvane::Testing {

struct Match3Call {
    std::filesystem::path dir;  // the working folder; in.txt, out.txt and err.txt are kept here
    std::string arguments;      // shell words after the program's name
    std::string input;          // its standard input
    // Empty: its standard output goes to out.txt and is read back; else the path it goes to
    // instead, unread (/dev/full: every write fails).
    std::string output;
    std::map<std::string, std::string> environment;  // set for the process besides the SDL drivers
};

struct ProgramRun {
    int status = -1;  // the exit status, or 128 + the signal that ended the process; -1: it was killed
                      // for running past its time
    std::string out, err;
};

// A match3 process the test goes on beside, for one that must act on it while it runs.
class Match3Process {
public:
    explicit Match3Process(Match3Call call);
    ~Match3Process();  // kills it if it still runs
    Match3Process(const Match3Process&) = delete;
    Match3Process& operator=(const Match3Process&) = delete;

    // False once the process has ended.
    bool Running();
    // Waits for its end, at most `limit` (then it is killed and the status is -1), and reads its
    // output back.
    ProgramRun Finish(std::chrono::milliseconds limit = std::chrono::milliseconds::max());
    // Its errors so far.
    std::string ErrorsSoFar() const;

private:
    Match3Call call_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs it to its end.
ProgramRun RunMatch3(const Match3Call& call);

// One shell word that stands for `text` as it is, quotes and all.
std::string ShellWord(const std::string& text);

}  // namespace Quorvane::Testing
