#pragma once
// The game in a window: SDL2 video, input and message boxes, SDL2_mixer sound, and the
// frame drawn by SdlRenderer. The window is resizable and aware of high-density displays:
// the engine works in the window's logical pixels and the renderer draws at the full
// drawable size. Frames are paced by vsync where the display offers it and by a frame
// limiter at the game's target frame rate. F11 or Alt+Enter switches between the window and
// the whole screen (desktop fullscreen); leaving the whole screen gives the window its size back.
// The game's keys come from the keyboard and from every plugged-in game controller (see
// GamepadKeys.h); controllers can come and go while the game runs.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/SdlImGui.h"
#include "backends/sdl/SdlRenderer.h"
#include "platform/Backend.h"
#include "platform/GamepadKeys.h"

namespace Quorvane {

struct SdlWindowSettings {
    std::string title = "Quorvane Match-3";
    Size2i size = kDesignSize;  // logical pixels
    // The player's window: opens at the size and fullscreen state it was closed in (see
    // WindowSize.h), fitted to the display, instead of `size`, and saves them when closed.
    bool remembered = false;
    bool vsync = true;
    bool softwareRenderer = false;    // skip the hardware renderer
    std::filesystem::path artFolder;  // the content folder's "art" when empty
};

class SdlBackend : public Backend {
public:
    // nullptr, with the reason logged, when no window can be made (no display).
    static std::unique_ptr<SdlBackend> Create(const SdlWindowSettings& settings = {});
    ~SdlBackend() override;

    double WaitNextFrame(int targetFrameRate) override;
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override;
    void PollKeys(std::vector<KeyEvent>& keys) override;
    Size2i ScreenSize() const override { return screen_; }
    Renderer* renderer() override { return drawing_.get(); }
    AudioDevice& audio() override { return *audio_; }
    // Shows the question at once (the window waits for it); the answer reaches the
    // callback in the next frame's input phase. A box that cannot be shown answers no.
    void ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                        const std::string& no, std::function<void(bool)> answer) override;
    void Present() override;

    // The next presented frame is also written to this PNG file.
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    // True once a requested screenshot was written; false before or when writing failed.
    bool screenshotWritten() const { return screenshotWritten_; }

    bool fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
    // Between the window and desktop fullscreen; false, with the reason logged, when SDL refused.
    bool ToggleFullscreen();
    // The size the window has, or had before it went fullscreen (logical pixels).
    Size2i windowedSize() const { return windowed_; }

    bool isSoftwareRenderer() const { return software_; }
    std::string rendererName() const;
    SdlRenderer& drawing() { return *drawing_; }
    SDL_Window* window() const { return window_; }

private:
    SdlBackend() = default;
    void UpdateScreen();
    int FingerIndex(SDL_FingerID finger, bool assign);
    void CancelPointers(std::vector<PointerEvent>& events);
    void ReadKey(const SDL_KeyboardEvent& key);
    // Plugging in, pulling out, and the controls of the game controllers.
    void ReadController(const SDL_Event& e);
    void CloseControllers();

    struct Controller {
        SDL_GameController* device = nullptr;
        SDL_JoystickID id = -1;
        GamepadKeys keys;
        float stickX = 0, stickY = 0;
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
    std::unique_ptr<SdlImGui> gui_;  // the development tools' GUI over the game
    std::unique_ptr<AudioDevice> audio_;
    bool software_ = false;
    bool videoStarted_ = false;
    Size2i screen_ = kDesignSize;
    Size2i windowed_ = kDesignSize;
    bool remembered_ = false;
    uint64_t lastFrame_ = 0;
    bool mouseHeld_ = false;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;  // active fingers and their small ids
    std::vector<std::pair<std::function<void(bool)>, bool>> answers_;
    std::vector<KeyEvent> keys_;  // since the last PollKeys
    std::vector<Controller> controllers_;
    bool controllersStarted_ = false;
    uint64_t lastPoll_ = 0;  // SDL ticks, for the held directions' repeats
    std::filesystem::path screenshot_;
    bool screenshotWritten_ = false;
};

}  // namespace Quorvane
