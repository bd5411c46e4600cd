#pragma once
// The tutorial pages of the game, in one table: a page's place in the table is its index in
// PopupTutorial::Set, and its name is what a level document gives under "tutorial".
//
// Adding a page: write a builder that adds the page's phases (AddPhase, once per phase, in the
// order they show) and add {name, builder} at the end of the table in TutorialPages.cpp. Pages
// keep their index as long as new ones go at the end.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Quorvane {

class GameObject;

namespace TutorialPages {

// A phase: a panel at `panelAt` (design units from the screen's centre) with the text and a
// "Next" button that steps to the next phase. Returns the phase object, for pages that add
// pictures of their own (an arrow, a highlighted chip) to it.
GameObject* AddPhase(GameObject& page, const std::string& text, float panelY = -170);
// The same with the text of a string-table row in the player's language (rows 300-303 are the
// first page's, 400 on the mechanics' pages); `english` is shown when the tables are not loaded.
GameObject* AddPhase(GameObject& page, int stringId, const std::string& english, float panelY = -170);

// A picture for a phase: rows of board cells, top row first. A slot names the art it shows,
// bottom first and joined by '+' ("GrassTile1+ChipRed"); "." is an empty cell, "" leaves no cell
// and ">" draws an arrow at the picture's middle height.
using Picture = std::initializer_list<std::initializer_list<std::string_view>>;
// A phase of a string-table row with a picture above its text; the panel grows to hold it and
// keeps its foot where the plain panel's is.
GameObject* AddPicturePhase(GameObject& page, int stringId, const std::string& english, Picture picture);

// The index of the named page, or -1.
int IndexOf(std::string_view name);
int Count();
std::string_view NameAt(int index);

// Registers the "PopupTutorial" template (every page, each under its name), unless content
// registered one first.
void RegisterTemplate();

}  // namespace TutorialPages
}  // namespace Quorvane
