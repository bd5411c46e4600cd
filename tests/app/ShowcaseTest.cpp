// The art review scene, in process and through the match3 command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "HeadlessTest.h"
#include "Match3Process.h"
#include "ScratchFolder.h"
#include "app/Showcase.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "framework/Debug.h"
#ifdef QUORVANE_HAVE_SDL
#include <cairo.h>

#include "backends/sdl/OffscreenRenderer.h"
#endif

namespace Quorvane::App {
namespace {

using ShowcaseTest = Testing::HeadlessTest;

// The pictures are compared as whole sets, so a missing picture and an extra one both fail, while
// one picture shown by several renderers counts once. The labels are only searched for each name,
// because the title is among them too and an equality check would fail on it.
TEST_F(ShowcaseTest, EveryPictureOfTheArtFolderGetsASlotWithItsName) {
    const auto names = ShowcasePictureNames();
    ASSERT_FALSE(names.empty());
    Scene* scene = LoadShowcase();
    ASSERT_TRUE(scene);
    Step(3);
    std::set<std::string> sprites, labels;
    for (GameObject* root : scene->GetRootGameObjects()) {
        std::vector<SpriteRenderer*> s;
        root->GetComponentsInChildren(s);
        for (auto* r : s) sprites.insert(r->sprite);
        std::vector<Text*> t;
        root->GetComponentsInChildren(t);
        for (auto* r : t) labels.insert(r->text);
    }
    EXPECT_EQ(sprites, std::set<std::string>(names.begin(), names.end()));
    for (const auto& name : names) EXPECT_TRUE(labels.count(name)) << name;
    EXPECT_TRUE(labels.count(kShowcaseTitle));
    ASSERT_TRUE(Camera::main());
    // 320 is half of the 640 pixel rows that the screenshot tests below expect.
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 320);
}

#ifdef QUORVANE_HAVE_SDL
// Draws the scene through an offscreen renderer in this process and takes three signs together: no
// recorded errors, nothing sent to the console, and as many textures as there are picture names.
TEST_F(ShowcaseTest, EveryPictureOfTheArtFolderDrawsWithoutAnError) {
    auto frame = std::make_unique<OffscreenRenderer>(backend().ScreenSize(), 1.0f);
    // The backend takes ownership of the renderer below, so this plain pointer is kept to read the
    // texture count afterwards. It is valid only while the backend holds that renderer.
    OffscreenRenderer* offscreen = frame.get();
    ASSERT_TRUE(offscreen->ok());
    backend().SetRenderer(std::move(frame));
    std::vector<std::string> logged;
    // The sink holds a reference to the local list, so it must be taken off again before the list
    // goes out of scope.
    Debug::SetConsoleSink([&](LogType, const std::string& m, const std::string&) { logged.push_back(m); });
    LoadShowcase();
    Step(3);
    Debug::SetConsoleSink(nullptr);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_EQ(offscreen->drawing()->pictures().textureCount(), ShowcasePictureNames().size());
}

// --- the command line

struct Match3Run {
    int exitCode = -1;
    std::string output;  // standard output, then the errors
};

// Runs the executable with a scratch folder as both its working folder and its data home, so it
// does not depend on the user's own data. The folder object has to live until the run returns. A
// relative file name in the arguments would land in that folder, which is why the screenshot tests
// pass paths under TempDir.
Match3Run RunMatch3(const std::string& arguments) {
    const Testing::ScratchFolder home("home");
    Testing::Match3Call call;
    call.dir = home.path();
    call.arguments = arguments;
    call.environment["QUORVANE_DATA_HOME"] = call.dir.string();
    const Testing::ProgramRun run = Testing::RunMatch3(call);
    return {run.status, run.out + run.err};
}

TEST(Match3Screenshot, AHeadlessShowcaseScreenshotIsAFullFramePngWithTheArtOnIt) {
    const auto png =
        std::filesystem::path(::testing::TempDir()) / ("showcase-" + std::to_string(::getpid()) + ".png");
    // A picture left by an earlier process with the same id would otherwise pass for this run's
    // output.
    std::filesystem::remove(png);
    const Match3Run run = RunMatch3("--headless --showcase --screenshot '" + png.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // checked before the size or pixels are read.
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << "not a readable PNG";
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    EXPECT_EQ(w, 1136);
    EXPECT_EQ(h, 640);
    const auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const uint32_t background =
        *reinterpret_cast<const uint32_t*>(data);  // a corner shows the camera's colour
    long drawn = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The stride is counted in bytes and may be larger than four times the width, so the
            // row is found on the byte pointer and only then read as 32-bit pixels.
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            if (p != background) ++drawn;
            // The mask drops alpha and the low four bits of each colour channel, so close shades
            // count as one: 0xff123456 becomes 0x103050.
            colours.insert(p & 0xf0f0f0);
        }
    // The pixel pointer refers to memory owned by the surface, so the surface can go only after
    // the loop.
    cairo_surface_destroy(image);
    // At 1136 by 640 the limit is 145408 pixels that differ from the corner.
    EXPECT_GT(drawn, w * h / 5) << "most of the frame should be pictures and slots";
    EXPECT_GT(colours.size(), 200u) << "a grid of coloured pictures, not a flat frame";
    std::filesystem::remove(png);
}

// The first three cases are refused for their arguments and exit with 2. The last has valid
// arguments but a folder that does not exist, and exits with 1. The expected words are looked for
// in standard output and errors joined together.
TEST(Match3Screenshot, BadArgumentsAndUnwritableFilesEndTheRunWithAnError) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* says;
    };
    for (const Case& c :
         {Case{"--no-such-option", 2, "unknown option"}, Case{"--frames many", 2, "--frames"},
          Case{"--screenshot", 2, "--screenshot needs a file"},
          Case{"--headless --frames 1 --screenshot /no/such/folder/x.png", 1, "Cannot save"}}) {
        const Match3Run run = RunMatch3(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// Leaves out --headless, unlike the screenshot test above, and expects the same frame size. The
// contents of the picture are not compared here.
TEST(Match3Screenshot, AWindowRunOnTheDummyVideoDriverDrawsAndSavesItsFrame) {
    const auto png =
        std::filesystem::path(::testing::TempDir()) / ("window-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(png);
    const Match3Run run = RunMatch3("--showcase --screenshot '" + png.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 1136);
    EXPECT_EQ(cairo_image_surface_get_height(image), 640);
    cairo_surface_destroy(image);
    std::filesystem::remove(png);
}
#endif

}  // namespace
}  // namespace Quorvane::App
