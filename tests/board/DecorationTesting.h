#pragma once
// What the obstacle and decoration tests share: the level's after-turn moves run the way the level
// loop runs them, and a stand-in level manager that records what the board reports to the goals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/IngameLink.h"
#include "board/document/LevelProperty.h"
#include "board/elements/decorations/Conveyor.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Quorvane::BoardTesting {

// Takes the board's calls as the level manager does: goals count down at once, and every collected
// item is remembered with what was handed over to fly to its goal.
class RecordingHooks : public Component, public IngameManagerHooks {
public:
    struct Collected {
        Handle<GameObject> flying;  // what would fly to the goal icon
        bool hadObject = false;
        std::string flyingName;
        BoardIngredient type = BoardIngredient::None;
        bool isPoolingObj = false;
    };
    std::vector<Collected> collected;

    void CollectColorChip(Cell*, int32_t colorIndex) override {
        if (colorIndex < 0 || colorIndex >= kColorChipCount) return;
        if (LevelProperty* level = IngameLink::levelProperty)
            level->DecreaseClearCondition(ColorChipOfNumber(colorIndex + 1));
    }
    void DecreaseClearCondition(GameObject* objThrowingItem, BoardIngredient type,
                                bool isPoolingObj) override {
        collected.push_back({objThrowingItem, objThrowingItem != nullptr,
                             objThrowingItem ? objThrowingItem->name() : "", type, isPoolingObj});
        if (LevelProperty* level = IngameLink::levelProperty) level->DecreaseClearCondition(type);
    }
    void IncreaseCombo() override { ++IngameLink::ComboCount; }

    int CountOf(BoardIngredient type) const {
        int n = 0;
        for (const Collected& c : collected) n += c.type == type ? 1 : 0;
        return n;
    }
};

class DecorationTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        hooks = levelRoot->AddComponent<RecordingHooks>();
        IngameLink::Install(hooks);
    }
    void TearDown() override {
        IngameLink::Install(nullptr);
        BoardTest::TearDown();
    }

    // The decorations' part of the level's after-turn routine: every conveyor path is prepared, and
    // once the board has been still for 0.03 s the conveyors, the rotating squares and the moving
    // cells start together; the routine ends once the board has been still for another 0.5 s.
    // Gravity runs as the main loop runs it when `gravity` is set.
    void RunAfterTurn(bool gravity = false) {
        bool done = false;
        levelRoot->StartRoutine(AfterTurn(&handler(), &done));
        for (int frame = 0; frame < 600 && !done; ++frame) {
            if (gravity) {
                GravityFrame();
            } else {
                Step();
            }
        }
        ASSERT_TRUE(done) << "the after-turn moves never ended";
    }

    // The decorations start moving on the frame this returns (the board is still beforehand).
    void StartDecorationMoves() {
        for (const auto& conveyor : handler().board.startingConveyors) {
            if (Conveyor* tile = conveyor.Get()) tile->PrepareToMove();
        }
        for (const auto& conveyor : handler().board.startingConveyors) {
            if (Conveyor* tile = conveyor.Get()) tile->Move();
        }
        handler().RotateCells();
        handler().MoveCells();
    }

    // Every cell is stored under its own position and holds only elements that know it.
    void ExpectConsistentBoard() {
        for (int key = 0; key < Board::maxCells; ++key) {
            Cell* cell = handler().board.CellAtKey(key);
            if (!cell) continue;
            SCOPED_TRACE(cell->gameObject()->name());
            EXPECT_EQ(Board::KeyOf(cell->pos.x, cell->pos.y), key);
            EXPECT_EQ(cell->gameObject()->name(),
                      "Cell_" + std::to_string(cell->pos.x) + "x" + std::to_string(cell->pos.y));
            for (Element* element : {cell->SlotBase.Get(), cell->SlotLayered.Get(), cell->SlotCarpet.Get()}) {
                if (element) {
                    EXPECT_EQ(element->CurrentCell(), cell);
                }
            }
            if (Chip* chip = cell->GetChip()) {
                EXPECT_EQ(chip->gameObject()->parent(), cell->gameObject());
            }
        }
    }

    RecordingHooks* hooks = nullptr;

private:
    static Routine AfterTurn(Handle<BoardHandler> board, bool* done) {
        const auto stable = [board] { return board && board->IsStableBoard(); };
        for (const auto& conveyor : board->board.startingConveyors) {
            if (Conveyor* tile = conveyor.Get()) tile->PrepareToMove();
        }
        co_await StableFor(stable, 0.03f);
        if (!board) co_return;
        for (const auto& conveyor : board->board.startingConveyors) {
            if (Conveyor* tile = conveyor.Get()) tile->Move();
        }
        board->RotateCells();
        board->MoveCells();
        co_await StableFor(stable, 0.5f);
        *done = true;
    }
};

}  // namespace Quorvane::BoardTesting
