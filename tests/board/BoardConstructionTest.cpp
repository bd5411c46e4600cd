// Building the board from board_data: cells, their modifiers and elements, decorations, removal,
// and the template registries behind it.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/assets/IngameEffectType.h"
#include "board/assets/ResourceManager.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/assets/TemplateStorage.h"
#include "board/document/LevelDocument.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/elements/chips/ColorChip.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/elements/decorations/Biscuit.h"
#include "board/elements/decorations/Conveyor.h"
#include "board/elements/decorations/MovingCell.h"
#include "board/elements/decorations/RotatingCell.h"
#include "board/rules/Generator.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "framework/PopupManager.h"

namespace Quorvane::BoardTesting {
namespace {

using ConstructionTest = BoardTest;

TEST_F(ConstructionTest, AColumnOfEightHolesAndAGreenChipMakesOneCellAtTheBottom) {
    // The nine dash-separated tokens run from the top row of the column down to row 0. Eight O
    // tokens leave rows 8 to 1 without a cell, and the ninth, TA:BA.C3, puts the third colour,
    // green, at (0, 0).
    Load("O-O-O-O-O-O-O-O-TA:BA.C3");
    int cells = 0;
    // A hole leaves an empty handle in the board's list, so the live handles are counted rather
    // than the size of the list.
    for (const auto& handle : handler().board.cells) cells += handle.Get() ? 1 : 0;
    EXPECT_EQ(cells, 1);
    ASSERT_NE(CellAt(0, 0), nullptr);
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::GreenChip);
    EXPECT_NE(dynamic_cast<ColorChip*>(ChipAt(0, 0)), nullptr);
    EXPECT_TRUE(SpawnStringIngameEffect::IsSpawned(ChipAt(0, 0)->gameObject()));
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConstructionTest, TheDocumentExampleColumnPlacesEachPartOnItsCell) {
    // Document rows 5..8 of column 0, so board rows 3..0.
    Load("O-O-O-O-O-TA.S1:BA-TA:BA.C2-TA:YA.L2:BA-TA.C1");
    ASSERT_NE(CellAt(0, 3), nullptr);
    // The S1 in TA.S1:BA attaches the generator. BA has no C number there, so the colour is drawn
    // at random and the next check can ask for no more than some colour chip.
    EXPECT_NE(CellAt(0, 3)->generator.Get(), nullptr);
    EXPECT_TRUE(IsColorChip(TypeAt(0, 3)));
    EXPECT_EQ(TypeAt(0, 2), BoardIngredient::YellowChip);
    // The L2 of TA:YA.L2:BA belongs to the grass, not to the chip on it. The grass lies in the
    // carpet slot, which leaves the chip slot free for the BA of the same token.
    auto* grass = dynamic_cast<GrassTile*>(CellAt(0, 1)->SlotCarpet.Get());
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->curLevel, 2);
    ASSERT_NE(grass->GrassTileBylevel(), nullptr);
    EXPECT_EQ(grass->GrassTileBylevel()->name(), "GrassTile2");
    // TA.C1 has no part after a colon, so the cell becomes an exit and starts without a chip.
    EXPECT_TRUE(CellAt(0, 0)->isBringDownGoal);
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::None);
}

TEST_F(ConstructionTest, AGeneratorTakesTheDropDirectionInForceWhenItIsAttached) {
    // The two cells carry the same modifiers in opposite order. Modifiers take effect from left to
    // right, so the first generator is attached after D1 has turned the drop to the right, and the
    // second while the cell still drops downwards.
    Load("TA.D1.S1-TA.S1.D1-O-O-O-O-O-O-O");
    // Board rows 8 and 7 of column 0.
    Generator* fromLeft = CellAt(0, 8)->generator.Get();
    Generator* fromAbove = CellAt(0, 7)->generator.Get();
    ASSERT_NE(fromLeft, nullptr);
    ASSERT_NE(fromAbove, nullptr);
    // New chips start 56 units against the drop direction: to the left for a drop to the right,
    // above for a drop downwards. The later D1 of the second cell changes its direction but leaves
    // the start position that was already set.
    EXPECT_EQ(fromLeft->startLocalPosition, (Vec3{-56, 0, 0}));
    EXPECT_EQ(fromAbove->startLocalPosition, (Vec3{0, 56, 0}));
    EXPECT_EQ(CellAt(0, 8)->DropDir(), DropDirection::Right);
    EXPECT_EQ(CellAt(0, 7)->DropDir(), DropDirection::Right);
    EXPECT_NE(dynamic_cast<GeneratorOfColorChip*>(fromLeft), nullptr);
}

