/*
 * Starts the engine on a new headless backend, then installs the framework's hooks, and shuts the
 * engine down in the destructor.
 */
#include "StartedEngine.h"

#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "framework/FrameworkHooks.h"

namespace Quorvane::Testing {

StartedEngine::StartedEngine(uint64_t seed) {
    auto owned = std::make_unique<HeadlessBackend>();
    // Taken before the move below empties owned; this pointer does not own the backend.
    backend_ = owned.get();
    EngineSettings settings;
    settings.seed = seed;
    Engine::Start(std::move(owned), settings);
    FrameworkHooks::Install();
}

StartedEngine::~StartedEngine() {
    Engine::Shutdown();
}

}  // namespace Quorvane::Testing
