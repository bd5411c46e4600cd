// The level's contracts hold the run where they break: each case plants one broken invariant in a
// running level and the run stops at the contract that names it.
#include <gtest/gtest.h>

#include <functional>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "RedMoveBoard.h"
#include "board/elements/Cell.h"
#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "play/level/ControlManager.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

class PlayContractDeathTest : public LevelScenarioTest {
protected:
    Cell* CellAt(int x, int y) { return board().GetCell(x, y); }
};

struct PlantedFault {
    const char* planted;
    const char* contract;  // the words the stopped run shows
    std::function<void()> plant;
};

TEST_F(PlayContractDeathTest, EachPlantedFaultStopsTheRunAtTheContractThatNamesIt) {
    if (!QUORVANE_CONTRACTS) GTEST_SKIP() << "contracts are compiled out of this build";
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    WaitForPlay();
    const PlantedFault cases[] = {
        {"a swap of two cells that are no neighbours", "a swap is between straight neighbours",
         [this] {
             board().boardObj->StartRoutine(ControlManager::SwapTwoItemsRoutine(CellAt(0, 0), CellAt(2, 0), 0.2f));
         }},
        {"a second cell pressed with no first one", "a second cell is pressed only while a first one is selected",
         [this] {
             ControlManager* control = ControlManager::Inst();
             control->pressed2ndCell = CellAt(1, 0);
             control->CheckToSwap();
         }},
        {"moves added to a level that still runs", "moves are added only to a level stopped for want of them",
         [this] { manager().AddMovesAfterOutOfMoves(); }},
    };
    for (const PlantedFault& c : cases) {
        SCOPED_TRACE(c.planted);
        EXPECT_DEATH(c.plant(), std::string("contract broken: .*\\(") + c.contract + "\\)");
    }
}

}  // namespace
}  // namespace Quorvane::LevelTesting
