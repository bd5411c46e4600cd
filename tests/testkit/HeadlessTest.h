#pragma once
// The harness every scene test uses: a fresh engine on the headless backend with a fixed
// 1/60 s frame, the source tree's content folder, a throw-away user data folder, and
// helpers to step frames and inject pointer input.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "ScratchFolder.h"

namespace Quorvane::Testing {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HeadlessBackend& backend() { return *backend_; }
    // This test's own engine, made in SetUp and ended in TearDown.
    EngineInstance& engine() { return *engine_; }
    void Step(int frames = 1);
    // Steps frames until `seconds` of real time have passed on the fixed step.
    void StepSeconds(double seconds);
    // Steps until the condition holds; false when it did not within `maxFrames`.
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    // Engine error messages seen during the test. A test that expects errors looks at them here;
    // any error logged after the last look fails the test in TearDown, so no test has to check
    // the log after every call to catch one it did not expect.
    const std::vector<std::string>& errors() const {
        looked_ = errors_.size();
        return errors_;
    }
    const std::filesystem::path& userDataDir() const { return userData_->path(); }

    uint64_t seed = 20261223;

private:
    HeadlessBackend* backend_ = nullptr;
    EngineInstance* engine_ = nullptr;
    std::vector<std::string> errors_;
    mutable size_t looked_ = 0;
    std::optional<ScratchFolder> userData_;
};

}  // namespace Quorvane::Testing
