#pragma once
// The level editor's screen, drawn with Dear ImGui each frame: the palette on the left, the board
// in the middle with the game's own pictures (decorations drawn over it as paths, squares and
// arrows, the cells the checks name outlined), and on the right the fields, the checks and the
// estimate. Every change goes through LevelEditor, so it can be undone and is checked at once.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/Estimate.h"
#include "editor/LevelEditor.h"

struct ImDrawList;

namespace Quorvane {
class PictureLibrary;
}

namespace Quorvane::Editor {

class EditorWindow {
public:
    enum class Tool { Paint, Conveyor, Square, Movers, Biscuits };

    // `pictures` draws the board (may be null: cells are drawn as plain squares); `program` is the
    // match3 executable that plays the estimate's games; `play` starts the level in the window from
    // the document's JSON text and returns false (with the reason) when it cannot.
    EditorWindow(LevelEditor editor, std::filesystem::path file, PictureLibrary* pictures,
                 std::filesystem::path program, std::function<bool(const std::string&, std::string&)> play);

    // One frame of the editor (between ImGui::NewFrame and ImGui::Render); also polls the estimate.
    void Draw();

    LevelEditor& editor() { return editor_; }
    const std::filesystem::path& file() const { return file_; }
    Estimate& estimate() { return estimate_; }
    // Starts bot games on the document as it stands (what the Estimate button does).
    void StartEstimate();
    void SetEstimateGames(int32_t games) { estimateGames_ = games; }
    // The estimate was made on another version of the document than the one shown.
    bool EstimateStale() const;
    void SetStatus(std::string status) { status_ = std::move(status); }
    const std::string& status() const { return status_; }
    bool Save();

private:
    void DrawMenu();
    void DrawPalette();
    void DrawBoard();
    void DrawSidePanel();
    void DrawFields();
    void DrawGoals();
    void DrawDecorationList();
    void DrawChecks();
    void DrawEstimate();
    void DrawCell(ImDrawList* list, DocPos at, float x, float y, float size);
    void ClickCell(DocPos at, bool pressed);
    SDL_Texture* Picture(const std::string& name);

    LevelEditor editor_;
    std::filesystem::path file_;
    PictureLibrary* pictures_;
    std::filesystem::path program_;
    std::function<bool(const std::string&, std::string&)> play_;

    Tool tool_ = Tool::Paint;
    Brush brush_;
    std::string brushName_ = "Cell";
    bool stroking_ = false;
    std::vector<DocPos> picked_;  // cells picked for a decoration, in order
    int32_t squareSize_ = 2;
    bool squareClockwise_ = true;
    int32_t moverDirection_ = 0;
    int32_t moverDistance_ = 1;
    bool biscuitHorizontal_ = true;
    int32_t biscuitMagnification_ = 1;
    const LevelIssue* hovered_ = nullptr;

    Estimate estimate_;
    std::string estimatedJson_;
    int32_t estimateGames_ = 20;
    int32_t estimateJobs_ = 4;
    std::string status_;
};

}  // namespace Quorvane::Editor
