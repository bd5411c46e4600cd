#pragma once
// Dear ImGui over the window: the immediate-mode GUI pass of the engine (engine/ImmediateGui.h),
// drawn with SDL_Renderer after the game's picture. The GUI starts the first time a frame has a
// drawer, so a window without development tools never builds the font atlas. While the GUI
// wants the pointer (a press on one of its controls), the game does not hear it.
#include <SDL.h>

namespace Quorvane {

class SdlImGui {
public:
    SdlImGui(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~SdlImGui();
    SdlImGui(const SdlImGui&) = delete;
    SdlImGui& operator=(const SdlImGui&) = delete;

    // Hands the event to the GUI; true when the game should not see it.
    bool ProcessEvent(const SDL_Event& event);
    // Runs the GUI pass of this frame into the renderer, when there is a drawer.
    void Draw();

private:
    bool Start();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool started_ = false;
};

}  // namespace Quorvane
