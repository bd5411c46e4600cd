/*
 * Gives --dev its two effects, the device's development flag and later the debug overlay with its
 * version text; without the option both functions do nothing.
 */
#include "app/DevelopmentRun.h"

#include "content/GameConfig.h"
#include "framework/DebugGUI.h"
#include "framework/DebugGUISetting.h"
#include "platform/Device.h"

namespace Quorvane::App {

void MarkDevelopmentRun(const CommandLine& options) {
    if (options.dev) Device().isDevelopmentBuild = true;
}

void InstallDevelopmentTools(const CommandLine& options) {
    if (!options.dev) return;
    DebugGUISetting::versionText = GameConfig::DEV_VERSION;
    DebugGUI::Install();
}

}  // namespace Quorvane::App
