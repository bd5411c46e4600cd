#pragma once
// The tutorial pages of the game, in one table: a page's place in the table is its index in
// PopupTutorial::Set, and its name is what a level document gives under "tutorial".
//
// Adding a page: write a builder that adds the page's phases (AddPhase, once per phase, in the
// order they show) and add {name, builder} at the end of the table in TutorialPages.cpp. Pages
// keep their index as long as new ones go at the end.
#include <string>
#include <string_view>

namespace Quorvane {

class GameObject;

namespace TutorialPages {

// A phase: a panel at `panelAt` (design units from the screen's centre) with the text and a
// "Next" button that steps to the next phase. Returns the phase object, for pages that add
// pictures of their own (an arrow, a highlighted chip) to it.
GameObject* AddPhase(GameObject& page, const std::string& text, float panelY = -170);
// The same with the text of a string-table row in the player's language (rows 300-399 are the
// tutorials'); `english` is shown when the tables are not loaded.
GameObject* AddPhase(GameObject& page, int stringId, const std::string& english, float panelY = -170);

// The index of the named page, or -1.
int IndexOf(std::string_view name);
int Count();
std::string_view NameAt(int index);

// Registers the "PopupTutorial" template (every page, each under its name), unless content
// registered one first.
void RegisterTemplate();

}  // namespace TutorialPages
}  // namespace Quorvane
