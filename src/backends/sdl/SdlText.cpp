/*
 * Renders UTF-8 text into SDL surfaces with SDL_ttf and caches the resulting textures. Text is
 * wrapped if asked, split at newlines, and each line divided into runs of the primary or the
 * fallback font, which are then blended onto one surface along a shared baseline. Get adds a
 * least-recently-used cache around that work, and its textures belong to the cache, so callers
 * must not destroy them. Fonts are opened once per pixel size and kept separately from the
 * textures. Changing the SDL renderer empties the texture cache.
 */
#include "backends/sdl/SdlText.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"

namespace Quorvane {
namespace {

constexpr int kMaxPixelSize = 512;
constexpr std::size_t kMaxOpenSizes = 16;

// The next code point of UTF-8 text; malformed bytes read as U+FFFD, one byte each.
uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    // The high bits of the first byte give the sequence length; 0 marks a byte that cannot start
    // one. The caller must pass an index inside the text.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xe ? 3 : (b0 >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xfffd;
    }
    // The mask keeps the payload bits of the first byte. For EA B0 80 the length is 3 and the mask
    // 0x0f, leaving 0xa; the next bytes add six bits each, giving 0x2b0 and then 0xac00.
    uint32_t cp = length == 1 ? b0 : b0 & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        const uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xc0) != 0x80) {
            // Only the first byte is skipped, so the byte that broke the sequence is read again
            // and may start a valid character.
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// A piece of a line in one font. The font is borrowed from the open sizes and dangles once
// CloseFonts runs, so runs must not be kept beyond one rendering.
struct Run {
    TTF_Font* font;
    std::string text;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;
    int width = 0, ascent = 0, height = 0;
};

// Spaces and punctuation, which belong to whichever script surrounds them.
bool IsNeutral(uint32_t cp) {
    if (cp < 0x80) return !((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
    return (cp >= 0x2000 && cp <= 0x206f) || (cp >= 0x3000 && cp <= 0x303f);
}

// Splits a line into runs of one font each: the primary font wherever it has the glyph,
// the fallback where only the fallback has it. Spaces and punctuation stay in the current
// run, so they do not break a Korean phrase apart.
Line LayOut(std::string_view text, TTF_Font* primary, TTF_Font* fallback) {
    // The primary font must not be null, while the fallback may be. A character that neither font
    // has goes to the primary. With Hangul only in the fallback, "가, A" becomes two runs: the
    // comma and space stay with the fallback if it has them, and the A returns to the primary.
    Line line;
    TTF_Font* current = nullptr;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const uint32_t cp = NextCodePoint(text, i);
        TTF_Font* font = primary;
        if (fallback) {
            if (current && IsNeutral(cp) && TTF_GlyphIsProvided32(current, cp))
                font = current;
            else if (!TTF_GlyphIsProvided32(primary, cp) && TTF_GlyphIsProvided32(fallback, cp))
                font = fallback;
        }
        if (font != current || line.runs.empty()) {
            line.runs.push_back({font, {}});
            current = font;
        }
        line.runs.back().text.append(text.substr(start, i - start));
    }
    // Both fonts count even when only one is used, so lines keep the same height whatever their
    // script, and an empty line still takes up space.
    for (TTF_Font* font : {primary, fallback})
        if (font) {
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            line.height = std::max(line.height, TTF_FontLineSkip(font));
        }
    for (Run& run : line.runs) {
        int h = 0;
        // A run that cannot be measured gets no width, and RenderSurface then leaves it out.
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &run.width, &h) != 0) run.width = 0;
        line.width += run.width;
    }
    return line;
}

// The text with each line wider than `wrapPixels` broken at its last space that fits (a word
// wider than the whole width stays on a line of its own).
std::string Wrapped(std::string_view text, int wrapPixels, TTF_Font* primary, TTF_Font* fallback) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        std::string current;
        // The bound includes the line's end, so an empty line passes once and a trailing space
        // yields a last empty piece that preserves it.
        for (std::size_t word = 0; word <= line.size();) {
            std::size_t next = line.find(' ', word);
            if (next == std::string_view::npos) next = line.size();
            const std::string_view piece = line.substr(word, next - word);
            std::string candidate = current.empty() ? std::string(piece) : current + " " + std::string(piece);
            // The whole candidate is measured again rather than adding up word widths, since font
            // runs and kerning depend on the neighbours. If "aa bb" fits but "aa bb cc" does not,
            // the result is "aa bb", a newline and "cc".
            if (!current.empty() && LayOut(candidate, primary, fallback).width > wrapPixels) {
                out += current + "\n";
                current = std::string(piece);
            } else {
                current = std::move(candidate);
            }
            word = next + 1;
        }
        out += current;
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace

std::size_t TextRenderer::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    // Sizes are at most 512 here, so the shifted size stays at or below 2048, under the bit where
    // the wrap width begins.
    h ^= std::hash<uint64_t>{}((static_cast<uint64_t>(k.rgb) << 32) ^ (static_cast<uint64_t>(k.size) << 2) ^
                               (static_cast<uint64_t>(k.wrap) << 12) ^ static_cast<uint64_t>(k.align)) +
         0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The capacity is at least 1 because Get evicts right after inserting; with 0 it would destroy the
// texture it is about to return.
TextRenderer::TextRenderer(const GameFonts& fonts, std::size_t cacheSize)
    : fonts_(fonts), capacity_(std::max<std::size_t>(cacheSize, 1)) {
    if (TTF_Init() != 0) {
        EngineLog::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    if (!fonts_.primary) {
        EngineLog::Error("No usable system font was found; texts are not drawn");
        return;
    }
    // Open one size now, so that an unreadable font file is reported at start-up.
    ok_ = Fonts(24).primary != nullptr;
}

// Fonts have to be closed before TTF_Quit, and that is called only if TTF_Init succeeded.
TextRenderer::~TextRenderer() {
    DropCache();
    CloseFonts();
    if (ttfStarted_) TTF_Quit();
}

// Textures work only with the renderer that made them, so a change drops them first, while the old
// renderer must still exist. Setting the same renderer again keeps the cache.
void TextRenderer::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    DropCache();
    renderer_ = renderer;
}

