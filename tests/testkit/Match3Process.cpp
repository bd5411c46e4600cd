#include "Match3Process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Quorvane::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

ProgramRun RunMatch3(const Match3Call& call) {
    std::filesystem::create_directories(call.dir);
    std::ofstream(call.dir / "in.txt", std::ios::binary) << call.input;
    std::string command =
        "cd " + ShellWord(call.dir.string()) + " && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy";
    for (const auto& [name, value] : call.environment) command += " " + name + "=" + ShellWord(value);
    command += " " + ShellWord(QUORVANE_MATCH3_EXE) + " " + call.arguments + " <in.txt >" +
               (call.output.empty() ? std::string("out.txt") : ShellWord(call.output)) + " 2>err.txt";
    const int status = std::system(command.c_str());
    ProgramRun run;
    if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (status != -1 && WIFSIGNALED(status)) run.status = 128 + WTERMSIG(status);
    if (call.output.empty()) run.out = ReadAll(call.dir / "out.txt");
    run.err = ReadAll(call.dir / "err.txt");
    return run;
}

}  // namespace Quorvane::Testing
