// Where the level's parts sit on screens of every shape, for boards of both parities up to the
// widest: the HUD inside the safe area and clear of the board, the board as large as the rest
// allows (upright centred below the band, sideways at one gap from the HUD's column, the two
// centred together), the background over the whole screen, touches given as screen points
// landing on the cells a player sees there, and collected chips flying onto their goal's icon. A
// phone turned in the middle of a level rearranges it on the next frame.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "ScreenShapes.h"
#include "app/headless/PointerGestures.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Ui.h"
#include "framework/ScreenLayout.h"
#include "play/level/ClearCondition.h"
#include "play/level/Game.h"
#include "play/level/IngameUIManager.h"
#include "play/level/LevelLayout.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

// Three rows of `columns` cells. Only row 0 has reds: it ends in r r y r, so the yellow swapped
// with the red on its right lines up three; a swap one cell off matches nothing.
std::vector<std::string> RowsEndingInARedMove(int columns) {
    constexpr std::string_view kFiller = "gcbp";
    std::vector<std::string> rows;
    for (int row = 2; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < columns; ++x) line += kFiller[static_cast<size_t>(x + row) % kFiller.size()];
        rows.push_back(line);
    }
    rows.back().replace(static_cast<size_t>(columns - 4), 4, "rryr");
    return rows;
}

using Screen = Testing::ScreenShape;
constexpr const auto& kScreens = Testing::kScreenShapes;

// The world rectangle a picture or a button of this size covers on its object.
Rect Covered(const GameObject& object, Vec2 size) {
    const Vec2 scale = object.lossyScale();
    const Vec3 at = object.position();
    return {at.x - size.x * scale.x / 2, at.y - size.y * scale.y / 2, size.x * scale.x, size.y * scale.y};
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

class LevelLayoutTest : public LevelScenarioTest,
                        public ::testing::WithParamInterface<std::tuple<Screen, int>> {
protected:
    int columns() const { return std::get<1>(GetParam()); }

    // Everything the screen shows of the level is where a player can see and reach it.
    void ExpectLaidOut() {
        const Camera* camera = Game::Instance()->gameCamera.Get();
        ASSERT_NE(camera, nullptr);
        const ScreenRects rects = ScreenLayout::Of(*camera);
        const auto* layout = Game::Instance()->gameObject()->GetComponent<LevelLayout>();
        ASSERT_NE(layout, nullptr);
        const Rect board = layout->BoardRect();
        ASSERT_GT(board.width, 0);
        EXPECT_TRUE(ScreenLayout::Inside(board, rects.safe)) << "board " << Describe(board);

        // Every picture and button of the HUD lies in the safe area and off the board, with room
        // for what is drawn over the board's edge (a belt's portal, half a cell across, centred on
        // it); every text's centre lies on the HUD's panel.
        const float edgeMarks = board.width / static_cast<float>(columns()) / 4;
        const Rect marked{board.x - edgeMarks, board.y - edgeMarks, board.width + 2 * edgeMarks,
                          board.height + 2 * edgeMarks};
        GameObject* hud = IngameUIManager::Existing()->gameObject();
        std::vector<Image*> pictures;
        hud->GetComponentsInChildren(pictures);
        ASSERT_FALSE(pictures.empty());
        Rect panel;
        for (const Image* picture : pictures) {
            const Rect covered = Covered(*picture->gameObject(), picture->size);
            if (picture->gameObject()->name() == "Panel") panel = covered;
            EXPECT_TRUE(ScreenLayout::Inside(covered, rects.safe)) << picture->gameObject()->name();
            EXPECT_FALSE(ScreenLayout::Overlap(covered, marked)) << picture->gameObject()->name();
        }
        std::vector<Text*> texts;
        hud->GetComponentsInChildren(texts);
        for (const Text* text : texts)
            EXPECT_TRUE(panel.Contains(text->gameObject()->position().xy())) << text->gameObject()->name();
        const Button* option = IngameUIManager::Existing()->btnOption.Get();
        ASSERT_NE(option, nullptr);
        EXPECT_TRUE(ScreenLayout::Inside(Covered(*option->gameObject(), option->size), rects.safe));

        // Along one axis the board reaches as far as its margin and its border allow: as large as
        // the room lets it. Upright it is centred below the band; sideways it keeps its gap to the
        // HUD's column, and what room is left over is shared out on both sides of the two.
        const bool upright = rects.portrait();
        EXPECT_EQ(upright, std::get<0>(GetParam()).size.height > std::get<0>(GetParam()).size.width);
        const Rect& safe = rects.safe;
        const float left = board.x - (upright ? safe.x : panel.x + panel.width);
        const float right = safe.x + safe.width - (board.x + board.width);
        const float bottom = board.y - safe.y;
        const float top = (upright ? panel.y : safe.y + safe.height) - (board.y + board.height);
        EXPECT_NEAR(top, bottom, 0.5f);
        const float border = LevelLayout::boardBorderCells / 2 * board.height / Board::height;
        const float reach = LevelLayout::margin + border;
        if (upright) {
            EXPECT_NEAR(left, right, 0.5f);
            EXPECT_NEAR(std::min(left, top), reach, 0.5f) << "board " << Describe(board) << " in " << Describe(safe);
        } else {
            EXPECT_NEAR(left, LevelLayout::hudGap, 0.5f) << "board " << Describe(board);
            const float spareRight = right - reach, spareLeft = panel.x - safe.x - IngameUIManager::screenMargin;
            EXPECT_NEAR(spareLeft, spareRight, 0.5f) << "panel " << Describe(panel) << ", board " << Describe(board);
            EXPECT_NEAR(std::min(spareRight, top - reach), 0, 0.5f)
                << "board " << Describe(board) << " in " << Describe(safe);
        }

        // The background covers the whole screen.
        GameObject* background = Game::Instance()->gameObject()->Find("Background");
        ASSERT_NE(background, nullptr);
        const auto* picture = background->GetComponent<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(ScreenLayout::Inside(rects.visible, Covered(*background, picture->size)));
    }

    // A swap given by screen points worked out from where the board is drawn, not from its cells:
    // it lands on the cells only if the board is centred where the layout says it is.
    void SwapSeen(BoardPosition from, BoardPosition to) {
        const Camera* camera = Game::Instance()->gameCamera.Get();
        const Rect board = Game::Instance()->gameObject()->GetComponent<LevelLayout>()->BoardRect();
        const auto seen = [&](BoardPosition cell) {
            const float step = board.width / static_cast<float>(columns());
            return camera->WorldToScreenPoint({board.x + (static_cast<float>(cell.x) + 0.5f) * step,
                                               board.y + (static_cast<float>(cell.y) + 0.5f) * step, 0});
        };
        App::Play(backend(), App::PointerGesture::Swap(seen(from), seen(to)));
    }
};

TEST_P(LevelLayoutTest, TheLevelFitsTheScreenAndIsTouchedWhereItIsSeen) {
    const Screen& screen = std::get<0>(GetParam());
    backend().SetScreenSize(screen.size);
    backend().SetSafeArea(screen.insets);
    StartLevel(Picture(RowsEndingInARedMove(columns())), "BA.C1:9", 20);
    WaitForPlay();
    ExpectLaidOut();

    SwapSeen({columns() - 2, 0}, {columns() - 1, 0});
    // The three reds fly from the board to the red goal's icon, wherever the HUD is.
    IngameUIManager* hud = IngameUIManager::Existing();
    using Key = std::pair<uint32_t, uint32_t>;  // an object's slot and generation
    const auto keyOf = [](const GameObject& object) {
        return Key{object.id().index, object.id().generation};
    };
    std::set<Key> before;
    for (const auto& child : hud->gameObject()->children()) before.insert(keyOf(*child));
    std::map<Key, Vec3> lastSeen;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        for (const auto& child : hud->gameObject()->children())
            // What came to the HUD since, but its toasts ("no moves left, shuffling").
            if (!before.count(keyOf(*child)) && child->name().rfind("Toast", 0) != 0)
                lastSeen[keyOf(*child)] = child->position();
    }
    EXPECT_EQ(lastSeen.size(), 3u);
    const Vec3 icon = hud->FindClearCondition(BoardIngredient::RedChip)->gameObject()->position();
    for (const auto& [object, landed] : lastSeen) EXPECT_LT((landed - icon).Length(), 1.0f);

    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(level().MoveCount(), 19);
    EXPECT_EQ(level().FindClearCondition(BoardIngredient::RedChip)->conditionCount, 6);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_P(LevelLayoutTest, TurningTheScreenMidLevelRearrangesItOnTheNextFrame) {
    const Screen& screen = std::get<0>(GetParam());
    backend().SetScreenSize({screen.size.height, screen.size.width});
    StartLevel(Picture(RowsEndingInARedMove(columns())), "BA.C1:9", 20);
    WaitForPlay();
    backend().SetScreenSize(screen.size);
    backend().SetSafeArea(screen.insets);
    Step();
    ExpectLaidOut();
    SwapSeen({columns() - 2, 0}, {columns() - 1, 0});
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(level().MoveCount(), 19);
}

// Widths of both parities, from the narrowest to the widest a document allows.
INSTANTIATE_TEST_SUITE_P(Screens, LevelLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(5, 7, 8, 12)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::to_string(std::get<1>(info.param)) + "Columns";
                         });

