#pragma once
// The base of every modal window of the game.
//
// A popup is a UI object whose root carries a component derived from AbstractPopup. The popup
// manager (PopupManager.h) clones it from the object template named after its class, keeps it
// in its registry and makes it one of its children; the manager's last child is drawn on top.
//
// Showing sets bNowShow and activates the object, then runs delegateOnShow once. Hiding clears
// bNowShow, runs delegateOnHide once, shows nextPopup if one is set and deactivates the object.
// A popup with destroyAfterUse (the default) leaves the registry and is destroyed as soon as its
// object becomes inactive, so the next Show builds a fresh one from the template; the message
// box turns it off and is reused.
//
// Hooks for subclasses: QuorvaneAwake (once, when the object is created; set-up), and
// QuorvaneOnDisable / QuorvaneOnDestroy (tear-down). Subclasses call the base hook first. The
// engine's own Awake / OnDisable / OnDestroy are taken by the base.
//
// Main thread only.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Quorvane {

// What a popup needs of the manager that made it, whatever the manager's type.
class PopupRegistry {
public:
    virtual ~PopupRegistry() = default;
    // Forgets the popup registered under the key; an empty or missing key does nothing.
    virtual void Remove(const std::string& strKey_) = 0;
    // Hides the popup registered under the class name at once, when it is visible.
    virtual void HideImmediately(const std::string& strClass_) = 0;
};

class AbstractPopup : public Component {
public:
    using DelegateOnShowComplete = std::function<void()>;
    using DelegateOnHideComplete = std::function<void()>;

    // Run once when the popup has finished showing, then cleared.
    DelegateOnShowComplete delegateOnShow;
    // Run once when the popup has finished hiding, then cleared.
    DelegateOnHideComplete delegateOnHide;
    // Set when showing starts, cleared when hiding starts.
    bool bNowShow = false;
    // Unregister and destroy the popup as soon as its object becomes inactive.
    bool destroyAfterUse = true;
    // Shown when this popup has finished hiding (and kept for the next time).
    Handle<AbstractPopup> nextPopup;
    // The registry key, the popup's class name; empty for popups no manager made.
    std::string assetName;

    // --- the hooks, in the order the framework knows them
    // Once, when the popup object is created (first active). Empty in the base.
    virtual void QuorvaneAwake() {}
    // ShowState, then OnShow.
    virtual void Show();
    // The end of showing: runs delegateOnShow once.
    virtual void OnShow();
    // The base hides at once.
    virtual void Hide();
    // Nothing when already hidden; else clears bNowShow and calls OnHide.
    virtual void HideImmediately();
    // The end of hiding: delegateOnHide once, nextPopup shown, the object deactivated.
    virtual void OnHide();
    // Each time the object becomes inactive: a destroy-after-use popup leaves the registry and
    // is destroyed.
    virtual void QuorvaneOnDisable();
    // When the object is destroyed: forgets nextPopup and both callbacks.
    virtual void QuorvaneOnDestroy();

    // Sets bNowShow and activates the object; every listener of the popup manager hears of it.
    void ShowState();
    // Clears bNowShow only.
    void HideState() { bNowShow = false; }
    // True when bNowShow is clear, or when the object is not visible in the scene tree.
    bool IsHide() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // The name the popup is known by: assetName, or its class name when no manager made it.
    std::string popupName() const;

protected:
    // The manager that made the popup, if any.
    PopupRegistry* registry() const;

private:
    template <class, class>
    friend class PopupSingletonForSceneObject;

    void Awake() final;
    void OnDisable() final;
    void OnDestroy() final;

    Handle<Component> _owner;
};

}  // namespace Quorvane
