#pragma once
// The offer of five more moves when the moves run out: with enough coins the add-moves button
// grants them and play resumes; closing opens the fail popup, which gets the level's teardown.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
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

    Handle<Button> btnAddMoves;
    Handle<Button> btnClose;
    Handle<GameObject> trfmLayoutGroup;
    std::string templateClearCondition = ClearCondition::templateName;
    Handle<GameObject> trfmCoinIconInTopUI;
    std::function<void()> _onClose;
    std::function<void()> _onAddMoves;

    // The level's teardown and its grant of moves; each runs at most once.
    void Set(std::function<void()> onClose_, std::function<void()> onAddMoves_);
    void OnClickAddMoves();
    void OnClickCancel();

protected:
    void Start() override;

private:
    Routine ProcessAddMoves();
};

}  // namespace Quorvane
