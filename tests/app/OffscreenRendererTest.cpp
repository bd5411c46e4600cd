// The drawing code of the window, checked pixel by pixel on the offscreen software renderer.
#ifdef QUORVANE_HAVE_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/OffscreenRenderer.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {

// A 40 × 40 picture of four colours: red top-left, green top-right, blue bottom-left,
// white bottom-right; a device pixel shows at once which corner went where.
constexpr const char* kQuadrants = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                                   R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
                                   R"(<rect x="20" y="0" width="20" height="20" fill="#00ff00"/>)"
                                   R"(<rect x="0" y="20" width="20" height="20" fill="#0000ff"/>)"
                                   R"(<rect x="20" y="20" width="20" height="20" fill="#ffffff"/></svg>)";

using Corners = std::vector<std::string>;

// What a probed pixel counts as. Background is the black that DrawOne clears to, and Other catches
// blends and edges, so a wrong pixel fails a comparison instead of passing for the nearest colour.
enum class Seen { Red, Green, Blue, White, Background, Other };

// Turns a probe into a word, so that a failed corner comparison prints as a readable list of
// colours.
const char* Name(Seen s) {
    switch (s) {
        case Seen::Red:
            return "red";
        case Seen::Green:
            return "green";
        case Seen::Blue:
            return "blue";
        case Seen::White:
            return "white";
        case Seen::Background:
            return "background";
        default:
            return "other";
    }
}

// Each test gets its own small art folder, a log sink that collects messages and a frame of one
// device pixel per logical unit. Tests build a command with Picture, render it as a whole frame
// with DrawOne and probe the result with At or SeenCorners. Tests that count messages first clear
// errors_, since the set-up itself may leave one about the broken file.
class OffscreenRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from writing to, or removing,
        // each other's folder.
        art_ = std::filesystem::path(::testing::TempDir()) / ("quorvane-art-" + std::to_string(::getpid()));
        std::filesystem::create_directories(art_);
        std::ofstream(art_ / "Quadrants.svg") << kQuadrants;
        // No command ever names this picture, yet the first test expects exactly one message about
        // it: a bad file must be reported without spoiling the good one beside it.
        std::ofstream(art_ / "Broken.svg") << "<svg this is not xml";
        // Installed before the renderer is built, so that messages from its construction are
        // collected too. The sink captures the fixture, so TearDown has to take it out again.
        EngineLog::SetSink([this](const std::string& m) { errors_.push_back(m); });
        // A 1136 × 640 frame rasterises pictures at one device pixel per design unit.
        frame_ = std::make_unique<OffscreenRenderer>(Size2i{1136, 640}, 1.0f, art_);
        // A fatal failure here makes GoogleTest skip the test body, so the tests may use frame_
        // without checking it.
        ASSERT_TRUE(frame_->ok());
    }
    void TearDown() override {
        // The renderer goes first, while the sink it may log to and the folder it was given still
        // exist.
        frame_.reset();
        EngineLog::SetSink(nullptr);
        std::filesystem::remove_all(art_);
    }

    // The quadrant picture at logical (100, 100), 40 × 40 unless told.
    DrawCommand Picture(Vec2 size = {40, 40}) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Picture;
        // The command holds only a pointer to the name, which is why the name is a member: it
        // outlives every command a test makes.
        c.picture = &quadrants_;
        c.center = {100, 100};
        // A negative side mirrors the picture along that axis.
        c.size = size;
        c.color = Color::White();
        return c;
    }
    // Renders a complete frame with one command. Begin clears to black, so nothing from an earlier
    // case is left to be probed.
    void DrawOne(const DrawCommand& c) {
        frame_->Begin(Color::Black());
        frame_->Draw(c);
        frame_->End();
    }
    // The corner of the picture at logical (100 ± 10, 100 ± 10); dx, dy are -1 or +1,
    // dy counting up like the engine's y.
    Seen At(int dx, int dy) const {
        // PixelAt counts rows from the top, hence the 640 minus. The picture spans 80 to 120 both
        // ways, so an offset of 10 hits the middle of a quadrant: dy = +1 reads row 530, in the
        // upper half, and dy = -1 reads row 550.
        const SDL_Color p = frame_->PixelAt(100 + dx * 10, 640 - (100 + dy * 10));
        auto is = [&](int r, int g, int b) {
            // The margin of 24 per channel absorbs rounding. The five colours differ by 255 in at
            // least one channel, so no pixel can match two of them.
            return std::abs(p.r - r) < 24 && std::abs(p.g - g) < 24 && std::abs(p.b - b) < 24;
        };
        if (is(255, 0, 0)) return Seen::Red;
        if (is(0, 255, 0)) return Seen::Green;
        if (is(0, 0, 255)) return Seen::Blue;
        if (is(255, 255, 255)) return Seen::White;
        if (is(0, 0, 0)) return Seen::Background;
        return Seen::Other;
    }
    // Top-left, top-right, bottom-left, bottom-right as seen on screen.
    std::vector<std::string> SeenCorners() const {
        return {Name(At(-1, 1)), Name(At(1, 1)), Name(At(-1, -1)), Name(At(1, -1))};
    }

    std::filesystem::path art_;
    std::string quadrants_ = "Quadrants";
    std::vector<std::string> errors_;
    std::unique_ptr<OffscreenRenderer> frame_;
};

