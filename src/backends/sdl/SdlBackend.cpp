/*
 * Opens the window and runs its input, sound, pacing and frame output on SDL2. Create builds the
 * parts in the order they depend on each other, and the destructor takes apart however much of
 * that was built. PollEvents turns SDL's events into pointer events for its caller and key events
 * in keys_, which PollKeys then hands over, so keys from keyboard and controllers arrive through
 * one queue. Present puts a drawn frame on the window and WaitNextFrame times the next. screen_,
 * kept by UpdateScreen, is shared by drawing and input: pointer positions are measured against it,
 * with y counted from the bottom.
 */
#include "backends/sdl/SdlBackend.h"

#include "backends/sdl/MouseButtonOwner.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "backends/sdl/LostDisplay.h"
#include "backends/sdl/MouseButtonOwner.h"
#include "backends/sdl/PngFile.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/WindowSize.h"
#include "engine/Log.h"
#include "platform/Device.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {

// What the device tells about itself: the operating system and the player's language.
void DescribeDevice() {
    DeviceInfo& device = Device();
    // SDL's platform name is matched exactly; any name not listed below counts as Linux.
    const std::string platform = SDL_GetPlatform();
    if (platform == "Windows")
        device.platform = RuntimePlatform::WindowsPlayer;
    else if (platform == "Mac OS X")
        device.platform = RuntimePlatform::OSXPlayer;
    else if (platform == "Android")
        device.platform = RuntimePlatform::Android;
    else if (platform == "iOS")
        device.platform = RuntimePlatform::IPhonePlayer;
    else
        device.platform = RuntimePlatform::LinuxPlayer;
    // SDL's name followed by the kernel release, such as "Linux 6.1.0"; the name alone when uname
    // fails.
    std::string os = platform;
    struct utsname name;
    if (uname(&name) == 0) os += std::string(" ") + name.release;
    device.operatingSystem = os;

    // Matched against the language code alone, without the country: Brazilian and European
    // Portuguese are both "pt". A language not listed leaves device.language as it was.
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"ko", "Korean"}, {"en", "English"}, {"ja", "Japanese"},   {"zh", "Chinese"}, {"fr", "French"},
        {"de", "German"}, {"es", "Spanish"}, {"pt", "Portuguese"}, {"it", "Italian"}, {"ru", "Russian"}};
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the most preferred locale counts. SDL ends the list with an entry whose language is
        // null, so this test also covers an empty list.
        if (locales[0].language)
            for (const auto& [code, language] : kLanguages)
                if (std::strcmp(locales[0].language, code) == 0) device.language = language;
        // SDL returns the list and its strings as one allocation, so a single free releases
        // everything.
        SDL_free(locales);
    }
}

// F11, or Alt+Enter with either Alt and either Enter; a key held down switches once.
bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    const SDL_Keycode k = key.keysym.sym;
    return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

// Goes by keycode, the key's meaning in the current layout, not by its place on the keyboard. Keys
// without a game meaning give nullopt, and ReadKey drops them.
std::optional<Key> GameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        // The first press of F11 is taken by the fullscreen switch in PollEvents; its repeats and
        // its release still come through here.
        case SDLK_F11: return Key::F11;
        default: return std::nullopt;
    }
}

// Buttons not listed give nullopt, which ReadController ignores.
std::optional<PadButton> GameButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        default: return std::nullopt;
    }
}

// The first display's area without task bars and docks; an empty size when SDL cannot tell, which
// OpeningWindowSize is then given.
Size2i UsableDisplayArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

}  // namespace

