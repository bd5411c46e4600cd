/*
 * Holds a level while it is edited, with undo, redo, checks and saving. Painting and the setters
 * go through Change, which runs an edit on model_, records the previous model as an undo step and
 * calls Refresh. Refresh keeps the board_data text, the issues and the revision number in step
 * with the model, and Undo and Redo call it too. The Add methods append to the decorations or
 * biscuits and hand the whole set back. Save relies on the issues being current and refuses a
 * level with an error.
 */
#include "editor/LevelEditor.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "board/document/LevelFile.h"
#include "platform/StoredFile.h"

namespace Quorvane::Editor {
namespace {

// Undo steps kept; the oldest go first.
constexpr std::size_t kUndoLimit = 500;

// Works on a copy that Paint hands in; Paint then decides whether the result counts as a change.
// Any layer but Cell also turns a hole into a cell.
void Apply(EditorCell& cell, const Brush& brush) {
    switch (brush.layer) {
        case Brush::Layer::Cell:
            // Value 0 makes a hole and drops all contents; any other value opens a hole but leaves
            // an existing cell as it is. This case returns early, or the last line would undo the
            // hole.
            if (brush.value == 0) {
                cell = EditorCell{};
            } else if (cell.hole) {
                cell = EditorCell{};
                cell.hole = false;
            }
            return;
        case Brush::Layer::Occupant:
            cell.occupant = static_cast<Occupant>(brush.value);
            if (cell.occupant == Occupant::Color) cell.color = brush.value2;
            if (cell.occupant == Occupant::Box) {
                cell.boxLevel = brush.value2 < 1 ? 1 : brush.value2;
                cell.jail = 0;  // a box holds no chip to jail
            }
            // Fields the occupant does not use go back to their defaults, since comparing cells
            // looks at them too and would see a difference no token shows.
            if (cell.occupant != Occupant::Color) cell.color = 0;
            if (cell.occupant != Occupant::Box) cell.boxLevel = 1;
            break;
        case Brush::Layer::Grass:
            cell.grass = brush.value;
            break;
        case Brush::Layer::Jail:
            cell.jail = brush.value;
            break;
        case Brush::Layer::Generator:
            cell.generator = brush.value;
            break;
        case Brush::Layer::Exit:
            cell.exit = brush.value != 0;
            break;
        case Brush::Layer::Drop:
            cell.dropDirection = brush.value;
            break;
    }
    cell.hole = false;
}

}  // namespace

// saved_ copies model_, not the moved-from argument, so model_ has to be declared before it.
LevelEditor::LevelEditor(LevelModel model) : model_(std::move(model)), saved_(model_) {
    Refresh();
}

std::optional<LevelEditor> LevelEditor::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        LevelEditor editor;
        editor.saved_ = LevelModel{};  // nothing on disk yet: a new document counts as unsaved
        return editor;
    }
    // The game's own reading of a level file: a folder, a pipe or a device is refused, not read
    // for ever.
    const LevelFileRead text = ReadLevelFile(file);
    if (!text.text) {
        error = text.error;
        return std::nullopt;
    }
    std::optional<LevelModel> model = LevelModel::Read(*text.text, error);
    if (!model) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    return LevelEditor(std::move(*model));
}

void LevelEditor::Refresh() {
    // A document with neither a board_data field nor cells does not get the field added.
    if (model_.fields.contains("board_data") || !model_.cells.empty())
        model_.fields["board_data"] = model_.BoardData();
    issues_ = CheckLevel(model_);
    ++revision_;
}

void LevelEditor::Change(const std::function<void(LevelModel&)>& edit) {
    LevelModel before = model_;
    edit(model_);
    // Done before comparing, so the comparison sees board text that matches the edited cells.
    if (model_.fields.contains("board_data") || !model_.cells.empty())
        model_.fields["board_data"] = model_.BoardData();
    // An edit that changes nothing leaves no undo step and keeps the redo steps.
    if (model_ == before) return;
    // In a stroke only the first change is recorded, so one Undo takes back the whole stroke.
    // Outside a stroke strokeRecorded_ stays false and each change is its own step.
    if (!inStroke_ || !strokeRecorded_) {
        undo_.push_back(std::move(before));
        if (undo_.size() > kUndoLimit) undo_.erase(undo_.begin());
        redo_.clear();
        strokeRecorded_ = inStroke_;
    }
    Refresh();
}

void LevelEditor::BeginStroke() {
    inStroke_ = true;
    strokeRecorded_ = false;
}

void LevelEditor::EndStroke() {
    inStroke_ = false;
    strokeRecorded_ = false;
}

bool LevelEditor::Paint(DocPos at, const Brush& brush) {
    if (!model_.Inside(at)) return false;
    EditorCell painted = model_.At(at);
    Apply(painted, brush);
    // Painting what is already there keeps the token as read: colour 0 on "TA:BA.C0" does not
    // rewrite it to "TA:BA". An unreadable cell is replaced even then, as its fields do not stand
    // for its token.
    if (painted.SameContent(model_.At(at)) && !model_.At(at).unreadable) return false;
    painted.readToken.clear();
    painted.unreadable = false;
    Change([&](LevelModel& m) { m.At(at) = painted; });
    return true;
}

