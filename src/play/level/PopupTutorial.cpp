/*
 * Runs a paged tutorial over a paused level. Opening clones the template, shows it and selects a
 * page, whose children become the list of phases; the page's buttons then step through that list
 * or skip it. Both ways to the end set the level running again before the popup hides.
 */
#include "play/level/PopupTutorial.h"

#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/PopupManager.h"
#include "play/level/IngameManager.h"
#include "play/level/IngamePopupParts.h"

namespace Quorvane {
namespace {

// Does nothing when no level manager exists, so the tutorial can also be opened without a level.
void SetLevelRunning(bool running) {
    if (IngameManager* manager = IngameManager::Existing()) manager->isRunning = running;
}

}  // namespace

PopupTutorial* PopupTutorial::Open(int32_t index) {
    // Not one of the manager's popups: a child of its object all the same, so it is drawn over
    // the others and hidden like them.
    GameObject* clone = Templates::Instantiate(templateName, PopupManager::Instance()->gameObject());
    PopupTutorial* popup = clone ? clone->GetComponent<PopupTutorial>() : nullptr;
    if (!popup) {
        // A clone without the component could not be driven or closed through this class, so it is
        // removed at once and not left under the popup manager.
        if (clone) GameObject::DestroyImmediate(clone);
        return nullptr;
    }
    clone->SetLocalPosition({0, 0, 0});
    clone->SetLocalScale({1, 1, 1});
    popup->SetAsLastSibling();
    popup->Show();
    return popup->Set(index);
}

GameObject* PopupTutorial::Pages() const {
    return gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
}

PopupTutorial* PopupTutorial::Set(int32_t index) {
    SetLevelRunning(false);
    _arrPhaseObj.clear();
    _curPhase = 0;
    GameObject* pages = Pages();
    if (!pages) return this;
    for (const auto& page : pages->children()) page->SetActive(false);
    // With three pages, 0 to 2 go on; -1 and 3 return with the pages hidden and the phase list
    // empty.
    if (index < 0 || static_cast<std::size_t>(index) >= pages->childCount()) return this;
    GameObject* page = pages->GetChild(static_cast<std::size_t>(index));
    page->SetActive(true);
    for (const auto& phase : page->children()) _arrPhaseObj.emplace_back(phase.get());

    std::vector<Button*> buttons;
    page->GetComponentsInChildren(buttons, true);
    const Handle<PopupTutorial> self(this);
    for (Button* button : buttons) {
        // Set may run again on the same popup: each button steps once per press.
        button->RemoveAllListeners();
        // The skip button is recognised by its object name alone; a button with another name
        // counts as a step forward, so renaming it in the template changes what it does.
        if (button->gameObject()->name() == skipButtonName)
            button->AddListener([self] {
                if (PopupTutorial* popup = self.Get()) popup->OnClickSkip();
            });
        else
            button->AddListener([self] {
                if (PopupTutorial* popup = self.Get()) popup->OnClickNext();
            });
    }
    ShowOnlyPhase(0);
    return this;
}

void PopupTutorial::OnClickNext() {
    IngamePopupParts::PlayButtonSound();
    _curPhase += 1;
    // With three phases the presses give 1, 2 and then 3, which equals the size and closes the
    // popup. A page without phases closes on the first press.
    if (_curPhase >= static_cast<int32_t>(_arrPhaseObj.size())) {
        SetLevelRunning(true);
        Hide();
        return;
    }
    ShowOnlyPhase(_curPhase);
}

void PopupTutorial::OnClickSkip() {
    IngamePopupParts::PlayButtonSound();
    _curPhase = static_cast<int32_t>(_arrPhaseObj.size());
    SetLevelRunning(true);
    Hide();
}

void PopupTutorial::ShowOnlyPhase(int32_t phase) {
    for (std::size_t i = 0; i < _arrPhaseObj.size(); ++i)
        if (GameObject* object = _arrPhaseObj[i].Get()) object->SetActive(static_cast<int32_t>(i) == phase);
}

}  // namespace Quorvane
