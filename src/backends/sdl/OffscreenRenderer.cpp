/*
 * Draws frames into a 32-bit surface in memory and reads them back as single pixels or a PNG. The
 * constructor makes the surface, SDL's renderer on it and the SdlRenderer on that, in this order;
 * if a step fails, drawing_ stays null and the drawing calls do nothing. A frame goes through
 * Begin, Draw and End, and is read after End, which pushes queued drawing into the surface.
 */
#include "backends/sdl/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/PngFile.h"
#include "engine/Log.h"
#include "platform/Paths.h"

namespace Quorvane {

OffscreenRenderer::OffscreenRenderer(Size2i screen, float pixelScale,
                                     const std::filesystem::path& artFolder) {
    // Written as a negation so that NaN also falls back to 1, along with zero and negative scales.
    if (!(pixelScale > 0)) pixelScale = 1;
    // Rounds to the nearest device pixel, at least 1: 101 logical pixels at scale 1.5 give 151.5,
    // so 152.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.width) * pixelScale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.height) * pixelScale)));
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
    if (!renderer_) {
        EngineLog::Error(std::string("Cannot make the offscreen renderer: ") + SDL_GetError());
        return;
    }
    drawing_ =
        std::make_unique<SdlRenderer>(renderer_, artFolder.empty() ? Paths::ContentDir() / "art" : artFolder);
    drawing_->SetScreen(screen);
    drawing_->SetSoftwareTarget(surface_.get());
}

OffscreenRenderer::~OffscreenRenderer() {
    // The drawing code uses renderer_, so it goes first; the surface, a member, is freed after
    // this body, when the renderer no longer needs it.
    drawing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void OffscreenRenderer::Begin(Color clear) {
    if (drawing_) drawing_->Begin(clear);
}

void OffscreenRenderer::Draw(const DrawCommand& command) {
    if (drawing_) drawing_->Draw(command);
}

void OffscreenRenderer::End() {
    if (!drawing_) return;
    drawing_->End();
    // SDL batches render commands, and SavePng and PixelAt read the surface's memory directly, so
    // they could miss drawing that is still queued.
    SDL_RenderFlush(renderer_);
}

Vec2 OffscreenRenderer::PictureSize(const std::string& name) {
    return drawing_ ? drawing_->PictureSize(name) : Vec2{};
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    std::string error = "the offscreen renderer is not working";
    if (ok() && WritePng(surface_.get(), file, error)) return true;
    EngineLog::Error("Cannot save the frame to " + file.string() + ": " + error);
    return false;
}

SDL_Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * surface_->pitch);
    SDL_Color c;
    SDL_GetRGBA(row[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace Quorvane
