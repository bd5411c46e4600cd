/*
 * Draws the level editor with Dear ImGui and turns input into calls on a LevelEditor, which holds
 * the document, its undo steps and its checks. Each frame, Draw polls the running estimate,
 * handles the shortcuts, then draws the menu, palette, board and side panel from the current
 * document. The panels read a field into a local copy, let the widgets change it, and hand it back
 * only after an edit. The palette sets the tool and brush that a click on the board uses, and
 * picked cells collect until they become a decoration. The row hovered in the checks is marked on
 * the board one frame later, since the board is drawn first.
 */
#include "editor/window/EditorWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "backends/sdl/SvgPictures.h"

namespace Quorvane::Editor {
namespace {

using Layer = Brush::Layer;

// Brush keeps its values as plain integers, so an Occupant has to be cast before it can stand in
// the constexpr table below.
constexpr int Occ(Occupant o) {
    return static_cast<int>(o);
}

// Everything a cell can hold, layer by layer: the palette and the names the board draws with.
struct PaletteEntry {
    const char* group;
    const char* label;
    // Layer, `value` and `value2` in that order. For an occupant, `value2` carries the chip colour
    // or the box level, so "Box 3" is {Occupant, Box, 3}.
    Brush brush;
    const char* picture;  // null: drawn as text
};

// Entries of one group must stay next to each other, because DrawPalette writes a heading whenever
// the group text changes. Group and label together must be unique, since that pair is how the
// selected brush is recognised.
constexpr PaletteEntry kPalette[] = {
    {"Cell", "Cell", {Layer::Cell, 1, 0}, "Cell"},
    {"Cell", "Hole", {Layer::Cell, 0, 0}, nullptr},
    {"Chip", "Random colour", {Layer::Occupant, Occ(Occupant::Color), 0}, nullptr},
    {"Chip", "Red", {Layer::Occupant, Occ(Occupant::Color), 1}, "ChipRed"},
    {"Chip", "Yellow", {Layer::Occupant, Occ(Occupant::Color), 2}, "ChipYellow"},
    {"Chip", "Green", {Layer::Occupant, Occ(Occupant::Color), 3}, "ChipGreen"},
    {"Chip", "Cyan", {Layer::Occupant, Occ(Occupant::Color), 4}, "ChipCyan"},
    {"Chip", "Blue", {Layer::Occupant, Occ(Occupant::Color), 5}, "ChipBlue"},
    {"Chip", "Purple", {Layer::Occupant, Occ(Occupant::Color), 6}, "ChipPurple"},
    {"Chip", "Toy ball", {Layer::Occupant, Occ(Occupant::ToyBall), 0}, "ToyBall"},
    {"Chip", "Horizontal bomb", {Layer::Occupant, Occ(Occupant::HorizontalBomb), 0}, "HorizontalBomb"},
    {"Chip", "Vertical bomb", {Layer::Occupant, Occ(Occupant::VerticalBomb), 0}, "VerticalBomb"},
    {"Chip", "Round bomb", {Layer::Occupant, Occ(Occupant::RoundBomb), 0}, "RoundBomb"},
    {"Chip", "Rainbow ball", {Layer::Occupant, Occ(Occupant::RainbowBall), 0}, "RainbowBall"},
    {"Chip", "Toy mouse", {Layer::Occupant, Occ(Occupant::ToyMouse), 0}, "ToyMouse"},
    {"Chip", "Empty", {Layer::Occupant, Occ(Occupant::None), 0}, nullptr},
    {"Box", "Box 1", {Layer::Occupant, Occ(Occupant::Box), 1}, "Box1"},
    {"Box", "Box 2", {Layer::Occupant, Occ(Occupant::Box), 2}, "Box2"},
    {"Box", "Box 3", {Layer::Occupant, Occ(Occupant::Box), 3}, "Box3"},
    {"Box", "Box 4", {Layer::Occupant, Occ(Occupant::Box), 4}, "Box4"},
    {"Box", "Box 5", {Layer::Occupant, Occ(Occupant::Box), 5}, "Box5"},
    {"Spring jail", "Jail 1", {Layer::Jail, 1, 0}, "SpringJail1"},
    {"Spring jail", "Jail 2", {Layer::Jail, 2, 0}, "SpringJail2"},
    {"Spring jail", "Jail 3", {Layer::Jail, 3, 0}, "SpringJail3"},
    {"Spring jail", "No jail", {Layer::Jail, 0, 0}, nullptr},
    {"Grass", "Grass 1", {Layer::Grass, 1, 0}, "GrassTile1"},
    {"Grass", "Grass 2", {Layer::Grass, 2, 0}, "GrassTile2"},
    {"Grass", "No grass", {Layer::Grass, 0, 0}, nullptr},
    {"Generator", "Chips", {Layer::Generator, 1, 0}, nullptr},
    {"Generator", "Chips + mice", {Layer::Generator, 2, 0}, nullptr},
    {"Generator", "None", {Layer::Generator, 0, 0}, nullptr},
    {"Exit", "Exit", {Layer::Exit, 1, 0}, "BringDownGoal"},
    {"Exit", "No exit", {Layer::Exit, 0, 0}, nullptr},
    {"Drop", "Down", {Layer::Drop, 0, 0}, nullptr},
    {"Drop", "Right", {Layer::Drop, 1, 0}, nullptr},
    {"Drop", "Up", {Layer::Drop, 2, 0}, nullptr},
    {"Drop", "Left", {Layer::Drop, 3, 0}, nullptr},
};

// Gives the picture name for what sits in the cell, or null when there is none to draw: an empty
// cell, a random colour (DrawCell writes "?" for it) or a colour outside 1-6.
const char* OccupantPicture(const EditorCell& cell) {
    static const char* kColours[] = {nullptr, "ChipRed", "ChipYellow", "ChipGreen", "ChipCyan", "ChipBlue", "ChipPurple"};
    // Indexed by box level directly. Slot 0 repeats Box1, so a level clamped up to 0 still has a
    // picture, and a level of 7 is clamped to 5 and gives Box5.
    static const char* kBoxes[] = {"Box1", "Box1", "Box2", "Box3", "Box4", "Box5"};
    switch (cell.occupant) {
        case Occupant::Color:
            return cell.color >= 1 && cell.color <= 6 ? kColours[cell.color] : nullptr;
        case Occupant::ToyBall:
            return "ToyBall";
        case Occupant::HorizontalBomb:
            return "HorizontalBomb";
        case Occupant::VerticalBomb:
            return "VerticalBomb";
        case Occupant::RoundBomb:
            return "RoundBomb";
        case Occupant::ToyMouse:
            return "ToyMouse";
        case Occupant::Box:
            return kBoxes[std::clamp(cell.boxLevel, 0, 5)];
        case Occupant::RainbowBall:
            return "RainbowBall";
        case Occupant::None:
            break;
    }
    return nullptr;
}

// Goal codes a designer picks from, with what they ask for.
struct GoalChoice {
    const char* code;
    const char* label;
};
// The choices of the goal list's combo box. A goal whose code is not here is still listed by
// DrawGoals, under its bare code.
constexpr GoalChoice kGoalChoices[] = {
    {"BA.C1", "red chips"},  {"BA.C2", "yellow chips"}, {"BA.C3", "green chips"}, {"BA.C4", "cyan chips"},
    {"BA.C5", "blue chips"}, {"BA.C6", "purple chips"}, {"YA", "grass tiles"},    {"BG", "boxes"},
    {"LA", "spring jails"},  {"BF", "toy mice"},        {"MA", "biscuits"},       {"BB", "toy balls"},
    {"BC", "fireworks 1"},   {"BD", "fireworks 2"},     {"BE", "fireworks 3"},
};

// The index is the Side value stored in a group of moving cells, so this order must match
// kSideStep below and the count of 8 passed to the combo box.
const char* kSides[] = {"right", "left", "top", "bottom", "right-top", "left-top", "right-bottom", "left-bottom"};
// Document steps of each Side: x to the right, rows down the screen.
constexpr int kSideStep[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

constexpr ImU32 kError = IM_COL32(230, 40, 40, 255);
constexpr ImU32 kWarning = IM_COL32(240, 170, 20, 255);

// An integer field that stores only values within low to high. It returns true after any edit,
// even when clamping brings back the old number: at a limit of 16, stepping up gives 17, which is
// stored as 16 and still reported. A value already out of range is left alone until someone edits
// it.
bool InputNumber(const char* label, int32_t& value, int32_t low, int32_t high) {
    int v = value;
    if (!ImGui::InputInt(label, &v)) return false;
    value = std::clamp(v, low, high);
    return true;
}

}  // namespace

// `pictures` may be null, in which case Picture finds nothing and text or plain fills are drawn
// instead. `play` may be empty too, and the Play button then reports that it cannot play here.
EditorWindow::EditorWindow(LevelEditor editor, std::filesystem::path file, PictureLibrary* pictures,
                           std::filesystem::path program, std::function<bool(const std::string&, std::string&)> play)
    : editor_(std::move(editor)),
      file_(std::move(file)),
      pictures_(pictures),
      program_(std::move(program)),
      play_(std::move(play)) {}

SDL_Texture* EditorWindow::Picture(const std::string& name) {
    return pictures_ ? pictures_->Texture(name) : nullptr;
}

// The editor itself refuses to save while the checks find an error, so this only passes on the
// reason. It serves both the menu button and Ctrl+S.
bool EditorWindow::Save() {
    std::string error;
    if (!editor_.Save(file_, error)) {
        status_ = error;
        return false;
    }
    status_ = "saved " + file_.string();
    return true;
}

// Hands the workers a snapshot of the document as it stands, unsaved edits included. The menu
// already disables its button on an error, and the check here keeps the rule for any other caller.
void EditorWindow::StartEstimate() {
    EstimateSettings settings;
    settings.program = program_;
    settings.levelJson = editor_.model().Write();
    settings.games = estimateGames_;
    settings.jobs = estimateJobs_;
    std::string error;
    if (HasError(editor_.issues())) {
        status_ = "no estimate: the level has an error";
        return;
    }
    if (!estimate_.Start(settings, error)) {
        status_ = error;
        return;
    }
    // Remembered only once the games have started, so that EstimateStale compares against the text
    // the shown figures belong to.
    estimatedJson_ = settings.levelJson;
}

// Compares the written text, not the revision counter, so undoing back to the estimated level
// makes the figures count as current again. The document is written out on each call once an
// estimate has started.
bool EditorWindow::EstimateStale() const {
    return estimate_.started() && estimatedJson_ != editor_.model().Write();
}

void EditorWindow::Draw() {
    // Finished workers are reaped and waiting ones started only here, so an estimate advances only
    // while frames are drawn. The call does not block.
    estimate_.Poll();
    const ImGuiIO& io = ImGui::GetIO();
    const bool ctrl = io.KeyCtrl;
    // Keys by SDL scancode, as the window's input reports them.
    if (ctrl && ImGui::IsKeyPressed(SDL_SCANCODE_Z) && !io.WantTextInput) {
        if (io.KeyShift)
            editor_.Redo();
        else
            editor_.Undo();
    }
    if (ctrl && ImGui::IsKeyPressed(SDL_SCANCODE_Y) && !io.WantTextInput) editor_.Redo();
    // Unlike undo and redo, saving has no text-input condition, so it works while a field has the
    // keyboard.
    if (ctrl && ImGui::IsKeyPressed(SDL_SCANCODE_S)) Save();

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // One undecorated window fills the display. It must not come to the front on a click, or it
    // would cover other ImGui windows, and its placement is not stored between runs.
    ImGui::Begin("Level editor", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_MenuBar |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings);
    DrawMenu();
    const float side = 300;
    const float palette = 222;
    ImGui::BeginChild("palette", ImVec2(palette, 0), true);
    DrawPalette();
    ImGui::EndChild();
    ImGui::SameLine();
    // The board takes the width left over once the side panel's 300 pixels are set aside, and the
    // side panel then fills the rest. Scrolling is off because DrawBoard scales the cells to the
    // room it gets.
    ImGui::BeginChild("board", ImVec2(ImGui::GetContentRegionAvail().x - side, 0), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    DrawBoard();
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("side", ImVec2(0, 0), true);
    DrawSidePanel();
    ImGui::EndChild();
    ImGui::End();
}

void EditorWindow::DrawMenu() {
    // EndMenuBar may be called only when BeginMenuBar returned true, hence the early return.
    if (!ImGui::BeginMenuBar()) return;
    if (ImGui::Button("Save")) Save();
    ImGui::BeginDisabled(!editor_.CanUndo());
    if (ImGui::Button("Undo")) editor_.Undo();
    ImGui::EndDisabled();
    ImGui::BeginDisabled(!editor_.CanRedo());
    if (ImGui::Button("Redo")) editor_.Redo();
    ImGui::EndDisabled();
    // This disabled block runs to the EndDisabled after the Estimate button, so an error in the
    // level blocks both playing and estimating.
    ImGui::BeginDisabled(HasError(editor_.issues()));
    if (ImGui::Button("Play")) {
        std::string error;
        // The test for an empty `play_` comes first because calling an empty std::function throws.
        // In that case `error` stays empty and the general message is shown.
        if (!play_ || !play_(editor_.model().Write(), error)) status_ = error.empty() ? "cannot play here" : error;
    }
    ImGui::SameLine();
    // The button is drawn first and its click then dropped if games are still running, so a second
    // click does not restart the estimate.
    if (ImGui::Button(estimate_.running() ? "Estimating..." : "Estimate") && !estimate_.running()) StartEstimate();
    ImGui::EndDisabled();
    ImGui::TextDisabled("%s%s", file_.filename().string().c_str(), editor_.dirty() ? " (unsaved)" : "");
    if (!status_.empty()) {
        ImGui::SameLine();
        ImGui::TextUnformatted(status_.c_str());
    }
    ImGui::EndMenuBar();
}

void EditorWindow::DrawPalette() {
    // The index is cast straight to Tool, so these labels must stand in the order of that enum.
    const char* tools[] = {"Paint", "Conveyor", "Rotating square", "Moving cells", "Biscuits"};
    for (int i = 0; i < 5; ++i) {
        if (ImGui::RadioButton(tools[i], tool_ == static_cast<Tool>(i))) {
            tool_ = static_cast<Tool>(i);
            // Picks mean something different to each tool, so changing the tool drops them.
            picked_.clear();
        }
    }
    ImGui::Separator();
    // The other tools show their own controls and return, so the brush palette below is drawn only
    // while painting.
    if (tool_ != Tool::Paint) {
        ImGui::TextWrapped("Click cells to pick them (%d picked).", static_cast<int>(picked_.size()));
        if (tool_ == Tool::Conveyor) {
            ImGui::TextWrapped("Pick neighbouring cells in order; end on the first for a loop.");
            if (ImGui::Button("Add path")) {
                if (!editor_.AddConveyor(picked_)) status_ = "a path needs two or more cells, each next to the one before";
                // Cleared whether or not the path was accepted, so a refused chain has to be
                // picked again from the start. The other two Add buttons do the same.
                picked_.clear();
            }
        } else if (tool_ == Tool::Square) {
            // This tool has no Add button: ClickCell adds the square at once, with the size and
            // direction set here.
            ImGui::TextWrapped("Click the top-left cell.");
            // Nine is the number of rows, so a larger square could not fit on the board.
            InputNumber("size", squareSize_, 2, 9);
            ImGui::Checkbox("clockwise", &squareClockwise_);
        } else if (tool_ == Tool::Movers) {
            ImGui::Combo("first move", &moverDirection_, kSides, 8);
            // The widest board has 12 columns, so 11 cells is the longest move that can stay on
            // it.
            InputNumber("cells", moverDistance_, 1, 11);
            if (ImGui::Button("Add moving cells")) {
                if (!editor_.AddMovers(picked_, moverDirection_, moverDistance_)) status_ = "pick the cells that move";
                picked_.clear();
            }
        } else if (tool_ == Tool::Biscuits) {
            ImGui::Checkbox("horizontal", &biscuitHorizontal_);
            InputNumber("magnification", biscuitMagnification_, 1, 9);
            if (ImGui::Button("Add biscuits")) {
                if (!editor_.AddBiscuits(picked_, biscuitHorizontal_, biscuitMagnification_))
                    status_ = "pick the cells the biscuits start on";
                picked_.clear();
            }
        }
        if (ImGui::Button("Clear picks")) picked_.clear();
        return;
    }
    ImGui::Text("Brush: %s", brushName_.c_str());
    // Pictures and whole labels ("Random colour", "No jail"), wrapped at the panel's edge.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float pictureSide = 28;
    const float buttonHeight = pictureSide + style.FramePadding.y * 2;
    // In screen coordinates, like GetItemRectMax below, so that the two can be compared when
    // wrapping.
    const float rightEdge = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const char* group = "";
    for (std::size_t i = 0; i < std::size(kPalette); ++i) {
        const PaletteEntry& entry = kPalette[i];
        SDL_Texture* texture = entry.picture ? Picture(entry.picture) : nullptr;
        const float width = texture ? pictureSide + style.FramePadding.x * 2
                                    : ImGui::CalcTextSize(entry.label).x + style.FramePadding.x * 2;
        // Compares the text, not the pointers, since equal literals need not share an address. A
        // new group gets a heading and its first button starts on the line below; later buttons
        // join the previous one if they fit. With a right edge at 214, a button ending at 150, a
        // gap of 8 and a width of 36 give 194, so it stays on the line.
        if (std::string(group) != entry.group) {
            group = entry.group;
            ImGui::TextDisabled("%s", group);
        } else if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= rightEdge) {
            ImGui::SameLine();
        }
        // Picture buttons carry no label to tell them apart, so the table index gives each button
        // its own ID.
        ImGui::PushID(static_cast<int>(i));
        const bool selected = brushName_ == std::string(entry.group) + ": " + entry.label;
        // `selected` is worked out once and used for both push and pop. The click changes the
        // brush only after the pop, so the style stack stays balanced.
        if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        const bool clicked = texture ? ImGui::ImageButton(static_cast<ImTextureID>(texture), ImVec2(pictureSide, pictureSide))
                                     : ImGui::Button(entry.label, ImVec2(width, buttonHeight));
        if (selected) ImGui::PopStyleColor();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s: %s", entry.group, entry.label);
        if (clicked) {
            brush_ = entry.brush;
            brushName_ = std::string(entry.group) + ": " + entry.label;
        }
        ImGui::PopID();
    }
}

// Paints one cell from back to front: tile, grass, exit, occupant, jail, then the generator, drop
// and unreadable marks. The order matters, as a jail has to cover the chip it holds. A hole is a
// dark square and nothing more.
void EditorWindow::DrawCell(ImDrawList* list, DocPos at, float x, float y, float size) {
    const EditorCell& cell = editor_.model().At(at);
    const ImVec2 a(x, y), b(x + size, y + size);
    // Accepts a null name and a missing texture alike and then draws nothing, so callers need not
    // test for either.
    auto image = [&](const char* name, float inset = 0) {
        if (SDL_Texture* t = name ? Picture(name) : nullptr)
            list->AddImage(static_cast<ImTextureID>(t), ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset));
    };
    if (cell.hole) {
        list->AddRectFilled(a, b, IM_COL32(30, 30, 38, 255));
        return;
    }
    // Without the tile picture a plain fill keeps the cell distinct from a hole.
    if (!Picture("Cell")) list->AddRectFilled(a, b, IM_COL32(200, 190, 170, 255));
    image("Cell");
    if (cell.grass > 0) image(cell.grass == 1 ? "GrassTile1" : "GrassTile2");
    if (cell.exit) image("BringDownGoal");
    const char* occupant = OccupantPicture(cell);
    // The inset of 8 percent leaves a rim where grass or an exit shows around the chip. A 50-pixel
    // cell gets a 42-pixel picture.
    image(occupant, size * 0.08f);
    if (cell.occupant == Occupant::Color && cell.color == 0)
        list->AddText(ImVec2(x + size * 0.4f, y + size * 0.3f), IM_COL32(90, 80, 70, 255), "?");
    if (cell.jail > 0) image(cell.jail == 1 ? "SpringJail1" : cell.jail == 2 ? "SpringJail2" : "SpringJail3");
    if (cell.generator != 0) {
        // A generator drops chips in from above the cell.
        const ImU32 colour = cell.generator == 2 ? IM_COL32(200, 60, 200, 255) : IM_COL32(40, 140, 60, 255);
        list->AddTriangleFilled(ImVec2(x + size * 0.3f, y + 2), ImVec2(x + size * 0.7f, y + 2),
                                ImVec2(x + size * 0.5f, y + size * 0.2f), colour);
    }
    // Down is the usual direction and gets no arrow. The others index the arrows by their stored
    // value, and the mask keeps any value within the four entries.
    if (cell.dropDirection != 0) {
        static const char* kArrows[] = {"v", ">", "^", "<"};
        list->AddText(ImVec2(x + 3, y + size - 16), IM_COL32(20, 20, 120, 255), kArrows[cell.dropDirection & 3]);
    }
    if (cell.unreadable) list->AddLine(a, b, kError, 2);
}

// Called on each frame the mouse button is held over a board cell; `pressed` is true only on the
// first. Painting goes on through a drag, while the other tools act on the press alone.
void EditorWindow::ClickCell(DocPos at, bool pressed) {
    if (tool_ == Tool::Paint) {
        if (pressed && !stroking_) {
            // Opened once per drag, so that all cells painted until DrawBoard calls EndStroke form
            // a single undo step.
            editor_.BeginStroke();
            stroking_ = true;
        }
        // Runs again on every frame the mouse rests on a cell. That is harmless, as Paint returns
        // false when the cell already looks so.
        editor_.Paint(at, brush_);
        return;
    }
    if (!pressed) return;
    if (tool_ == Tool::Square) {
        if (!editor_.AddSquare(at, squareSize_, squareClockwise_)) status_ = "a square needs a size of 2 or more";
        return;
    }
    // Clicking the first cell again closes a conveyor once three or more cells are picked. Picks
    // A, B, C, D and then A are handed over as A B C D A, which the editor reads as a loop. With
    // fewer picks, that click counts as a duplicate.
    const bool closesLoop = tool_ == Tool::Conveyor && picked_.size() >= 3 && at == picked_.front();
    // A cell already picked is ignored, so the only repeat that gets into the list is the closing
    // cell of a loop.
    if (!closesLoop && std::find(picked_.begin(), picked_.end(), at) != picked_.end()) return;
    picked_.push_back(at);
    if (closesLoop) {
        if (!editor_.AddConveyor(picked_)) status_ = "each picked cell must be next to the one before";
        picked_.clear();
    }
}

// Draws the cells, then the decorations, the check marks and the picks over them, and last lays an
// invisible button on top that takes the mouse.
void EditorWindow::DrawBoard() {
    const LevelModel& model = editor_.model();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // At least one, so that the division below is defined for a board without columns.
    const int32_t columns = std::max(model.columns, 1);
    // The largest whole-pixel square that fits both ways, with 24 pixels kept for the text line
    // below. In a room of 700 by 600 with nine columns, the width allows 77 and the height 64, so
    // cells are 64 wide and the board starts 62 pixels in.
    const float size = std::floor(std::min((room.x - 4) / columns, (room.y - 24) / kRows));
    const float left = origin.x + std::floor((room.x - size * columns) / 2);
    const float top = origin.y;
    ImDrawList* list = ImGui::GetWindowDrawList();
    auto corner = [&](DocPos p) { return ImVec2(left + p.column * size, top + p.row * size); };
    auto centre = [&](DocPos p) { return ImVec2(left + (p.column + 0.5f) * size, top + (p.row + 0.5f) * size); };

    for (int32_t c = 0; c < model.columns; ++c)
        for (int32_t r = 0; r < kRows; ++r) DrawCell(list, {c, r}, corner({c, r}).x, corner({c, r}).y, size);

    // Decorations over the cells.
    const Decorations decorations = editor_.decorations();
    for (const ConveyorPathText& path : decorations.conveyors) {
        const std::vector<DocPos> tiles = ConveyorTiles(path);
        // An open path covers one tile more than it has steps, a loop exactly as many. "RRD" gives
        // four tiles and three lines; "RDLU" gives four tiles and four lines, the last leading
        // back to the first tile.
        const bool loop = tiles.size() == path.steps.size();
        // A loop runs one segment further, and the modulo wraps that one to tile 0. With no tiles
        // the condition fails at once, so the modulo does not divide by zero.
        for (std::size_t i = 0; i + 1 < tiles.size() + (loop ? 1 : 0); ++i) {
            const ImVec2 from = centre(tiles[i]), to = centre(tiles[(i + 1) % tiles.size()]);
            list->AddLine(from, to, IM_COL32(30, 90, 220, 230), 4);
            // The dot sits 60 percent of the way along, nearer the next tile, which shows the
            // direction of travel.
            const ImVec2 mid((from.x * 0.4f + to.x * 0.6f), (from.y * 0.4f + to.y * 0.6f));
            list->AddCircleFilled(mid, 4, IM_COL32(30, 90, 220, 255));
        }
        // A ring marks the first tile; an open path also gets a frame around its last one.
        list->AddCircle(centre(path.start), size * 0.2f, IM_COL32(30, 90, 220, 255), 0, 3);
        if (!loop && !tiles.empty()) list->AddRect(corner(tiles.back()), ImVec2(corner(tiles.back()).x + size, corner(tiles.back()).y + size), IM_COL32(30, 90, 220, 255), 0, 0, 2);
    }
    for (const RotatingSquare& square : decorations.squares) {
        const ImVec2 a = corner(square.corner);
        list->AddRect(ImVec2(a.x + 3, a.y + 3), ImVec2(a.x + square.size * size - 3, a.y + square.size * size - 3),
                      IM_COL32(150, 40, 200, 255), 6, 0, 3);
        list->AddText(ImVec2(a.x + 6, a.y + 4), IM_COL32(150, 40, 200, 255), square.clockwise ? "cw" : "ccw");
    }
    for (const CellGroup& group : decorations.movers)
        for (const DocPos& p : group.cells) {
            // The direction comes from leniently read text, so it is clamped before it indexes the
            // eight steps.
            const int side = std::clamp(group.a, 0, 7);
            // Where the first move ends. From column 2, row 3, side 4 (right-top) with a distance
            // of 2 leads to column 4, row 1. The target may lie off the board and is drawn all the
            // same.
            const DocPos to{p.column + kSideStep[side][0] * group.b, p.row + kSideStep[side][1] * group.b};
            list->AddLine(centre(p), centre(to), IM_COL32(220, 110, 20, 255), 3);
            list->AddCircleFilled(centre(to), 5, IM_COL32(220, 110, 20, 255));
        }
    for (const CellGroup& group : editor_.biscuits())
        for (const DocPos& p : group.cells) {
            // A biscuit covers two cells by one, turned by `a` and scaled by `b`, with its
            // top-left corner on the listed cell. Horizontal at magnification 2 gives 4 by 2
            // cells. A magnification below 1 is drawn as 1, so the shape stays visible.
            const float w = size * (group.a == 1 ? 2 : 1) * std::max(group.b, 1);
            const float h = size * (group.a == 1 ? 1 : 2) * std::max(group.b, 1);
            const ImVec2 a = corner(p);
            if (SDL_Texture* t = Picture("Biscuit"))
                list->AddImage(static_cast<ImTextureID>(t), a, ImVec2(a.x + w, a.y + h), ImVec2(0, 0), ImVec2(1, 1),
                               IM_COL32(255, 255, 255, 150));
            list->AddRect(a, ImVec2(a.x + w, a.y + h), IM_COL32(160, 100, 40, 255), 4, 0, 2);
        }

    // What the checks name, and what is being picked.
    for (const LevelIssue& issue : editor_.issues())
        for (const DocPos& p : issue.cells) {
            // An issue may name a position outside the board, where there is no cell to frame.
            if (!model.Inside(p)) continue;
            // `hovered_` was set by DrawChecks in an earlier frame. Only its address is compared
            // here, so the issue it pointed to need not exist any more.
            const bool strong = &issue == hovered_;
            list->AddRect(corner(p), ImVec2(corner(p).x + size, corner(p).y + size),
                          issue.severity == LevelIssue::Severity::Error ? kError : kWarning, 0, 0, strong ? 5.f : 3.f);
        }
    for (std::size_t i = 0; i < picked_.size(); ++i) {
        const ImVec2 a = corner(picked_[i]);
        list->AddRectFilled(a, ImVec2(a.x + size, a.y + size), IM_COL32(255, 255, 255, 90));
        // Counted from 1 in picking order, the order a conveyor will follow.
        list->AddText(ImVec2(a.x + 4, a.y + 4), IM_COL32(0, 0, 0, 255), std::to_string(i + 1).c_str());
    }

    // The board takes clicks and drags.
    ImGui::SetCursorScreenPos(ImVec2(left, top));
    // ImGui does not accept an invisible button of zero size, hence the minimum of one pixel each
    // way.
    ImGui::InvisibleButton("cells-area", ImVec2(std::max(size * columns, 1.f), std::max(size * kRows, 1.f)));
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // Floor is needed because a plain cast rounds towards zero: a mouse a third of a cell left of
    // the board gives -0.33, which would become column 0, while floor gives -1 and Inside rejects
    // it.
    const DocPos under{static_cast<int32_t>(std::floor((mouse.x - left) / size)),
                       static_cast<int32_t>(std::floor((mouse.y - top) / size))};
    const bool hovering = ImGui::IsItemHovered() && model.Inside(under);
    // The button stays active while the mouse is held, even outside the board. Positions off the
    // board are skipped, and a drag that comes back continues the same stroke.
    if (ImGui::IsItemActive() && model.Inside(under)) ClickCell(under, ImGui::IsItemActivated());
    // Ends the stroke once the mouse is released, wherever that happens. If it stayed open, later
    // edits would be merged into the same undo step.
    if (!ImGui::IsItemActive() && stroking_) {
        editor_.EndStroke();
        stroking_ = false;
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x, top + size * kRows + 4));
    if (hovering) {
        const EditorCell& cell = model.At(under);
        // Shows the token this cell would be written as, which for an unpainted cell is the text
        // it was read from.
        ImGui::Text("column %d, row %d: %s", under.column, under.row, cell.Token().c_str());
    } else {
        ImGui::TextDisabled("%d columns x %d rows", model.columns, kRows);
    }
}

