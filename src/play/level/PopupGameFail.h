#pragma once
// The level is lost: retry tears the level down and starts it again in place; giving up (either of
// the two other buttons) tears it down and returns to the lobby.
#include <functional>

#include "engine/Object.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"

namespace Quorvane {

class PopupGameFail : public AbstractPopup {
public:
    Handle<Button> btnRetry;
    Handle<Button> btnClose;
    Handle<Button> btnExit;
    std::function<void()> _onClose;  // the level's teardown, run at most once

    void Set(std::function<void()> onClose_) { _onClose = std::move(onClose_); }
    void OnClickRetry();
    void OnClickGiveUp();

protected:
    void Start() override;
};

}  // namespace Quorvane
