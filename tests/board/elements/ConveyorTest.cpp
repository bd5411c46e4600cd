// Conveyor paths: the belt each tile shows, and the hand-over that carries every tile's contents one
// tile along the path after a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../DecorationTesting.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/chips/Chip.h"
#include "board/elements/decorations/Conveyor.h"
#include "board/rules/Generator.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane::BoardTesting {
namespace {

using ConveyorTest = DecorationTest;

// The tiles of path k from its first tile, following nextConveyor once round.
std::vector<Conveyor*> Tiles(BoardHandler& handler, size_t k = 0) {
    std::vector<Conveyor*> tiles;
    Conveyor* first = handler.board.startingConveyors.at(k).Get();
    for (Conveyor* tile = first; tile && tiles.size() < 108; tile = tile->nextConveyor.Get()) {
        tiles.push_back(tile);
        if (tile->nextConveyor.Get() == first) break;
    }
    return tiles;
}

struct TileLook {
    const char* picture;  // "" for none
    float angle;
    bool portal;
    Vec3 portalPosition;
    float portalAngle;
};

struct PathCase {
    const char* name;
    const char* systemData;
    std::vector<TileLook> tiles;
};

class ConveyorPictureTest : public DecorationTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ConveyorPictureTest, EachTileShowsTheBeltOfItsTurnAndTheOpenEndsShowPortals) {
    // A 5 x 5 corner of full cells at the bottom left.
    Load(Picture({"?????", "?????", "?????", "?????", "?????"}), "20,20,20,20,20,20,0,0", "BA.C1:10",
         GetParam().systemData);
    const std::vector<Conveyor*> tiles = Tiles(handler());
    ASSERT_EQ(tiles.size(), GetParam().tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        const TileLook& expected = GetParam().tiles[i];
        SpriteRenderer* belt = tiles[i]->Sprite();
        ASSERT_NE(belt, nullptr);
        if (std::string(expected.picture).empty()) {
            EXPECT_FALSE(belt->enabled());
        } else {
            EXPECT_TRUE(belt->enabled());
            EXPECT_EQ(belt->sprite, expected.picture);
            EXPECT_FLOAT_EQ(belt->gameObject()->localRotationZ(), expected.angle);
        }
        EXPECT_EQ(belt->orderInLayer, Board::orderInLayerTile);
        GameObject* portal = tiles[i]->portal.Get();
        ASSERT_EQ(portal != nullptr, expected.portal);
        if (!portal) continue;
        EXPECT_EQ(portal->parent(), tiles[i]->gameObject());
        EXPECT_EQ(portal->localPosition(), expected.portalPosition);
        EXPECT_FLOAT_EQ(portal->localRotationZ(), expected.portalAngle);
    }
}

constexpr const char* kBelt = "Conveyor";
constexpr const char* kCorner = "conveyor_corner";

