#pragma once
// The game's pictures: the SVG files of the art folder, found by file stem ("ChipRed" is
// art/ChipRed.svg). Every file is parsed once when the library is made; a picture is
// rasterised into an SDL texture the first time it is drawn, at the window's current
// pixel scale, and again whenever that scale changes, so it stays crisp at any window
// size and density. A picture drawn larger than that (a board zoomed to fill a tall
// screen, a chip popping) gets a raster of its own at the size it is drawn, from a few
// fixed steps so that a tween of its scale rasterises once per step, not once per frame;
// those larger rasters are let go when they have not been drawn for a while.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

typedef struct _RsvgHandle RsvgHandle;

namespace Quorvane {

// An SDL surface that frees itself.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class SvgDocument {
public:
    // nullptr, with the reason in `error`, when the file cannot be read or parsed.
    static std::unique_ptr<SvgDocument> Load(const std::filesystem::path& file, std::string& error);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The document's own width and height in user units (design units for our art).
    Vec2 size() const { return size_; }
    // A straight-alpha ARGB8888 surface of round(size × scale) pixels, or nullptr.
    SurfacePtr Rasterize(float scale, std::string& error) const;

private:
    SvgDocument(RsvgHandle* handle, Vec2 size) : handle_(handle), size_(size) {}
    RsvgHandle* handle_;
    Vec2 size_;
};

class PictureLibrary {
public:
    // Parses every .svg file of the folder; files that fail are reported through
    // EngineLog::Error and left out.
    explicit PictureLibrary(const std::filesystem::path& folder);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    bool Has(const std::string& name) const { return entries_.count(name) != 0; }
    // Design units; {0, 0} for an unknown name.
    Vec2 Size(const std::string& name) const;
    // Every picture name, sorted.
    std::vector<std::string> Names() const;

    // Textures are made for this renderer; changing it drops the old ones.
    void SetRenderer(SDL_Renderer* renderer);
    // Device pixels per design unit; textures made at another scale are remade on use.
    void SetRasterScale(float scale);
    float rasterScale() const { return scale_; }
    // Software targets draw pictures from their pixels: keep the rasters then.
    void KeepSurfaces(bool keep) { keepSurfaces_ = keep; }

    struct Raster {
        SDL_Texture* texture = nullptr;
        SurfacePtr surface;  // only with KeepSurfaces
        Size2i pixels;
        bool opaque = false;  // no pixel lets anything through
    };
    // The picture at the current scale (rasterised if needed), or nullptr when the name is
    // unknown or rasterising failed. `drawn` is the size in device pixels the picture is about
    // to be drawn at: when that is larger than the raster at the current scale, the raster
    // is one at least as large (to a few per cent), never a small one stretched.
    const Raster* Get(const std::string& name, Vec2 drawn = {});
    // The picture's texture at the current scale, as Get; `pixels` receives its size.
    SDL_Texture* Texture(const std::string& name, Size2i* pixels = nullptr);
    // How many pictures hold a texture now, and how many larger rasters are held (tests,
    // diagnostics).
    std::size_t textureCount() const;
    std::size_t largerCount() const { return largerCount_; }
    // Device pixels held by the larger rasters; bounded by kLargerPixelBudget.
    std::size_t largerPixels() const { return largerPixels_; }
    // Once a frame: larger rasters not drawn for kLargerKeepFrames frames are let go, and so is
    // the raster at the current scale of a picture that is drawn only larger now.
    void NextFrame();
    // Forgets every texture (the renderer lost them); pictures are rasterised again on use.
    void DropTextures();

    // Raster steps above the current scale: 2^(1/8), about 9 % apart.
    static constexpr int kStepsPerDoubling = 8;
    static constexpr int kLargerKeepFrames = 120;
    // 64 MB of ARGB pixels: a full-screen background at 2560 × 1440 a few times over.
    static constexpr std::size_t kLargerPixelBudget = 16u << 20;

private:
    struct Larger {
        int step = 0;  // steps above the current scale
        Raster raster;
        uint64_t lastDrawn = 0;  // frame
    };
    struct Entry {
        std::unique_ptr<SvgDocument> document;
        Raster raster;  // a failed raster leaves no texture and is not retried at the same scale
        float rasterScale = 0;
        uint64_t lastDrawn = 0;      // frame the raster at the current scale was last asked for
        std::vector<Larger> larger;  // at rasterScale's steps; a failed one keeps no texture
    };
    // A texture of the document at `scale` into `raster`; false (logged) on failure.
    bool Rasterize(const std::string& name, const Entry& entry, float scale, Raster& raster);
    const Raster* GetLarger(const std::string& name, Entry& entry, int step);
    void Release(Larger& larger);
    // Lets go of the least recently drawn larger rasters until `pixels` more fit the budget.
    void MakeRoom(std::size_t pixels);

    std::unordered_map<std::string, Entry> entries_;
    SDL_Renderer* renderer_ = nullptr;
    float scale_ = 1;
    bool keepSurfaces_ = false;
    uint64_t frame_ = 0;
    std::size_t largerCount_ = 0;
    std::size_t largerPixels_ = 0;
};

}  // namespace Quorvane
