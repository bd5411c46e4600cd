/*
 * Offers extra moves for coins. An affordable press plays a collect effect, waits, runs the
 * granting callback and hides; a press without the coins keeps the offer open. Cancelling passes
 * the teardown callback on to the fail popup, so that popup decides when the level ends.
 */
#include "play/level/PopupOutOfMoves.h"

#include "board/assets/SpawnStringIngameEffect.h"
#include <vector>

#include "engine/Graphics.h"
#include "engine/Tween.h"
#include "framework/PopupManager.h"
#include "framework/WaitCache.h"
#include "play/level/IngamePopupParts.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/PopupGameFail.h"

namespace Quorvane {

void PopupOutOfMoves::Set(std::function<void()> onClose_, std::function<void()> onAddMoves_) {
    _onClose = std::move(onClose_);
    _onAddMoves = std::move(onAddMoves_);
}

void PopupOutOfMoves::Start() {
    const Handle<PopupOutOfMoves> self(this);
    if (Button* button = btnAddMoves.Get())
        button->AddListener([self] {
            if (PopupOutOfMoves* popup = self.Get()) popup->OnClickAddMoves();
        });
    if (Button* button = btnClose.Get())
        button->AddListener([self] {
            if (PopupOutOfMoves* popup = self.Get()) popup->OnClickCancel();
        });
    IngamePopupParts::MakeGoalCopies(trfmLayoutGroup.Get(), templateClearCondition);
    if (!CanAfford())
        if (GameObject* price = trfmPrice.Get()) {
            std::vector<RendererBase*> parts;
            price->GetComponentsInChildren(parts);
            for (RendererBase* part : parts) part->color = greyedPrice;
        }
}

// Reads the player's record anew on each call, so a press is judged by the coins at that moment
// and not by those at opening. Exactly 300 coins is enough, 299 is not.
bool PopupOutOfMoves::CanAfford() {
    return LevelSceneLink::MyInfo().coin >= addMovesPrice;
}

void PopupOutOfMoves::OnClickAddMoves() {
    IngamePopupParts::PlayButtonSound();
    if (CanAfford()) {
        StartRoutine(ProcessAddMoves());
        return;
    }
    // Not enough coins: the button shakes, the popup says why, and the offer stays open.
    if (GameObject* message = txtShortOfCoins.Get()) message->SetActive(true);
    if (Button* button = btnAddMoves.Get())
        Tweens::ShakePosition(button->gameObject(), 0.5f, Vec3{30, 0, 0}, 30, 0.0f, true, true);
}

Routine PopupOutOfMoves::ProcessAddMoves() {
    GameObject* effect = nullptr;
    // Without an enabled pool the effect stays null; the wait and the grant still happen.
    if (SpawnStringIngameEffect::IsEnablePool())
        effect = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::EffCollect);
    // The effect may be destroyed during the wait, so it is looked up again through a handle
    // before it is despawned.
    const Handle<GameObject> collect = effect;
    if (effect)
        if (GameObject* coin = trfmCoinIconInTopUI.Get()) effect->SetPosition(coin->position());
    co_await WaitCache::WaitSeconds(collectSeconds);
    if (GameObject* shown = collect.Get()) SpawnStringIngameEffect::Despawn(shown);
    IngamePopupParts::RunOnce(_onAddMoves);
    Hide();
}

void PopupOutOfMoves::OnClickCancel() {
    IngamePopupParts::PlayButtonSound();
    if (auto* fail = PopupManager::Instance()->Show<PopupGameFail>()) {
        fail->_onClose = std::move(_onClose);
        // A moved-from std::function has an unspecified state; clearing it leaves the fail popup
        // as the sole holder of the teardown.
        _onClose = nullptr;
    }
    Hide();
}

}  // namespace Quorvane
