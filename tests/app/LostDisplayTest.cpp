// A window run whose display goes away — the X server dies, the desktop session ends — ends at
// once with status 1 and keeps what it would have kept at its end: a level being recorded keeps
// its recording, the editor its unsaved document. (Xlib used to end the process through exit(),
// whose destructors then waited on the dead connection for ever at full speed.)
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Match3Process.h"
#include "ScratchFolder.h"
#include "XvfbServer.h"

namespace Quorvane::App {
namespace {

using namespace std::chrono_literals;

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
    std::string arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments += " " + Testing::ShellWord(argument.starts_with("DIR/") ? (dir / argument.substr(4)).string() : argument);

    Testing::Match3Call call;
    call.dir = dir.path();
    call.arguments = arguments;
    call.environment = {{"DISPLAY", xvfb.name()},
                        {"SDL_VIDEODRIVER", "x11"},
                        {"SDL_RENDER_DRIVER", "software"},
                        {"QUORVANE_DATA_HOME", dir.path().string()}};
    Testing::Match3Process run(call);
    bool windowUp = false;
    for (int i = 0; i < 600 && !windowUp; ++i) {
        ASSERT_TRUE(run.Running()) << "match3 ended before its window came up:\n" << run.ErrorsSoFar();
        windowUp = xvfb.HasWindow();
        if (!windowUp) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(windowUp) << "no window came up in 30 s";
    std::this_thread::sleep_for(500ms);  // a few frames in the window
    xvfb.Stop();

    const Testing::ProgramRun ended = run.Finish(30s);
    ASSERT_NE(ended.status, -1) << "match3 was still running 30 s after its display went away";
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_NE(ended.err.find("The display went away; the run ends"), std::string::npos) << ended.err;
    std::ifstream keptFile(dir / GetParam().kept, std::ios::binary);
    const std::string kept(std::istreambuf_iterator<char>(keptFile), {});
    EXPECT_TRUE(kept.starts_with(GetParam().keptStartsWith)) << GetParam().kept << ":\n"
                                                             << kept << "\nout:\n"
                                                             << ended.out;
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
