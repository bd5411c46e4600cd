/*
 * Gives each test its own engine on a headless backend, with preferences held in memory and a
 * temporary user data folder, and undoes this afterwards. Logged errors and exceptions gather in
 * one list, and those the test has not looked at by teardown become failures.
 */
#include "HeadlessTest.h"

#include <unistd.h>
#include <cmath>

#include "engine/Engine.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"
#include "framework/FrameworkHooks.h"
#include "platform/Paths.h"

namespace Quorvane::Testing {

void HeadlessTest::SetUp() {
    auto backend = std::make_unique<HeadlessBackend>();
    // The raw pointer is taken before the move below hands ownership to the engine.
    backend_ = backend.get();
    EngineSettings settings;
    settings.seed = seed;
    Engine::Start(std::move(backend), settings);
    engine_ = &Engine::current();
    FrameworkHooks::Install();
    Debug::ResetForTesting();
    // Errors from the engine and the game both arrive here, through the log facade.
    Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
        if (type == LogType::Error || type == LogType::Exception) errors_.push_back(message);
    });
    PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
    userData_.emplace("test");
    Paths::SetUserDataDirForTesting(userData_->path());
    Paths::SetContentDirForTesting(QUORVANE_SOURCE_DATA);
}

void HeadlessTest::TearDown() {
    Engine::Shutdown();
    // Checking after the shutdown, with the sink still installed, also catches errors logged while
    // the engine ends.
    for (size_t i = looked_; i < errors_.size(); ++i) ADD_FAILURE() << "unexpected error: " << errors_[i];
    engine_ = nullptr;
    Debug::SetConsoleSink(nullptr);
    Debug::ResetForTesting();
    PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
    Paths::SetUserDataDirForTesting({});
    Paths::SetContentDirForTesting({});
    userData_.reset();
}

void HeadlessTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void HeadlessTest::StepSeconds(double seconds) {
    // Rounding keeps a quotient such as 29.999 from being cut to 29 frames.
    Step(static_cast<int>(std::llround(seconds / backend_->frameSeconds())));
}

}  // namespace Quorvane::Testing
