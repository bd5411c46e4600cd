#pragma once
// The offer of five more moves when the moves run out: with enough coins the add-moves button
// grants them and play resumes; closing opens the fail popup, which gets the level's teardown.
// A player short of coins sees it before pressing (the price is greyed) and is told so on a press
// ("Not enough coins!" under the button, which shakes); nothing is spent or stored.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"
#include "play/level/ClearCondition.h"

namespace Quorvane {

class PopupOutOfMoves : public AbstractPopup {
public:
    static constexpr int32_t addMovesPrice = 300;  // coins the player must have
    static constexpr float collectSeconds = 1.0f;
    static constexpr Color greyedPrice{0.55f, 0.55f, 0.55f, 1};
    static constexpr Color shortOfCoinsColor{0.75f, 0.16f, 0.08f, 1};  // on the cream panel

    Handle<Button> btnAddMoves;
    Handle<Button> btnClose;
    Handle<GameObject> trfmLayoutGroup;
    std::string templateClearCondition = ClearCondition::templateName;
    Handle<GameObject> trfmCoinIconInTopUI;
    Handle<GameObject> trfmPrice;        // the coin and the figure inside the add-moves button
    Handle<GameObject> txtShortOfCoins;  // hidden until a press without the coins
    std::function<void()> _onClose;
    std::function<void()> _onAddMoves;

    // The level's teardown and its grant of moves; each runs at most once.
    void Set(std::function<void()> onClose_, std::function<void()> onAddMoves_);
    void OnClickAddMoves();
    void OnClickCancel();
    // Whether the player has the coins for the offer.
    static bool CanAfford();

protected:
    void Start() override;

private:
    Routine ProcessAddMoves();
};

}  // namespace Quorvane