// Four differently coloured corners tell every mirroring and turn apart. Rotation is in degrees,
// counter-clockwise: at 90 the red top-left corner moves to the bottom-left and the green
// top-right one to the top-left, giving green, white, red, blue.
TEST_F(OffscreenRendererTest, PicturesLandUprightWithYUpAndMirrorOrTurnAsTheCommandSays) {
    struct Case {
        const char* what;
        Vec2 size;
        float rotation;
        Corners expected;
    };
    const Case cases[] = {
        {"upright", {40, 40}, 0, {"red", "green", "blue", "white"}},
        {"mirrored left to right", {-40, 40}, 0, {"green", "red", "white", "blue"}},
        {"mirrored top to bottom", {40, -40}, 0, {"blue", "white", "red", "green"}},
        {"turned a quarter counter-clockwise", {40, 40}, 90, {"green", "white", "red", "blue"}},
        {"turned half way", {40, 40}, 180, {"white", "blue", "green", "red"}},
    };
    for (const Case& c : cases) {
        DrawCommand command = Picture(c.size);
        command.rotation = c.rotation;
        DrawOne(command);
        EXPECT_EQ(SeenCorners(), c.expected) << c.what;
    }
    EXPECT_TRUE(errors_.size() == 1 && errors_[0].find("Broken") != std::string::npos)
        << "only the broken file is reported";
}

// The fill is cut in the picture's own space and mirrored afterwards: the left half holds red and
// blue, and with a negative width those two land on the right. A radial fill starts at the bottom
// and runs clockwise, so 0.25 uncovers the bottom-left quadrant, and 0.75 adds top-left and
// top-right.
TEST_F(OffscreenRendererTest, FillAmountsShowThePartTheirMethodReaches) {
    struct Case {
        const char* what;
        FillMethod method;
        float fill;
        Vec2 size;
        Corners expected;
    };
    const Case cases[] = {
        {"left half", FillMethod::Horizontal, 0.5f, {40, 40}, {"red", "background", "blue", "background"}},
        {"left half of a mirrored picture is on the right",
         FillMethod::Horizontal,
         0.5f,
         {-40, 40},
         {"background", "red", "background", "blue"}},
        {"bottom half", FillMethod::Vertical, 0.5f, {40, 40}, {"background", "background", "blue", "white"}},
        {"a quarter turn clockwise from the bottom",
         FillMethod::Radial360,
         0.25f,
         {40, 40},
         {"background", "background", "blue", "background"}},
        {"three quarters clockwise from the bottom",
         FillMethod::Radial360,
         0.75f,
         {40, 40},
         {"red", "green", "blue", "background"}},
        {"full", FillMethod::Radial360, 1.0f, {40, 40}, {"red", "green", "blue", "white"}},
    };
    for (const Case& c : cases) {
        DrawCommand command = Picture(c.size);
        command.fillMethod = c.method;
        command.fillAmount = c.fill;
        DrawOne(command);
        EXPECT_EQ(SeenCorners(), c.expected) << c.what;
    }
}

TEST_F(OffscreenRendererTest, ColourTintsAndOpacityBlendsOverWhatIsBelow) {
    DrawCommand command = Picture();
    // The tint multiplies each channel: red and blue turn black, which reads as background, while
    // green stays and white becomes green.
    command.color = {0, 1, 0, 1};  // only the green channel passes
    DrawOne(command);
    EXPECT_EQ(SeenCorners(), (Corners{"background", "green", "background", "green"}));

    // White at half opacity over black gives 0.5 × 255, about 128. The pixel probed below is the
    // middle of the white quadrant.
    command.color = {1, 1, 1, 0.5f};
    DrawOne(command);
    const SDL_Color white = frame_->PixelAt(110, 640 - 90);
    EXPECT_NEAR(white.r, 128, 3);
    EXPECT_NEAR(white.g, 128, 3);
}