TEST_F(ConstructionTest, ObstaclesSpecialChipsAndToyMiceTakeTheirSlots) {
    // The extra map replaces the picture's usual X token with a box of level 3. The single row is
    // the bottom one, so the six characters land on (0, 0) to (5, 0).
    Load(Picture({"XHWTMR"}, {{'X', "TA:BG.L3"}}), "20,20,20,20,20,20,2,5", "BF:3");
    auto* box = dynamic_cast<Box*>(CellAt(0, 0)->SlotBase.Get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->curLevel, 3);
    // A box stands in the base slot and fixes its cell, so the cell has no chip even though it is
    // occupied.
    EXPECT_TRUE(CellAt(0, 0)->isFixed);
    EXPECT_EQ(CellAt(0, 0)->GetChip(), nullptr);
    EXPECT_EQ(box->BoxBylevel()->name(), "Box3");
    EXPECT_EQ(box->Sprite()->orderInLayer, Board::orderInLayerBasis);

    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::HorizontalBomb);
    EXPECT_NE(CellAt(1, 0)->GetChipTypeSpecifically<SpecialChip>(), nullptr);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::RainbowBall);
    EXPECT_EQ(TypeAt(3, 0), BoardIngredient::SpecialChip2x2);
    EXPECT_NE(CellAt(4, 0)->GetChipTypeSpecifically<ToyMouse>(), nullptr);
    // Each toy mouse of the document counts as generated.
    EXPECT_EQ(level.totalGeneratedToyMouse, 1);
    EXPECT_EQ(level.generatedToyMouseOnBoard, 1);

    Cell* jailed = CellAt(5, 0);
    // The jail goes into the layered slot and the red chip keeps its own slot, so both are found
    // on one cell.
    EXPECT_NE(dynamic_cast<SpringJail*>(jailed->SlotLayered.Get()), nullptr);
    EXPECT_EQ(TypeAt(5, 0), BoardIngredient::RedChip);
    // A jailed chip cannot move but can still be matched. Code that tests isFixed to rule out a
    // match would therefore wrongly skip this cell.
    EXPECT_TRUE(jailed->isFixed);
    EXPECT_FALSE(jailed->IsThereOnlyColorChip());
    EXPECT_TRUE(jailed->IsMatchable());
}

