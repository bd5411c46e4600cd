/*
 * Works out the size the window opens at and keeps the player's last size and mode in PlayerPrefs.
 * ReadWindowState checks what was stored and passes on just what is usable; OpeningWindowSize then
 * fits that to the display, or falls back to FirstWindowSize when no size came through.
 * SaveWindowState writes the same three keys for the next start.
 */
#include "backends/sdl/WindowSize.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "backends/sdl/SdlRenderer.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace Quorvane {

Size2i FirstWindowSize(Size2i usable) {
    if (usable.width <= 0 || usable.height <= 0) return kDesignSize;  // the display would not say
    if (kDesignSize.width <= usable.width && kDesignSize.height <= usable.height) return kDesignSize;
    // The tighter side sets the scale for both, which keeps the shape: a usable area half the
    // design width and three quarters of its height gives 0.9 * 0.5 = 0.45.
    const double fit = 0.9 * std::min(static_cast<double>(usable.width) / kDesignSize.width,
                                      static_cast<double>(usable.height) / kDesignSize.height);
    return {std::max(1, static_cast<int>(std::floor(kDesignSize.width * fit))),
            std::max(1, static_cast<int>(std::floor(kDesignSize.height * fit)))};
}

Size2i OpeningWindowSize(const WindowState& remembered, Size2i usable) {
    if (!remembered.size) return FirstWindowSize(usable);
    if (usable.width <= 0 || usable.height <= 0) return *remembered.size;
    // Each side is cut on its own, so the shape may change: 1600 × 900 on a usable 1280 × 1000
    // opens at 1280 × 900.
    return {std::min(remembered.size->width, usable.width), std::min(remembered.size->height, usable.height)};
}

WindowState ReadWindowState() {
    WindowState state;
    const bool hasWidth = PlayerPrefs::HasKey(kWindowWidthKey), hasHeight = PlayerPrefs::HasKey(kWindowHeightKey);
    // Neither key is a first start and stays silent; one key alone leaves the other side at
    // INT_MIN, so the pair is refused and logged.
    if (hasWidth || hasHeight) {
        // A value of another type reads as the default, which is out of range.
        const int w = PlayerPrefs::GetInt(kWindowWidthKey, INT_MIN);
        const int h = PlayerPrefs::GetInt(kWindowHeightKey, INT_MIN);
        auto fits = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
        if (fits(w) && fits(h)) {
            state.size = Size2i{w, h};
        } else {
            auto told = [](bool has, int side) {
                return !has ? std::string("none") : side == INT_MIN ? std::string("not a number") : std::to_string(side);
            };
            EngineLog::Error("The remembered window size (" + told(hasWidth, w) + " × " + told(hasHeight, h) +
                             ") is not one a window can have (each side " + std::to_string(kMinWindowSide) + " to " +
                             std::to_string(kMaxWindowSide) + "); the window opens at its first size");
        }
    }
    if (PlayerPrefs::HasKey(kWindowFullscreenKey)) {
        const int fullscreen = PlayerPrefs::GetInt(kWindowFullscreenKey, INT_MIN);
        if (fullscreen == 0 || fullscreen == 1)
            state.fullscreen = fullscreen == 1;
        else
            EngineLog::Error("The remembered fullscreen setting is neither 0 nor 1; the window opens in a window");
    }
    return state;
}

void SaveWindowState(Size2i windowed, bool fullscreen) {
    PlayerPrefs::SetInt(kWindowWidthKey, windowed.width);
    PlayerPrefs::SetInt(kWindowHeightKey, windowed.height);
    PlayerPrefs::SetInt(kWindowFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace Quorvane