// The bar covers x 250 to 350 and y 295 to 305, so its middle is on row 340. The blue square
// covers only x 290 to 310, which leaves red to be seen at x = 340.
TEST_F(OffscreenRendererTest, CommandsDrawInTheOrderGivenAndSolidRectanglesTurnToo) {
    DrawCommand bar;
    bar.kind = DrawCommand::Kind::SolidRect;
    bar.center = {300, 300};
    bar.size = {100, 10};
    bar.color = {1, 0, 0, 1};
    DrawCommand cover = bar;
    cover.size = {20, 20};
    cover.color = {0, 0, 1, 1};
    frame_->Begin(Color::Black());
    frame_->Draw(bar);
    frame_->Draw(cover);  // later commands are drawn over earlier ones
    frame_->End();
    EXPECT_EQ(frame_->PixelAt(300, 340).b, 255);
    EXPECT_EQ(frame_->PixelAt(340, 340).r, 255);
    EXPECT_EQ(frame_->PixelAt(300, 300).r, 0);  // 40 above the bar's centre: nothing

    // The bar now covers x 295 to 305 and rows 290 to 390, so the two probes swap their results:
    // row 300 at x = 300 is red, and x = 340 is empty.
    bar.rotation = 90;  // now a tall bar
    frame_->Begin(Color::Black());
    frame_->Draw(bar);
    frame_->End();
    EXPECT_EQ(frame_->PixelAt(300, 300).r, 255);
    EXPECT_EQ(frame_->PixelAt(340, 340).r, 0);
}

TEST_F(OffscreenRendererTest, TheOffscreenCompositorMatchesWhatSdlDrawsInAWindow) {
    // The same commands through SDL's own software drawing, as a software window does it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        // This renderer draws through the raw SDL one, so the block ends its life before
        // SDL_DestroyRenderer is called.
        SdlRenderer window(sdl, art_);
        std::vector<DrawCommand> commands;
        commands.push_back(Picture({60, 60}));  // scaled up
        commands.back().center = {300, 300};
        commands.push_back(Picture({-40, 40}));  // mirrored and faded
        commands.back().center = {400, 300};
        commands.back().color = {1, 1, 1, 0.6f};
        commands.push_back(Picture({40, 40}));  // tinted, half off the left and top edges
        commands.back().center = {0, 630};
        commands.back().color = {1, 0.5f, 1, 1};
        commands.push_back(Picture({80, 50}));  // stretched and turned
        commands.back().center = {600, 300};
        commands.back().rotation = 30;
        // Both renderers get the same list through their common interface, so any difference comes
        // from the drawing itself.
        for (Renderer* r : std::initializer_list<Renderer*>{frame_.get(), &window}) {
            r->Begin({0.2f, 0.3f, 0.4f, 1});
            for (const DrawCommand& c : commands) r->Draw(c);
            r->End();
        }
        // SDL may hold drawing commands back in a batch; without the flush the surface could be
        // read before they are carried out.
        SDL_RenderFlush(sdl);
        int far = 0, drawn = 0;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 1136; ++x) {
                const SDL_Color a = frame_->PixelAt(x, y);
                SDL_Color b;
                // The pitch is in bytes and a pixel takes four, so pitch / 4 is the length of a
                // row in pixels.
                SDL_GetRGBA(static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x],
                            surface->format, &b.r, &b.g, &b.b, &b.a);
                // Counts pixels that are no longer the clear colour: 0.2, 0.3 and 0.4 of 255 are
                // 51, 77 (from 76.5) and 102.
                if (b.r != 51 || b.g != 77 || b.b != 102) ++drawn;
                if (std::abs(a.r - b.r) > 48 || std::abs(a.g - b.g) > 48 || std::abs(a.b - b.b) > 48) ++far;
            }
        // Makes sure that there was something to compare, as two blank frames would agree as well.
        EXPECT_GT(drawn, 9000);  // 60² + 40² + 40²/4 + 80 × 50
        // With 9600 pixels drawn, fewer than 192 may be off by more than 48 in a channel.
        EXPECT_LT(far, drawn / 50) << "only the edges of turned and scaled pictures may differ";
    }
    // The renderer draws into the surface, so it is destroyed before the surface is freed.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST_F(OffscreenRendererTest, PictureSizesAreTheSvgSizeAndAnUnknownNameIsReportedOnce) {
    EXPECT_EQ(frame_->PictureSize("Quadrants"), (Vec2{40, 40}));
    // Drops earlier messages, so the count below covers just the missing name: one size query and
    // two draws must add up to a single message.
    errors_.clear();
    const std::string missing = "NoSuchPicture";
    EXPECT_EQ(frame_->PictureSize(missing), (Vec2{0, 0}));
    DrawCommand command = Picture();
    command.picture = &missing;
    DrawOne(command);
    DrawOne(command);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("NoSuchPicture"), std::string::npos);
    EXPECT_EQ(SeenCorners(), (Corners{"background", "background", "background", "background"}));
}

