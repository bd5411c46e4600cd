#include "app/DevelopmentRun.h"

#include "content/GameConfig.h"
#include "framework/Debug.h"
#include "framework/DebugGUI.h"
#include "framework/DebugGUISetting.h"
#include "platform/Device.h"

namespace Quorvane::App {

void MarkDevelopmentRun(const CommandLine& options) {
    if (options.dev) Device().isDevelopmentBuild = true;
}

void InstallDevelopmentTools(const CommandLine& options) {
    if (!options.dev) return;
    // The run's log file begins with its first line: a development run always has one to read.
    Debug::Log("development run, version " + std::string(GameConfig::DEV_VERSION));
    DebugGUISetting::versionText = GameConfig::DEV_VERSION;
    DebugGUI::Install();
}

}  // namespace Quorvane::App
