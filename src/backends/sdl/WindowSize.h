#pragma once
// The size the player's window opens at: the one it was left at, when the store remembers a
// believable one, else the design size made to fit the display. The store is the game's own
// (PlayerPrefs), so the window comes back as the player left it, in a window or fullscreen.
#include <optional>
#include <string>

#include "platform/Math.h"

namespace Quorvane {

// A remembered side outside these is damage, not a window anyone had.
inline constexpr int kMinWindowSide = 200;
inline constexpr int kMaxWindowSide = 16384;

inline constexpr const char* kWindowWidthKey = "windowWidth";
inline constexpr const char* kWindowHeightKey = "windowHeight";
inline constexpr const char* kWindowFullscreenKey = "windowFullscreen";

struct WindowState {
    std::optional<Size2i> size;  // the windowed size, logical pixels; none on a first start
    bool fullscreen = false;
};

// A first start: the design size, scaled down with its shape kept to 90 % of the usable area
// of the display when it does not fit there whole.
Size2i FirstWindowSize(Size2i usable);
// The window to open on a display whose usable area is `usable`: the remembered size no larger
// than that area, or the first start's.
Size2i OpeningWindowSize(const WindowState& remembered, Size2i usable);

// What the store remembers of the window. A value that is missing reads as a first start; one
// that is out of range or of the wrong type is logged (EngineLog) and left out.
WindowState ReadWindowState();
// Saves the windowed size and whether the window is fullscreen.
void SaveWindowState(Size2i windowed, bool fullscreen);

}  // namespace Quorvane