TextRenderer::FontPair TextRenderer::Fonts(int pixelSize) {
    if (auto it = open_.find(pixelSize); it != open_.end()) return it->second;
    // A seventeenth size closes all the others, so a FontPair from an earlier call may no longer
    // be used after this one.
    if (open_.size() >= kMaxOpenSizes) CloseFonts();  // rendered texts keep their textures
    FontPair pair;
    if (fonts_.primary) {
        pair.primary = TTF_OpenFontIndex(fonts_.primary->file.c_str(), pixelSize, fonts_.primary->faceIndex);
        if (!pair.primary) {
            EngineLog::Error("Cannot open the font " + fonts_.primary->file.string() + ": " + TTF_GetError());
            // Clearing the flag makes later requests return at once, instead of trying and logging
            // the same failure every frame.
            ok_ = false;
            return pair;
        }
    }
    if (fonts_.fallback)
        pair.fallback =
            TTF_OpenFontIndex(fonts_.fallback->file.c_str(), pixelSize, fonts_.fallback->faceIndex);
    // The pair is stored even if the fallback did not open; its null pointer then makes LayOut use
    // the primary font alone.
    open_[pixelSize] = pair;
    return pair;
}

void TextRenderer::CloseFonts() {
    for (auto& [size, pair] : open_) {
        if (pair.primary) TTF_CloseFont(pair.primary);
        if (pair.fallback) TTF_CloseFont(pair.fallback);
    }
    open_.clear();
}

// The entries hold plain pointers, so each texture is destroyed by hand before the list goes.
// Their renderer must still be alive.
void TextRenderer::DropCache() {
    for (Entry& e : lru_)
        if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
    lru_.clear();
    index_.clear();
}

SurfacePtr TextRenderer::RenderSurface(std::string_view text, int pixelSize, SDL_Color color, TextAlign align,
                                       int wrapPixels) {
    if (!ok_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const FontPair fonts = Fonts(pixelSize);
    if (!fonts.primary) return nullptr;
    // Declared outside the block because the text view points into it for the rest of the method.
    std::string wrapped;
    if (wrapPixels > 0) {
        wrapped = Wrapped(text, wrapPixels, fonts.primary, fonts.fallback);
        text = wrapped;
    }
    color.a = 255;  // opacity is applied when the texture is drawn

    std::vector<Line> lines;
    int width = 0, height = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(LayOut(text.substr(start, end == std::string_view::npos ? end : end - start),
                               fonts.primary, fonts.fallback));
        width = std::max(width, lines.back().width);
        height += lines.back().height;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Text made only of newlines has height but no width, and SDL cannot make a useful surface
    // from it.
    if (width <= 0 || height <= 0) return nullptr;

    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    // Transparent pixels of the text's own colour, so that blending the glyphs over them
    // leaves straight-alpha edges in that colour rather than darkened ones.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, 0));
    int y = 0;
    for (const Line& line : lines) {
        // In a surface 100 wide, a line of 60 starts at 0, 40 or 20 for left, right or centred
        // text.
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? width - line.width
                                            : (width - line.width) / 2;
        for (const Run& run : line.runs) {
            if (run.width > 0) {
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), color));
                if (glyphs) {
                    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
                    // Lowers a run whose font has the smaller ascent so that baselines meet: with
                    // a line ascent of 20 and a font ascent of 16 it starts 4 pixels further down.
                    SDL_Rect at{x, y + line.ascent - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs.get(), nullptr, surface.get(), &at);
                }
            }
            x += run.width;
        }
        y += line.height;
    }
    return surface;
}

TextRenderer::Rendered TextRenderer::Get(std::string_view text, int pixelSize, SDL_Color color, TextAlign align,
                                         int wrapPixels) {
    if (!ok_ || !renderer_ || text.empty()) return {};
    // Clamping comes before the key is built, so sizes 600 and 512 share one entry, as do all wrap
    // widths of 0 or less.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapPixels = std::max(wrapPixels, 0);
    // Alpha is left out of the key, so a text that fades reuses one texture.
    const uint32_t rgb = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    // The view borrows the caller's characters; a copy is made only when the lookup misses.
    const KeyView view{text, pixelSize, rgb, align, wrapPixels};
    if (auto it = index_.find(view); it != index_.end()) {
        // Moves the entry to the front as the most recently used. Splicing relinks the node, so
        // the iterators stored in the index stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->rendered;
    }
    Rendered rendered;
    if (SurfacePtr surface = RenderSurface(text, pixelSize, color, align, wrapPixels)) {
        rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
        rendered.pixels = {surface->w, surface->h};
        if (rendered.texture) {
            SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
            // DrawText may stretch, shrink or turn the texture, so it is filtered linearly.
            SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
        }
    }
    // Failures are cached too, so that a text that cannot be drawn costs nothing per frame.
    lru_.push_front({Key{std::string(text), pixelSize, rgb, align, wrapPixels}, rendered});
    index_.emplace(lru_.front().key, lru_.begin());
    while (lru_.size() > capacity_) {
        Entry& last = lru_.back();
        if (last.rendered.texture) SDL_DestroyTexture(last.rendered.texture);
        // The key is part of the list entry, so the index must let go of it before the entry is
        // removed.
        index_.erase(last.key);
        lru_.pop_back();
    }
    return rendered;
}

}  // namespace Quorvane
