#pragma once
// A level scene reduced to what the board needs: the board templates, the pool of in-game effects,
// a level root with the template storage and the board handler, and a level definition. Boards are
// drawn as pictures of their bottom rows (see Picture), so each test shows the board it is about.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/document/LevelProperty.h"
#include "board/rules/MatchAnalyzer.h"

namespace Quorvane {

class GameObject;
struct SoundEvent;

namespace BoardTesting {

// board_data from a picture of the board. `rows` are document rows, top first, and end at the
// bottom row (missing rows above are holes); each character is one cell:
//   .  hole            _  empty cell           ?  random colour chip
//   r y g c b p  colour chip (red ... purple)  R Y G C B P  the same under a spring jail
//   S  generator cell (random chip below it falls in later; the cell itself starts empty)
//   X  box             H  horizontal bomb      W  rainbow ball          T  toy ball
//   M  toy mouse       E  empty exit cell for toy mice
// Other tokens can be given in `extra` (character -> token).
std::string Picture(const std::vector<std::string>& rows, const std::map<char, std::string>& extra = {});

class BoardTest : public Testing::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Reads a level with this board and these draw weights into the level definition and builds it.
    void Load(const std::string& boardData, const std::string& dropData = "20,20,20,20,20,20,0,0",
              const std::string& clearCondition = "BA.C1:10", const std::string& systemData = "",
              const std::string& missionData = "");

    BoardHandler& handler() { return *handler_.Get(); }
    Cell* CellAt(int x, int y) { return handler().GetCell(x, y); }
    Chip* ChipAt(int x, int y);
    // The chip type at a position, None for no cell or no chip.
    BoardIngredient TypeAt(int x, int y);
    // Puts a chip of `type` on a cell by hand, replacing what is there.
    Chip* PutChip(int x, int y, BoardIngredient type);
    // Steps until the board is stable and no generator cell is empty (at most `maxFrames`).
    bool SettleBoard(int maxFrames = 3000);
    // Steps frames with the main loop's gravity pass on: CheckAllGravity once per frame, from a
    // routine, as the level's main loop calls it. Plain Step() leaves gravity off.
    void GravityFrame(int frames = 1);
    bool runGravity = false;

    // Effect sounds played since the test began, in order.
    std::vector<std::string> effects;
    LevelProperty level;
    Handle<GameObject> levelRoot;

private:
    Handle<BoardHandler> handler_;
    uint64_t listener_ = 0;
};

}  // namespace BoardTesting
}  // namespace Quorvane
