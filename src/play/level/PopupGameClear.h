#pragma once
// The level is won: the panel slides in, and either button tears the level down and returns to the
// lobby, which pays the reward.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"

namespace Quorvane {

class PopupGameClear : public AbstractPopup {
public:
    static constexpr float slideSeconds = 0.6f;

    Handle<Button> btnClaim;
    Handle<Button> btnClose;
    Handle<GameObject> panel;
    std::function<void()> _onClose;  // the level's teardown, run at most once

    void Set(std::function<void()> onClose_) { _onClose = std::move(onClose_); }
    void OnClickClose();

protected:
    void Start() override;
};

}  // namespace Quorvane
