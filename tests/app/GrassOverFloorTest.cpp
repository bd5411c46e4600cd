// Grass lies over the floor of its cell (a conveyor belt, a rotating or moving cell draws below
// it), so its pictures must let the floor show through: a player has to see the belt that moves
// their chips. Drawn with the game's own art on the offscreen renderer.
#ifdef QUORVANE_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "backends/sdl/OffscreenRenderer.h"
#include "board/Board.h"

namespace Quorvane {
namespace {

class GrassOverFloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = std::make_unique<OffscreenRenderer>(Size2i{1136, 640}, 1.0f,
                                                     std::string(QUORVANE_SOURCE_DATA) + "/art");
        ASSERT_TRUE(frame_->ok());
    }
    // One cell-sized picture centred on logical (100, 100).
    void Draw(const std::string& picture) {
        names_.push_back(picture);
        DrawCommand c;
        c.kind = DrawCommand::Kind::Picture;
        c.picture = &names_.back();
        c.center = {100, 100};
        c.size = {Board::cellSize, Board::cellSize};
        c.color = Color::White();
        frame_->Draw(c);
    }
    // The pixel at (x, y) of the cell's picture, counted from its top-left corner as the art is.
    SDL_Color At(int x, int y) const { return frame_->PixelAt(72 + x, 640 - 128 + y); }
    static int Difference(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::deque<std::string> names_;  // the commands point at their picture names
    std::unique_ptr<OffscreenRenderer> frame_;
};

TEST_F(GrassOverFloorTest, ABeltUnderEitherLevelOfGrassStillShowsItsChevrons) {
    for (const char* grass : {"GrassTile1", "GrassTile2"}) {
        SCOPED_TRACE(grass);
        frame_->Begin(Color::Black());
        Draw("Cell");
        Draw("Conveyor");
        Draw(grass);
        frame_->End();
        // On the first chevron's upper arm, and on the bare band beside its tip.
        const SDL_Color chevron = At(10, 22);
        const SDL_Color band = At(21, 28);
        EXPECT_GT(Difference(chevron, band), 60) << "the belt does not show through the grass";
        // And the grass is still grass: green leads.
        EXPECT_GT(band.g, band.r);
        EXPECT_GT(band.g, band.b);
    }
}

}  // namespace
}  // namespace Quorvane
#endif
