#include "play/level/TutorialPages.h"

#include <algorithm>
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
constexpr int kSkip = 304;
constexpr int kFirstText = 400;  // the mechanics' pages: rows 400 on, in page order
constexpr float kScreenCover = 4000;
constexpr float kButtonX = 110;                       // Next right of the middle, Skip left
constexpr Color kSkipTint{0.78f, 0.78f, 0.78f, 1};    // the quieter of the two
constexpr const char* kNextName = PopupTutorial::nextButtonName;
constexpr const char* kSkipName = PopupTutorial::skipButtonName;
constexpr float kDimAlpha = 0.35f;  // lighter than a popup's: the board shows through

using Builder = void (*)(GameObject& page);

// The row's text in the player's language; a run that plays one level document without the
// game's start-up has no tables loaded and shows the English text.
void Bind(LocalizationText& label, int stringId, const std::string& english) {
    // HasInstance comes first because Instance() on its own could not tell that the tables were
    // not loaded. A row missing from a loaded table falls through to the English text as well.
    if (TableManager::HasInstance() &&
        TableManager::Instance()->Getstringtable().dicstringtableRow.count(stringId) != 0) {
        PopupTemplates::BindLabel(label, stringId);
        return;
    }
    // The text has to be set before the id: once stringTableID is set, the label refuses a plain
    // write.
    label.SetText(english);
    label.stringTableID = stringId;  // still the row's text: a later write is refused as for a bound one
}

// One row of kPages. The name is a view, so it has to point at text that lives for the whole run,
// as the string literals in the table do.
struct Page {
    std::string_view name;
    Builder build;
};

// --- the pages
//
// Each page opens the first level of one mechanic. A picture is a few rows of board cells drawn
// with the board's own art: a slot names its pictures bottom first, joined by '+'
// ("GrassTile1+ChipRed": a red chip on grass), "." is an empty cell, "" no cell at all and ">"
// the arrow from how the board stands to what it becomes.

constexpr const char* R = "ChipRed";
constexpr const char* Y = "ChipYellow";
constexpr const char* G = "ChipGreen";
constexpr const char* C = "ChipCyan";
constexpr const char* B = "ChipBlue";
constexpr const char* P = "ChipPurple";

// The first level's page says only what the first level asks: swapping, and the goals. Bombs and
// the yarn wait for the levels that bring them in (their own pages).
void BuildSwapBasics(GameObject& page) {
    AddPicturePhase(page, kSwapTwoChips, "Swap two neighbouring chips\nto line up three of a colour.",
                    {{R, R, B, R, ">", R, R, R, B}});
    AddPhase(page, kGoalsBeforeMoves, "Clear the goals on the left\nbefore your moves run out!");
}

// The second row is five absent cells and a bomb, which puts the vertical bomb right under the
// horizontal one. The arrow is written in the first row but drawn halfway between the two.
void BuildLineBombs(GameObject& page) {
    AddPicturePhase(page, kFirstText + 0, "Four in a row make a line bomb.",
                    {{Y, Y, Y, Y, ">", "HorizontalBomb"}, {"", "", "", "", "", "VerticalBomb"}});
    AddPicturePhase(page, kFirstText + 1, "Swap a bomb or tap it twice\nto clear its row or column.",
                    {{G, "HorizontalBomb", C, P, ">", ".", ".", ".", "."}});
}

// The first picture is an L: the left column and the bottom row. In the second, the "" slots below
// the arrow keep the emptied cells on the right in line over all three rows.
void BuildRoundBombs(GameObject& page) {
    AddPicturePhase(page, kFirstText + 2, "Match in an L or a T\nto make a round bomb.",
                    {{G, "", "", "", ""}, {G, "", "", ">", "RoundBomb"}, {G, G, G, "", ""}});
    AddPicturePhase(page, kFirstText + 3, "A round bomb clears\nthe cells all around it.",
                    {{R, Y, G, ">", ".", ".", "."}, {B, "RoundBomb", C, "", ".", ".", "."}, {Y, G, R, "", ".", ".", "."}});
}