void EditorWindow::DrawSidePanel() {
    // What the designer needs at a glance first: is the level valid, how hard is it.
    if (ImGui::CollapsingHeader("Checks", ImGuiTreeNodeFlags_DefaultOpen)) DrawChecks();
    if (ImGui::CollapsingHeader("Estimate", ImGuiTreeNodeFlags_DefaultOpen)) DrawEstimate();
    if (ImGui::CollapsingHeader("Goals", ImGuiTreeNodeFlags_DefaultOpen)) DrawGoals();
    if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) DrawFields();
    if (ImGui::CollapsingHeader("Decorations")) DrawDecorationList();
}

// Reads every value from the document again each frame, so undo and redo show up here without
// further work.
void EditorWindow::DrawFields() {
    const LevelModel& model = editor_.model();
    ImGui::PushItemWidth(110);
    int32_t columns = model.columns;
    if (InputNumber("columns", columns, 1, kMaxColumns)) editor_.SetColumns(columns);
    // Each string serves as both the widget's label and the document key, so renaming one here
    // would write to another field.
    for (const char* key : {"move_cnt", "gid", "difficulty", "powerup"}) {
        int32_t value = model.Number(key);
        if (InputNumber(key, value, 0, 9999)) editor_.SetNumber(key, value);
    }
    DropWeights drop = ReadDrop(model.Text("drop_data"));
    const char* colours[] = {"red", "yellow", "green", "cyan", "blue", "purple"};
    bool changed = false;
    ImGui::TextDisabled("colour weights");
    // `changed` is combined with |= because || would skip the remaining fields after the first
    // edit, and they would vanish for a frame. One changed number writes the whole drop field;
    // without a change its text is left alone.
    for (int i = 0; i < 6; ++i) changed |= InputNumber(colours[i], drop.colors[i], 0, 1000);
    ImGui::TextDisabled("toy mice");
    changed |= InputNumber("at once", drop.maxToyMiceOnBoard, 0, 99);
    changed |= InputNumber("weight", drop.toyMouseWeight, 0, 1000);
    if (changed) editor_.SetDrop(drop);
    char tutorial[64];
    std::snprintf(tutorial, sizeof tutorial, "%s", model.Text("tutorial").c_str());
    // The text goes to the document on Enter or when the field is left after an edit, not at each
    // letter, so typing a name does not fill the undo history. The comparison below skips text
    // that did not change.
    if (ImGui::InputText("tutorial", tutorial, sizeof tutorial, ImGuiInputTextFlags_EnterReturnsTrue) ||
        (ImGui::IsItemDeactivatedAfterEdit()))
        if (tutorial != model.Text("tutorial")) editor_.SetText("tutorial", tutorial);
    ImGui::PopItemWidth();
}

