/*
 * Turns the engine's draw commands into SDL calls, one at a time. Begin must come first in a
 * frame: it reads the output size and sets the logical-to-device scale that the drawing routines
 * multiply by. Draw then hands each command to a picture, solid or text routine; partly filled
 * shapes and rotated solids share one path that builds triangles. Whole pictures go through SDL's
 * texture copy, or, with a software target set, are composited straight into its pixels. Textures
 * come from a picture library and a text cache, both tied to the SDL renderer.
 */
#include "backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/sdl/SoftwareBlit.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {

uint8_t Channel(float v) {
    // Written as a negated test so that NaN gives 0 as well; casting NaN to an integer is
    // undefined. Below, the added half rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Textures are remade when the scale changes; steps of 1/16 keep a window being dragged
// larger from rasterising every picture on every frame.
float QuantisedScale(float scale) {
    // Rounds up to the next step, so 1.01 gives ceil(16.15) / 16 = 1.0625. The 0.01 keeps a scale
    // that float error puts just above a step from jumping to the next one. The lower bound keeps
    // the result above zero.
    return std::max(1.0f / 16.0f, std::ceil(scale * 16.0f - 0.01f) / 16.0f);
}

// A point of the picture's unit square: u, v in [-0.5, 0.5], v up.
struct UnitPoint {
    float u, v;
};

// The unit-square polygon a radial fill shows: clockwise from the bottom, as far as the
// fill amount reaches, as a fan around the centre (first point).
int RadialFan(float fill, std::array<UnitPoint, 8>& out) {
    const float end = fill * 360.0f;
    auto boundary = [](float degrees) {
        const float r = degrees * kDegToRad;
        const float dx = -std::sin(r), dy = -std::cos(r);
        // Stretches the direction until its longer component is 0.5, which puts it on the square's
        // edge. That component of a unit vector is at least about 0.707, so the divisor is never
        // zero.
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return UnitPoint{dx * t, dy * t};
    };
    int n = 0;
    out[n++] = {0, 0};
    out[n++] = {0, -0.5f};
    // A corner is added once the sweep has passed it. A fill of 0.25 ends at 90 degrees and gives
    // the centre, bottom middle, lower-left corner and left middle. A corner exactly at the end is
    // left to the last point, so it is not doubled. The most is 7 points, within the array's 8.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < end) out[n++] = boundary(corner);
    out[n++] = boundary(end);
    return n;
}

}  // namespace

// The smaller ratio wins, so the whole design area fits: 2272 x 640 gives min(2, 1) = 1.
float DesignFitScale(Size2i pixels) {
    return std::min(static_cast<float>(pixels.width) / static_cast<float>(kDesignSize.width),
                    static_cast<float>(pixels.height) / static_cast<float>(kDesignSize.height));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& artFolder)
    : renderer_(renderer), pictures_(artFolder) {
    pictures_.SetRenderer(renderer_);
    texts_.SetRenderer(renderer_);
    // The largest shape is a radial fan of 7 points, which is 5 triangles or 15 vertices, so the
    // list does not reallocate while drawing.
    vertices_.reserve(64);
}

SdlRenderer::~SdlRenderer() {
    // The textures belong to the SDL renderer, which the owner destroys after us.
    pictures_.SetRenderer(nullptr);
    texts_.SetRenderer(nullptr);
}

void SdlRenderer::SetSoftwareTarget(SDL_Surface* surface) {
    // BlitPicture addresses the pixels as 32-bit ARGB, so a surface of another format is turned
    // down and pictures keep going through SDL. The surface is borrowed and must outlive its use
    // here.
    softwareTarget_ = surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
    pictures_.KeepSurfaces(softwareTarget_ != nullptr);
}

void SdlRenderer::Begin(Color clear) {
    int pw = 0, ph = 0;
    // Without a usable output size the logical size stands in, which makes the scale 1.
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = screen_.width;
        ph = screen_.height;
    }
    output_ = {pw, ph};
    // A screen with no area would divide by zero, so the previous scale is kept. A logical 1136 x
    // 640 on a 2272 x 1280 output gives 2 on both axes.
    if (screen_.width > 0 && screen_.height > 0)
        scale_ = {static_cast<float>(pw) / static_cast<float>(screen_.width),
                  static_cast<float>(ph) / static_cast<float>(screen_.height)};
    pictures_.SetRasterScale(QuantisedScale(DesignFitScale({pw, ph})));
    pictures_.NextFrame();
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::Draw(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Picture:
            if (c.picture) DrawPicture(c);
            break;
        case DrawCommand::Kind::SolidRect:
            DrawSolid(c);
            break;
        case DrawCommand::Kind::Text:
            if (c.text) DrawText(c);
            break;
    }
}

Vec2 SdlRenderer::PictureSize(const std::string& name) {
    if (!pictures_.Has(name)) {
        ReportUnknown(name);
        return {};
    }
    return pictures_.Size(name);
}

void SdlRenderer::ReportUnknown(const std::string& name) {
    // The set remembers names already reported, so a missing picture drawn every frame is logged
    // once.
    if (reported_.insert(name).second) EngineLog::Error("There is no picture named \"" + name + "\"");
}

