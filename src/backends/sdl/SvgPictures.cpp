/*
 * Parses SVG files with librsvg, has cairo paint them into SDL surfaces, and keeps the resulting
 * textures per picture. A draw asks Get for a raster: it answers with the one at the current
 * scale, or passes to GetLarger when the drawn size is noticeably greater. Both make what is
 * lacking through PictureLibrary::Rasterize, which needs a renderer to have been set. The larger
 * rasters share a pixel budget, and its totals stay right only if they are dropped through
 * Release. NextFrame advances the frame count by which MakeRoom and the periodic sweep judge age.
 */
#include "backends/sdl/SvgPictures.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace Quorvane {
namespace {

// A texture wider than this is drawn from a smaller raster, scaled up; renderers refuse
// textures much larger, and no picture needs more.
constexpr int kMaxTexturePixels = 4096;

// Takes over the error and frees it, so the caller must not touch it afterwards; null gives the
// generic text.
std::string TakeError(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// cairo keeps premultiplied alpha; SDL blends straight alpha, on every renderer alike.
void Unpremultiply(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Zero alpha has no colour to recover and would divide by zero below.
            if (a == 0) {
                row[x] = 0;
            } else if (a < 255) {
                // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. The cap matters when a channel exceeds its alpha, which would otherwise
                // spill into the neighbouring channel.
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                row[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
            }
        }
    }
}

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::Load(const std::filesystem::path& file, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerror);
    if (!handle) {
        error = TakeError(gerror);
        return nullptr;
    }
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        // No absolute width and height: the view box gives the size in user units.
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength w, h;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    // Written as a negation so that NaN is refused as well as zero and negative sizes. No
    // SvgDocument owns the handle yet, so it is released by hand.
    if (!(width > 0 && height > 0)) {
        g_object_unref(handle);
        error = "the picture has no size (neither width and height nor a view box)";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here the document owns the
    // handle and its destructor releases it.
    return std::unique_ptr<SvgDocument>(
        new SvgDocument(handle, {static_cast<float>(width), static_cast<float>(height)}));
}

SvgDocument::~SvgDocument() {
    g_object_unref(handle_);
}

SurfacePtr SvgDocument::Rasterize(float scale, std::string& error) const {
    if (!(scale > 0)) {
        error = "invalid raster scale";
        return nullptr;
    }
    // A side of 30 units at scale 1.5 becomes 45 pixels. The lower bound of 1 keeps a tiny scale
    // from asking for an empty surface.
    const int w = std::clamp(static_cast<int>(std::lround(size_.x * scale)), 1, kMaxTexturePixels);
    const int h = std::clamp(static_cast<int>(std::lround(size_.y * scale)), 1, kMaxTexturePixels);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    // cairo's ARGB32 is a native-endian 32-bit word, the same layout as SDL's ARGB8888, so
    // cairo draws straight into the surface's pixels.
    if (surface->pitch != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)) {
        error = "unexpected surface pitch";
        return nullptr;
    }
    // cairo paints over what is already there, so the pixels must start fully transparent.
    SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(h));
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_ARGB32, w, h, surface->pitch);
    cairo_t* cr = cairo_create(target);
    // librsvg fits the document into this rectangle, so the scale reaches the drawing only through
    // w and h.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    GError* gerror = nullptr;
    const bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &gerror);
    cairo_destroy(cr);
    // The cairo surface only borrows the pixels: its drawing has to be finished, and the surface
    // gone, before Unpremultiply rewrites them or SurfacePtr frees them.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    if (!drawn) {
        error = TakeError(gerror);
        return nullptr;
    }
    Unpremultiply(surface.get());
    return surface;
}

PictureLibrary::PictureLibrary(const std::filesystem::path& folder) {
    std::error_code ec;
    // Passing ec to the constructor and to increment makes a missing or unreadable folder end the
    // loop, to be logged below, instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".svg" || !it->is_regular_file(ec)) continue;
        std::string error;
        auto document = SvgDocument::Load(path, error);
        if (!document) {
            EngineLog::Error("Cannot read the picture " + path.string() + ": " + error);
            continue;
        }
        entries_[path.stem().string()].document = std::move(document);
    }
    if (ec) EngineLog::Error("Cannot list the pictures in " + folder.string() + ": " + ec.message());
}

// SDL destroys a renderer's textures along with it, so the library must go, or be given another
// renderer, before the renderer does.
PictureLibrary::~PictureLibrary() {
    DropTextures();
}