// Edits a local copy of the goal list and sets it once at the end, so a frame's edits become one
// change to the document.
void EditorWindow::DrawGoals() {
    std::vector<Goal> goals = ReadGoals(editor_.model().Text("clear_condition"));
    bool changed = false;
    // Removal waits until the loop is over, as erasing inside it would shift the goals still to be
    // drawn.
    int remove = -1;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // The rows use the same widget labels, so the index is what keeps their IDs apart.
        ImGui::PushID(static_cast<int>(i));
        // Stays -1 for a code outside the choices. The preview then shows the code itself, and the
        // goal keeps it unless another is picked.
        int current = -1;
        for (std::size_t k = 0; k < std::size(kGoalChoices); ++k)
            if (goals[i].code == kGoalChoices[k].code) current = static_cast<int>(k);
        ImGui::SetNextItemWidth(120);
        const std::string preview = current >= 0 ? kGoalChoices[current].label : goals[i].code;
        if (ImGui::BeginCombo("##code", preview.c_str())) {
            for (std::size_t k = 0; k < std::size(kGoalChoices); ++k)
                if (ImGui::Selectable(kGoalChoices[k].label, static_cast<int>(k) == current)) {
                    goals[i].code = kGoalChoices[k].code;
                    changed = true;
                }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        ImGui::SetNextItemWidth(90);
        changed |= InputNumber("##count", goals[i].count, 0, 999);
        ImGui::SameLine();
        if (ImGui::SmallButton("x")) remove = static_cast<int>(i);
        ImGui::PopID();
    }
    if (remove >= 0) {
        goals.erase(goals.begin() + remove);
        changed = true;
    }
    if (ImGui::SmallButton("add goal")) {
        goals.push_back({"BA.C1", 10});
        changed = true;
    }
    if (changed) editor_.SetGoals(goals);
}

