#pragma once
// The popup manager: every popup of the game is made, kept, shown and hidden through it.
//
//   PopupCommon* box = PopupManager::Instance()->Show<PopupCommon>();
//   box->Set(PopupCommon::E_Size::SMALL, PopupCommon::E_Button::CANCEL_OK, onCancel, onOk, onClose);
//
// Index
//   PopupSingletonForSceneObject<T, POPUP_TYPE_BASE>   the generic manager (one per closed type)
//   PopupManager                                      the game's manager, plus show listeners
//
// The manager's object is the parent of every popup it makes, so their order among its children
// is their drawing order: the last child is on top, and Show moves a popup there. Each popup
// class exists at most once; the registry (dicPopups) maps its class name to it. A class can be
// made from the object template that the game's template registry names for it (the registry
// installs itself as the PopupTemplateSource and logs "<name>에 해당하는 프리팹이 없습니다" for a
// name it does not know); before a registry is installed, only a name among the manager's popup
// names with an object template of that name. Otherwise the error is logged and nothing is
// returned. The framework's own templates (the message box and the shop) are registered when
// the manager is created, unless content registered its own first.
//
// Main thread only. Pointers returned are for immediate use; keep Handle<P> across frames.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "framework/AbstractPopup.h"
#include "framework/Debug.h"
#include "framework/PopupTemplates.h"
#include "framework/ScreenLayout.h"
#include "framework/Singleton.h"
#include "framework/TypeName.h"

namespace Quorvane {

// Where the popup managers find the object template of a popup: a function from the popup's key
// (its class name) to a template name, "" when there is none (the function says why). Installed
// by the game's template registry in its engine; empty until then. Main thread only.
class PopupTemplateSource {
public:
    using Fn = std::function<std::string(const std::string& strKey_)>;
    static void Set(Fn fn_) { fn() = std::move(fn_); }
    static const Fn& Get() { return fn(); }

private:
    // Each engine's game installs its own.
    struct Installed {
        Fn source;
    };
    static Fn& fn() { return Engine::current().Part<Installed>().source; }
};

template <class T, class POPUP_TYPE_BASE>
class PopupSingletonForSceneObject : public SingletonForSceneObject<T>, public PopupRegistry {
public:
    using PopupList = std::vector<std::pair<std::string, Handle<POPUP_TYPE_BASE>>>;
    using SingletonForSceneObject<T>::Create;

    // The popup names every manager knows: the templates the game's content provides.
    static constexpr const char* POPUP_NAMES[] = {"PopupCommon",   "PopupGameClear",      "PopupGameFail",
                                                  "PopupGamePlay", "PopupGameStartSlide", "PopupOutOfMoves",
                                                  "PopupShop"};

    // --- by class (the key is the bare class name)
    // The registered popup, made from its template first when absent.
    template <class P>
    P* Get() {
        return dynamic_cast<P*>(Get(ShortTypeName<P>()));
    }
    template <class P>
    void Create() {
        Get<P>();
    }
    // Get, move to the top, Show; returned so the caller can configure it after showing.
    template <class P>
    P* Show() {
        return dynamic_cast<P*>(Show(ShortTypeName<P>()));
    }
    // Makes the popup ahead of time. A popup that was never shown keeps its template's state.
    template <class P>
    void PreloadAsync() {
        if (P* popup = Get<P>()) popup->HideImmediately();
    }
    template <class P>
    void SetAsLastSibling() {
        if (P* popup = Get<P>()) popup->SetAsLastSibling();
    }
    template <class P>
    void Hide() {
        Hide(ShortTypeName<P>());
    }
    template <class P>
    void HideImmediately() {
        HideImmediately(ShortTypeName<P>());
    }
    template <class P>
    bool IsShow() const {
        return IsShow(ShortTypeName<P>());
    }

    // --- by name
    POPUP_TYPE_BASE* Get(const std::string& strClass_);
    POPUP_TYPE_BASE* Show(const std::string& strClass_);
    // When registered and visible in the scene tree: its Hide (which may animate).
    void Hide(const std::string& strClass_);
    // When registered and visible in the scene tree: its HideImmediately.
    void HideImmediately(const std::string& strClass_) override;
    bool IsShow(const std::string& strClass_) const;
    // Every registered popup whose own object is active hides at once, in registry order.
    void HideAll();
    void Remove(const std::string& strKey_) override;

    const PopupList& popups() const { return dicPopups; }
    // The active popup drawn on top, or null.
    POPUP_TYPE_BASE* currentPopup() const;
    // Whether the name is one this manager can make.
    bool IsPopupName(const std::string& strClass_) const;

protected:
    // Fills the popup names and registers the framework's templates. Subclasses call the base
    // first and may add names of their own with RegisterPopupName.
    void QuorvaneAwake() override;
    void RegisterPopupName(std::string strClass_);

    // Class name -> popup, in the order they were made.
    PopupList dicPopups;

private:
    POPUP_TYPE_BASE* Find(const std::string& strKey_) const;
    POPUP_TYPE_BASE* CreatePopup(const std::string& strKey_);

    std::vector<std::string> _listPopupName;
};

class PopupManager : public PopupSingletonForSceneObject<PopupManager, AbstractPopup> {
public:
    using ShowListener = std::function<void(const std::string& popupName)>;

