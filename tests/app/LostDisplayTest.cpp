// A window run whose display goes away — the X server dies, the desktop session ends — ends at
// once with status 1 and keeps what it would have kept at its end: a level being recorded keeps
// its recording, the editor its unsaved document. (Xlib used to end the process through exit(),
// whose destructors then waited on the dead connection for ever at full speed.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ScratchFolder.h"
#include "XvfbServer.h"

namespace Quorvane::App {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// match3 with `arguments` in a window on `display`, its output into the folder's out.txt and
// err.txt, its data home the folder.
pid_t StartWindowRun(const std::string& display, const fs::path& dir, const std::vector<std::string>& arguments) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("QUORVANE_DATA_HOME", dir.c_str(), 1);
    const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(QUORVANE_MATCH3_EXE)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(QUORVANE_MATCH3_EXE, argv.data());
    ::_exit(127);
}

// The exit status once the process has ended, or -1 when it is still running after `limit`
// (it is then killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct WindowRunCase {
    const char* name;
    std::vector<std::string> arguments;  // "DIR" stands for the test's folder
    const char* kept;                    // the file the run keeps, in the folder
    const char* keptStartsWith;
};

void PrintTo(const WindowRunCase& run, std::ostream* out) {
    *out << run.name;
}

class LostDisplayTest : public ::testing::TestWithParam<WindowRunCase> {};

TEST_P(LostDisplayTest, TheRunEndsAtOnceAndKeepsWhatItWouldHaveKept) {
    Testing::XvfbServer xvfb;
    if (!xvfb.ready()) GTEST_SKIP() << "no X server could be started (Xvfb, see scripts/setup.sh)";
    const Testing::ScratchFolder dir("lost-display");
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument.starts_with("DIR/") ? (dir / argument.substr(4)).string() : argument);

    const pid_t run = StartWindowRun(xvfb.name(), dir.path(), arguments);
    ASSERT_GT(run, 0);
    bool windowUp = false;
    for (int i = 0; i < 600 && !windowUp; ++i) {
        int status = 0;
        ASSERT_EQ(::waitpid(run, &status, WNOHANG), 0) << "match3 ended before its window came up:\n"
                                                       << ReadAll(dir / "err.txt");
        windowUp = xvfb.HasWindow();
        if (!windowUp) std::this_thread::sleep_for(50ms);
    }
    if (!windowUp) ::kill(run, SIGKILL);
    ASSERT_TRUE(windowUp) << "no window came up in 30 s";
    std::this_thread::sleep_for(500ms);  // a few frames in the window
    xvfb.Stop();

    const int status = WaitFor(run, 30s);
    const std::string err = ReadAll(dir / "err.txt");
    ASSERT_NE(status, -1) << "match3 was still running 30 s after its display went away";
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("The display went away; the run ends"), std::string::npos) << err;
    EXPECT_TRUE(ReadAll(dir / GetParam().kept).starts_with(GetParam().keptStartsWith))
        << GetParam().kept << ":\n"
        << ReadAll(dir / GetParam().kept) << "\nout:\n"
        << ReadAll(dir / "out.txt");
}

INSTANTIATE_TEST_SUITE_P(
    WindowRuns, LostDisplayTest,
    ::testing::Values(
        WindowRunCase{"RecordedLevel",
                      {"--level", QUORVANE_SOURCE_DATA "/LevelJson/1.json", "--record", "DIR/bug.txt"},
                      "bug.txt",
                      "# match3 recording"},
        // A document the editor makes counts as unsaved until it is saved.
        WindowRunCase{"EditorWithANewDocument", {"--edit", "DIR/new.json"}, "new.json.unsaved", "{"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvane::App
