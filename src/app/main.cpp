// match3: the game in a window, or headless for tests, bots and replays.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"

int main(int argc, char** argv) {
    bool headless = false;
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: match3 [--headless] [--frames N]\n");
            return 0;
        }
    }
    if (!headless) {
        std::fprintf(stderr, "The windowed game is not built yet; run with --headless.\n");
        return 1;
    }
    Quorvane::Engine::Start(std::make_unique<Quorvane::HeadlessBackend>());
    for (int i = 0; (frames < 0 || i < frames) && !Quorvane::Engine::quitRequested(); ++i) {
        Quorvane::Engine::RunFrame();
        if (frames < 0 && i > 600) break;
    }
    Quorvane::Engine::Shutdown();
    return 0;
}