bool LevelEditor::SetColumns(int32_t columns) {
    if (columns < 1 || columns > kMaxColumns || columns == model_.columns) return false;
    Change([&](LevelModel& m) {
        EditorCell plain;
        plain.hole = false;
        plain.occupant = Occupant::Color;
        // Cells are cut or added at the end of the list; added ones write "TA:BA", a chip of
        // random colour.
        m.cells.resize(static_cast<std::size_t>(columns * kRows), plain);
        m.columns = columns;
        m.strayTokens.clear();
    });
    return true;
}

void LevelEditor::SetNumber(const std::string& key, int32_t value) {
    Change([&](LevelModel& m) { m.SetNumber(key, value); });
}

void LevelEditor::SetText(const std::string& key, const std::string& value) {
    Change([&](LevelModel& m) { m.SetText(key, value); });
}

void LevelEditor::SetGoals(const std::vector<Goal>& goals) {
    // Compares parsed goals, not text, so setting equal goals does not respell the field. The
    // three setters below follow the same pattern.
    if (goals == ReadGoals(model_.Text("clear_condition"))) return;
    SetText("clear_condition", WriteGoals(goals));
}

void LevelEditor::SetDrop(const DropWeights& drop) {
    if (drop == ReadDrop(model_.Text("drop_data"))) return;
    SetText("drop_data", WriteDrop(drop));
}

void LevelEditor::SetDecorations(const Decorations& decorations) {
    if (decorations == this->decorations()) return;
    SetText("system_data", WriteSystem(decorations));
}

void LevelEditor::SetBiscuits(const std::vector<CellGroup>& biscuits) {
    if (biscuits == this->biscuits()) return;
    SetText("mission_data", WriteBiscuits(biscuits));
}

bool LevelEditor::AddConveyor(const std::vector<DocPos>& cells) {
    // A single cell gives no step to take.
    if (cells.size() < 2) return false;
    const std::string steps = StepsThrough(cells);
    if (steps.empty()) return false;
    Decorations d = decorations();
    // Each picked cell after the first is one step; a path that does not come back to its first
    // cell is open, and its last step lands on its last tile.
    d.conveyors.push_back({cells.front(), steps});
    SetDecorations(d);
    return true;
}

bool LevelEditor::AddSquare(DocPos corner, int32_t size, bool clockwise) {
    if (size < 2 || !model_.Inside(corner)) return false;
    Decorations d = decorations();
    d.squares.push_back({corner, clockwise, size});
    SetDecorations(d);
    return true;
}

bool LevelEditor::AddMovers(const std::vector<DocPos>& cells, int32_t direction, int32_t distance) {
    if (cells.empty() || direction < 0 || direction > 7 || distance < 1) return false;
    Decorations d = decorations();
    d.movers.push_back({cells, direction, distance});
    SetDecorations(d);
    return true;
}

bool LevelEditor::AddBiscuits(const std::vector<DocPos>& cells, bool horizontal, int32_t magnification) {
    if (cells.empty() || magnification < 1) return false;
    std::vector<CellGroup> b = biscuits();
    // The orientation is stored as a number, 1 for horizontal and 0 otherwise.
    b.push_back({cells, horizontal ? 1 : 0, magnification});
    SetBiscuits(b);
    return true;
}

bool LevelEditor::Undo() {
    if (undo_.empty()) return false;
    // Whole models are moved between the stacks, and model_ is filled again before Refresh reads
    // it. saved_ is not touched.
    redo_.push_back(std::move(model_));
    model_ = std::move(undo_.back());
    undo_.pop_back();
    Refresh();
    return true;
}

bool LevelEditor::Redo() {
    if (redo_.empty()) return false;
    // No limit check is needed: redo steps came off undo_, and recording a change clears them, so
    // both stacks together stay within kUndoLimit.
    undo_.push_back(std::move(model_));
    model_ = std::move(redo_.back());
    redo_.pop_back();
    Refresh();
    return true;
}

bool LevelEditor::Save(const std::filesystem::path& file, std::string& error) {
    // Change, Undo and Redo end in Refresh, so issues_ matches the model. The first error is
    // reported; warnings do not stop a save.
    for (const LevelIssue& issue : issues_)
        if (issue.severity == LevelIssue::Severity::Error) {
            error = "not saved: " + issue.message;
            return false;
        }
    // A link is saved through to the document it names (the link stays a link), and only a
    // regular file is ever replaced: saving onto a folder or a device is refused.
    std::error_code ec;
    std::filesystem::path target = file;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::symlink) {
        target = std::filesystem::weakly_canonical(file, ec);
        if (ec) {
            error = "not saved: cannot follow the link " + file.string() + " (" + ec.message() + ")";
            return false;
        }
    }
    const auto type = std::filesystem::status(target, ec).type();
    // not_found lets a new document be created. A status that cannot be read has neither type and
    // is refused too.
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        error = "not saved: " + file.string() + " is not a level document file";
        return false;
    }
    // Written whole beside the document, flushed and moved over it: a failed write or a crash
    // leaves the old document or the new one, never half a level.
    std::string why;
    if (!StoredFile::WriteAtomically(target, model_.Write(), why)) {
        error = "not saved: " + why;
        return false;
    }
    // Set only after the write succeeded, so a failed save leaves saved_ as it was.
    saved_ = model_;
    return true;
}

}  // namespace Quorvane::Editor
