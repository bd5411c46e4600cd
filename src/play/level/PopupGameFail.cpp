/*
 * Stops the music and plays the fail sound when a level is lost, then waits for a choice. Both
 * choices run the teardown and hide the popup before Game is told; they differ only in calling
 * OnRetry or OnFail.
 */
#include "play/level/PopupGameFail.h"

#include "board/assets/BoardSound.h"
#include "play/level/Game.h"
#include "play/level/IngamePopupParts.h"

namespace Quorvane {

void PopupGameFail::Start() {
    const Handle<PopupGameFail> self(this);
    if (Button* button = btnRetry.Get())
        button->AddListener([self] {
            if (PopupGameFail* popup = self.Get()) popup->OnClickRetry();
        });
    for (const Handle<Button>& handle : {btnClose, btnExit})
        if (Button* button = handle.Get())
            button->AddListener([self] {
                if (PopupGameFail* popup = self.Get()) popup->OnClickGiveUp();
            });
    IngamePopupParts::StopMusic();
    BoardSound::PlayEffect("pt_sfx_ingame_level_fail");
}

void PopupGameFail::OnClickRetry() {
    IngamePopupParts::PlayButtonSound();
    // The teardown comes first, so the old level is gone before OnRetry starts it again.
    IngamePopupParts::RunOnce(_onClose);
    Hide();
    Game::Instance()->OnRetry();
}

void PopupGameFail::OnClickGiveUp() {
    IngamePopupParts::PlayButtonSound();
    IngamePopupParts::RunOnce(_onClose);
    Hide();
    Game::Instance()->OnFail();
}

}  // namespace Quorvane
