// The lock one copy of the game keeps on its data home: a second taker is refused with a line
// naming the home, the lock ends with its holder, and nothing the game starts keeps it after that.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "platform/DataHomeLock.h"

extern char** environ;

namespace Quorvane {
namespace {

namespace fs = std::filesystem;

TEST(DataHomeLockTest, ASecondTakerIsRefusedUntilTheFirstLetsGo) {
    Testing::ScratchFolder home("lock");
    fs::create_directories(home.path());
    std::string error;
    std::unique_ptr<DataHomeLock> first = DataHomeLock::Take(home.path(), error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(DataHomeLock::Take(home.path(), error), nullptr);
    EXPECT_EQ(error, "another copy of the game is playing on the data home " + home.path().string());
    // Only the player may open the lock file.
    struct stat info {};
    ASSERT_EQ(::stat((home.path() / "game.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    first.reset();
    error.clear();
    EXPECT_NE(DataHomeLock::Take(home.path(), error), nullptr) << error;
}

TEST(DataHomeLockTest, AProgramStartedWhileTheLockIsHeldDoesNotKeepIt) {
    Testing::ScratchFolder home("lock");
    fs::create_directories(home.path());
    std::string error;
    std::unique_ptr<DataHomeLock> lock = DataHomeLock::Take(home.path(), error);
    ASSERT_NE(lock, nullptr) << error;
    pid_t child = 0;
    char sleep[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    lock.reset();
    // The game has ended its lock while the program it started runs on: the next copy may play.
    std::unique_ptr<DataHomeLock> next = DataHomeLock::Take(home.path(), error);
    EXPECT_NE(next, nullptr) << error;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace Quorvane
