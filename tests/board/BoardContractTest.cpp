// The board's contracts hold the run where they break: each case plants one broken invariant by
// hand on a small board and the run stops at the contract that names it.
#include <gtest/gtest.h>

#include <functional>

#include "BoardFixture.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/rules/GravityReactor.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/Assert.h"

namespace Quorvane::BoardTesting {
namespace {

using BoardContractDeathTest = BoardTest;

struct PlantedFault {
    const char* planted;
    const char* contract;  // the words the stopped run shows
    std::vector<std::string> rows;
    std::function<void(BoardTest&)> plant;
};

TEST_F(BoardContractDeathTest, EachPlantedFaultStopsTheRunAtTheContractThatNamesIt) {
    if (!QUORVANE_CONTRACTS) GTEST_SKIP() << "contracts are compiled out of this build";
    const PlantedFault cases[] = {
        {"a chip left pointing at its old cell", "a cell and its chip point at each other", {"rr_"},
         [](BoardTest& t) {
             t.ChipAt(0, 0)->curCell = t.CellAt(2, 0);
             t.CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1);
         }},
        {"a falling chip that names another cell", "a falling chip leaves the cell that holds it and that it names",
         {"r_", "__"},
         [](BoardTest& t) {
             t.ChipAt(0, 1)->curCell = t.CellAt(1, 1);
             t.CellAt(0, 1)->gravityReactor->CheckDrop();
         }},
        {"a cell moved without the board's map", "the board's map and its cells agree on where each cell is",
         {"rr"},
         [](BoardTest& t) {
             t.CellAt(1, 0)->pos = {5, 5};
             t.CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1);
         }},
    };
    for (const PlantedFault& c : cases) {
        SCOPED_TRACE(c.planted);
        Load(Picture(c.rows));
        EXPECT_DEATH(c.plant(*this), std::string("contract broken: .*\\(") + c.contract + "\\)");
    }
}

}  // namespace
}  // namespace Quorvane::BoardTesting