// In the second picture both cyan chips and the yarn are gone afterwards, while the red chip stays
// in its cell.
void BuildRainbowYarn(GameObject& page) {
    AddPicturePhase(page, kFirstText + 4, "Five in a row make a rainbow yarn.",
                    {{C, C, C, C, C, ">", "RainbowBall"}});
    AddPicturePhase(page, kFirstText + 5, "Swap the yarn with a chip to clear\nevery chip of that colour.",
                    {{C, "RainbowBall", R, C, ">", ".", ".", R, "."}});
}

void BuildToyBall(GameObject& page) {
    AddPicturePhase(page, kFirstText + 6, "A square of four chips\nmakes a toy ball.",
                    {{G, G, ">", "ToyBall"}, {G, G, "", ""}});
    AddPicturePhase(page, kFirstText + 7, "Drag the toy ball onto a neighbour:\nit rolls away, clearing its path.",
                    {{"ToyBall", R, Y, B, ">", ".", ".", ".", "."}});
}

void BuildFinale(GameObject& page) {
    AddPicturePhase(page, kFirstText + 8, "Finish the goals early and every\nmove left turns into a special chip!",
                    {{"ToyBall", "RoundBomb", "HorizontalBomb", "VerticalBomb"}});
}

void BuildBoxes(GameObject& page) {
    AddPicturePhase(page, kFirstText + 9, "Match next to a box to break it.",
                    {{R, R, R, "Box1", ">", ".", ".", ".", "."}});
}

void BuildBoxLevels(GameObject& page) {
    AddPicturePhase(page, kFirstText + 10, "Stacked boxes need one match\nbeside them for every layer.",
                    {{"Box3", ">", "Box2", ">", "Box1", ">", "."}});
}

// The jail is named after the chip, so it is drawn over it. Grass is the other way round: its tile
// comes first and lies below the chip.
void BuildSpringJails(GameObject& page) {
    AddPicturePhase(page, kFirstText + 11, "A chip in a spring jail cannot move.\nMatch it to open the jail.",
                    {{R, R, "ChipRed+SpringJail1", ">", ".", ".", "."}});
    AddPicturePhase(page, kFirstText + 12, "A stronger jail takes a match\nfor every spring.",
                    {{"ChipBlue+SpringJail3", ">", "ChipBlue+SpringJail2", ">", "ChipBlue+SpringJail1", ">", B}});
}

void BuildGrass(GameObject& page) {
    AddPicturePhase(page, kFirstText + 13, "Match on grass to mow it.\nThick grass takes two matches.",
                    {{"GrassTile2+ChipGreen", ">", "GrassTile1+ChipGreen", ">", G}});
}

void BuildBiscuits(GameObject& page) {
    AddPicturePhase(page, kFirstText + 14, "A biscuit hides under the grass.\nMow all of it to uncover it.",
                    {{"GrassTile1+ChipRed", ">", "Biscuit"}});
}

// Each column is read from the top: the mouse stands on a purple chip, and once that chip is gone
// it is one cell lower. In the first picture this brings it to the cell above the exit.
void BuildToyMice(GameObject& page) {
    AddPicturePhase(page, kFirstText + 15, "Bring the toy mice down\nto the exits at the bottom.",
                    {{"ToyMouse", "", "", ""}, {P, "", ">", "ToyMouse"}, {"BringDownGoal", "", "", "BringDownGoal"}});
    AddPicturePhase(page, kFirstText + 16, "Clear the chips below a mouse\nto let it drop.",
                    {{"ToyMouse", "", ".", ""}, {P, ">", "ToyMouse", ""}});
}

// Each chip moves one cell to the right: red and yellow shift, green leaves the picture and blue
// enters from the left.
void BuildBelts(GameObject& page) {
    AddPicturePhase(page, kFirstText + 17, "The belt carries its chips\none cell along after every move.",
                    {{"Conveyor+ChipRed", "Conveyor+ChipYellow", "Conveyor+ChipGreen", ">", "Conveyor+ChipBlue",
                      "Conveyor+ChipRed", "Conveyor+ChipYellow"}});
    AddPicturePhase(page, kFirstText + 18, "What leaves at one end comes\nback in through the portal.",
                    {{"ConveyorPortal", "Conveyor", "Conveyor", "Conveyor", "ConveyorPortal"}});
}

