#pragma once
// Where the game keeps things on disk. Everything here can be redirected through
// environment settings so that tests and headless runs never touch a player's files.
#include <filesystem>

namespace Quorvane::Paths {

// The player's data folder: $QUORVANE_DATA_HOME, else $XDG_DATA_HOME/quorvane-match3,
// else ~/.local/share/quorvane-match3. Created on first use.
std::filesystem::path UserDataDir();

// The built-in content folder ("data/"): $QUORVANE_DATA_DIR, else the one an executable in
// ExecutableDir() finds (ContentDirOf), else ./data.
std::filesystem::path ContentDir();

// The content folder of an executable in `exeDir`: data/ beside it (the build tree), else
// ../share/quorvane-match3 (an installed tree, wherever its prefix is); empty when neither is there.
std::filesystem::path ContentDirOf(const std::filesystem::path& exeDir);

// The folder of the running executable (empty when it cannot be told).
std::filesystem::path ExecutableDir();

// The player's data folder of this run (match3 --data-home); an empty path restores the lookup.
void SetUserDataDir(const std::filesystem::path& dir);
// The folder SetUserDataDir gave (empty: none), without creating or looking anything up.
std::filesystem::path UserDataDirOverride();

// Overrides for tests; an empty path restores the default lookup.
void SetUserDataDirForTesting(const std::filesystem::path& dir);
void SetContentDirForTesting(const std::filesystem::path& dir);

}  // namespace Quorvane::Paths
