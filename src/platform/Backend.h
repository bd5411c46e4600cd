#pragma once
// One backend drives the engine: a window (SDL2) or nothing at all (headless). The
// engine asks it, once per frame, how much real time passed and what the pointer and the keys
// did, and hands it the frame's drawing.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Renderer.h"

namespace Quorvane {

class Backend {
public:
    virtual ~Backend() = default;
    // Waits for the next frame as the target frame rate asks and returns the real seconds
    // since the previous one.
    virtual double WaitNextFrame(int targetFrameRate) = 0;
    // Appends this frame's pointer events; sets quit when the player closed the game.
    virtual void PollEvents(std::vector<PointerEvent>& events, bool& quit) = 0;
    // Appends the key events (and the loss of the window's focus) that came with the last
    // PollEvents, in order. A backend without a keyboard reports none.
    virtual void PollKeys(std::vector<KeyEvent>& keys) { (void)keys; }
    virtual Size2i ScreenSize() const = 0;  // logical pixels
    // The part of the screen hidden or hard to reach on this device; backgrounds still fill it.
    virtual ScreenInsets SafeArea() const { return {}; }
    virtual Renderer* renderer() = 0;       // nullptr: nothing is drawn
    // False: frames are drawn only when the engine is asked to (Engine::DrawFrame), as for a
    // headless screenshot, which keeps only the frame it ends on.
    virtual bool DrawsEveryFrame() const { return true; }
    virtual AudioDevice& audio() = 0;
    // A two-button question; the answer arrives through the callback (true: yes).
    virtual void ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                                const std::string& no, std::function<void(bool)> answer) = 0;
    virtual void Present() {}
};

}  // namespace Quorvane
