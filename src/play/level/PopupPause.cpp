/*
 * Freezes the level while the pause is up and swaps between two panels, the menu and the leave
 * question. Each way out thaws the level before the popup hides: resuming just continues, while
 * confirming then asks the HUD to leave the level. Destroying a popup that is still shown thaws it
 * too.
 */
#include "play/level/PopupPause.h"

#include "framework/PopupManager.h"
#include "framework/PopupSettings.h"
#include "play/level/Game.h"
#include "play/level/IngamePopupParts.h"
#include "play/level/IngameUIManager.h"

namespace Quorvane {

void PopupPause::FreezeLevel(bool frozen) {
    if (!Game::HasInstance()) return;
    if (GameObject* root = Game::Instance()->gameObject()) root->SetFrozen(frozen);
}

void PopupPause::QuorvaneAwake() {
    AnimatorPopup::QuorvaneAwake();
    const Handle<PopupPause> self(this);
    // Takes the handler as a member pointer, so the five buttons share one null check and one
    // handle lookup at press time.
    const auto wire = [&self](const Handle<Button>& handle, void (PopupPause::*action)()) {
        if (Button* button = handle.Get())
            button->AddListener([self, action] {
                if (PopupPause* popup = self.Get()) (popup->*action)();
            });
    };
    wire(btnResume, &PopupPause::OnClickResume);
    wire(btnSettings, &PopupPause::OnClickSettings);
    wire(btnExit, &PopupPause::OnClickExit);
    wire(btnConfirm, &PopupPause::OnClickConfirm);
    wire(btnCancel, &PopupPause::OnClickCancel);
}

void PopupPause::Show() {
    FreezeLevel(true);
    // A popup shown again could still have the question open from last time, so it goes back to
    // the menu.
    ShowQuestion(false);
    AnimatorPopup::Show();
}

void PopupPause::QuorvaneOnDestroy() {
    // A pause torn down with its scene must not leave a level frozen behind it.
    if (bNowShow) FreezeLevel(false);
    AnimatorPopup::QuorvaneOnDestroy();
}

void PopupPause::OnClickResume() {
    IngamePopupParts::PlayButtonSound();
    FreezeLevel(false);
    Hide();
}

void PopupPause::OnClickSettings() {
    IngamePopupParts::PlayButtonSound();
    // The level stays frozen here, since the pause remains shown beneath the settings.
    PopupManager::Instance()->Show<PopupSettings>();
}

void PopupPause::OnClickExit() {
    IngamePopupParts::PlayButtonSound();
    ShowQuestion(true);
}

void PopupPause::OnClickCancel() {
    IngamePopupParts::PlayButtonSound();
    ShowQuestion(false);
}

void PopupPause::OnClickConfirm() {
    IngamePopupParts::PlayButtonSound();
    // Routines in a frozen tree do not advance, so the level is thawed before it is asked to
    // leave.
    FreezeLevel(false);
    HideImmediately();
    if (IngameUIManager* hud = IngameUIManager::Existing()) hud->LeaveLevel();
}

bool PopupPause::isAsking() const {
    const GameObject* question = confirmPanel.Get();
    return question && question->activeSelf();
}

void PopupPause::ShowQuestion(bool asking) {
    if (GameObject* menu = menuPanel.Get()) menu->SetActive(!asking);
    if (GameObject* question = confirmPanel.Get()) question->SetActive(asking);
}

}  // namespace Quorvane
