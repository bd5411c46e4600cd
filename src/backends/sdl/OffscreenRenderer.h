#pragma once
// Frames without a window: SDL's software renderer draws into a surface in memory with the
// same drawing code as the window (SdlRenderer). The headless backend takes one through
// HeadlessBackend::SetRenderer, so `match3 --headless --screenshot FILE` can save a frame.
// Needs no video driver and no display.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SvgPictures.h"

namespace Quorvane {

class OffscreenRenderer : public Renderer {
public:
    // A frame of `screen` logical pixels with `pixelScale` device pixels each; pictures
    // from `artFolder` (the content folder's "art" when empty).
    explicit OffscreenRenderer(Size2i screen = kDesignSize, float pixelScale = 1,
                               const std::filesystem::path& artFolder = {});
    ~OffscreenRenderer() override;

    // False when the software renderer could not be made; nothing is drawn then.
    bool ok() const { return drawing_ != nullptr; }

    void Begin(Color clear) override;
    void Draw(const DrawCommand& command) override;
    void End() override;
    Vec2 PictureSize(const std::string& name) override;

    // The last frame drawn, as a PNG file; false (with an error logged) on failure.
    bool SavePng(const std::filesystem::path& file) const;
    // A pixel of the frame, device pixels from the top-left corner (tests, tools).
    SDL_Color PixelAt(int x, int y) const;
    Size2i pixelSize() const { return surface_ ? Size2i{surface_->w, surface_->h} : Size2i{}; }
    SDL_Surface* surface() const { return surface_.get(); }
    SdlRenderer* drawing() const { return drawing_.get(); }

private:
    SurfacePtr surface_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawing_;
};

}  // namespace Quorvane
