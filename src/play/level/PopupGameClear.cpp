/*
 * Slides the win panel in from the side and sends both buttons down one closing path: teardown,
 * hide, then the game's clear handling.
 */
#include "play/level/PopupGameClear.h"

#include "engine/Tween.h"
#include "play/level/Game.h"
#include "play/level/IngamePopupParts.h"

namespace Quorvane {

void PopupGameClear::Start() {
    // The listeners capture a handle instead of a bare pointer, so a press after the popup is gone
    // does nothing.
    const Handle<PopupGameClear> self(this);
    for (const Handle<Button>& handle : {btnClaim, btnClose})
        if (Button* button = handle.Get())
            button->AddListener([self] {
                if (PopupGameClear* popup = self.Get()) popup->OnClickClose();
            });
    if (GameObject* slide = panel.Get()) {
        const Vec3 at = slide->localPosition();
        slide->SetLocalPosition({IngamePopupParts::OffScreenDistance(*gameObject()), at.y, 0});
        Tweens::LocalMoveX(slide, 0, slideSeconds).SetEase(Ease::OutBack);
    }
}

void PopupGameClear::OnClickClose() {
    IngamePopupParts::RunOnce(_onClose);
    Hide();
    Game::Instance()->OnClear();
}

}  // namespace Quorvane
