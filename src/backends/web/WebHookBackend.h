#pragma once
// The page's test hook plays headless scripts in the browser: the headless backend's fixed step
// and injected input, paced by the browser's animation frames and drawn on the page's canvas at
// the viewport's size, sounding through the page (the site ships no WAV music for the headless
// backend's recording device to measure). Live, the page's own pointer is the game's input too.
#include "backends/headless/HeadlessBackend.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebRenderer.h"
#include "backends/web/WebViewport.h"

namespace Quorvane {

class WebHookBackend : public HeadlessBackend {
public:
    WebHookBackend();

    double WaitNextFrame(int targetFrameRate) override;
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override;
    AudioDevice& audio() override { return audio_; }

    void SetLive(bool live) { live_ = live; }

private:
    void UpdateScreen();

    WebRenderer* renderer_ = nullptr;  // owned by the headless backend
    WebAudioDevice audio_;
    bool live_ = false;
};

}  // namespace Quorvane
