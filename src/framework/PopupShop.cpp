/*
 * Gives both shop buttons the same handler, which plays the button sound and calls Hide, or does
 * nothing once the popup is gone.
 */
#include "framework/PopupShop.h"

#include "framework/SoundManager.h"

namespace Quorvane {

void PopupShop::QuorvaneAwake() {
    AnimatorPopup::QuorvaneAwake();
    Handle<PopupShop> self(this);
    for (const Handle<Button>& button : {buttonApply, buttonCancel})
        if (Button* b = button.Get())
            b->AddListener([self] {
                if (!self) return;
                SoundManager::Instance()->effect()->Play(SoundName::button);
                self->Hide();
            });
}

}  // namespace Quorvane
