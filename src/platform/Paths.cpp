/*
 * Finds the folders for player data and built-in content by trying sources in order until one
 * gives a non-empty path. The overrides are process-wide and nothing is cached, so a changed
 * override or environment variable takes effect at the next lookup.
 */
#include "platform/Paths.h"

#include <unistd.h>
#include <cstdlib>
#include <system_error>

namespace Quorvane::Paths {
namespace {

std::filesystem::path g_userDataOverride;
std::filesystem::path g_contentOverride;

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the lookup moves on.
    return (value && *value) ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path UserDataDir() {
    std::filesystem::path dir = g_userDataOverride;
    if (dir.empty()) dir = FromEnv("QUORVANE_DATA_HOME");
    if (dir.empty()) {
        auto xdg = FromEnv("XDG_DATA_HOME");
        if (xdg.empty()) {
            auto home = FromEnv("HOME");
            // With HOME=/home/a this leads to /home/a/.local/share/quorvane-match3. The game's own
            // folder name is added only on this branch; an override or QUORVANE_DATA_HOME is used
            // as given.
            xdg = home.empty() ? std::filesystem::path("/tmp") : home / ".local" / "share";
        }
        dir = xdg / "quorvane-match3";
    }
    std::error_code ec;
    // A folder already there is no error. A failure is not reported, so the returned folder may
    // not exist.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path ContentDir() {
    if (!g_contentOverride.empty()) return g_contentOverride;
    if (auto env = FromEnv("QUORVANE_DATA_DIR"); !env.empty()) return env;
    if (auto found = ContentDirOf(ExecutableDir()); !found.empty()) return found;
    return std::filesystem::path("data");
}

std::filesystem::path ContentDirOf(const std::filesystem::path& exeDir) {
    if (exeDir.empty()) return {};
    // For /opt/g/bin this tries /opt/g/bin/data, then /opt/g/share/quorvane-match3.
    for (auto dir : {exeDir / "data", exeDir.parent_path() / "share" / "quorvane-match3"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return dir;
    }
    return {};
}

void SetUserDataDir(const std::filesystem::path& dir) {
    g_userDataOverride = dir;
}
std::filesystem::path UserDataDirOverride() {
    return g_userDataOverride;
}
void SetUserDataDirForTesting(const std::filesystem::path& dir) {
    SetUserDataDir(dir);
}
void SetContentDirForTesting(const std::filesystem::path& dir) {
    g_contentOverride = dir;
}

}  // namespace Quorvane::Paths
