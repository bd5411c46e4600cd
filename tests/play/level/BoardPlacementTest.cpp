// Where the board sits on screen for every width a level may have, and that touches given as
// screen points land on the cells a player sees there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "app/headless/PointerGestures.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "play/level/Game.h"
#include "play/level/IngameUIManager.h"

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

struct Width {
    int columns;
    float rootX;  // the board root's offset from the level root
};

class BoardPlacementTest : public LevelScenarioTest, public ::testing::WithParamInterface<Width> {};

TEST_P(BoardPlacementTest, TheBoardIsCentredClearOfTheHudAndTouchedWhereItIsSeen) {
    const int columns = GetParam().columns;
    StartLevel(Picture(RowsEndingInARedMove(columns)), "BA.C1:9", 20);
    WaitForPlay();
    EXPECT_FLOAT_EQ(board().boardObj->localPosition().x, GetParam().rootX);

    const Camera* camera = Game::Instance()->gameCamera.Get();
    ASSERT_NE(camera, nullptr);
    const float ppu = camera->pixelsPerUnit();
    const float cell = Board::cellSize * ppu;
    const Size2i screen = backend().ScreenSize();

    // The outer columns lie the same distance either side of the screen's centre.
    const std::optional<Vec2> left = App::CellScreenPosition({0, 0});
    const std::optional<Vec2> right = App::CellScreenPosition({columns - 1, 0});
    ASSERT_TRUE(left && right);
    EXPECT_NEAR((left->x + right->x) / 2, static_cast<float>(screen.width) / 2, 0.01f);
    EXPECT_NEAR(right->x - left->x, static_cast<float>(columns - 1) * cell, 0.01f);

    // The HUD column on the left ends before the board's first column begins, with room for what
    // is drawn over the board's edge: a belt's portal, 24 units across, is centred on it.
    constexpr float kEdgeMarks = 12;
    IngameUIManager* hud = IngameUIManager::Existing();
    ASSERT_NE(hud, nullptr);
    GameObject* panel = hud->gameObject()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const Image* back = panel->GetComponent<Image>();
    ASSERT_NE(back, nullptr);
    const Vec2 panelRight = camera->WorldToScreenPoint(panel->TransformPoint({back->size.x / 2, 0, 0}));
    EXPECT_LT(panelRight.x + kEdgeMarks * ppu, left->x - cell / 2);

    // A swap given by screen points worked out from the centred layout alone, not from the board.
    const auto seen = [&](int x, int y) {
        return Vec2{static_cast<float>(screen.width) / 2 + (static_cast<float>(x) - (columns - 1) / 2.0f) * cell,
                    static_cast<float>(screen.height) / 2 + static_cast<float>(y - 4) * cell};
    };
    App::Play(backend(), App::PointerGesture::Swap(seen(columns - 2, 0), seen(columns - 1, 0)));
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(level().MoveCount(), 19);
    EXPECT_EQ(level().FindClearCondition(BoardIngredient::RedChip)->conditionCount, 6);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Seven columns keep the place the board always had; the narrowest and the widest boards the
// documents allow, and widths of both parities between.
INSTANTIATE_TEST_SUITE_P(Widths, BoardPlacementTest,
                         ::testing::Values(Width{5, 112}, Width{6, 84}, Width{7, 56}, Width{8, 28},
                                           Width{12, -84}),
                         [](const auto& info) { return std::to_string(info.param.columns) + "Columns"; });

}  // namespace
}  // namespace Quorvane::LevelTesting