// Null, with the reason logged, when video, window or renderer cannot be had; missing controllers
// or sound are not fatal. Each early return destroys the half-built backend, so every member the
// destructor looks at has to be either set or empty at that point.
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlWindowSettings& settings) {
    // A touch is reported once, as a finger; the mouse events SDL makes up for it are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, settings.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        EngineLog::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    LostDisplay::Watch();
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    // Set at once, so that the destructor shuts the video system down again if a later step fails.
    backend->videoStarted_ = true;
    Size2i size = settings.size;
    WindowState remembered;
    if (settings.remembered) {
        remembered = ReadWindowState();
        size = OpeningWindowSize(remembered, UsableDisplayArea());
    }
    backend->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!backend->window_) {
        EngineLog::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    // Recorded before any switch to fullscreen: UpdateScreen leaves windowed_ alone while
    // fullscreen, so a run that starts fullscreen would otherwise have no window size to go back
    // to or save.
    backend->windowed_ = size;
    if (settings.remembered) {
        backend->remembered_ = true;
        // No smaller than a remembered size may be, so whatever the player leaves it at comes back.
        SDL_SetWindowMinimumSize(backend->window_, kMinWindowSide, kMinWindowSide);
        if (remembered.fullscreen &&
            SDL_SetWindowFullscreen(backend->window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            EngineLog::Error(std::string("Cannot open the window fullscreen: ") + SDL_GetError());
    }
    if (!settings.softwareRenderer)
        backend->sdlRenderer_ =
            SDL_CreateRenderer(backend->window_, -1,
                               SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // Reached without a renderer either because software drawing was asked for or because the
    // accelerated one could not be made.
    if (!backend->sdlRenderer_) {
        backend->sdlRenderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
        backend->software_ = true;
    }
    if (!backend->sdlRenderer_) {
        EngineLog::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    // What the renderer says of itself overrides the guess made above.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(backend->sdlRenderer_, &info) == 0)
        backend->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Has to exist before UpdateScreen, which passes the screen size on to it.
    backend->drawing_ = std::make_unique<SdlRenderer>(
        backend->sdlRenderer_, settings.artFolder.empty() ? Paths::ContentDir() / "art" : settings.artFolder);
    backend->UpdateScreen();
    // Without controllers the keyboard still plays; the controllers already plugged in are
    // reported as added with the first events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        backend->controllersStarted_ = true;
    else
        EngineLog::Error(std::string("Cannot read game controllers: ") + SDL_GetError());
    // Never null: without a sound device this is the silent one.
    backend->audio_ = OpenAudioDevice();
    DescribeDevice();
    return backend;
}

SdlBackend::~SdlBackend() {
    // Answers still owed go out as no, so no one waits for a box that is gone.
    for (auto& [answer, yes] : answers_)
        if (answer) answer(false);
    // Saves the windowed size even when closing fullscreen, so the next run can leave fullscreen
    // to the same window.
    if (remembered_ && window_) SaveWindowState(windowed_, fullscreen());
    CloseControllers();
    // The tools and the drawing were both given the SDL renderer, so they go before it, and the
    // renderer goes before its window.
    gui_.reset();
    drawing_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Clips still held elsewhere keep the mixer open past this point, through the session they
    // share with the device.
    audio_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empty when there is no renderer or SDL cannot describe it.
std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    return sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_, &info) == 0 ? info.name : "";
}

// Sizes are in window units, the same as mouse positions, not in pixels: on a double-density
// display an 800 by 600 window stays 800 by 600 here, though its frame has 1600 by 1200 pixels. A
// window reporting no area keeps the last good size, so screen_ does not drop to zero.
void SdlBackend::UpdateScreen() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) screen_ = {w, h};
    if (w > 0 && h > 0 && !fullscreen()) windowed_ = screen_;
    drawing_->SetScreen(screen_);
}

// On failure nothing but the log changes. A 1280 by 720 window sent to a 1920 by 1080 display gets
// that as screen_, while windowed_ stays 1280 by 720 for the way back.
bool SdlBackend::ToggleFullscreen() {
    const bool toFullscreen = !fullscreen();
    const Size2i windowed = windowed_;
    if (SDL_SetWindowFullscreen(window_, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        EngineLog::Error(std::string(toFullscreen ? "Cannot go fullscreen: " : "Cannot leave fullscreen: ") +
                         SDL_GetError());
        return false;
    }
    // The whole screen's size must not become the window's.
    if (!toFullscreen) SDL_SetWindowSize(window_, windowed.width, windowed.height);
    // Put back from the copy taken before the switch; UpdateScreen then records the actual size
    // again if the window is no longer fullscreen.
    windowed_ = windowed;
    UpdateScreen();
    return true;
}

// Returns the seconds since the previous call, after waiting until at least one period has passed;
// a rate of zero or less means no waiting.
double SdlBackend::WaitNextFrame(int targetFrameRate) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // With no earlier frame to measure from, the first call does not wait and returns one nominal
    // period, a sixtieth of a second if no rate is set.
    if (lastFrame_ == 0) {
        lastFrame_ = SDL_GetPerformanceCounter();
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    if (targetFrameRate > 0) {
        // Sleep most of the way, then wait out the last two milliseconds more finely.
        const double period = 1.0 / targetFrameRate;
        for (;;) {
            const double left =
                period - static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / frequency;
            if (left <= 0) break;
            // The sleep stops a millisecond short because SDL_Delay may overrun. At 60 frames a
            // second with 5 ms gone, 11.67 ms are left and it sleeps 10; below 2 ms it only yields
            // and measures again.
            SDL_Delay(left > 0.002 ? static_cast<Uint32>((left - 0.001) * 1000.0) : 0);
        }
    }
    // Read again after the wait, so an overrun is part of the returned time and the next period
    // starts from the real moment.
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastFrame_) / frequency;
    lastFrame_ = now;
    return seconds;
}

// Maps SDL's arbitrary finger ids to small indices that hold while the finger is down. With
// fingers 0 and 1 down, lifting 0 leaves the other at 1, and the next finger gets 0. Without
// `assign`, an unknown finger gives -1.
int SdlBackend::FingerIndex(SDL_FingerID finger, bool assign) {
    for (const auto& [id, index] : fingers_)
        if (id == finger) return index;
    if (!assign) return -1;
    int index = 0;  // the smallest free one
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; }))
        ++index;
    fingers_.push_back({finger, index});
    return index;
}

