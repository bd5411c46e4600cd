#pragma once
// A backend that hands everything to another one it owns. A wrapper that changes one thing (the
// frame time it reports, what it draws before presenting) overrides only that.
#include <memory>

#include "platform/Backend.h"

namespace Quorvane {

class BackendWrapper : public Backend {
public:
    explicit BackendWrapper(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}

    double WaitNextFrame(int targetFrameRate) override { return inner_->WaitNextFrame(targetFrameRate); }
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override { inner_->PollEvents(events, quit); }
    void PollKeys(std::vector<KeyEvent>& keys) override { inner_->PollKeys(keys); }
    Size2i ScreenSize() const override { return inner_->ScreenSize(); }
    Renderer* renderer() override { return inner_->renderer(); }
    bool DrawsEveryFrame() const override { return inner_->DrawsEveryFrame(); }
    AudioDevice& audio() override { return inner_->audio(); }
    void ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                        const std::string& no, std::function<void(bool)> answer) override {
        inner_->ShowMessageBox(title, message, yes, no, std::move(answer));
    }
    void Present() override { inner_->Present(); }

protected:
    Backend& inner() { return *inner_; }

private:
    std::unique_ptr<Backend> inner_;
};

}  // namespace Quorvane
