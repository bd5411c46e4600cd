#pragma once
// The live board of a level. One per level scene; it registers itself as IngameLink::boardHandler.
//
//   grid        GetCell, GetNearCell, ChangePositionOfCell
//   building    CreateBoard (from board_data), the decorations, MakeElementOnBoard / GetItem,
//               the colour draws, RemoveBoard
//   matching    MatchSolution, GetAvailableCellInSolution, BurstCell
//   gravity     CheckAllGravity, IsStableBoard (once per frame each, allocation-free)
//
// The handler owns `board` (the cell map) and the board root object `boardObj`, under which every
// cell and element lives; chips and obstacle pictures come from the pool of in-game effects and go
// back to it when the board is removed.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/document/BoardLayout.h"
#include "board/document/LevelRecords.h"
#include "board/model/BoardIngredient.h"
#include "board/model/BoardPosition.h"
#include "board/model/Side.h"
#include "board/model/Solution.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class Cell;
class Chip;
class Element;
class GameObject;
class LevelProperty;
class SpecialChip;

class BoardHandler : public Component {
public:
    Board board;
    Handle<GameObject> chipSelector;  // the selection marker of the swap control, hidden
    Handle<GameObject> boardObj;      // the board root, made by CreateBoard
    // The object the board root is made under: the level's root object. Unset, the handler's own.
    Handle<GameObject> levelRoot;
    // The columns of the board CreateBoard built (0 before), centred on the level root.
    int32_t columns = 0;

    // --- grid
    // Null outside the 12 x 9 grid and at holes.
    Cell* GetCell(int32_t x, int32_t y) const { return board.CellAt(x, y); }
    Cell* GetCell(BoardPosition pos) const { return board.CellAt(pos.x, pos.y); }
    Cell* GetNearCell(int32_t x, int32_t y, Side side) const {
        return GetCell(x + SideOffsetX(side), y + SideOffsetY(side));
    }
    // Re-keys a cell that moved: the entry at `curPos` goes, `newCell` is stored at `newPos`.
    // Neither form changes the cell's pos or any neighbour map.
    void ChangePositionOfCell(BoardPosition curPos, BoardPosition newPos, Cell* newCell);
    void ChangePositionOfCell(BoardPosition pos, Cell* newCell);

    // --- building (BoardConstruction.cpp)
    // Builds the board from `board_data`. A document the board cannot be built from is refused
    // whole with a logged error; nothing happens for empty data.
    void CreateBoard(std::string_view data);
    // Returns every pooled object to the pool, destroys the board root with everything under it
    // and forgets the cells and decorations.
    void RemoveBoard();
    // An element of `type` made on `cell` (child at its origin, unit scale) and initialised, which
    // puts it in its slot; null when nothing can be made.
    Element* MakeElementOnBoard(BoardIngredient type, Cell* cell);
    Element* MakeElementOnBoard(BoardIngredient type, Cell* cell, int32_t level);
    // A new object for an element type, from the template storage or the effect pool; null for
    // None, Cell and values outside 2-24.
    GameObject* GetItem(BoardIngredient type);
    // Fills the 0 entries (random colours) of the start grid without ready matches and makes every
    // grid chip, column by column from the bottom.
    void GenerateRandomChipsWithoutMatch(BoardColorGrid& arr);
    // The grid value, or 0 outside the grid.
    static int32_t CheckBoardBoundaryOfChipID(const BoardColorGrid& arr, int32_t x, int32_t y);
    // A colour number 1-6 drawn with the level's weights; 0 when no colour can be drawn.
    int32_t GetRandomColorOfChip();
    // A colour chip or a toy mouse drawn with the level's weights (a toy mouse is counted as
    // generated); None when nothing can be drawn.
    BoardIngredient GetRandomColorOfChipWithToyMouse();
    // The decorations parsed from the document, placed right after CreateBoard in this order.
    void CreateConveyor(const std::vector<ConveyorPath>& paths);
    void CreateRotatingCell(const std::vector<RotationData>& list);
    void CreateMovingCell(const std::vector<MovementData>& list);
    void CreateBiscuit(const std::vector<BiscuitData>& list);

