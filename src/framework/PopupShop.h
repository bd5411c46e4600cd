#pragma once
// The shop window: a picture and two buttons, both of which close it (animated).
#include "engine/Graphics.h"
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"

namespace Quorvane {

class PopupShop : public AnimatorPopup {
public:
    // Set on the object template.
    Handle<Button> buttonApply;
    Handle<Button> buttonCancel;
    Handle<Image> sprite;

    void QuorvaneAwake() override;
};

}  // namespace Quorvane