TEST_F(ConstructionTest, AMalformedBoardIsRefusedWholeWithAnError) {
    // X is given both a box and a chip, which is the fault. The other three characters are valid,
    // yet no cell may be built for them either.
    Load(Picture({"r?", "XY"}, {{'X', "TA:BG:BA.C1"}}));
    EXPECT_EQ(handler().boardObj.Get(), nullptr);
    for (const auto& handle : handler().board.cells) EXPECT_EQ(handle.Get(), nullptr);
    // This has to stop the test when there is no error, because front() on an empty list is
    // undefined.
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().front().find("two occupants"), std::string::npos) << errors().front();
    // Empty data does nothing and says nothing.
    handler().CreateBoard("");
    // The count is still one, which shows both that the refused board logged a single error and
    // that the empty string added none.
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ConstructionTest, DecorationsArePlacedInDocumentOrder) {
    // Document rows count from the top, so a document row d is board row 8 - d. B=0.5 starts at
    // board (0, 3), and its three R steps make four tiles. M=0.8,1.8:0:3 names (0, 0) and (1, 0),
    // moving right by 3.
    Load(Picture({"____", "____", "____", "____"}), "20,20,20,20,20,20,0,0", "BA.C1:10",
         "B=0.5:RRR^R=2.6:0:2^M=0.8,1.8:0:3", "C=0.5:1:1");
    // The list holds the head of a path, not its tiles, so four tiles give one entry. The others
    // are reached through nextConveyor.
    ASSERT_EQ(handler().board.startingConveyors.size(), 1u);
    Conveyor* first = handler().board.startingConveyors[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CurrentCell(), CellAt(0, 3));
    // The open path of four tiles: each knows the tile after it, the last the first.
    Conveyor* tile = first;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->CurrentCell(), CellAt(i, 3));
        tile = tile->nextConveyor.Get();
    }
    EXPECT_EQ(tile, first);

    // Rotation size 2 at document (2, 6): board (2, 2); cells (2,2), (2,1), (3,2), (3,1).
    ASSERT_EQ(handler().board.rotatingCells.size(), 4u);
    // The square is listed column by column from the left, each column from the top down.
    const BoardPosition order[] = {{2, 2}, {2, 1}, {3, 2}, {3, 1}};
    for (int i = 0; i < 4; ++i) {
        RotatingCell* rotating = handler().board.rotatingCells[static_cast<size_t>(i)].Get();
        EXPECT_EQ(rotating->CurrentCell()->pos, order[i]);
        // The centre is the middle of the covered cells: columns 2 and 3 give 2.5, rows 2 and 1
        // give 1.5.
        EXPECT_FLOAT_EQ(rotating->centerPosX, 2.5f);
        EXPECT_FLOAT_EQ(rotating->centerPosY, 1.5f);
        EXPECT_TRUE(rotating->clockwise);
    }
    ASSERT_EQ(handler().board.movingCells.size(), 2u);
    EXPECT_EQ(handler().board.movingCells[1]->CurrentCell(), CellAt(1, 0));
    EXPECT_EQ(handler().board.movingCells[1]->direction, Side::Right);
    EXPECT_EQ(handler().board.movingCells[1]->distance, 3);

    // The biscuit lies across at (0, 3), magnification 1: two columns of one row.
    Biscuit* biscuit = CellAt(0, 3)->gameObject()->GetComponentInChildren<Biscuit>();
    ASSERT_NE(biscuit, nullptr);
    EXPECT_TRUE(biscuit->isHorizontal);
    ASSERT_EQ(biscuit->listCoveredCell.size(), 2u);
    EXPECT_EQ(biscuit->listCoveredCell[0].Get(), CellAt(0, 3));
    EXPECT_EQ(biscuit->listCoveredCell[1].Get(), CellAt(1, 3));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ConstructionTest, RemoveBoardReturnsPooledChipsAndForgetsEveryCell) {
    Load(Picture({"rrr", "rXr", "rrr"}));
    SpawnPool* pool = SpawnStringIngameEffect::Pool();
    ASSERT_NE(pool, nullptr);
    // This is a lower bound, so other pooled objects on the board do not break the test.
    EXPECT_GE(pool->spawnedCount(), 8u + 1u);  // eight chips and the box's picture
    handler().RemoveBoard();
    EXPECT_EQ(pool->spawnedCount(), 0u);
    EXPECT_EQ(handler().boardObj.Get(), nullptr);
    for (const auto& handle : handler().board.cells) EXPECT_EQ(handle.Get(), nullptr);
    // A new board reuses the pooled chips.
    const size_t parked = pool->despawnedCount();
    Load(Picture({"rrr"}));
    // The count was read after the removal and before this load. A drop of exactly three means the
    // three chips were taken from the parked ones and none was newly made.
    EXPECT_EQ(pool->despawnedCount(), parked - 3);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(TypeAt(x, 0), BoardIngredient::RedChip);
        // A chip from the pool has already been on a board, so its popping flag and picture scale
        // must be those of a fresh chip.
        EXPECT_FALSE(ChipAt(x, 0)->isPopping);
        EXPECT_EQ(ChipAt(x, 0)->Picture()->localScale(), (Vec3{1, 1, 1}));
    }
}

TEST_F(ConstructionTest, GetItemHasNothingForCellsNoneAndUnknownValues) {
    EXPECT_EQ(handler().GetItem(BoardIngredient::None), nullptr);
    EXPECT_EQ(handler().GetItem(BoardIngredient::Cell), nullptr);
    EXPECT_EQ(handler().GetItem(static_cast<BoardIngredient>(25)), nullptr);
    GameObject* mouse = handler().GetItem(BoardIngredient::ToyMouse);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(SpawnStringIngameEffect::IsSpawned(mouse));  // a template copy, not pooled
    GameObject* bomb = handler().GetItem(BoardIngredient::VerticalBomb);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->name(), "VerticalBomb");
    EXPECT_TRUE(SpawnStringIngameEffect::IsSpawned(bomb));
    // The pooled name can differ from the enumerator, so look names up through the table instead
    // of deriving them from the type.
    EXPECT_EQ(handler().GetItem(BoardIngredient::SpecialChip5)->name(), "Firework2");
}