INSTANTIATE_TEST_SUITE_P(
    Paths, ConveyorPictureTest,
    ::testing::Values(
        // The closed loop of 8 round (1, 5): corners at the four corners, no portal.
        PathCase{"ClosedLoop",
                 "B=0.4:RRDDLLUU",
                 {{kCorner, 90, false, {}, 0},
                  {kBelt, 0, false, {}, 0},
                  {kCorner, 0, false, {}, 0},
                  {kBelt, 270, false, {}, 0},
                  {kCorner, 270, false, {}, 0},
                  {kBelt, 180, false, {}, 0},
                  {kCorner, 180, false, {}, 0},
                  {kBelt, 90, false, {}, 0}}},
        // Four tiles along the bottom row running right: portals on the outer edges.
        PathCase{"OpenRight",
                 "B=0.8:RRR",
                 {{kBelt, 0, true, {-28, 0, 0}, 270},
                  {kBelt, 0, false, {}, 0},
                  {kBelt, 0, false, {}, 0},
                  {kBelt, 0, true, {28, 0, 0}, 90}}},
        PathCase{"OpenLeft",
                 "B=3.8:LLL",
                 {{kBelt, 180, true, {28, 0, 0}, 90},
                  {kBelt, 180, false, {}, 0},
                  {kBelt, 180, false, {}, 0},
                  {kBelt, 180, true, {-28, 0, 0}, 270}}},
        PathCase{"OpenUp",
                 "B=0.8:UU",
                 {{kBelt, 90, true, {0, -28, 0}, 0},
                  {kBelt, 90, false, {}, 0},
                  {kBelt, 90, true, {0, 28, 0}, 180}}},
        PathCase{"OpenDown",
                 "B=0.6:DD",
                 {{kBelt, 270, true, {0, 28, 0}, 180},
                  {kBelt, 270, false, {}, 0},
                  {kBelt, 270, true, {0, -28, 0}, 0}}},
        // Two tiles: each sees the other on both ends.
        PathCase{
            "TwoTiles", "B=0.8:R", {{kBelt, 0, true, {-28, 0, 0}, 270}, {kBelt, 180, true, {28, 0, 0}, 90}}},
        // An open path ending diagonal to its start: neither end gets a picture (a checked level
        // never has one).
        PathCase{"OpenEndingDiagonally",
                 "B=0.8:RU",
                 {{"", 0, false, {}, 0}, {kCorner, 270, false, {}, 0}, {"", 0, false, {}, 0}}},
        // Round a corner, ending away from the start: the ends come and go through portals.
        PathCase{"OpenWithACorner",
                 "B=0.8:RUU",
                 {{kBelt, 0, true, {-28, 0, 0}, 270},
                  {kCorner, 270, false, {}, 0},
                  {kBelt, 90, false, {}, 0},
                  {kBelt, 90, true, {0, 28, 0}, 180}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Colours for the ring round (2, 5): no three alike in a row however far the ring turns.
constexpr const char* kRing[] = {"r", "y", "g", "c", "b", "p", "y", "g"};

TEST_F(ConveyorTest, AClosedLoopCarriesAChipOneTilePerTurnAndRoundInEightTurns) {
    // The loop of the level document example: from (1, 6) RRDDLLUU round the hole at (2, 5).
    Load(Picture({".___", "._._", ".___", "....", "....", "....", "...."}), "20,20,20,20,20,20,0,0",
         "BA.C1:10", "B=1.2:RRDDLLUU");
    ASSERT_NE(CellAt(1, 6), nullptr);
    const std::vector<Conveyor*> tiles = Tiles(handler());
    ASSERT_EQ(tiles.size(), 8u);
    const std::map<char, BoardIngredient> colours{
        {'r', BoardIngredient::RedChip},   {'y', BoardIngredient::YellowChip},
        {'g', BoardIngredient::GreenChip}, {'c', BoardIngredient::CyanChip},
        {'b', BoardIngredient::BlueChip},  {'p', BoardIngredient::PurpleChip}};
    std::vector<Handle<Chip>> chips;
    for (size_t i = 0; i < 8; ++i) {
        Cell* cell = tiles[i]->CurrentCell();
        chips.push_back(PutChip(cell->pos.x, cell->pos.y, colours.at(kRing[i][0])));
    }
    Chip* red = chips[0].Get();

    StartDecorationMoves();
    // Logically on tile 1 at once, seen still on tile 0, sliding over in 0.5 s.
    Cell* next = tiles[1]->CurrentCell();
    EXPECT_EQ(next->GetChip(), red);
    EXPECT_EQ(red->gameObject()->localPosition(), (Vec3{-Board::cellSize, 0, 0}));
    for (Conveyor* tile : tiles) {
        EXPECT_TRUE(tile->isMoving);
        EXPECT_FALSE(tile->CurrentCell()->isGravity);
        EXPECT_TRUE(tile->CurrentCell()->isThisCellWorking);
    }
    Step(15);
    const float halfway = red->gameObject()->localPosition().x;
    EXPECT_GT(halfway, -Board::cellSize);
    EXPECT_LT(halfway, 0.0f);
    Step(15);
    EXPECT_EQ(red->gameObject()->localPosition(), (Vec3{0, 0, 0}));
    for (Conveyor* tile : tiles) {
        EXPECT_FALSE(tile->isMoving);
        EXPECT_TRUE(tile->CurrentCell()->isGravity);
        EXPECT_FALSE(tile->CurrentCell()->isThisCellWorking);
    }
    // Every chip went one tile on, the last tile's to the first.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(tiles[(i + 1) % 8]->CurrentCell()->GetChip(), chips[i].Get());

    for (int turn = 2; turn <= 8; ++turn) RunAfterTurn();
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(tiles[i]->CurrentCell()->GetChip(), chips[i].Get());
    EXPECT_EQ(red->gameObject()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(IngameLink::ComboCount, 0);  // nothing matched on the way round
    ExpectConsistentBoard();
}

TEST_F(ConveyorTest, AnOpenPathWrapsTheLastTileThroughThePortalGrowingFromHalfSize) {
    Load(Picture({"rygc"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "B=0.8:RRR");
    Chip* last = ChipAt(3, 0);
    Chip* first = ChipAt(0, 0);
    StartDecorationMoves();
    EXPECT_EQ(ChipAt(0, 0), last);
    EXPECT_EQ(ChipAt(1, 0), first);
    // The last tile's chip starts one tile to the left of the first tile, at half size.
    EXPECT_EQ(last->gameObject()->localPosition(), (Vec3{-Board::cellSize, 0, 0}));
    EXPECT_FLOAT_EQ(last->gameObject()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(first->gameObject()->localScale().x, 1.0f);
    Step(15);
    EXPECT_GT(last->gameObject()->localScale().x, 0.5f);
    EXPECT_LT(last->gameObject()->localScale().x, 1.0f);
    EXPECT_GT(last->gameObject()->localPosition().x, -Board::cellSize);
    Step(15);
    EXPECT_EQ(last->gameObject()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(last->gameObject()->localScale().x, 1.0f);
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::CyanChip);
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::YellowChip);
    EXPECT_EQ(TypeAt(3, 0), BoardIngredient::GreenChip);
    ExpectConsistentBoard();
}

TEST_F(ConveyorTest, ABoxRidesThePathAndFixesTheCellItArrivesIn) {
    // A box on tile 1 and a jailed chip on tile 2; grass and a generator stay on tile 0's cell.
    Load(Picture({"gXJy"}, {{'X', "TA:BG.L2"}, {'J', "TA:BA.C2:LA"}, {'g', "TA.S1:YA:BA.C3"}}),
         "20,20,20,20,20,20,0,0", "BA.C1:10", "B=0.8:RRR");
    auto* box = dynamic_cast<Box*>(CellAt(1, 0)->SlotBase.Get());
    Element* jail = CellAt(2, 0)->SlotLayered.Get();
    Chip* jailed = ChipAt(2, 0);
    Element* grass = CellAt(0, 0)->SlotCarpet.Get();
    Generator* generator = CellAt(0, 0)->generator.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(jail, nullptr);
    RunAfterTurn();
    EXPECT_EQ(CellAt(2, 0)->SlotBase.Get(), box);
    EXPECT_EQ(box->CurrentCell(), CellAt(2, 0));
    EXPECT_EQ(CellAt(2, 0)->GetChip(), nullptr);
    EXPECT_TRUE(CellAt(2, 0)->isFixed);
    EXPECT_EQ(box->BoxBylevel()->parent(), box->gameObject());
    // The cell the box left holds the green chip now and is free.
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::GreenChip);
    EXPECT_FALSE(CellAt(1, 0)->isFixed);
    // The jail went on with its chip, and keeps its new cell locked.
    EXPECT_EQ(CellAt(3, 0)->SlotLayered.Get(), jail);
    EXPECT_EQ(ChipAt(3, 0), jailed);
    EXPECT_TRUE(CellAt(3, 0)->isFixed);
    // Through the portal the yellow chip came to tile 0, where grass and generator stayed.
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::YellowChip);
    EXPECT_EQ(CellAt(0, 0)->SlotCarpet.Get(), grass);
    EXPECT_EQ(CellAt(0, 0)->generator.Get(), generator);
    EXPECT_FALSE(CellAt(0, 0)->isFixed);
    // Knocked in its new cell, the box cracks there.
    handler().BurstCell(CellAt(1, 0), true, Side::Null, false);
    EXPECT_EQ(box->curLevel, 1);
    ExpectConsistentBoard();
}

TEST_F(ConveyorTest, AMatchMadeByTheConveyorIsResolvedWhenTheHandOverEnds) {
    // Tile 1's red goes to tile 2, under two reds: a column of three once it has arrived.
    Load(Picture({"__r_", "__r_", "yrgc"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "B=0.8:RRR");
    StartDecorationMoves();
    Step(29);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::RedChip);
    EXPECT_FALSE(ChipAt(2, 0)->isPopping);
    Step(1);
    EXPECT_TRUE(ChipAt(2, 0)->isPopping);
    EXPECT_TRUE(ChipAt(2, 2)->isPopping);
    EXPECT_EQ(IngameLink::ComboCount, 1);
}

TEST_F(ConveyorTest, PreparingMarksEachCellOfThePathOnceAndNothingElse) {
    Load(Picture({"____", "____"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "B=0.7:RDLU-2.7:RDLU");
    ASSERT_EQ(handler().board.startingConveyors.size(), 2u);
    handler().board.startingConveyors[0]->PrepareToMove();
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) EXPECT_EQ(CellAt(x, y)->isThisCellWorking, x < 2) << x << "," << y;
    }
}

TEST_F(ConveyorTest, RemovingTheBoardInTheMiddleOfAHandOverIsQuiet) {
    Load(Picture({"rygc"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "B=0.8:RRR");
    StartDecorationMoves();
    Step(10);
    handler().RemoveBoard();
    level.ClearDatas();
    Step(40);
    Load(Picture({"rygc"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "");
    Step(40);
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(CellAt(x, 0)->isGravity);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace Quorvane::BoardTesting
