#pragma once
// The editor's document and every change a designer can make to it, without a window: the window
// (EditorApp) turns clicks into these calls, and tests call them directly.
//
// Every change is one undo step; a stroke of painting (press, drag over cells, release) is one step
// however many cells it paints. The checks run after every change, undo and redo. Saving writes the
// level format and is refused while the checks find an error.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelChecks.h"
#include "editor/LevelModel.h"

namespace Quorvane::Editor {

// What a click paints, layer by layer; `value` as each layer reads it.
struct Brush {
    enum class Layer {
        Cell,       // 1 a cell, 0 a hole
        Occupant,   // an Occupant; colour in `value2` (0 random), box level in `value2`
        Grass,      // level 0-2
        Jail,       // level 0-3
        Generator,  // 0 none, 1 colour chips, 2 colour chips and toy mice
        Exit,       // 0 or 1
        Drop,       // drop direction 0-3 (down, right, up, left)
    };
    Layer layer = Layer::Cell;
    int32_t value = 1;
    int32_t value2 = 0;
};

class LevelEditor {
public:
    explicit LevelEditor(LevelModel model = LevelModel::New());

    // Opens a file (a new document when it does not exist; nothing with the reason when it cannot
    // be read or is not a JSON object).
    static std::optional<LevelEditor> Open(const std::filesystem::path& file, std::string& error);

    const LevelModel& model() const { return model_; }
    const std::vector<LevelIssue>& issues() const { return issues_; }
    // Changes since the model was opened or last saved.
    bool dirty() const { return model_ != saved_; }
    // Counts every change, undo and redo; an estimate made at one revision is stale at another.
    uint64_t revision() const { return revision_; }

    // --- painting
    void BeginStroke();
    // Paints one cell; false when the cell is off the board or already looks so.
    bool Paint(DocPos cell, const Brush& brush);
    void EndStroke();

    // --- the board's size (1-12 columns); new columns are plain cells of random colour chips
    bool SetColumns(int32_t columns);

    // --- fields
    void SetNumber(const std::string& key, int32_t value);
    void SetText(const std::string& key, const std::string& value);
    void SetGoals(const std::vector<Goal>& goals);
    void SetDrop(const DropWeights& drop);

    // --- decorations
    // A conveyor through the picked cells, in order (end on the first cell for a loop); false when
    // two picked cells in a row are not straight neighbours or fewer than two are picked.
    bool AddConveyor(const std::vector<DocPos>& cells);
    bool AddSquare(DocPos corner, int32_t size, bool clockwise);
    // Moving cells: every picked cell moves `distance` cells towards `direction` (a Side value).
    bool AddMovers(const std::vector<DocPos>& cells, int32_t direction, int32_t distance);
    bool AddBiscuits(const std::vector<DocPos>& cells, bool horizontal, int32_t magnification);
    Decorations decorations() const { return ReadSystem(model_.Text("system_data")); }
    std::vector<CellGroup> biscuits() const { return ReadBiscuits(model_.Text("mission_data")); }
    void SetDecorations(const Decorations& decorations);
    void SetBiscuits(const std::vector<CellGroup>& biscuits);

    // --- history
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();

    // Writes the document; refused (false, with the reason) while the checks find an error, or when
    // the file cannot be written, in which case the file is left as it was.
    bool Save(const std::filesystem::path& file, std::string& error);

private:
    // Records the state before a change (once per stroke) and runs the checks after it.
    void Change(const std::function<void(LevelModel&)>& edit);
    void Refresh();

    LevelModel model_;
    LevelModel saved_;
    std::vector<LevelModel> undo_;
    std::vector<LevelModel> redo_;
    std::vector<LevelIssue> issues_;
    bool inStroke_ = false;
    bool strokeRecorded_ = false;
    uint64_t revision_ = 0;
};

}  // namespace Quorvane::Editor
