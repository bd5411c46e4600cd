/*
 * Installs three callbacks that forward the engine's and the store's error messages to
 * Debug::LogError and the framework's random draws to the engine's generator.
 */
#include "framework/FrameworkHooks.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "framework/Debug.h"
#include "framework/Utility.h"

namespace Quorvane::FrameworkHooks {

void Install() {
    EngineLog::SetSink([](const std::string& message) { Debug::LogError(message); });
    PlayerPrefs::SetErrorSink([](const std::string& message) { Debug::LogError(message); });
    // The upper bound is exclusive, as the parameter name says.
    Utility::SetRandomSource([](int minInclusive, int maxExclusive) {
        return Engine::random().Range(minInclusive, maxExclusive);
    });
}

}  // namespace Quorvane::FrameworkHooks
