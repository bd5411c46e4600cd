#pragma once
// The level-start dialog: "Level N" for the player's current level, and two buttons that both
// just close it. Nothing in the level flow opens it; the lobby may.
#include "engine/Object.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"
#include "framework/LocalizationText.h"

namespace Quorvane {

class PopupGamePlay : public AbstractPopup {
public:
    static constexpr const char* titlePrefix = "Level ";

    Handle<Button> buttonPlay;
    Handle<Button> buttonCancel;
    Handle<LocalizationText> txtTitle;

    void OnClickPlay();
    void OnClickCancel();

protected:
    // Wires the buttons and writes the title from the player's record.
    void Start() override;
};

}  // namespace Quorvane