TEST(SpawnStringIngameEffectTest, NamesEveryTypeAndNothingOutsideTheTable) {
    EXPECT_EQ(SpawnStringIngameEffect::Get(IngameEffectType::RollTheToyBall), "eff_roll_the_toy_ball");
    EXPECT_EQ(SpawnStringIngameEffect::Get(IngameEffectType::RedChip), "ChipRed");
    EXPECT_EQ(SpawnStringIngameEffect::Get(IngameEffectType::SpecialChip2x2), "ToyBall");
    EXPECT_EQ(SpawnStringIngameEffect::Get(IngameEffectType::Box5), "Box5");
    EXPECT_EQ(SpawnStringIngameEffect::Get(IngameEffectType::EffHighlightCell), "eff_tile_highlight");
    EXPECT_EQ(SpawnStringIngameEffect::Get(IngameEffectType::ToastMessageShuffle), "ToastMessageShuffle");
    // A value without an entry, such as 38 or -1, gives an empty string, so callers have to check
    // for it.
    EXPECT_EQ(SpawnStringIngameEffect::Get(static_cast<IngameEffectType>(38)), "");
    EXPECT_EQ(SpawnStringIngameEffect::dicSpawnStringType().size(), 38u);
    EXPECT_EQ(SpawnStringIngameEffect::dicSpawnStringType().at(27), "eff_1x4");
    EXPECT_EQ(SpawnStringIngameEffect::Get(static_cast<IngameEffectType>(-1)), "");
}

using RegistryTest = BoardTest;

TEST_F(RegistryTest, SpawningWithoutThePoolLogsAndGivesNothing) {
    // The pool is destroyed by hand to reach the failure path. Asking for an object then logs one
    // error and returns null, while DespawnAll accepts the missing pool silently.
    PoolManager::Destroy(SpawnStringIngameEffect::poolName);
    EXPECT_FALSE(SpawnStringIngameEffect::IsEnablePool());
    EXPECT_EQ(SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::RedChip), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    SpawnStringIngameEffect::DespawnAll();  // nothing to do, nothing said
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(RegistryTest, ResourceManagerKnowsItsSixtySixNamesByPosition) {
    ResourceManager* resources = ResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->_dicResource.size(), 66u);
    // The numbers are positions in arrResouce, so the order of the names matters. It is not
    // alphabetical: "VerticalBomb 1" comes before "VerticalBomb".
    EXPECT_EQ(resources->_dicResource.at("PopupShop"), 62);
    EXPECT_EQ(resources->_dicResource.at("VerticalBomb 1"), 32);
    EXPECT_EQ(resources->_dicResource.at("VerticalBomb"), 33);
    EXPECT_EQ(resources->_dicResource.at("SoundManager"), 63);
    EXPECT_EQ(resources->_dicResource.at("PopupSettings"), 65);
    EXPECT_EQ(resources->Get("PopupShop"), "PopupShop");
    EXPECT_TRUE(errors().empty());
    // An unknown name returns an empty string and logs an error. The valid lookup above logged
    // nothing, so the count of one belongs to this call.
    EXPECT_EQ(resources->Get("NoSuchThing"), "");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "NoSuchThing에 해당하는 프리팹이 없습니다");
    GameObject* chip = resources->Instantiate("ChipRed");
    ASSERT_NE(chip, nullptr);
    EXPECT_NE(chip->GetComponent<ColorChip>(), nullptr);
}

// Popups under names of their own, as the game's are.
struct PopupGamePlay : AbstractPopup {};
// This popup gets a template below, but its name is not in the registry.
struct PopupTutorial : AbstractPopup {};

