// `match3 --level FILE` played headless: without a script, and a scripted level's last frame as its
// screenshot (the options themselves are CommandLineTest's).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Quorvane::App {
namespace {

// The program is started through the shell and judged by its exit status and by both output
// streams. Reaching the frame limit with the level still open counts as success: status 0, one
// line saying where the game stands, and nothing on standard error.
TEST(LevelCommandLine, AHeadlessLevelWithoutAScriptRunsToItsFrameLimitAndSaysWhereItStands) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("quorvane-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Because of the && the program does not start if the folder cannot be entered. Single quotes
    // keep paths with spaces in one piece.
    const std::string command = "cd '" + dir.string() + "' && QUORVANE_DATA_HOME='" + dir.string() + "' '" +
                                QUORVANE_MATCH3_EXE + "' --headless --level '" + QUORVANE_SOURCE_DATA +
                                "/LevelJson/1.json' --seed 9 --frames 400 >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // system() returns after the command has ended, so both files are complete when they are read.
    std::ifstream out(dir / "out.txt"), err(dir / "err.txt");
    const std::string printed(std::istreambuf_iterator<char>(out), {});
    const std::string errors(std::istreambuf_iterator<char>(err), {});
    // The exit status below has a meaning only if the program ended by itself and not through a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_EQ(printed, "level playing at frame 400\n");
    EXPECT_TRUE(errors.empty()) << errors;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

#ifdef QUORVANE_HAVE_SDL
// Both cases play the same script with the same seed and differ only in the screenshot's name.
// shot.png can be created; taken is already a folder, so no file can be written under that name
// and the run has to end with status 1.
TEST(LevelCommandLine, AScriptedLevelsScreenshotIsItsLastFrameAndOneThatCannotBeWrittenFailsTheRun) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("quorvane-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "taken");
    std::ofstream(dir / "script.txt") << "stable\npress BtnNext\nstable\n";
    struct Case {
        std::string file;
        int status;
    };
    for (const Case& c : {Case{"shot.png", 0}, Case{"taken", 1}}) {
        SCOPED_TRACE(c.file);
        const std::string command = "cd '" + dir.string() + "' && QUORVANE_DATA_HOME='" + dir.string() + "' '" +
                                    QUORVANE_MATCH3_EXE + "' --headless --level '" + QUORVANE_SOURCE_DATA +
                                    "/LevelJson/1.json' --seed 9 --script script.txt --screenshot " + c.file +
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        std::ifstream err(dir / "err.txt");
        const std::string errors(std::istreambuf_iterator<char>(err), {});
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << errors;
    }
    std::ifstream shot(dir / "shot.png", std::ios::binary);
    // The buffer starts as eight zero bytes, so a missing or short file compares unequal to the
    // PNG signature.
    std::string signature(8, '\0');
    shot.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 10000u) << "a drawn frame, not an empty one";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
#endif

}  // namespace
}  // namespace Quorvane::App
