#pragma once
// The screen-covering busy overlay: while any caller has a reason registered, a transparent cover
// over the whole screen takes every touch, so nothing beneath it (a popup in the middle of its
// animation, the board) can be pressed. A caller may also want the loading picture inside it;
// the picture shows only while at least one registered reason wants it.
//
//   NetworkLoading::Instance()->ShowDelay(NetworkLoading::E_Type::POPUP_ANIMATION, false, 0.5f);
//   ...
//   NetworkLoading::Instance()->Hide(NetworkLoading::E_Type::POPUP_ANIMATION);
//
// The popup framework raises and lowers it through its busy-blocker hook; InstallAsPopupBlocker
// plugs the overlay into that hook (done where the level and the game start).
//
// Main thread only. The delayed picture is a routine on the overlay's own object, on game time.
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/Singleton.h"

namespace Quorvane {

class NetworkLoading : public SingletonForSceneObject<NetworkLoading> {
public:
    enum class E_Type {
        POPUP_ANIMATION = 0,
    };

    // Drawn above everything, the popups' layer included.
    static constexpr int ORDER_IN_LAYER = 30000;

    // The loading picture inside the cover.
    Handle<GameObject> activeTarget;
    // Reason -> whether that caller wants the picture (the first value given stays).
    std::map<E_Type, bool> _dicCallee;

    // Registers the reason (keeping a value it already has), shows the cover, hides the picture.
    void ShowWithImageAndAddDic(E_Type eType_, bool bShowImage_);
    // As above, then shows the picture at once when asked for.
    void ShowImmediately(E_Type eType_, bool bShowImage_);
    // As above; the picture, when asked for, shows after the delay if the reason is still there.
    void ShowDelay(E_Type eType_, bool bShowImage_, float fDelay_);
    void SetShowImage(bool bShow_);
    // Forgets the reason; with none left the cover goes, otherwise the picture shows exactly when a
    // remaining reason wants it. A reason not registered changes nothing.
    void Hide(E_Type eType_);
    // Forgets every reason and hides the cover.
    void HideAll();

    bool IsShown() const;
    bool IsImageShown() const;

    // Makes the overlay when there is none and lets the popup framework raise it while a popup
    // animates (the framework's reason "POPUP_ANIMATION").
    static void InstallAsPopupBlocker();
    // The framework's reason names, as the overlay knows them; false for a name it does not know.
    static bool ReasonFromName(const std::string& strName_, E_Type& eType_);

    void QuorvaneAwake() override;
    void Term() override;

private:
    static Routine ShowImageAfter(Handle<NetworkLoading> loading_, E_Type eType_, float fDelay_);

    Handle<GameObject> _cover;
};

}  // namespace Quorvane
