#pragma once
// The game in a web page: frames paced by the browser's animation frames (real time, clamped),
// drawing on the page's canvas, the page's pointer, Web Audio sound, and the message box as a
// small dialog of the page.
#include <functional>
#include <map>
#include <memory>

#include "backends/web/WebAudio.h"
#include "backends/web/WebRenderer.h"
#include "backends/web/WebViewport.h"
#include "platform/Backend.h"

namespace Quorvane {

// A frame never counts as longer than this: a tab that was hidden resumes where it was.
inline constexpr double kMaxWebFrameSeconds = 0.1;
// How much short of the game's frame period an animation frame may come and still be the game's
// next frame: the browser's frames jitter by a millisecond or two around the display's period.
inline constexpr double kFrameRateSlack = 0.004;

class WebBackend : public Backend {
public:
    WebBackend();

    double WaitNextFrame(int targetFrameRate) override;
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override;
    void PollKeys(std::vector<KeyEvent>& keys) override;
    Size2i ScreenSize() const override { return screen_.size; }
    ScreenInsets SafeArea() const override { return screen_.safeArea; }
    Renderer* renderer() override { return &renderer_; }
    AudioDevice& audio() override { return audio_; }
    void ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                        const std::string& no, std::function<void(bool)> answer) override;

private:
    void UpdateScreen();

    WebViewport::Screen screen_;
    WebRenderer renderer_;
    WebAudioDevice audio_;
    bool firstFrame_ = true;
    int nextBox_ = 1;
    std::map<int, std::function<void(bool)>> answers_;
};

}  // namespace Quorvane