// Lists the decorations, each with a button that removes it. At most one conveyor, square or group
// of movers goes per frame: after an erase the remaining rows of those lists are skipped, so no
// stale index is used.
void EditorWindow::DrawDecorationList() {
    Decorations d = editor_.decorations();
    bool changed = false;
    auto row = [&](const std::string& text) {
        ImGui::TextUnformatted(text.c_str());
        ImGui::SameLine();
        return ImGui::SmallButton("x");
    };
    auto pos = [](DocPos p) { return std::to_string(p.column) + "." + std::to_string(p.row); };
    for (std::size_t i = 0; i < d.conveyors.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (row("conveyor " + pos(d.conveyors[i].start) + " " + d.conveyors[i].steps)) {
            d.conveyors.erase(d.conveyors.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
        ImGui::PopID();
        // The break comes after PopID so that the ID stack stays balanced.
        if (changed) break;
    }
    for (std::size_t i = 0; !changed && i < d.squares.size(); ++i) {
        // The offsets of 1000, 2000 and 3000 keep the "x" buttons of the four lists from sharing
        // IDs, as long as a list has fewer than 1000 entries.
        ImGui::PushID(1000 + static_cast<int>(i));
        if (row("square " + pos(d.squares[i].corner) + " size " + std::to_string(d.squares[i].size))) {
            d.squares.erase(d.squares.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
        ImGui::PopID();
    }
    for (std::size_t i = 0; !changed && i < d.movers.size(); ++i) {
        ImGui::PushID(2000 + static_cast<int>(i));
        if (row("moving cells x" + std::to_string(d.movers[i].cells.size()) + " " + kSides[std::clamp(d.movers[i].a, 0, 7)])) {
            d.movers.erase(d.movers.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
        ImGui::PopID();
    }
    if (changed) editor_.SetDecorations(d);
    // Biscuits live in a document field of their own, so they are read and written apart from the
    // other decorations.
    std::vector<CellGroup> biscuits = editor_.biscuits();
    for (std::size_t i = 0; i < biscuits.size(); ++i) {
        ImGui::PushID(3000 + static_cast<int>(i));
        if (row("biscuits x" + std::to_string(biscuits[i].cells.size()))) {
            biscuits.erase(biscuits.begin() + static_cast<std::ptrdiff_t>(i));
            editor_.SetBiscuits(biscuits);
            ImGui::PopID();
            break;
        }
        ImGui::PopID();
    }
}

void EditorWindow::DrawChecks() {
    // Reset before the list is drawn, so the mark on the board goes away once the mouse leaves the
    // row.
    hovered_ = nullptr;
    if (editor_.issues().empty()) {
        ImGui::TextColored(ImVec4(0.2f, 0.7f, 0.3f, 1), "No errors, no warnings");
        return;
    }
    for (const LevelIssue& issue : editor_.issues()) {
        const bool error = issue.severity == LevelIssue::Severity::Error;
        ImGui::PushStyleColor(ImGuiCol_Text, error ? ImVec4(0.95f, 0.3f, 0.3f, 1) : ImVec4(0.95f, 0.7f, 0.2f, 1));
        ImGui::TextWrapped("%s %s", error ? "error:" : "warning:", issue.message.c_str());
        ImGui::PopStyleColor();
        // Refers to the text drawn last; popping the style colour adds no item in between.
        if (ImGui::IsItemHovered()) hovered_ = &issue;
    }
    if (HasError(editor_.issues())) {
        // The greyed colour is pushed by hand because TextDisabled does not wrap.
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("Saving, playing and estimating wait until no error is left.");
        ImGui::PopStyleColor();
    }
}

void EditorWindow::DrawEstimate() {
    ImGui::PushItemWidth(90);
    // These two numbers belong to the window, not the document. They are read when an estimate
    // starts, so changing them does not affect games already running.
    InputNumber("games per bot", estimateGames_, 1, 1000);
    InputNumber("workers", estimateJobs_, 1, 16);
    ImGui::PopItemWidth();
    if (!estimate_.started()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("Estimate plays bot games in the background.");
        ImGui::PopStyleColor();
        return;
    }
    char progress[64];
    std::snprintf(progress, sizeof progress, "%d / %d games", estimate_.finished(), estimate_.total());
    ImGui::ProgressBar(static_cast<float>(estimate_.progress()), ImVec2(-1, 0), progress);
    if (EstimateStale()) ImGui::TextColored(ImVec4(0.95f, 0.7f, 0.2f, 1), "stale: the level changed since");
    if (ImGui::BeginTable("estimate", 4, ImGuiTableFlags_Borders | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("bot");
        ImGui::TableSetupColumn("wins");
        ImGui::TableSetupColumn("moves");
        ImGui::TableSetupColumn("goals");
        ImGui::TableHeadersRow();
        for (const BotEstimate& bot : estimate_.results()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(bot.bot.c_str());
            ImGui::TableNextColumn();
            // Games that failed are left out of the rate: 9 wins in 20 games with 2 failures is 9
            // of 18, or 50 percent. The figure moves while games are still coming in.
            ImGui::Text("%.0f%%", bot.WinRate() * 100);
            ImGui::TableNextColumn();
            // A dash stands for having no won game to average. A zero would read as wins with no
            // moves left.
            if (bot.wins > 0)
                ImGui::Text("%.1f / %d", bot.MeanMovesLeftOnWins(), bot.MedianMovesLeftOnWins());
            else
                ImGui::TextDisabled("-");
            ImGui::TableNextColumn();
            if (!bot.goalsLeftOnLosses.empty())
                ImGui::Text("%.1f", bot.MeanGoalsLeftOnLosses());
            else
                ImGui::TextDisabled("-");
        }
        ImGui::EndTable();
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("wins: games won; moves: moves left on wins, mean / median; goals: what the goals "
                       "still asked for on losses, mean");
    ImGui::PopStyleColor();
    // Failed games are reported per bot below the table, because the win rate leaves them out and
    // would not show them.
    for (const BotEstimate& bot : estimate_.results())
        if (bot.errors > 0) ImGui::TextColored(ImVec4(0.95f, 0.3f, 0.3f, 1), "%s: %d games failed", bot.bot.c_str(), bot.errors);
}

}  // namespace Quorvane::Editor