TEST_F(RegistryTest, PopupsAreMadeFromTheTemplatesTheRegistryNamesAndFromNoOther) {
    // The manager must take its template names from the registry before the first Show, or the
    // entries changed below would have no effect on it.
    ResourceManager::InstallAsPopupSource();
    ResourceManager* resources = ResourceManager::Instance();
    // Content puts a template of its own in the dialog's place.
    Templates::Register("GamePlayDialog", [](GameObject& root) { root.AddComponent<PopupGamePlay>(); });
    Templates::Register("PopupTutorial", [](GameObject& root) { root.AddComponent<PopupTutorial>(); });
    // A name leads to a position, and the position to a template name. Changing the array entry
    // redirects PopupGamePlay to GamePlayDialog while the name itself stays known.
    resources->arrResouce[static_cast<size_t>(resources->_dicResource.at("PopupGamePlay"))] = "GamePlayDialog";

    PopupManager* manager = PopupManager::Instance();
    AbstractPopup* dialog = manager->Show<PopupGamePlay>();
    ASSERT_NE(dialog, nullptr);
    // The popup keeps the name it was asked for, not that of the template it was built from.
    EXPECT_EQ(dialog->assetName, "PopupGamePlay");
    EXPECT_EQ(dialog->gameObject()->parent(), manager->gameObject());
    EXPECT_TRUE(errors().empty());

    // A template of a popup's name that the registry does not know makes no popup.
    EXPECT_EQ(manager->Show<PopupTutorial>(), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "PopupTutorial에 해당하는 프리팹이 없습니다");
    // Nor does a popup name whose place the configuration left empty.
    resources->arrResouce[static_cast<size_t>(resources->_dicResource.at("PopupGameFail"))] = "";
    EXPECT_EQ(manager->Show("PopupGameFail"), nullptr);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1], "PopupGameFail에 해당하는 프리팹이 없습니다");
    // The two failed calls left nothing behind, so the dialog is the one popup listed.
    EXPECT_EQ(manager->popups().size(), 1u);
}

TEST_F(RegistryTest, TemplateStorageMakesACopyOfEachKindAndRemembersPositionedCopies) {
    TemplateStorage* storage = TemplateStorage::inst.Get();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->content.size(), 12u);
    GameObject* cell = storage->GetItem(TemplateStorageType::Cell, Vec3{10, 20, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(storage->zObj.Get(), cell);
    EXPECT_EQ(cell->position(), (Vec3{10, 20, 0}));
    EXPECT_NE(storage->GetItem<Cell>(TemplateStorageType::Cell), nullptr);
    // Both entries claim the kind Cell. The first is kept and the second is refused with one
    // error.
    storage->Configure({{"Cell", TemplateStorageType::Cell, ""}, {"Box", TemplateStorageType::Cell, ""}});
    EXPECT_EQ(storage->content.at(TemplateStorageType::Cell), "Cell");
    EXPECT_EQ(errors().size(), 1u);
    // The entry called Box was filed under Cell, so the kind Box now has no template. The request
    // returns null and logs the second error.
    EXPECT_EQ(storage->GetItem(TemplateStorageType::Box), nullptr);
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(RegistryTest, TheBoardHandlerMakesAHiddenChipSelectorWhenItStarts) {
    // One frame has to pass so that the handler's start has run and the selector exists.
    Step();
    GameObject* selector = handler().chipSelector.Get();
    ASSERT_NE(selector, nullptr);
    EXPECT_FALSE(selector->activeSelf());
    EXPECT_EQ(selector->parent(), handler().gameObject());
}

}  // namespace
}  // namespace Quorvane::BoardTesting

namespace Quorvane::BoardTesting {
namespace {

TEST_F(ConstructionTest, TheShippedLevelsBuildAndSettleWithoutAnError) {
    // Levels are read from number 1 upwards until a number has no file, so a gap in the numbering
    // would end the test early.
    for (int gid = 1;; ++gid) {
        SCOPED_TRACE(gid);
        const auto text = Resources::LoadText("LevelJson/" + std::to_string(gid));
        if (!text) {
            // If even level 1 is missing the test fails here, instead of passing without having
            // built a board.
            EXPECT_GT(gid, 1);
            break;
        }
        const LevelDocumentResult document = ParseLevelDocument(*text);
        ASSERT_TRUE(document.IsOk()) << document.Error().ToString();
        // The handler and the level definition are shared by all rounds, so the previous board and
        // its data are cleared before the next load.
        handler().RemoveBoard();
        level.ClearDatas();
        const PacketGameInfo& info = document.Value().info;
        Load(info.board_data, info.drop_data, info.clear_condition, info.system_data, info.mission_data);
        ASSERT_NE(handler().boardObj.Get(), nullptr);
        // Generators fill their columns over many frames, so the cells can be checked only once
        // the board has come to rest.
        ASSERT_TRUE(SettleBoard());
        for (const auto& handle : handler().board.cells) {
            Cell* cell = handle.Get();
            // Holes have no cell, and a fixed cell may rightly have no chip, as under a box. The
            // remaining cells must have been filled.
            if (!cell || cell->isFixed) continue;
            EXPECT_NE(cell->GetChip(), nullptr) << cell->gameObject()->name();
        }
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

}  // namespace
}  // namespace Quorvane::BoardTesting