    // --- matching (BoardMatching.cpp)
    // Resolves an analysis: a match of three bursts its cells, a larger one merges its chips into
    // the analysed cell; nothing for no solution (or a special one).
    void MatchSolution(const Solution* solution_);
    void MatchSolution(const std::optional<Solution>& solution_) {
        MatchSolution(solution_ ? &*solution_ : nullptr);
    }
    // The cells of a match, in resolution order: the analysed cell (or the origin), the horizontal
    // run right then left, the vertical run up then down, the square's other three cells.
    std::vector<Cell*> GetAvailableCellInSolution(const Solution& solution_, bool bForHint,
                                                  bool bUsingOriginPos_) const;
    // Makes the special chip of a merged match on its analysed cell (ChipMerge.cpp).
    void CreateSpecialBlock(const Solution& solution);
    // Every destruction goes through here: the cell is burst, and with isToBurstAdjoiningCell_ its
    // straight neighbours are knocked (which only cracks boxes). Cells mid-swap are skipped.
    void BurstCell(Cell* cell_, bool isToBurstAdjoiningCell_, Side rollingDir_, bool bShowHighlight_);
    void BurstCell(int32_t x_, int32_t y_, bool isToBurstAdjoiningCell_, Side rollingDir_,
                   bool bShowHighlight_) {
        BurstCell(GetCell(x_, y_), isToBurstAdjoiningCell_, rollingDir_, bShowHighlight_);
    }

    // --- special and colour chips (BoardSpecialChips.cpp), walked in cell-map order
    // One random cell holding only a colour chip gets a rainbow ball instead; nothing when none
    // is found.
    void MakePowerUp();
    // Up to 100 uniform draws among the board's cells; the first that holds only a colour chip,
    // or (-1, -1).
    BoardPosition GetRandomPositionOfColorChip();
    // Held by handle: the finale and the shuffle keep these lists across waits.
    std::vector<Handle<Cell>> GetListCellIncludingOnlyColorChip() const;
    std::vector<Handle<SpecialChip>> GetRemainSpecialChips() const;
    // Where a special chip that has left the board last stood, by the handle it had. The finale
    // fires a list taken beforehand, and a chip an earlier one set off fires again from that cell;
    // by then its pooled object may already be a new chip, which the old handle never reaches, so
    // this is all that is left of the old one. Null for a chip that has not left (or left no cell).
    void NoteSpecialChipLeft(ObjectId chip, Cell* lastCell);
    Cell* CellSpecialChipLeft(ObjectId chip) const;
    // Runs the level's end waits for (a rainbow yarn spinning its colour): one entry per run, noted
    // when it starts and dropped when it ends, finished or stopped with its chip. Held by handle, so
    // a chip that left the board or went back to the pool mid-run reads null and counts nothing, even
    // where its end was never noted. The stability checks read this instead of every cell's chip.
    void NoteRunStarted(const Chip& chip);
    void NoteRunEnded(ObjectId chip);
    const std::vector<Handle<Chip>>& RunningChips() const { return runningChips_; }

    // --- decorations between turns (rules/BoardDecorationMoves.cpp)
    // Every rotating square turns (every moving cell moves) over 0.5 s, then the cells take their
    // new places, the neighbour maps are rebuilt and each moved cell is analysed. The routine is the
    // handler's own and acts only on the cells it started with; the handle is returned for waiting.
    RoutineHandle RotateCells();
    RoutineHandle MoveCells();

    // --- gravity (BoardGravity.cpp)
    // One gravity step for every cell whose chip rests and may fall: columns from the left, rows
    // from the bottom.
    void CheckAllGravity();
    // Nothing swaps, rolls, falls or pops.
    bool IsStableBoard() const;

    // The running level's definition (IngameLink::levelProperty), or null.
    static LevelProperty* levelProperty();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildCell(const BoardCellData& data);
    Cell* CreateCell(int32_t x, int32_t y);

    // The last rotation and movement started; a turn's own waits for the one before to end.
    RoutineHandle rotating_;
    RoutineHandle moving_;
    // One entry per special chip that has left this board (a level fires a few hundred at most).
    struct SpecialChipLeft {
        ObjectId chip;
        Handle<Cell> lastCell;
    };
    std::vector<SpecialChipLeft> specialChipsLeft_;
    std::vector<Handle<Chip>> runningChips_;
};

}  // namespace Quorvane
