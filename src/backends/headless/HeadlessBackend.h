#pragma once
// The backend without a window: a fixed time step (1/60 s unless told otherwise), pointer
// input injected by position, keys (and the window's loss of focus) injected by name, an audio device that records what was played and when,
// and optionally a renderer for offscreen frames. Two runs with the same seed and the
// same injected input produce the same frames.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace Quorvane {

struct PlayedSound {
    enum class Kind : uint8_t { Play, OneShot, Stop };
    Kind kind;
    std::string clip;
    int64_t frame;
    double time;  // game seconds since start
};

struct MessageBoxRequest {
    std::string title, message, yes, no;
    std::function<void(bool)> answer;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0, Size2i screen = {1136, 640});

    double WaitNextFrame(int targetFrameRate) override;
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override;
    void PollKeys(std::vector<KeyEvent>& keys) override;
    Size2i ScreenSize() const override { return screen_; }
    ScreenInsets SafeArea() const override { return safeArea_; }
    Renderer* renderer() override { return renderer_.get(); }
    AudioDevice& audio() override { return *audio_; }
    void ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                        const std::string& no, std::function<void(bool)> answer) override;

    // --- for tests, tools and scripted runs
    // everyFrame false: the renderer only draws when the engine is asked for a frame.
    void SetRenderer(std::unique_ptr<Renderer> renderer, bool everyFrame = true) {
        renderer_ = std::move(renderer);
        drawsEveryFrame_ = everyFrame;
    }
    bool DrawsEveryFrame() const override { return drawsEveryFrame_; }
    void SetScreenSize(Size2i size) { screen_ = size; }
    void SetSafeArea(ScreenInsets insets) { safeArea_ = insets; }
    double frameSeconds() const { return frameSeconds_; }
    // Pointer events reach the game in the next frame, in the order given.
    void Inject(PointerEvent event) { pending_.push_back(event); }
    void PointerDown(Vec2 screen, bool touch = true) { Inject({PointerEvent::Kind::Down, screen, touch, 0}); }
    void PointerMove(Vec2 screen, bool touch = true) { Inject({PointerEvent::Kind::Move, screen, touch, 0}); }
    void PointerUp(Vec2 screen, bool touch = true) { Inject({PointerEvent::Kind::Up, screen, touch, 0}); }
    // Key events reach the game in the next frame, in the order given, as a window reports them.
    void InjectKey(KeyEvent event) { pendingKeys_.push_back(event); }
    void KeyDown(Key key) { InjectKey({KeyEvent::Kind::Down, key, false}); }
    void KeyUp(Key key) { InjectKey({KeyEvent::Kind::Up, key, false}); }
    // As if the player switched to another window.
    void LoseFocus() { InjectKey({KeyEvent::Kind::FocusLost, Key::Escape, false}); }
    void RequestQuit() { quit_ = true; }

    const std::vector<PlayedSound>& sounds() const;
    void ClearSounds();
    std::deque<MessageBoxRequest>& messageBoxes() { return messageBoxes_; }
    // Answers the oldest open message box.
    bool AnswerMessageBox(bool yes);

private:
    double frameSeconds_;
    Size2i screen_;
    ScreenInsets safeArea_;
    std::vector<PointerEvent> pending_;
    std::vector<KeyEvent> pendingKeys_;
    bool quit_ = false;
    std::unique_ptr<Renderer> renderer_;
    bool drawsEveryFrame_ = true;
    std::unique_ptr<AudioDevice> audio_;
    std::deque<MessageBoxRequest> messageBoxes_;
};

}  // namespace Quorvane
