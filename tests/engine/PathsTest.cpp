#include <gtest/gtest.h>

#include <filesystem>

#include "ScratchFolder.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {

namespace fs = std::filesystem;

// An executable finds its content beside itself in the build tree and under share/ once
// installed; the build tree's folder wins, so a developer never plays an older installed copy.
TEST(Paths, AnExecutableFindsItsContentBesideItselfFirstThenInItsInstalledTree) {
    Testing::ScratchFolder root("paths");
    const fs::path games = root / "usr/games";
    const fs::path share = root / "usr/share/quorvane-match3";
    struct Case {
        bool beside, installed;
        fs::path expected;
    };
    const Case cases[] = {
        {false, false, {}},
        {false, true, share},
        {true, true, games / "data"},
        {true, false, games / "data"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "usr");
        fs::create_directories(games);
        if (c.beside) fs::create_directories(games / "data");
        if (c.installed) fs::create_directories(share);
        SCOPED_TRACE(::testing::Message() << "beside " << c.beside << ", installed " << c.installed);
        EXPECT_EQ(Paths::ContentDirOf(games), c.expected);
    }
    // a plain file of that name is no content folder
    fs::remove_all(root / "usr");
    fs::create_directories(games);
    root.File("usr/games/data", "not a folder");
    EXPECT_EQ(Paths::ContentDirOf(games), fs::path());
    EXPECT_EQ(Paths::ContentDirOf({}), fs::path());
}

}  // namespace
}  // namespace Quorvane
