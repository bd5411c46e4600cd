#pragma once
// A backend that keeps another one's window, input and sound but reports the same frame time on
// every frame, as the headless backend does. A recorded window game runs on it, so that its
// script, replayed headless frame by frame, meets the same game on the same frames.
#include <memory>

#include "platform/BackendWrapper.h"

namespace Quorvane::App {

class FixedStepBackend : public BackendWrapper {
public:
    explicit FixedStepBackend(std::unique_ptr<Backend> inner, double frameSeconds = 1.0 / 60.0)
        : BackendWrapper(std::move(inner)), frameSeconds_(frameSeconds) {}

    // The frames are paced at the step's own rate whatever the target: a slow machine slows the
    // game down rather than making its frames longer.
    double WaitNextFrame(int) override {
        inner().WaitNextFrame(static_cast<int>(1.0 / frameSeconds_ + 0.5));
        return frameSeconds_;
    }

private:
    double frameSeconds_;
};

}  // namespace Quorvane::App