// Sideways, the gap between the HUD's column and the board is the same for every board width on
// every landscape shape: a narrow board does not drift away from its goals, a wide one does not
// crowd them.
TEST(LevelLayoutGap, TheBoardKeepsOneGapToTheHudForEveryWidthSideways) {
    for (const Screen& screen : kScreens) {
        if (screen.size.height > screen.size.width) continue;
        const Rect safe{static_cast<float>(screen.insets.left), static_cast<float>(screen.insets.bottom),
                        static_cast<float>(screen.size.width - screen.insets.left - screen.insets.right),
                        static_cast<float>(screen.size.height - screen.insets.top - screen.insets.bottom)};
        const Vec2 column = IngameUIManager::columnSize;
        const Rect hud{safe.x + IngameUIManager::screenMargin, safe.y + (safe.height - column.y) / 2, column.x,
                       column.y};
        for (int columns = 5; columns <= Board::width; ++columns) {
            SCOPED_TRACE(std::string(screen.name) + ", " + std::to_string(columns) + " columns");
            const LevelLayout::SideFit fit = LevelLayout::FitBesideHud(columns, hud, safe);
            const float cells = Board::cellSize * static_cast<float>(columns) * fit.board.scale;
            const float boardLeft = fit.board.centre.x - cells / 2;
            EXPECT_NEAR(boardLeft - (hud.x + fit.hudShift + hud.width), LevelLayout::hudGap, 0.01f);
            EXPECT_GE(fit.hudShift, 0);
            // The board's border stays inside the margin on the far side.
            const float border = LevelLayout::boardBorderCells / 2 * Board::cellSize * fit.board.scale;
            EXPECT_LE(fit.board.centre.x + cells / 2 + border, safe.x + safe.width - LevelLayout::margin + 0.01f);
        }
    }
}

}  // namespace
}  // namespace Quorvane::LevelTesting
