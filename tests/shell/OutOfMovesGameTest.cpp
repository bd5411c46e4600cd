// The offer of five more moves in the whole game, pressed by a player without the coins for it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameFlowFixture.h"
#include "SmallLevel.h"

namespace Quorvane::Testing {
namespace {

// Level 1 with one move: swapping (2, 0) with (3, 0) lines up three reds, far from its nine.
std::string OneMoveLevel() {
    // Columns left to right, each from the top row down; the six rows above the board are holes.
    const char* columns[] = {"gcr", "cyr", "yby", "bgr"};
    auto token = [](char c) {
        switch (c) {
            case 'r': return "TA:BA.C1";
            case 'y': return "TA:BA.C2";
            case 'g': return "TA:BA.C3";
            case 'c': return "TA:BA.C4";
            default: return "TA:BA.C5";
        }
    };
    std::string board;
    for (const char* column : columns) {
        for (int hole = 0; hole < 6; ++hole) board += std::string(board.empty() ? "" : "-") + "O";
        for (const char* c = column; *c; ++c) board += std::string("-") + token(*c);
    }
    nlohmann::json document = SmallLevel(board, "BA.C1:9", 1);
    return document.dump();
}

TEST_F(GameFlowTest, APressOnTheOfferWithoutTheCoinsSaysSoAndStoresNothing) {
    std::ofstream(content / "LevelJson" / "1.json") << OneMoveLevel();
    ASSERT_EQ(Play(kToLobby).status, 0);
    const std::string before = StoredRecord();
    const GameRunResult run =
        Play(std::string(kToLobby) + "press btnPlay\nscene Game\nstable\nswap 2 0 3 0\nstable\n"
                                     "press BtnAddMoves\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.LastState()["moves"], 0) << "no moves granted";
    EXPECT_EQ(run.Events("popup").back()["name"], "PopupOutOfMoves") << "the offer stays open";
    EXPECT_EQ(StoredRecord(), before);
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

}  // namespace
}  // namespace Quorvane::Testing