// PixelAt takes device pixels while commands stay in logical units. At scale 2 the frame is 2272 ×
// 1280, and the white quadrant's middle, logical (110, 90), is device (220, 1100).
TEST_F(OffscreenRendererTest, AHighDensityFrameHasMorePixelsButTheSameLayout) {
    OffscreenRenderer dense({1136, 640}, 2.0f, art_);
    ASSERT_TRUE(dense.ok());
    EXPECT_EQ(dense.pixelSize().width, 2272);
    EXPECT_EQ(dense.pixelSize().height, 1280);
    dense.Begin(Color::Black());
    dense.Draw(Picture());
    dense.End();
    // logical (90, 110) is device (180, 1280 - 220)
    EXPECT_EQ(dense.PixelAt(180, 1060).r, 255);
    EXPECT_EQ(dense.PixelAt(180, 1060).g, 0);
    EXPECT_EQ(dense.PixelAt(220, 1100).b, 255);  // bottom-right is white
    EXPECT_EQ(dense.drawing()->pictures().rasterScale(), 2.0f);
}

// The largest step in red between neighbouring device pixels across the picture's red | green
// edge (upper half): about 255 / n where a raster was stretched n times (85 at 3×), well over
// 100 where the raster has about the drawn size.
int SharpestStep(const OffscreenRenderer& frame, float pixelScale, float drawn) {
    // A quarter of the side above the centre is the middle of the red and green half. For a side
    // of 120 at scale 2 this is row (540 - 30) × 2 = 1020.
    const int y = static_cast<int>((640 - 100 - drawn / 4) * pixelScale);
    // Two pixels are left out at either end, so that the step from the picture's outer edge to the
    // background is not taken for the inner one.
    const int from = static_cast<int>((100 - drawn / 2) * pixelScale) + 2;
    const int to = static_cast<int>((100 + drawn / 2) * pixelScale) - 2;
    int sharpest = 0;
    for (int x = from; x + 1 < to; ++x) sharpest = std::max(sharpest, frame.PixelAt(x, y).r - frame.PixelAt(x + 1, y).r);
    return sharpest;
}

TEST_F(OffscreenRendererTest, APictureDrawnLargerThanItsDesignSizeIsRasterisedAtTheSizeItIsDrawn) {
    const struct {
        float pixelScale;  // device pixels per logical pixel
        // A side of 200 just reaches the frame's left and bottom edges from the centre at (100,
        // 100); a larger one would be cut off.
        float drawn;       // logical side of the 40 × 40 picture
    } cases[] = {{1, 40}, {1, 120}, {2, 120}, {1, 200}, {3, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelScale) + "x frame, drawn " + std::to_string(c.drawn));
        OffscreenRenderer frame({1136, 640}, c.pixelScale, art_);
        ASSERT_TRUE(frame.ok());
        frame.Begin(Color::Black());
        frame.Draw(Picture({c.drawn, c.drawn}));
        frame.End();
        EXPECT_GT(SharpestStep(frame, c.pixelScale, c.drawn), 100);
        const float device = c.drawn * c.pixelScale;
        // Asks for the raster that serves this device size. It must not be smaller, which would
        // blur, nor over a tenth larger, which would waste memory: a side of 120 at scale 2 allows
        // a width of 240 to 264.
        const PictureLibrary::Raster* raster = frame.drawing()->pictures().Get(quadrants_, {device, device});
        ASSERT_TRUE(raster);
        EXPECT_GE(raster->pixels.width, static_cast<int>(device));
        EXPECT_LE(raster->pixels.width, static_cast<int>(device * 1.1f));
    }
}

