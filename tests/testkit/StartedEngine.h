#pragma once
// An engine of a test's own on a new headless backend, started with the seed and the framework's
// hooks, for a test that steps a game itself instead of handing it to a whole headless run. It
// shuts down when it goes, also when a failed assertion leaves the test early.
#include <cstdint>

#include "backends/headless/HeadlessBackend.h"

namespace Quorvane::Testing {

class StartedEngine {
public:
    explicit StartedEngine(uint64_t seed);
    ~StartedEngine();
    StartedEngine(const StartedEngine&) = delete;
    StartedEngine& operator=(const StartedEngine&) = delete;

    HeadlessBackend& backend() const { return *backend_; }

private:
    HeadlessBackend* backend_ = nullptr;
};

}  // namespace Quorvane::Testing
