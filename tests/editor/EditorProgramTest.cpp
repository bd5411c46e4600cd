// `match3 --edit FILE`: a headless frame of the editor after an estimate, a file that is not a level
// document refused with its reason, and a window closed on unsaved changes keeping them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Quorvane::Editor {
namespace {

struct ProgramRun {
    // Is -1 when the program did not exit by itself, for example when a signal killed it.
    int status = -1;
    std::string err;
};

// The process id and the test's name keep tests that run at the same time apart. It has to be
// called inside a test, since current_test_info() is null elsewhere.
std::filesystem::path Folder() {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("quorvane-edit-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

ProgramRun Match3(const std::filesystem::path& dir, const std::string& arguments) {
    // The shell works inside dir, so relative names, out.txt and err.txt land there, and the data
    // home points there too. The dummy SDL drivers need neither screen nor sound device. The
    // arguments stand unquoted, so the shell splits them into words.
    const std::string command = "cd '" + dir.string() + "' && QUORVANE_DATA_HOME='" + dir.string() +
                                "' SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" + QUORVANE_MATCH3_EXE + "' " +
                                arguments + " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    std::ifstream err(dir / "err.txt");
    // system() returns a wait status, not the exit code: an exit with 2 comes back as 512 on
    // Linux, which WEXITSTATUS turns into 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(err), {})};
}

TEST(EditorProgram, AHeadlessFrameOfTheEditorIsSavedAfterItsEstimateAndTheLevelIsLeftAlone) {
    const auto dir = Folder();
    const auto level = dir / "level.json";
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_SOURCE_DATA) / "LevelJson" / "1.json", level);
    // Read after the copy, so a later time means that the level was written to during the run.
    const auto before = std::filesystem::last_write_time(level);
    const ProgramRun run = Match3(dir, "--edit level.json --headless --runs 2 --screenshot frame.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(std::filesystem::file_size(dir / "frame.png"), 10000u);
    EXPECT_EQ(std::filesystem::last_write_time(level), before);
    std::filesystem::remove_all(dir);
}

TEST(EditorProgram, AFileThatIsNotALevelDocumentIsRefusedWithItsReason) {
    const auto dir = Folder();
    std::ofstream(dir / "broken.json") << "{\"gid\": ";
    const ProgramRun run = Match3(dir, "--edit broken.json --headless --screenshot frame.png");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("broken.json: the file is not JSON"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "frame.png"));
    std::filesystem::remove_all(dir);
}

TEST(EditorProgram, AWindowClosedOnANewUnsavedLevelKeepsItBesideTheFile) {
    const auto dir = Folder();
    // Runs without --headless, so the window is opened on SDL's dummy driver and closed after
    // three frames.
    const ProgramRun run = Match3(dir, "--edit new.json --frames 3");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new.json")) << "nothing is saved unasked";
    std::ifstream kept(dir / "new.json.unsaved");
    const std::string text(std::istreambuf_iterator<char>(kept), {});
    // Looks for a key of the level document, so an empty kept file would fail.
    EXPECT_NE(text.find("\"board_data\""), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvane::Editor
