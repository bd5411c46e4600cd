#pragma once
// Draws Dear ImGui's frames on an SDL renderer with SDL_RenderGeometry: the window's renderer, or
// the software one of an offscreen frame, so a headless screenshot shows what the window shows.
// Coordinates are logical pixels; `scale` device pixels each.
#include <SDL.h>

struct ImDrawData;

namespace Quorvane::Editor {

class ImGuiSdlRenderer {
public:
    // Makes the font texture of the current ImGui context (build its fonts first).
    explicit ImGuiSdlRenderer(SDL_Renderer* renderer);
    ~ImGuiSdlRenderer();
    ImGuiSdlRenderer(const ImGuiSdlRenderer&) = delete;
    ImGuiSdlRenderer& operator=(const ImGuiSdlRenderer&) = delete;

    void Render(const ImDrawData* data, float scale);

private:
    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
};

}  // namespace Quorvane::Editor