// The quarter turn is clockwise: red goes from top left to top right, yellow to bottom right,
// green to bottom left and blue to top left.
void BuildRotatingSquares(GameObject& page) {
    AddPicturePhase(page, kFirstText + 19, "The square turns a quarter\nafter every move.",
                    {{"RotatingCell+ChipRed", "RotatingCell+ChipYellow", ">", "RotatingCell+ChipBlue",
                      "RotatingCell+ChipRed"},
                     {"RotatingCell+ChipBlue", "RotatingCell+ChipGreen", "", "RotatingCell+ChipGreen",
                      "RotatingCell+ChipYellow"}});
}

void BuildShuttlingCells(GameObject& page) {
    AddPicturePhase(page, kFirstText + 20, "Shuttling cells slide back\nand forth after every move.",
                    {{"MovingCell+ChipRed", ".", ".", ">", ".", ".", "MovingCell+ChipRed"}});
}

// The size has to grow with each new entry. Too many entries do not compile, but too few leave a
// last Page with a null builder, which BuildPopupTutorial would call.
constexpr std::array<Page, 15> kPages{{
    {"SwapBasics", &BuildSwapBasics},
    {"LineBombs", &BuildLineBombs},
    {"RoundBombs", &BuildRoundBombs},
    {"RainbowYarn", &BuildRainbowYarn},
    {"ToyBall", &BuildToyBall},
    {"Finale", &BuildFinale},
    {"Boxes", &BuildBoxes},
    {"BoxLevels", &BuildBoxLevels},
    {"SpringJails", &BuildSpringJails},
    {"Grass", &BuildGrass},
    {"Biscuits", &BuildBiscuits},
    {"ToyMice", &BuildToyMice},
    {"Belts", &BuildBelts},
    {"RotatingSquares", &BuildRotatingSquares},
    {"ShuttlingCells", &BuildShuttlingCells},
}};

// --- the popup

// Every phase of a page gets the panel of its tallest, on the same foot: the page does not jump
// between phases and Next stays under the thumb. The text and the buttons keep their place above
// the foot; a picture is centred in the height its panel gained.
void FitPhases(GameObject& page) {
    float tallest = 0;
    float foot = 1e9f;
    for (const auto& phase : page.children()) {
        const GameObject* panel = phase->GetChild(0);
        const float height = panel->GetComponent<Image>()->size.y;
        tallest = std::max(tallest, height);
        foot = std::min(foot, panel->localPosition().y - height / 2);
    }
    for (const auto& phase : page.children()) {
        GameObject* panel = phase->GetChild(0);
        Image* frame = panel->GetComponent<Image>();
        const float height = frame->size.y;
        const Vec3 centre = panel->localPosition();
        const float newCentre = foot + tallest / 2;
        const float footShift = foot - (centre.y - height / 2);
        for (const auto& child : panel->children()) {
            const Vec3 at = child->localPosition();
            float y = centre.y + at.y + footShift;
            if (child->name() == "Picture") y += (tallest - height) / 2;
            child->SetLocalPosition({at.x, y - newCentre, at.z});
        }
        panel->SetLocalPosition({centre.x, newCentre, centre.z});
        frame->size.y = tallest;
    }
}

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
        FitPhases(*page);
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

    // "Next" steps on, Skip closes the page at once; both sit at the panel's foot, Next on the
    // right where the thumb is.
    GameObject* next = PopupTemplates::AddPicture(*panel, kNextName, "ui_button", 170, 52)->gameObject();
    next->SetLocalPosition({kButtonX, -52, 0});
    next->AddComponent<Button>()->size = {170, 52};
    Bind(*PopupTemplates::AddText(*next, "Label", "", 24), kNext, "Next");
    GameObject* skip = PopupTemplates::AddPicture(*panel, kSkipName, "ui_button", 170, 52)->gameObject();
    skip->SetLocalPosition({-kButtonX, -52, 0});
    skip->AddComponent<Button>()->size = {170, 52};
    if (auto* look = skip->GetComponent<Image>()) look->color = kSkipTint;
    Bind(*PopupTemplates::AddText(*skip, "Label", "", 24), kSkip, "Skip");
    return phase;
}