void SdlRenderer::DrawPicture(const DrawCommand& c) {
    if (c.fillAmount <= 0) return;
    const float w = std::fabs(c.size.x) * scale_.x, h = std::fabs(c.size.y) * scale_.y;
    // The raster is chosen for the size the picture is drawn at, so a zoomed board is sharp.
    const PictureLibrary::Raster* raster = pictures_.Get(*c.picture, {w, h});
    if (!raster) {
        // A known name can still come back without a raster; that command is skipped silently, and
        // just the unknown names are reported.
        if (!pictures_.Has(*c.picture)) ReportUnknown(*c.picture);
        return;
    }
    SDL_Texture* texture = raster->texture;
    if (c.fillAmount < 1) {
        DrawFilled(c, texture);
        return;
    }
    if (!(w >= 0.25f && h >= 0.25f)) return;  // also refuses NaN
    const SDL_FPoint p = ToPixels(c.center);
    // A rotated picture is tested by a circle around its centre. Half the diagonal is at most
    // 0.7071 times the longer side, so the test may keep a picture that is just outside but does
    // not drop a visible one.
    const float reach = c.rotation == 0 ? 0.5f : 0.7072f;  // half the size, or half the diagonal
    const float rx = (c.rotation == 0 ? w : std::max(w, h)) * reach;
    const float ry = (c.rotation == 0 ? h : std::max(w, h)) * reach;
    if (p.x + rx < 0 || p.y + ry < 0 || p.x - rx > static_cast<float>(output_.width) ||
        p.y - ry > static_cast<float>(output_.height))
        return;
    if (softwareTarget_ && raster->surface) {
        BlitPicture(c, *raster);
        return;
    }
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(texture, col.a);
    const SDL_FRect dst{p.x - w * 0.5f, p.y - h * 0.5f, w, h};
    // The rectangle above uses absolute sizes, so the sign of a negative size has to be carried
    // here as a flip.
    const int flip = (c.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (c.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    if (c.rotation == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else  // SDL turns clockwise on a y-down screen; the engine counter-clockwise, y up
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -c.rotation, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

// Composites one whole picture into the software target by giving the blitter the device position
// of the raster's top-left corner and the device step for each texel along its two axes. Rotation,
// scaling and mirroring are all contained in those steps, the mirroring through the sign of the
// size.
void SdlRenderer::BlitPicture(const DrawCommand& c, const PictureLibrary::Raster& raster) {
    SDL_RenderFlush(renderer_);  // what SDL still holds is drawn first, keeping the order
    const float r = c.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    const float tw = static_cast<float>(raster.pixels.width), th = static_cast<float>(raster.pixels.height);
    // One texel step along the picture's u (right) and v (down) axes, in device pixels
    // (y down): the picture's own axes turned counter-clockwise on a y-up screen.
    Vec2 axisU{scale_.x * cs * c.size.x / tw, -scale_.y * sn * c.size.x / tw};
    Vec2 axisV{scale_.x * sn * c.size.y / th, scale_.y * cs * c.size.y / th};
    // The top-left corner, half a size left of and above the centre before turning, then flipped
    // to y down. At scale 1 on a screen 640 high, an unrotated 40 x 20 picture centred at (100,
    // 100) starts at (80, 530).
    const Vec2 origin{scale_.x * (c.center.x - 0.5f * cs * c.size.x - 0.5f * sn * c.size.y),
                      scale_.y * (static_cast<float>(screen_.height) - c.center.y + 0.5f * sn * c.size.x -
                                  0.5f * cs * c.size.y)};
    // A picture drawn at its raster size is copied pixel for pixel.
    auto snap = [](Vec2& axis, Vec2 unit) {
        // Float error would otherwise leave a step such as 0.9999, which drifts along a wide
        // picture and forces resampling.
        if (std::fabs(axis.x - unit.x) < 1e-3f && std::fabs(axis.y - unit.y) < 1e-3f) axis = unit;
    };
    snap(axisU, {1, 0});
    snap(axisV, {0, 1});
    SDL_Surface* target = softwareTarget_;
    SDL_Surface* source = raster.surface.get();
    // SDL gives the pitch in bytes; the blitter counts in 32-bit pixels, hence the division by 4.
    SoftwareBlit::Draw({static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4},
                       {static_cast<const uint32_t*>(source->pixels), source->w, source->h, source->pitch / 4,
                        raster.opaque},
                       origin, axisU, axisV, ToSdl(c.color));
}

void SdlRenderer::DrawSolid(const DrawCommand& c) {
    if (c.fillAmount <= 0) return;
    // SDL's rectangle fill cannot rotate, so turned or partly filled solids are drawn as
    // triangles.
    if (c.fillAmount < 1 || c.rotation != 0) {
        DrawFilled(c, nullptr);
        return;
    }
    const float w = std::fabs(c.size.x) * scale_.x, h = std::fabs(c.size.y) * scale_.y;
    if (!(w > 0 && h > 0)) return;
    const SDL_FPoint p = ToPixels(c.center);
    const SDL_Color col = ToSdl(c.color);
    // An opaque colour simply replaces what is below, so blending is left out. The mode stays set
    // on the renderer afterwards, which DrawFilled has to allow for.
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    const SDL_FRect rect{p.x - w * 0.5f, p.y - h * 0.5f, w, h};
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::DrawFilled(const DrawCommand& c, SDL_Texture* texture) {
    const float fill = std::min(c.fillAmount, 1.0f);
    std::array<UnitPoint, 8> points;
    int count = 0;
    bool fan = false;
    if (c.fillMethod == FillMethod::Radial360 && fill < 1) {
        count = RadialFan(fill, points);
        fan = true;
    } else if (c.fillMethod == FillMethod::Vertical) {  // from the bottom up
        // A fill of 0.25 puts the top edge at -0.25, a quarter of the way up the square. A full
        // radial fill reaches the last branch instead, where a fill of 1 gives the whole square.
        const float top = -0.5f + fill;
        points = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, top}, {-0.5f, top}}};
        count = 4;
    } else {  // from the left
        const float right = -0.5f + fill;
        points = {{{-0.5f, -0.5f}, {right, -0.5f}, {right, 0.5f}, {-0.5f, 0.5f}}};
        count = 4;
    }
    const float r = c.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    const SDL_Color col = ToSdl(c.color);
    auto vertex = [&](UnitPoint p) {
        // A negative size mirrors the picture, fill and all.
        const float x = p.u * c.size.x, y = p.v * c.size.y;
        const Vec2 world{c.center.x + x * cs - y * sn, c.center.y + x * sn + y * cs};
        // Texture coordinates run from 0 to 1 with v down, so v is flipped while u is only
        // shifted. The point (-0.5, 0.5) maps to (0, 0), the picture's top left, and a partial
        // fill crops the picture rather than squeezing it.
        return SDL_Vertex{ToPixels(world), col, {p.u + 0.5f, 0.5f - p.v}};
    };
    vertices_.clear();
    if (fan) {
        // Each triangle joins the centre to two neighbouring edge points, so n points make n - 2
        // triangles.
        for (int i = 1; i + 1 < count; ++i) {
            vertices_.push_back(vertex(points[0]));
            vertices_.push_back(vertex(points[static_cast<std::size_t>(i)]));
            vertices_.push_back(vertex(points[static_cast<std::size_t>(i) + 1]));
        }
    } else {
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(vertex(points[static_cast<std::size_t>(i)]));
    }
    if (texture) {
        // The colour travels with the vertices.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        // DrawPicture leaves its tint on this same texture, and SDL would multiply it with the
        // vertex colours.
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        // Geometry without a texture follows the renderer's draw blend mode, which an opaque solid
        // or Begin may have left at none.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const DrawCommand& c) {
    const int pixelSize = static_cast<int>(std::lround(c.fontSize * scale_.y));
    if (pixelSize < 1) return;
    const SDL_Color col = ToSdl(c.color);
    const int wrap = c.wrap && c.maxWidth > 0 ? static_cast<int>(c.maxWidth * scale_.x) : 0;
    const TextRenderer::Rendered text = texts_.Get(*c.text, pixelSize, col, c.align, wrap);
    if (!text.texture) return;
    // The object's horizontal scale relative to its vertical one squashes the text.
    const float squash = c.size.y != 0 ? std::fabs(c.size.x / c.size.y) : 1.0f;
    // The glyphs were rasterised for the vertical scale, so the width is corrected when the two
    // scales differ.
    float w = static_cast<float>(text.pixels.width) * squash * (scale_.x / scale_.y);
    float h = static_cast<float>(text.pixels.height);
    // Text still too wide shrinks in both directions to keep its proportions: 300 x 40 with a
    // limit of 150 becomes 150 x 20. Wrapped text can need this as well, since a single long word
    // is not broken. A maximum width of 0 means no limit.
    if (const float limit = c.maxWidth * scale_.x; limit > 0 && w > limit) {
        h *= limit / w;
        w = limit;
    }
    const SDL_FPoint anchor = ToPixels(c.center);
    const float x = c.align == TextAlign::Left    ? anchor.x
                    : c.align == TextAlign::Right ? anchor.x - w
                                                  : anchor.x - w * 0.5f;
    const SDL_FRect dst{x, anchor.y - h * 0.5f, w, h};
    // The cached texture holds the colour but not the opacity, so the alpha is set anew at each
    // draw.
    SDL_SetTextureAlphaMod(text.texture, col.a);
    if (c.rotation == 0 && c.size.x >= 0) {
        SDL_RenderCopyF(renderer_, text.texture, nullptr, &dst);
    } else {
        // The text turns about its anchor, given relative to the rectangle, so left-aligned text
        // swings around its left edge and not its middle.
        const SDL_FPoint pivot{anchor.x - dst.x, anchor.y - dst.y};
        SDL_RenderCopyExF(renderer_, text.texture, nullptr, &dst, -c.rotation, &pivot,
                          c.size.x < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

}  // namespace Quorvane