// Ends every press in progress. Since fingers_ is emptied, later motion or lifting of those
// fingers is ignored until they are put down anew. The touch flag tells the mouse, index 0, from
// finger 0.
void SdlBackend::CancelPointers(std::vector<PointerEvent>& events) {
    for (const auto& [id, index] : fingers_) events.push_back({PointerEvent::Kind::Cancel, {}, true, index});
    fingers_.clear();
    if (mouseHeld_) events.push_back({PointerEvent::Kind::Cancel, {}, false, 0});
    mouseHeld_ = false;
}

// Only queues the key; it reaches the game through PollKeys.
void SdlBackend::ReadKey(const SDL_KeyboardEvent& key) {
    const std::optional<Key> game = GameKey(key.keysym.sym);
    if (!game) return;
    keys_.push_back({key.type == SDL_KEYDOWN ? KeyEvent::Kind::Down : KeyEvent::Kind::Up, *game, key.repeat != 0});
}

// Pads are told apart by SDL's instance id. Events from a pad that is not in controllers_ are
// dropped.
void SdlBackend::ReadController(const SDL_Event& e) {
    auto find = [this](SDL_JoystickID id) {
        return std::find_if(controllers_.begin(), controllers_.end(), [id](const Controller& c) { return c.id == id; });
    };
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event `which` is a device index, while in the others it is an instance id,
            // so the id has to be asked of the opened device.
            SDL_GameController* device = SDL_GameControllerOpen(e.cdevice.which);
            if (!device) {
                EngineLog::Error(std::string("Cannot open the game controller: ") + SDL_GetError());
                break;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(device));
            if (find(id) != controllers_.end()) {
                // SDL counts openings of the same device, so this undoes only the second one and
                // the pad stays open.
                SDL_GameControllerClose(device);  // reported twice (plugged in while starting)
                break;
            }
            controllers_.push_back(Controller{device, id, {}, 0, 0});
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = find(e.cdevice.which); it != controllers_.end()) {
                it->keys.Release(keys_);  // nothing stays held by a pad that is gone
                SDL_GameControllerClose(it->device);
                controllers_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto it = find(e.cbutton.which); it != controllers_.end())
                if (const std::optional<PadButton> button = GameButton(e.cbutton.button))
                    it->keys.Button(*button, e.type == SDL_CONTROLLERBUTTONDOWN, keys_);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto it = find(e.caxis.which); it != controllers_.end()) {
                // The axis runs from -32768 to 32767, so full left would come to slightly less
                // than -1 without the limit.
                const float value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->stickX = value;
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->stickY = -value;  // SDL's y points down
                else break;
                // An event brings one axis only; the other comes from what was stored earlier, so
                // the stick is judged as a whole.
                it->keys.Stick(it->stickX, it->stickY, keys_);
            }
            break;
        default:
            break;
    }
}

// Pads are closed while their subsystem still runs. Clearing the flag keeps a second call from
// shutting it down twice.
void SdlBackend::CloseControllers() {
    for (Controller& c : controllers_) SDL_GameControllerClose(c.device);
    controllers_.clear();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersStarted_ = false;
}

// Appends to what the caller already has and empties the queue. PollEvents fills that queue, so it
// has to run first for this frame's keys to be included.
void SdlBackend::PollKeys(std::vector<KeyEvent>& keys) {
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    keys_.clear();
}