Vec2 PictureLibrary::Size(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? Vec2{} : it->second.document->size();
}

std::vector<std::string> PictureLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Passing the same renderer again keeps every texture. With nullptr, Get returns nothing until a
// renderer is set.
void PictureLibrary::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    DropTextures();
    renderer_ = renderer;
}

// Rasters at the old scale stay until Get sees that their rasterScale differs. Larger ones go at
// once, because the same step number now means another size.
void PictureLibrary::SetRasterScale(float scale) {
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    // The steps count from the current scale: the larger rasters of another are of no use.
    for (auto& [name, entry] : entries_) {
        // Raster holds a bare texture pointer, so clearing the vector alone would leak the
        // textures and leave the totals too high.
        for (Larger& larger : entry.larger) Release(larger);
        entry.larger.clear();
    }
}

// On failure the texture stays null, which is how the callers remember a failed raster; they pass
// in an empty one.
bool PictureLibrary::Rasterize(const std::string& name, const Entry& entry, float scale, Raster& raster) {
    std::string error;
    SurfacePtr surface = entry.document->Rasterize(scale, error);
    if (surface) {
        raster.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
        if (!raster.texture) error = SDL_GetError();
    }
    if (!raster.texture) {
        EngineLog::Error("Cannot draw the picture " + name + ": " + error);
        return false;
    }
    SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
    raster.pixels = {surface->w, surface->h};
    raster.opaque = true;
    for (int y = 0; y < surface->h && raster.opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 255) {
                raster.opaque = false;
                break;
            }
    }
    // Moved last, since the opacity scan above still reads the surface. Without KeepSurfaces it is
    // freed on return.
    if (keepSurfaces_) raster.surface = std::move(surface);
    return true;
}

const PictureLibrary::Raster* PictureLibrary::Get(const std::string& name, Vec2 drawn) {
    auto it = entries_.find(name);
    if (it == entries_.end() || !renderer_) return nullptr;
    Entry& e = it->second;
    // Up to about 3 % over the raster passes for its size (the rounding of a raster's sides
    // is of that order); from there on the steps are rounded up, so a raster is never
    // stretched by more than that.
    const Vec2 size = e.document->size();
    // The side stretched most decides. A 100 × 50 picture at scale 2, drawn at 250 × 125, gives
    // 2.5 / 2 = 1.25. The default `drawn` gives 0 and so the raster at the current scale.
    const float ratio = std::max(drawn.x / size.x, drawn.y / size.y) / scale_;
    if (ratio > 1.03f) {
        // No side past kMaxTexturePixels: a picture drawn larger still is stretched from that.
        const float largest = std::log2(kMaxTexturePixels / std::max(size.x, size.y) / scale_);
        // Subtracting 0.35 of a step is the same 3 % allowance, as 2^(0.35/8) is about 1.03. For a
        // ratio of 1.25: 0.322 · 8 − 0.35 = 2.23, rounded up to step 3, which is 1.30 times the
        // current scale.
        const float wanted = std::ceil(std::min(std::log2(ratio), largest) * kStepsPerDoubling - 0.35f);
        // Rounding the limit down keeps the chosen step within the texture size. If the current
        // scale already exceeds it, the limit is negative and the raster at that scale is used.
        const int step = std::min(static_cast<int>(std::max(wanted, 0.0f)),
                                  static_cast<int>(std::floor(largest * kStepsPerDoubling)));
        if (step > 0) return GetLarger(name, e, step);
    }
    // Not reached when a larger raster is returned, so NextFrame can tell that this one has fallen
    // out of use.
    e.lastDrawn = frame_;
    if (e.rasterScale != scale_) {
        if (e.raster.texture) SDL_DestroyTexture(e.raster.texture);
        e.raster = {};
        // Set before the attempt: after a failure the scales match, and later calls return nullptr
        // without trying or logging again.
        e.rasterScale = scale_;
        if (!Rasterize(name, e, scale_, e.raster)) return nullptr;
    }
    return e.raster.texture ? &e.raster : nullptr;
}

