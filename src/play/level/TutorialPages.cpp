#include "play/level/TutorialPages.h"

#include <array>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/LocalizationText.h"
#include "framework/PopupTemplates.h"
#include "framework/TableManager.h"
#include "play/level/PopupTutorial.h"

namespace Quorvane::TutorialPages {
namespace {

constexpr Color kInk{0.29f, 0.2f, 0.12f, 1};

// String-table rows of the tutorials' texts.
constexpr int kSwapTwoChips = 300;
constexpr int kBombsAndYarns = 301;
constexpr int kGoalsBeforeMoves = 302;
constexpr int kNext = 303;
constexpr float kScreenCover = 4000;
constexpr float kDimAlpha = 0.35f;  // lighter than a popup's: the board shows through

using Builder = void (*)(GameObject& page);

// The row's text in the player's language; a run that plays one level document without the
// game's start-up has no tables loaded and shows the English text.
void Bind(LocalizationText& label, int stringId, const std::string& english) {
    if (TableManager::HasInstance() &&
        TableManager::Instance()->Getstringtable().dicstringtableRow.count(stringId) != 0) {
        PopupTemplates::BindLabel(label, stringId);
        return;
    }
    label.SetText(english);
}

struct Page {
    std::string_view name;
    Builder build;
};

// --- the pages

void BuildSwapBasics(GameObject& page) {
    AddPhase(page, kSwapTwoChips, "Swap two neighbouring chips\nto line up three of a colour.");
    AddPhase(page, kBombsAndYarns, "Four in a line make a bomb,\nfive make a rainbow yarn.");
    AddPhase(page, kGoalsBeforeMoves, "Clear the goals on the left\nbefore your moves run out!");
}

constexpr std::array<Page, 1> kPages{{
    {"SwapBasics", &BuildSwapBasics},
}};

// --- the popup

void BuildPopupTutorial(GameObject& root) {
    // The root dims the screen and takes the touches outside the panels; its first child holds
    // the pages, so the dim is drawn below them.
    auto* dim = root.AddComponent<Image>();
    dim->size = {kScreenCover, kScreenCover};
    dim->color = Color::Black().WithAlpha(kDimAlpha);
    dim->SetSortingLayer(PopupTemplates::SORTING_LAYER);
    root.AddComponent<Button>()->size = {kScreenCover, kScreenCover};

    GameObject* pages = GameObject::Create("Pages", &root);
    for (const Page& entry : kPages) {
        GameObject* page = GameObject::Create(std::string(entry.name), pages);
        entry.build(*page);
        page->SetActive(false);
    }
    root.AddComponent<PopupTutorial>();
}

}  // namespace

GameObject* AddPhase(GameObject& page, const std::string& text, float panelY) {
    GameObject* phase = GameObject::Create("Phase" + std::to_string(page.childCount() + 1), &page);
    GameObject* panel = PopupTemplates::AddPicture(*phase, "Panel", "ui_panel", 620, 200)->gameObject();
    panel->SetLocalPosition({0, panelY, 0});
    LocalizationText* label = PopupTemplates::AddText(*panel, "Text", text, 28);
    label->gameObject()->SetLocalPosition({0, 28, 0});
    label->color = kInk;

    Image* picture = PopupTemplates::AddPicture(*panel, "BtnNext", "ui_button", 170, 52);
    GameObject* next = picture->gameObject();
    next->SetLocalPosition({0, -58, 0});
    next->AddComponent<Button>()->size = {170, 52};
    Bind(*PopupTemplates::AddText(*next, "Label", "", 24), kNext, "Next");
    return phase;
}

GameObject* AddPhase(GameObject& page, int stringId, const std::string& english, float panelY) {
    GameObject* phase = AddPhase(page, english, panelY);
    if (auto* text = phase->GetComponentInChildren<LocalizationText>()) Bind(*text, stringId, english);
    return phase;
}

int IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (kPages[i].name == name) return static_cast<int>(i);
    return -1;
}

int Count() {
    return static_cast<int>(kPages.size());
}

std::string_view NameAt(int index) {
    if (index < 0 || index >= Count()) return {};
    return kPages[static_cast<std::size_t>(index)].name;
}

void RegisterTemplate() {
    if (!Templates::Has(PopupTutorial::templateName))
        Templates::Register(PopupTutorial::templateName, &BuildPopupTutorial);
}

}  // namespace Quorvane::TutorialPages
