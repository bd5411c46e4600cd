// The editor in a real window on an X server of the test's own (Xvfb; the test is skipped where
// there is none), clicked as a mouse clicks it: the X pointer moved onto a button, and the button's
// press and release as SDL delivers them. Play starts the level in the window, a swap is played on
// its board, and Back to the editor brings the editor back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunSandboxTest.h"
#include "XvfbServer.h"
#include "app/CommandLine.h"
#include "app/headless/HeadlessPlay.h"
#include "editor/LevelEditor.h"
#include "editor/window/EditorRun.h"

namespace Quorvane::Editor {
namespace {

// Where the editor's menu bar and the playing level's overlay put their buttons (window pixels).
constexpr int kPlayX = 172, kPlayY = 11;
constexpr int kBackX = 1136 - 70, kBackY = 20;  // top right of a 1136-wide window

void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The pointer moved as the mouse moves it: the X server moves it into the window, which then has
// the mouse (the editor's controls read its state), and the game hears the motion.
void MoveTo(uint32_t window, int x, int y) {
    SDL_WarpMouseInWindow(SDL_GetWindowFromID(window), x, y);
}

void Button(uint32_t window, int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

class EditorWindowTest : public Testing::RunSandboxTest {};

TEST_F(EditorWindowTest, PlayClickedInTheWindowStartsTheLevelAndBackToTheEditorReturnsToIt) {
#if defined(__SANITIZE_ADDRESS__)
    // SDL loads X libraries of its own and unloads them at the end with memory they keep for the
    // process, which the leak checker can then no longer name; the plain build runs this test.
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    Testing::XvfbServer xvfb;
    if (!xvfb.ready()) GTEST_SKIP() << "no X server could be started (Xvfb, see scripts/setup.sh)";
    ::setenv("DISPLAY", xvfb.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software renderer: no GL driver is loaded (and unloaded with memory it keeps).
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("quorvane-editor-window-" + std::to_string(::getpid()) + ".json");
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_SOURCE_DATA) / "LevelJson" / "5.json", file,
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    std::optional<LevelEditor> editor = LevelEditor::Open(file, error);
    ASSERT_TRUE(editor) << error;
    App::CommandLine options;
    options.edit = file;
    options.frames = 400;  // a stop should the clicks miss

    enum class Step { ClickPlay, WaitForTheLevel, Swap, ClickBack, WaitForTheEditor, Done };
    Step step = Step::ClickPlay;
    int at = 0;
    bool played = false;
    std::string status;
    const int exitStatus = RunEditorWindow(options, std::move(*editor), [&](const EditorWindowFrame& frame) {
        const uint32_t window = frame.windowId;
        switch (step) {
            case Step::ClickPlay:
                if (frame.frame == 3) {
                    MoveTo(window, kPlayX, kPlayY);
                    Button(window, kPlayX, kPlayY, true);
                } else if (frame.frame == 5) {
                    Button(window, kPlayX, kPlayY, false);
                    step = Step::WaitForTheLevel;
                }
                break;
            case Step::WaitForTheLevel:
                if (frame.playing) {
                    played = true;
                    at = frame.frame;
                    step = Step::Swap;
                }
                break;
            case Step::Swap:
                // Once the board has come in: a chip dragged onto its neighbour, the game's pointer
                // (screen y grows downwards, the board's upwards).
                if (frame.frame == at + 180) {
                    int width = 0, height = 0;
                    SDL_GetWindowSize(SDL_GetWindowFromID(window), &width, &height);
                    const auto from = App::HeadlessPlay::BoardScreenPosition(BoardPosition{2, 4});
                    const auto to = App::HeadlessPlay::BoardScreenPosition(BoardPosition{3, 4});
                    ASSERT_TRUE(from && to);
                    MoveTo(window, static_cast<int>(from->x), height - static_cast<int>(from->y));
                    Button(window, static_cast<int>(from->x), height - static_cast<int>(from->y), true);
                } else if (frame.frame == at + 182) {
                    int width = 0, height = 0;
                    SDL_GetWindowSize(SDL_GetWindowFromID(window), &width, &height);
                    const auto to = App::HeadlessPlay::BoardScreenPosition(BoardPosition{3, 4});
                    MoveTo(window, static_cast<int>(to->x), height - static_cast<int>(to->y));
                } else if (frame.frame == at + 184) {
                    Button(window, 0, 0, false);
                    step = Step::ClickBack;
                }
                break;
            case Step::ClickBack:
                if (frame.frame == at + 240) {
                    MoveTo(window, kBackX, kBackY);
                    Button(window, kBackX, kBackY, true);
                } else if (frame.frame == at + 242) {
                    Button(window, kBackX, kBackY, false);
                    step = Step::WaitForTheEditor;
                }
                break;
            case Step::WaitForTheEditor:
                if (!frame.playing) {
                    status = frame.status;
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    Push(quit);
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
        }
    });
    EXPECT_EQ(exitStatus, 0);
    EXPECT_TRUE(played) << "Play did not start the level";
    EXPECT_EQ(step, Step::Done);
    EXPECT_NE(status.find("back to the editor from the level (playing)"), std::string::npos) << status;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace Quorvane::Editor