// Builds the phase with the English text first and then binds its label to the row. This relies on
// the search meeting the panel's text before the button's label, which is created later.
GameObject* AddPhase(GameObject& page, int stringId, const std::string& english, float panelY) {
    GameObject* phase = AddPhase(page, english, panelY);
    // The template is built out of sight (inactive), so the search has to include inactive objects.
    if (auto* text = phase->GetComponentInChildren<LocalizationText>(true)) Bind(*text, stringId, english);
    return phase;
}

GameObject* AddPicturePhase(GameObject& page, int stringId, const std::string& english, Picture picture) {
    constexpr float kStep = 60;    // a board cell's pitch
    constexpr float kCell = 58;    // the cell tile
    constexpr float kPiece = 52;   // what stands on it
    constexpr float kMargin = 22;  // inside the panel's frame
    constexpr float kTextHeight = 76;
    constexpr float kButtonHeight = 52;
    constexpr float kPanelBottom = -275;

    std::size_t columns = 0;
    for (const auto& row : picture) columns = std::max(columns, row.size());
    const float rows = static_cast<float>(picture.size());
    const float gridHeight = rows * kStep;
    const float height = 2 * kMargin + gridHeight + 10 + kTextHeight + 8 + kButtonHeight;
    const float top = height / 2;

    GameObject* phase = AddPhase(page, stringId, english, kPanelBottom + top);
    GameObject* panel = phase->GetChild(0);
    if (auto* frame = panel->GetComponent<Image>()) frame->size = {620, height};
    panel->Find("Text")->SetLocalPosition({0, top - kMargin - gridHeight - 10 - kTextHeight / 2, 0});
    for (GameObject* button : {panel->Find(kNextName), panel->Find(kSkipName)}) {
        const Vec3 at = button->localPosition();
        button->SetLocalPosition({at.x, -top + kMargin + kButtonHeight / 2, 0});
    }

    // The grid goes in front of the frame: pictures are drawn in hierarchy order.
    GameObject* grid = GameObject::Create("Picture", panel);
    const float gridCentre = top - kMargin - gridHeight / 2;
    const float left = -kStep * static_cast<float>(columns - 1) / 2;
    int n = 0;
    float y = top - kMargin - kStep / 2;
    for (const auto& row : picture) {
        float x = left;
        for (std::string_view slot : row) {
            const std::string name = "Slot" + std::to_string(++n);
            if (slot == ">") {
                LocalizationText* arrow = PopupTemplates::AddText(*grid, name, "\u2192", 44);
                arrow->color = kInk;
                arrow->gameObject()->SetLocalPosition({x, gridCentre, 0});
            } else if (!slot.empty()) {
                PopupTemplates::AddPicture(*grid, name, "Cell", kCell, kCell)->gameObject()->SetLocalPosition({x, y, 0});
                while (!slot.empty() && slot != ".") {
                    const std::size_t plus = slot.find('+');
                    const std::string_view piece = slot.substr(0, plus);
                    PopupTemplates::AddPicture(*grid, name + std::string(piece), std::string(piece), kPiece, kPiece)
                        ->gameObject()
                        ->SetLocalPosition({x, y, 0});
                    slot = plus == std::string_view::npos ? std::string_view() : slot.substr(plus + 1);
                }
            }
            x += kStep;
        }
        y -= kStep;
    }
    return phase;
}

// The comparison is exact, including case. If two entries shared a name, the first would be found.
int IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (kPages[i].name == name) return static_cast<int>(i);
    return -1;
}

int Count() {
    return static_cast<int>(kPages.size());
}

// An index outside the table, such as the -1 of IndexOf, gives an empty view.
std::string_view NameAt(int index) {
    if (index < 0 || index >= Count()) return {};
    return kPages[static_cast<std::size_t>(index)].name;
}

// Calling this again changes nothing, as the name is then already registered.
void RegisterTemplate() {
    if (!Templates::Has(PopupTutorial::templateName))
        Templates::Register(PopupTutorial::templateName, &BuildPopupTutorial);
}

}  // namespace Quorvane::TutorialPages
