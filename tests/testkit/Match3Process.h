#pragma once
// The match3 executable in a process of its own, started as a player's shell would start it: its
// standard input from a file, its standard output and errors into files that are read back once
// it has ended. The dummy SDL drivers keep a window or a sound device from being opened.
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
    int status = -1;  // the exit status, or 128 + the signal that ended the process
    std::string out, err;
};

ProgramRun RunMatch3(const Match3Call& call);

// One shell word that stands for `text` as it is, quotes and all.
std::string ShellWord(const std::string& text);

}  // namespace Quorvane::Testing
