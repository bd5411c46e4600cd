/*
 * Shows the level number in a dialog whose two buttons do the same: play the button sound and hide
 * it.
 */
#include "play/level/PopupGamePlay.h"

#include <string>

#include "play/level/IngamePopupParts.h"
#include "play/level/LevelSceneLink.h"

namespace Quorvane {

void PopupGamePlay::Start() {
    const Handle<PopupGamePlay> self(this);
    if (Button* button = buttonPlay.Get())
        button->AddListener([self] {
            if (PopupGamePlay* popup = self.Get()) popup->OnClickPlay();
        });
    if (Button* button = buttonCancel.Get())
        button->AddListener([self] {
            if (PopupGamePlay* popup = self.Get()) popup->OnClickCancel();
        });
    // The number is read once, at start: with gid 7 the title is "Level 7", and with no player
    // source installed it is "Level 1".
    if (LocalizationText* title = txtTitle.Get())
        title->SetText(titlePrefix + std::to_string(LevelSceneLink::MyInfo().gid));
}

void PopupGamePlay::OnClickPlay() {
    IngamePopupParts::PlayButtonSound();
    Hide();
}

void PopupGamePlay::OnClickCancel() {
    IngamePopupParts::PlayButtonSound();
    Hide();
}

}  // namespace Quorvane
