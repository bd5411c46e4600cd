#pragma once
// The pause over a running level: resume, the settings, and leaving the level, which asks
// "Give up this level?" first (confirm leaves with OUT, cancel goes back to the pause).
//
// While it is shown the level's whole object tree is frozen (GameObject::SetFrozen): no
// gravity, no routine or tween of the level moves, no input reaches the board, and the waits
// of its routines count no time, so resuming carries on with the very frame that was next. The
// popup itself lives under the popup manager and animates as usual.
#include "engine/Object.h"
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"

namespace Quorvane {

class PopupPause : public AnimatorPopup {
public:
    // --- set on the object template
    Handle<GameObject> menuPanel;
    Handle<GameObject> confirmPanel;
    Handle<Button> btnResume;
    Handle<Button> btnSettings;
    Handle<Button> btnExit;
    Handle<Button> btnConfirm;
    Handle<Button> btnCancel;

    // Freezes the level and shows the menu (not the question).
    void Show() override;
    void QuorvaneAwake() override;
    void QuorvaneOnDestroy() override;

    void OnClickResume();
    void OnClickSettings();
    // Asks before leaving.
    void OnClickExit();
    void OnClickConfirm();
    void OnClickCancel();

    bool isAsking() const;

    // The level's object tree (the scene root the level runs under), frozen or thawed.
    static void FreezeLevel(bool frozen);

private:
    void ShowQuestion(bool asking);
};

}  // namespace Quorvane