    // Listeners hear the name of every popup that starts showing, in order, whoever shows it
    // (the manager, or a popup showing its nextPopup). For traces and tests: process-wide.
    static uint64_t AddShowListener(ShowListener listener_);
    static void RemoveShowListener(uint64_t nId_);
    static void ClearShowListeners();
    static void NotifyShowListeners(const std::string& strPopupName_);
};

// ------------------------------------------------------------------------------------------
// PopupSingletonForSceneObject

template <class T, class B>
void PopupSingletonForSceneObject<T, B>::QuorvaneAwake() {
    SingletonForSceneObject<T>::QuorvaneAwake();
    for (const char* name : POPUP_NAMES) RegisterPopupName(name);
    PopupTemplates::RegisterFrameworkTemplates();
}

template <class T, class B>
void PopupSingletonForSceneObject<T, B>::RegisterPopupName(std::string strClass_) {
    if (!IsPopupName(strClass_)) _listPopupName.push_back(std::move(strClass_));
}

template <class T, class B>
bool PopupSingletonForSceneObject<T, B>::IsPopupName(const std::string& strClass_) const {
    for (const std::string& name : _listPopupName)
        if (name == strClass_) return true;
    return false;
}

template <class T, class B>
B* PopupSingletonForSceneObject<T, B>::Find(const std::string& strKey_) const {
    for (const auto& [key, popup] : dicPopups)
        if (key == strKey_) return popup.Get();
    return nullptr;
}

template <class T, class B>
B* PopupSingletonForSceneObject<T, B>::Get(const std::string& strClass_) {
    if (B* found = Find(strClass_)) return found;
    return CreatePopup(strClass_);
}

template <class T, class B>
B* PopupSingletonForSceneObject<T, B>::CreatePopup(const std::string& strKey_) {
    std::string templateName = strKey_;
    if (const PopupTemplateSource::Fn& source = PopupTemplateSource::Get()) {
        templateName = source(strKey_);
        if (templateName.empty()) return nullptr;  // the source has said why
    } else if (!IsPopupName(strKey_)) {
        templateName.clear();
    }
    if (templateName.empty() || !Templates::Has(templateName)) {
        Debug::LogError((templateName.empty() ? strKey_ : templateName) + "에 해당하는 프리팹이 없습니다");
        return nullptr;
    }
    // The clone keeps the template's local position; popups sit at the manager's scale.
    GameObject* clone = Templates::Instantiate(templateName, this->gameObject());
    if (!clone) return nullptr;
    const Vec3 position = clone->localPosition();
    B* popup = nullptr;
    for (const auto& component : clone->components()) {
        auto* candidate = dynamic_cast<B*>(component.get());
        if (candidate && ShortTypeName(typeid(*candidate)) == strKey_) {
            popup = candidate;
            break;
        }
    }
    if (!popup) {
        Debug::LogError("The template " + strKey_ + " has no " + strKey_ + " component");
        GameObject::DestroyImmediate(clone);
        return nullptr;
    }
    popup->assetName = strKey_;
    static_cast<AbstractPopup*>(popup)->_owner = Handle<Component>(this);
    clone->SetLocalPosition({position.x, position.y, 0});
    clone->SetLocalScale({1, 1, 1});
    // A screen narrower (or lower) than the popup shows it smaller, never larger than designed.
    const Vec2 content = PopupTemplates::ContentSize(*clone);
    if (content.x > 0 && content.y > 0) {
        auto* fit = clone->AddComponent<ScreenAnchor>();
        fit->fitSize = content + Vec2{2 * PopupTemplates::SCREEN_MARGIN, 2 * PopupTemplates::SCREEN_MARGIN};
        fit->Place({0.5f, 0.5f}, position.xy());
    }
    for (auto& entry : dicPopups)
        if (entry.first == strKey_) {  // a popup destroyed behind the manager's back
            entry.second = popup;
            return popup;
        }
    dicPopups.emplace_back(strKey_, popup);
    return popup;
}

template <class T, class B>
B* PopupSingletonForSceneObject<T, B>::Show(const std::string& strClass_) {
    B* popup = Get(strClass_);
    if (!popup) return nullptr;
    Handle<B> handle(popup);
    popup->SetAsLastSibling();
    popup->Show();
    return handle.Get();
}

template <class T, class B>
void PopupSingletonForSceneObject<T, B>::Hide(const std::string& strClass_) {
    B* popup = Find(strClass_);
    if (popup && popup->gameObject()->activeInHierarchy()) popup->Hide();
}

template <class T, class B>
void PopupSingletonForSceneObject<T, B>::HideImmediately(const std::string& strClass_) {
    B* popup = Find(strClass_);
    if (popup && popup->gameObject()->activeInHierarchy()) popup->HideImmediately();
}

template <class T, class B>
bool PopupSingletonForSceneObject<T, B>::IsShow(const std::string& strClass_) const {
    B* popup = Find(strClass_);
    return popup && popup->gameObject()->activeInHierarchy();
}

template <class T, class B>
void PopupSingletonForSceneObject<T, B>::HideAll() {
    // Hiding changes the registry (destroy-after-use popups leave it), so collect first.
    std::vector<Handle<B>> active;
    for (const auto& entry : dicPopups)
        if (B* popup = entry.second.Get(); popup && popup->gameObject()->activeSelf())
            active.push_back(popup);
    for (auto& popup : active)
        if (popup) popup->HideImmediately();
}

template <class T, class B>
void PopupSingletonForSceneObject<T, B>::Remove(const std::string& strKey_) {
    if (strKey_.empty()) return;
    for (auto it = dicPopups.begin(); it != dicPopups.end(); ++it)
        if (it->first == strKey_) {
            dicPopups.erase(it);
            return;
        }
}

template <class T, class B>
B* PopupSingletonForSceneObject<T, B>::currentPopup() const {
    B* top = nullptr;
    int topIndex = -1;
    for (const auto& entry : dicPopups) {
        B* popup = entry.second.Get();
        if (!popup || !popup->gameObject()->activeSelf()) continue;
        const int index = popup->gameObject()->GetSiblingIndex();
        if (!top || index > topIndex) {
            top = popup;
            topIndex = index;
        }
    }
    return top;
}

}  // namespace Quorvane
