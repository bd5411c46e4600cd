/*
 * Ties the page's frames, input, sound and dialogs to the engine's Backend interface.
 * WaitNextFrame sets the pace and rereads the screen after the wait, so size and safe area hold
 * still for the whole frame. Message boxes do not block: ShowMessageBox files the callback under a
 * number, and a later PollEvents runs it.
 */
#include "backends/web/WebBackend.h"

#include <algorithm>

#include "backends/web/WebPage.h"
#include "platform/Paths.h"

namespace Quorvane {

WebBackend::WebBackend() : renderer_(Paths::ContentDir() / "art"), audio_(Paths::ContentDir()) {
    WebViewport::DescribeDevice();
    UpdateScreen();
}

void WebBackend::UpdateScreen() {
    screen_ = WebViewport::Read();
    renderer_.SetScreen(screen_.size);
}

double WebBackend::WaitNextFrame(int targetFrameRate) {
    // A display faster than the game's frame rate (120 Hz) skips animation frames until the
    // game's period has about passed, as the desktop sleeps to its target.
    const double period = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0;
    double seconds = 0;
    do {
        // At a target of 60 on a 120 Hz display the wait must reach 16.7 - 4 = 12.7 ms: one frame
        // of 8.3 ms falls short, two pass.
        seconds += qv_wait_frame();
    } while (!firstFrame_ && seconds < period - kFrameRateSlack);
    UpdateScreen();
    if (firstFrame_) {
        firstFrame_ = false;
        // The first wait has no earlier frame to measure from, so the nominal period is returned.
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    return std::clamp(seconds, 0.0, kMaxWebFrameSeconds);
}

void WebBackend::PollEvents(std::vector<PointerEvent>& events, bool& quit) {
    quit = false;
    int yes = 0;
    for (int id = qv_poll_answer(&yes); id >= 0; id = qv_poll_answer(&yes)) {
        const auto it = answers_.find(id);
        if (it == answers_.end()) continue;
        // The callback is taken out of the map before it runs, so it may open another box itself.
        auto answer = std::move(it->second);
        answers_.erase(it);
        if (answer) answer(yes != 0);
    }
    WebViewport::PollPointer(events);
}

void WebBackend::PollKeys(std::vector<KeyEvent>& keys) {
    WebViewport::PollKeys(keys);
}

void WebBackend::ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                                const std::string& no, std::function<void(bool)> answer) {
    const int id = nextBox_++;
    answers_[id] = std::move(answer);
    qv_message_box(id, title.c_str(), message.c_str(), yes.c_str(), no.c_str());
}

}  // namespace Quorvane
