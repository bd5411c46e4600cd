#pragma once
// Draws the engine's frame on an SDL renderer: a window's, or a software renderer into an
// offscreen surface (see OffscreenRenderer) — the same code for both, so a saved frame
// shows what the window shows.
//
// The engine speaks logical pixels with the origin at the lower-left corner, y up; the
// renderer's output has `pixelScale` device pixels per logical pixel (more than one on a
// high-density display) and y down. Commands are drawn in the order given.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "backends/sdl/SdlText.h"
#include "backends/sdl/SvgPictures.h"
#include "platform/Renderer.h"

namespace Quorvane {

// The design area every camera keeps visible; pictures are rasterised for its fit, and
// again at the size they are drawn when that is larger.
inline constexpr Size2i kDesignSize{1136, 640};

class SdlRenderer : public Renderer {
public:
    // Does not own the SDL renderer. Pictures come from the art folder.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& artFolder);
    ~SdlRenderer() override;

    // The logical screen the engine draws on. The device pixel scale is read from the
    // renderer's output at every Begin.
    void SetScreen(Size2i logical) { screen_ = logical; }
    // For a software renderer drawing into this ARGB8888 surface: pictures are then
    // composited into it directly (SoftwareBlit), far faster than SDL's software blits.
    void SetSoftwareTarget(SDL_Surface* surface);
    Size2i screen() const { return screen_; }
    Vec2 pixelScale() const { return scale_; }

    void Begin(Color clear) override;
    void Draw(const DrawCommand& command) override;
    void End() override {}
    Vec2 PictureSize(const std::string& name) override;

    // After the renderer lost its textures (a reset graphics device): everything is
    // rasterised and rendered again as it is drawn.
    void ForgetTextures() {
        pictures_.DropTextures();
        texts_.DropCache();
    }

    PictureLibrary& pictures() { return pictures_; }
    TextRenderer& texts() { return texts_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    void DrawPicture(const DrawCommand& c);
    void BlitPicture(const DrawCommand& c, const PictureLibrary::Raster& raster);
    void DrawSolid(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    // The part of the picture's unit square its fill amount shows, as geometry.
    void DrawFilled(const DrawCommand& c, SDL_Texture* texture);
    SDL_FPoint ToPixels(Vec2 logical) const {
        return {logical.x * scale_.x, (static_cast<float>(screen_.height) - logical.y) * scale_.y};
    }
    void ReportUnknown(const std::string& name);

    SDL_Renderer* renderer_;
    SDL_Surface* softwareTarget_ = nullptr;
    Size2i screen_ = kDesignSize;
    Size2i output_ = kDesignSize;  // device pixels, read at Begin
    Vec2 scale_{1, 1};
    PictureLibrary pictures_;
    TextRenderer texts_;
    std::unordered_set<std::string> reported_;
    std::vector<SDL_Vertex> vertices_;
};

// Device pixels per design unit when the design area is fitted to an output of this size.
float DesignFitScale(Size2i pixels);

}  // namespace Quorvane
