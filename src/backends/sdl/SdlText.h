#pragma once
// UI text drawn with SDL_ttf in the system's fonts (see SystemFonts). A text is rendered
// once per (text, pixel size, colour) into a texture and kept in a cache of bounded size
// that forgets the least recently drawn first; opacity is applied when drawing, so fading
// text reuses its texture.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/sdl/SvgPictures.h"
#include "backends/sdl/SystemFonts.h"
#include "engine/Math.h"
#include "platform/Renderer.h"

namespace Quorvane {

class TextRenderer {
public:
    static constexpr std::size_t kDefaultCacheSize = 256;

    explicit TextRenderer(const GameFonts& fonts = SystemFonts::ForGame(),
                          std::size_t cacheSize = kDefaultCacheSize);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when no font could be opened; then no text is drawn.
    bool ok() const { return ok_; }

    // Textures are made for this renderer; changing it drops the cache.
    void SetRenderer(SDL_Renderer* renderer);

    struct Rendered {
        SDL_Texture* texture = nullptr;
        Size2i pixels;
    };
    // The text's texture (rendered if not cached), or an empty result for empty text or a
    // failure. Lines are separated by '\n' and aligned among themselves as asked; with a wrap
    // width above 0, a line wider than it also breaks at its last space that fits.
    Rendered Get(std::string_view text, int pixelSize, SDL_Color color, TextAlign align, int wrapPixels = 0);

    // The text on a fresh surface, without caching (tests, tools).
    SurfacePtr RenderSurface(std::string_view text, int pixelSize, SDL_Color color, TextAlign align,
                             int wrapPixels = 0);

    // Forgets every rendered text (the renderer lost its textures).
    void DropCache();

    std::size_t cachedCount() const { return lru_.size(); }
    std::size_t cacheCapacity() const { return capacity_; }

private:
    struct Key {
        std::string text;
        int size;
        uint32_t rgb;
        TextAlign align;
        int wrap;
    };
    struct KeyView {
        std::string_view text;
        int size;
        uint32_t rgb;
        TextAlign align;
        int wrap;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(View(k)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a).text == View(b).text && View(a).size == View(b).size &&
                   View(a).rgb == View(b).rgb && View(a).align == View(b).align && View(a).wrap == View(b).wrap;
        }
    };
    static KeyView View(const Key& k) { return {k.text, k.size, k.rgb, k.align, k.wrap}; }
    static KeyView View(const KeyView& k) { return k; }

    struct Entry {
        Key key;
        Rendered rendered;
    };
    struct FontPair {
        TTF_Font* primary = nullptr;
        TTF_Font* fallback = nullptr;
    };
    FontPair Fonts(int pixelSize);
    void CloseFonts();

    GameFonts fonts_;
    bool ok_ = false;
    bool ttfStarted_ = false;
    std::size_t capacity_;
    SDL_Renderer* renderer_ = nullptr;
    std::map<int, FontPair> open_;  // by pixel size
    std::list<Entry> lru_;          // most recently drawn first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEqual> index_;
};

}  // namespace Quorvane