void SdlBackend::PollEvents(std::vector<PointerEvent>& events, bool& quit) {
    // Taken out of the member first: an answer may open another message box, which adds to
    // answers_. That new answer then waits for the next poll instead of disturbing this loop.
    auto answers = std::move(answers_);
    answers_.clear();
    for (auto& [answer, yes] : answers)
        if (answer) answer(yes);

    const uint64_t now = SDL_GetTicks64();
    // Zero on the first poll, which has no earlier one to count from. Time passes for the pads
    // even when they send no events, so they are advanced on each poll.
    const double sincePoll = lastPoll_ ? static_cast<double>(now - lastPoll_) / 1000.0 : 0.0;
    lastPoll_ = now;
    for (Controller& c : controllers_) c.keys.Advance(sincePoll, keys_);

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Read for every event: the screen changes with a resize or a switch to fullscreen.
        const float height = static_cast<float>(screen_.height);
        // Before the development tools, which take the keyboard while one of their fields has it.
        if (e.type == SDL_KEYDOWN && IsFullscreenKey(e.key)) {
            CancelPointers(events);  // what was under a held button moves with the new size
            ToggleFullscreen();
            continue;
        }
        // A press on the development tools' controls is theirs, not the game's; who gets a
        // button is decided below (MouseButtonOwner.h).
        const bool toolsWantIt = gui_ && gui_->ProcessEvent(e);
        // Mouse buttons go on even when the tools want them, because GameTakesMouseButton has to
        // weigh both presses and releases.
        if (toolsWantIt && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) continue;
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
                // Releases may go to another window once focus is lost, so held pointers are
                // cancelled here and the key queue is told as well.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    CancelPointers(events);
                    keys_.push_back({KeyEvent::Kind::FocusLost, Key::Escape, false});
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ReadKey(e.key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                ReadController(e);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // After a reset SDL's textures no longer hold valid contents, so cached ones must
                // not be drawn again.
                drawing_->ForgetTextures();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // mouseHeld_ must still hold the state before this event here; it is updated only
                // once the game takes the button.
                if (!GameTakesMouseButton(e.type == SDL_MOUSEBUTTONDOWN, mouseHeld_, toolsWantIt)) break;
                mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
                // SDL counts y down from the top and the game counts up from the bottom: in a
                // window 600 high, y 100 becomes 500.
                events.push_back({mouseHeld_ ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                  {static_cast<float>(e.button.x), height - static_cast<float>(e.button.y)},
                                  false,
                                  0});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                events.push_back({PointerEvent::Kind::Move,
                                  {static_cast<float>(e.motion.x), height - static_cast<float>(e.motion.y)},
                                  false,
                                  0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int finger = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (finger < 0) break;  // a finger that went down before we looked
                // Finger positions come as fractions of the window: (0.25, 0.25) in 800 by 600
                // becomes (200, 450).
                const Vec2 at{e.tfinger.x * static_cast<float>(screen_.width), (1.0f - e.tfinger.y) * height};
                const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                           : PointerEvent::Kind::Move;
                events.push_back({kind, at, true, finger});
                // Removed only after its Up has been queued under the same index, which is then
                // free for the next finger.
                if (kind == PointerEvent::Kind::Up)
                    std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
                break;
            }
            default:
                break;
        }
    }
}

// Blocks until the box is closed, but does not call `answer` itself: that happens at the next
// PollEvents, or with false in the destructor. Escape means no and Return means yes.
void SdlBackend::ShowMessageBox(const std::string& title, const std::string& message, const std::string& yes,
                                const std::string& no, std::function<void(bool)> answer) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), message.c_str(), 2, buttons, nullptr};
    // Stays -1 if the box is closed without a button, which counts as no; so does a box that
    // cannot be shown.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        EngineLog::Error("Cannot show the message box \"" + title + "\": " + SDL_GetError());
        pressed = 0;
    }
    answers_.push_back({std::move(answer), pressed == 1});
}

void SdlBackend::Present() {
    // Made with the first frame, so PollEvents has to manage without it until then.
    if (!gui_) gui_ = std::make_unique<SdlImGui>(window_, sdlRenderer_);
    gui_->Draw();
    if (!screenshot_.empty()) {
        int w = 0, h = 0;
        // The size in pixels, which on a high-density display is larger than screen_.
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        std::string error = SDL_GetError();
        bool written = false;
        // Read before SDL_RenderPresent, after which the back buffer's contents are no longer
        // defined.
        if (frame && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels,
                                          frame->pitch) == 0) {
            // The window's pixels are opaque, whatever the read-back says of alpha.
            SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
            auto* px = static_cast<uint32_t*>(frame->pixels);
            // Alpha is the top byte, so 0x00336699 becomes 0xff336699. Counting by pitch also
            // covers any padding at the end of the rows.
            for (int i = 0; i < frame->pitch / 4 * h; ++i) px[i] |= 0xff000000u;
            written = WritePng(frame.get(), screenshot_, error);
        } else {
            error = SDL_GetError();
        }
        if (!written) EngineLog::Error("Cannot save the frame to " + screenshot_.string() + ": " + error);
        screenshotWritten_ = written;
        // Cleared after failure too, so one request makes one attempt; screenshotWritten_ keeps
        // the outcome.
        screenshot_.clear();
    }
    SDL_RenderPresent(sdlRenderer_);
}

}  // namespace Quorvane
