#include "backends/web/WebHookBackend.h"

#include "backends/web/WebPage.h"
#include "platform/Paths.h"

namespace Quorvane {

WebHookBackend::WebHookBackend() : audio_(Paths::ContentDir()) {
    auto renderer = std::make_unique<WebRenderer>(Paths::ContentDir() / "art");
    renderer_ = renderer.get();
    SetRenderer(std::move(renderer));
    WebViewport::DescribeDevice();
    UpdateScreen();
}

void WebHookBackend::UpdateScreen() {
    const WebViewport::Screen screen = WebViewport::Read();
    SetScreenSize(screen.size);
    SetSafeArea(screen.safeArea);
    renderer_->SetScreen(screen.size);
}

double WebHookBackend::WaitNextFrame(int targetFrameRate) {
    qv_wait_frame();
    UpdateScreen();
    return HeadlessBackend::WaitNextFrame(targetFrameRate);
}

void WebHookBackend::PollEvents(std::vector<PointerEvent>& events, bool& quit) {
    HeadlessBackend::PollEvents(events, quit);
    // the page's pointer is read either way, so that presses made during the script are not
    // played once it ends
    std::vector<PointerEvent> page;
    WebViewport::PollPointer(page);
    if (live_) events.insert(events.end(), page.begin(), page.end());
}

}  // namespace Quorvane
