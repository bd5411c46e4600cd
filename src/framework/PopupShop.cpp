#include "framework/PopupShop.h"

namespace Quorvane {

void PopupShop::QuorvaneAwake() {
    AnimatorPopup::QuorvaneAwake();
    Handle<PopupShop> self(this);
    for (const Handle<Button>& button : {buttonApply, buttonCancel})
        if (Button* b = button.Get())
            b->AddListener([self] {
                if (self) self->Hide();
            });
}

}  // namespace Quorvane
