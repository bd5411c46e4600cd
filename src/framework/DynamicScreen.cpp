/*
 * Sets a camera's orthographic size from the screen's shape. Awake fits it once, optionally
 * keeping the camera off until the next frame, and Update fits it again after a size change when
 * followResize is set.
 */
#include "framework/DynamicScreen.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/Debug.h"

namespace Quorvane {
namespace {

// Takes a handle because the camera may be destroyed during the frame's wait.
Routine EnableNextFrame(Handle<Camera> camera) {
    co_await NextFrame();
    if (Camera* c = camera.Get()) c->SetEnabled(true);
}

}  // namespace

float DynamicScreen::OrthographicSizeFor(Size2i screen) const {
    // Zero means no usable screen size; Refit then leaves the camera as it is.
    if (screen.width <= 0 || screen.height <= 0) return 0;
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    // An upright screen swaps the design's sides; a square one counts as landscape.
    const bool upright = screen.height > screen.width;
    const float designWidth = upright ? DESIGN_HEIGHT : DESIGN_WIDTH;
    const float designHeight = upright ? DESIGN_WIDTH : DESIGN_HEIGHT;
    if (width / height < designWidth / designHeight)
        return resizeValue * (designWidth / width) * (height / designHeight) * (designHeight / 2);
    return resizeValue * ((designHeight / 2) / PIXELS_TO_UNITS);
}

void DynamicScreen::Refit() {
    Camera* camera = gameObject()->GetComponent<Camera>();
    const float size = OrthographicSizeFor(Engine::screenSize());
    if (camera && size > 0) camera->orthographicSize = size;
    // Recorded even when nothing was set, so Update waits for the next size change instead of
    // refitting every frame.
    fittedFor_ = Engine::screenSize();
}

void DynamicScreen::Awake() {
    Camera* camera = gameObject()->GetComponent<Camera>();
    if (!camera) {
        Debug::LogError("Camera컴포넌트가 게임오브젝트에 없습니다.");
        return;
    }
    if (refreshEnabled) camera->SetEnabled(false);
    Refit();
    if (refreshEnabled) StartRoutine(EnableNextFrame(camera));
}

void DynamicScreen::Update() {
    if (!followResize) return;
    const Size2i screen = Engine::screenSize();
    if (screen.width != fittedFor_.width || screen.height != fittedFor_.height) Refit();
}

}  // namespace Quorvane