TEST_F(OffscreenRendererTest, AGrowingPictureIsRasterisedOncePerStepAndItsLargerRastersAreLetGoLater) {
    PictureLibrary& pictures = frame_->drawing()->pictures();
    // The side grows from 40 to 60 over 31 frames. Steps of about 9 % need roughly five rasters to
    // reach 1.5×, since 1.09 to the fifth is 1.54, so most frames reuse one already made.
    for (int i = 0; i <= 30; ++i) DrawOne(Picture({40 + i * 20 / 30.0f, 40 + i * 20 / 30.0f}));  // 1× to 1.5×
    EXPECT_GE(pictures.largerCount(), 4u);
    EXPECT_LE(pictures.largerCount(), 6u) << "a step is about 9 % larger than the one before";
    // Each DrawOne is a frame, and at the design size none of them needs a larger raster. The 60
    // frames beyond the keep time are slack, after which both the count and the pixel total must
    // be back at zero.
    for (int i = 0; i < PictureLibrary::kLargerKeepFrames + 60; ++i) DrawOne(Picture());
    EXPECT_EQ(pictures.largerCount(), 0u);
    EXPECT_EQ(pictures.largerPixels(), 0u);

    // Here the raster may be smaller than the size asked for; the lower bound of 3000 shows that
    // it is capped and not dropped to the design size.
    DrawOne(Picture({4000, 4000}));  // past the largest texture: no side over 4096
    const PictureLibrary::Raster* raster = pictures.Get(quadrants_, {4000, 4000});
    ASSERT_TRUE(raster);
    EXPECT_LE(raster->pixels.width, 4096);
    EXPECT_GE(raster->pixels.width, 3000);
}

TEST_F(OffscreenRendererTest, TextInKoreanAndEnglishLeavesInkAndFollowsItsAlignment) {
    const std::string text = "퀘르베인 Quorvane";
    // Finds the first and last bright column of a row; a row without ink gives -1 for both, which
    // the caller skips.
    auto inkColumns = [&](int row) {
        int first = -1, last = -1;
        for (int x = 0; x < 1136; ++x)
            if (frame_->PixelAt(x, row).r > 128) {
                if (first < 0) first = x;
                last = x;
            }
        return std::pair{first, last};
    };
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.text = &text;
    // For text, the x given here is an anchor: left-aligned ink starts at 568, right-aligned ink
    // ends there and centred ink has its middle there. The checks allow a few pixels around it.
    command.center = {568, 320};
    command.size = {1, 1};
    command.fontSize = 40;
    command.color = Color::White();
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        command.align = align;
        DrawOne(command);
        int first = 1136, last = -1;
        for (int row = 300; row < 340; ++row) {
            auto [f, l] = inkColumns(row);
            if (f >= 0) first = std::min(first, f), last = std::max(last, l);
        }
        ASSERT_GE(last, 0) << "no ink";
        EXPECT_GT(last - first, 200) << "the whole line is drawn";
        switch (align) {
            case TextAlign::Left:
                EXPECT_GE(first, 566);
                break;
            case TextAlign::Right:
                EXPECT_LE(last, 570);
                break;
            case TextAlign::Center:
                EXPECT_NEAR((first + last) / 2, 568, 8);
                break;
        }
    }
}

TEST_F(OffscreenRendererTest, ASavedFrameIsAPngOfTheFrameSizeAndAnUnwritablePathIsReported) {
    DrawOne(Picture());
    const auto file = art_ / "frame.png";
    ASSERT_TRUE(frame_->SavePng(file));
    std::ifstream in(file, std::ios::binary);
    // Zeroed first, so a file that is too short fails the comparisons instead of leaving stray
    // bytes to be read.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // PNG stores numbers with the high byte first. The width follows the 8-byte signature and the
    // first chunk's length and type, at byte 16, and the height is at byte 20; 1136 is stored as
    // 0, 0, 4, 112.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1136);
    EXPECT_EQ(be32(20), 640);

    errors_.clear();
    // The folder is not created on the caller's behalf: the save returns false and logs one
    // message.
    EXPECT_FALSE(frame_->SavePng(art_ / "no-such-folder" / "frame.png"));
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace Quorvane
#endif
