#pragma once
// The harness of tests that play whole headless runs, which start and stop an engine of their
// own: an in-memory store, the source tree's content folder and a throw-away user data folder
// for each test, and the log sinks put back afterwards.
#include <gtest/gtest.h>

#include <optional>

#include "ScratchFolder.h"

namespace Quorvane::Testing {

class RunSandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<ScratchFolder> userData_;
};

}  // namespace Quorvane::Testing