// The result points into e.larger, so it holds only until that vector next changes, which another
// Get or NextFrame can cause.
const PictureLibrary::Raster* PictureLibrary::GetLarger(const std::string& name, Entry& e, int step) {
    for (Larger& larger : e.larger)
        if (larger.step == step) {
            larger.lastDrawn = frame_;
            return larger.raster.texture ? &larger.raster : nullptr;
        }
    const float scale = scale_ * std::exp2(static_cast<float>(step) / kStepsPerDoubling);
    const Vec2 size = e.document->size();
    // Must come before emplace_back: MakeRoom may erase from this same vector, which would
    // invalidate the reference taken below.
    MakeRoom(static_cast<std::size_t>(std::lround(size.x * scale)) *
             static_cast<std::size_t>(std::lround(size.y * scale)));
    Larger& larger = e.larger.emplace_back();
    larger.step = step;
    larger.lastDrawn = frame_;
    if (!Rasterize(name, e, scale, larger.raster)) return nullptr;
    // Counted only on success, to match Release, which ignores entries without a texture.
    ++largerCount_;
    largerPixels_ += static_cast<std::size_t>(larger.raster.pixels.width) *
                     static_cast<std::size_t>(larger.raster.pixels.height);
    return &larger.raster;
}

void PictureLibrary::Release(Larger& larger) {
    if (!larger.raster.texture) return;
    SDL_DestroyTexture(larger.raster.texture);
    --largerCount_;
    largerPixels_ -= static_cast<std::size_t>(larger.raster.pixels.width) *
                     static_cast<std::size_t>(larger.raster.pixels.height);
    larger.raster = {};
}

// At 2560 × 1440 a raster has 3,686,400 pixels: four fit the budget of 16,777,216, and a fifth
// pushes out the oldest. A request above the whole budget empties the store and is still made.
void PictureLibrary::MakeRoom(std::size_t pixels) {
    while (largerCount_ > 0 && largerPixels_ + pixels > kLargerPixelBudget) {
        Entry* oldestEntry = nullptr;
        std::size_t oldest = 0;
        for (auto& [name, entry] : entries_)
            for (std::size_t i = 0; i < entry.larger.size(); ++i)
                if (entry.larger[i].raster.texture &&
                    (!oldestEntry || entry.larger[i].lastDrawn < oldestEntry->larger[oldest].lastDrawn)) {
                    oldestEntry = &entry;
                    oldest = i;
                }
        if (!oldestEntry) break;
        Release(oldestEntry->larger[oldest]);
        oldestEntry->larger.erase(oldestEntry->larger.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
}

void PictureLibrary::NextFrame() {
    // The sweep runs on multiples of 60, so a raster may outlive its limit: last drawn in frame 1,
    // it has aged 119 at frame 120 and goes at frame 180.
    ++frame_;
    // A sweep every second is enough to keep memory from creeping up.
    if (frame_ % 60 != 0 || largerCount_ == 0) return;
    for (auto& [name, entry] : entries_) {
        if (entry.larger.empty()) continue;
        std::erase_if(entry.larger, [&](Larger& larger) {
            if (frame_ - larger.lastDrawn < kLargerKeepFrames) return false;
            // Has to happen inside the predicate, while the element still holds its texture and
            // size.
            Release(larger);
            return true;
        });
        // A background drawn larger than the design fit would otherwise hold both sizes.
        if (!entry.larger.empty() && entry.raster.texture && frame_ - entry.lastDrawn >= kLargerKeepFrames) {
            SDL_DestroyTexture(entry.raster.texture);
            entry.raster = {};
            // scale_ is always above 0, so this never matches it and the next Get at the current
            // scale rasterises afresh.
            entry.rasterScale = 0;
        }
    }
}

SDL_Texture* PictureLibrary::Texture(const std::string& name, Size2i* pixels) {
    const Raster* raster = Get(name);
    if (pixels) *pixels = raster ? raster->pixels : Size2i{};
    return raster ? raster->texture : nullptr;
}

// Counts pictures, not textures: one with a raster at the current scale and three larger ones adds
// 1.
std::size_t PictureLibrary::textureCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) {
        return kv.second.raster.texture != nullptr ||
               std::any_of(kv.second.larger.begin(), kv.second.larger.end(),
                           [](const Larger& l) { return l.raster.texture != nullptr; });
    }));
}

void PictureLibrary::DropTextures() {
    for (auto& [name, entry] : entries_) {
        if (entry.raster.texture) SDL_DestroyTexture(entry.raster.texture);
        entry.raster = {};
        // Also forgets earlier failures, so those pictures are tried again. The parsed documents
        // stay.
        entry.rasterScale = 0;
        for (Larger& larger : entry.larger) Release(larger);
        entry.larger.clear();
    }
}

}  // namespace Quorvane
