// match3 in a web page: the whole game in the browser's own frame loop. The game's loop is the
// desktop's (Engine::RunFrame in a loop); each frame waits for the browser's next animation frame
// inside WaitNextFrame (emscripten's ASYNCIFY unwinds and resumes the loop around that wait).
//
// index.html?script=FILE&seed=N plays a headless script in the page instead (the test hook):
// on the headless fixed step, trace records appended to <pre id="trace">, and at the end that
// element's data-done set to the status the desktop's `match3 --headless --script` exits with.
// &live=1 lets the game go on under the page's pointer afterwards; &fresh=1 starts from an
// empty store.
#include <emscripten/emscripten.h>

#include <charconv>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "app/headless/GameRun.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/Script.h"
#include "backends/web/WebBackend.h"
#include "backends/web/WebHookBackend.h"
#include "backends/web/WebPage.h"
#include "engine/Engine.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"
#include "framework/FrameworkHooks.h"
#include "framework/UserKeyStore.h"
#include "shell/DataManager.h"
#include "shell/GameShell.h"

namespace {
using namespace Quorvane;

// Where the page puts the script it fetched for the hook.
constexpr const char* kHookScript = "/hook/script.txt";

// Lines of the trace, each handed to the page's trace element as it is completed.
class TraceLines : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        line_ += static_cast<char>(c);
        if (c == '\n') Hand();
        return c;
    }
    int sync() override {
        if (!line_.empty()) Hand();
        return 0;
    }

private:
    void Hand() {
        qv_trace_line(line_.data(), static_cast<int>(line_.size()));
        line_.clear();
    }
    std::string line_;
};

// The first frame is drawn once the page can draw every picture in the game's fonts.
void WaitForArt() {
    while (!WebRenderer::ArtReady()) qv_wait_frame();
}

// The game's frames never end in a page: the player closes the tab.
void RunGame() {
    auto backend = std::make_unique<WebBackend>();
    WaitForArt();
    Engine::Start(std::move(backend), EngineSettings{});
    FrameworkHooks::Install();
    GameShell::Start();
    for (;;) Engine::RunFrame();
}

// What the hook keeps after its script: the game goes on being there for dump() and, live, for
// the player.
struct Hook {
    TraceLines lines;
    std::ostream trace{&lines};
    WebHookBackend* backend = nullptr;
    std::unique_ptr<App::WholeGame> game;
};
Hook* hook = nullptr;

void Finish(int status, const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "match3: %s\n", error.c_str());
    hook->trace.flush();
    qv_trace_done(status, error.c_str());
}

// The seed the address names: digits only, as the command line's --seed takes them.
std::optional<uint64_t> SeedParam(const std::string& text) {
    uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

void RunHook() {
    hook = new Hook();
    std::optional<uint64_t> seed;
    if (const auto text = WebViewport::Param("seed")) {
        seed = SeedParam(*text);
        if (!seed) return Finish(2, "seed: \"" + *text + "\" is not a whole number of 0 or more");
    }
    // the page fetched the script before the game started; what went wrong is on the console
    std::error_code ec;
    if (!std::filesystem::exists(kHookScript, ec))
        return Finish(2, "cannot fetch the script " + WebViewport::Param("script").value_or(std::string()));
    App::ScriptRead read = App::ReadScript(kHookScript, std::cin);
    if (!read.script) return Finish(2, read.refusal);
    const App::Script& script = *read.script;
    const bool fresh = WebViewport::Param("fresh") == "1";
    const bool live = WebViewport::Param("live") == "1";

    // A recording's player record and language play in a store of their own, never the player's.
    if (const std::optional<App::RecordedStart> start = script.Start()) {
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
        if (start->playerRecord) PlayerPrefs::SetString(DataManager::USER_KEY, *start->playerRecord);
        if (start->language) PlayerPrefs::SetInt(UserKeyStore::LOCAL_LANG, *start->language);
    } else if (fresh) {
        PlayerPrefs::DeleteAll();
    }

    auto backend = std::make_unique<WebHookBackend>();
    hook->backend = backend.get();
    WaitForArt();
    EngineSettings settings;
    settings.seed = App::SeedToPlay(seed, &script);
    Engine::Start(std::move(backend), settings);
    FrameworkHooks::Install();
    hook->game = std::make_unique<App::WholeGame>(*hook->backend, &hook->trace, settings.seed);
    App::HeadlessPlay& play = hook->game->play();
    int status = 0;
    std::string error;
    if (std::optional<App::ScriptError> failed = play.RunScript(script)) {
        error = failed->ToString();
        status = 1;
    }
    play.WriteState();
    Finish(status, error);
    if (!live) return;
    hook->backend->SetLive(true);
    for (;;) play.Frame();
}

}  // namespace

extern "C" {

// For the page's test hook: the CSS position, within the canvas, of board cell (x, y) of the
// running level; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int qv_hook_cell(int x, int y, float* out) {
    if (!Engine::IsStarted()) return 0;
    const std::optional<Vec2> at = App::HeadlessPlay::BoardScreenPosition({x, y});
    if (!at) return 0;
    out[0] = at->x;
    out[1] = static_cast<float>(Engine::backend().ScreenSize().height) - at->y;
    return 1;
}

// For the page's test hook: a state record written to the trace.
EMSCRIPTEN_KEEPALIVE int qv_hook_dump() {
    if (!hook || !hook->game) return 0;
    hook->game->play().WriteState();
    hook->trace.flush();
    return 1;
}
}

int main() {
    try {
        if (WebViewport::Param("script"))
            RunHook();
        else
            RunGame();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "match3: out of memory\n");
        return 1;
    }
    return 0;
}
