#include "backends/sdl/LostDisplay.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/Log.h"

namespace Quorvane::LostDisplay {
namespace {

std::function<void()>& LastWords() {
    static std::function<void()> words;
    return words;
}

// Xlib's handler takes the Display; this one needs nothing of it.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

int DisplayWentAway(void*) {
    static bool ending = false;  // the last words must not bring us back here
    if (!ending) {
        ending = true;
        EngineLog::Error("The display went away; the run ends");
        if (auto words = std::exchange(LastWords(), nullptr)) words();
    }
    std::fflush(nullptr);
    ::_exit(1);
}

}  // namespace

void Watch() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has loaded Xlib already; this only finds it (and keeps it loaded while we point into it).
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(DisplayWentAway);
}

void SetLastWords(std::function<void()> lastWords) {
    LastWords() = std::move(lastWords);
}

}  // namespace Quorvane::LostDisplay
