#pragma once
// A backend that keeps another one's window, input and sound but reports the same frame time on
// every frame, as the headless backend does. A recorded window game runs on it, so that its
// script, replayed headless frame by frame, meets the same game on the same frames.
#include <memory>

#include "platform/Backend.h"

namespace Quorvane::App {

class FixedStepBackend : public Backend {
public:
    explicit FixedStepBackend(std::unique_ptr<Backend> inner, double frameSeconds = 1.0 / 60.0)
        : inner_(std::move(inner)), frameSeconds_(frameSeconds) {}

    // The frames are paced at the step's own rate whatever the target: a slow machine slows the
    // game down rather than making its frames longer.
    double WaitNextFrame(int) override {
        inner_->WaitNextFrame(static_cast<int>(1.0 / frameSeconds_ + 0.5));
        return frameSeconds_;
    }
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override { inner_->PollEvents(events, quit); }
    Size2i ScreenSize() const override { return inner_->ScreenSize(); }
    Renderer* renderer() override { return inner_->renderer(); }
    AudioDevice& audio() override { return inner_->audio(); }
    void ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                        const std::string& no, std::function<void(bool)> answer) override {
        inner_->ShowMessageBox(title, message, yes, no, std::move(answer));
    }
    void Present() override { inner_->Present(); }

private:
    std::unique_ptr<Backend> inner_;
    double frameSeconds_;
};

}  // namespace Quorvane::App
