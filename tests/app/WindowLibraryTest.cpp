// Which runs load the window library (and with it SDL, its mixer and fonts, librsvg and cairo),
// and libcurl: the dynamic loader's own account of the libraries it mapped (LD_DEBUG=libs) for runs
// of the match3 executable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Match3Process.h"
#include "ScratchFolder.h"

namespace Quorvane::App {
namespace {

const std::vector<std::string> kWindowLibraries{"libquorvane_window.so", "libSDL2-2.0", "libSDL2_mixer",
                                                "libSDL2_ttf",           "librsvg-2",   "libcairo"};

struct LoadedRun {
    Testing::ProgramRun run;
    std::string loads;  // what the loader wrote: one line per library it looked for, and more
    std::uintmax_t shotBytes = 0;  // the size of shot.png in its working folder, if it wrote one
};

LoadedRun RunAndListLibraries(const std::string& name, const std::string& arguments) {
    const Testing::ScratchFolder home("libraries-" + name);
    Testing::Match3Call call;
    call.dir = home.path();
    call.arguments = arguments;
    call.environment["QUORVANE_DATA_HOME"] = call.dir.string();
    call.environment["LD_DEBUG"] = "libs";
    // The loader appends its process id: ld.PID.
    call.environment["LD_DEBUG_OUTPUT"] = (call.dir / "ld").string();
    LoadedRun loaded;
    loaded.run = Testing::RunMatch3(call);
    for (const auto& entry : std::filesystem::directory_iterator(call.dir)) {
        if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
        std::ifstream in(entry.path());
        loaded.loads += std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::error_code ec;
    if (const auto bytes = std::filesystem::file_size(call.dir / "shot.png", ec); !ec) loaded.shotBytes = bytes;
    return loaded;
}

TEST(WindowLibrary, HeadlessRunsWithoutAScreenshotNeverLoadTheWindowLibraries) {
    const std::string level = std::string(QUORVANE_SOURCE_DATA) + "/LevelJson/1.json";
    struct Case {
        const char* name;
        std::string arguments;
    };
    const std::vector<Case> cases{
        {"whole-game", "--headless --frames 30"},
        {"level", "--headless --level " + Testing::ShellWord(level) + " --frames 30"},
        {"bot", "--headless --level " + Testing::ShellWord(level) + " --bot greedy --frames 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedRun loaded = RunAndListLibraries(c.name, c.arguments);
        ASSERT_EQ(loaded.run.status, 0) << loaded.run.err;
        // The loader did write its account: the C library is always in it.
        ASSERT_NE(loaded.loads.find("libc.so"), std::string::npos);
        for (const std::string& library : kWindowLibraries)
            EXPECT_EQ(loaded.loads.find(library), std::string::npos) << library;
        // Nothing asked for the network either (the content server tests show libcurl loads
        // when a request is made).
        EXPECT_EQ(loaded.loads.find("libcurl"), std::string::npos);
    }
}

TEST(WindowLibrary, AHeadlessScreenshotLoadsItAndWritesThePicture) {
    const LoadedRun loaded = RunAndListLibraries("screenshot", "--headless --showcase --screenshot shot.png");
    ASSERT_EQ(loaded.run.status, 0) << loaded.run.err;
    for (const std::string& library : kWindowLibraries)
        EXPECT_NE(loaded.loads.find(library), std::string::npos) << library;
    EXPECT_GT(loaded.shotBytes, 1000u);
}

}  // namespace
}  // namespace Quorvane::App
