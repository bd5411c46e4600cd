/*
 * Runs the level editor either in a window or without one for a set number of frames, with an
 * optional screenshot. Both ways start the engine on a backend, build the ImGui controls each
 * frame and then let the engine run its frame. In the window the controls are drawn by a hook just
 * before the frame is shown, and a level under play takes the editor's place until it is left.
 * Without a window the controls are drawn once, after the last frame. Objects that use ImGui or
 * the engine live in an inner block, so they are gone before either is shut down.
 */
#include "editor/window/EditorRun.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/LevelSession.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/LostDisplay.h"
#include "backends/sdl/OffscreenRenderer.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SystemFonts.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/FrameworkHooks.h"
#include "platform/BackendWrapper.h"
#include "play/level/GameScene.h"
#include "editor/window/EditorWindow.h"
#include "editor/window/ImGuiSdlRenderer.h"

namespace Quorvane::Editor {
namespace {

// Keeps a backend's window, input and sound, and draws the editor over the engine's frame just
// before it is shown.
class OverlayBackend : public BackendWrapper {
public:
    using BackendWrapper::BackendWrapper;
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override {
        inner().PollEvents(events, quit);
        // While the editor shows, the pointer is the editor's, not the game's.
        if (!passPointer) events.clear();
    }
    void Present() override {
        // The hook has to run before the inner call, which shows the frame; anything drawn later
        // would miss it.
        if (beforePresent) beforePresent();
        inner().Present();
    }
    // May be empty. RunEditorWindow's hook refers to its local objects, so it is cleared before
    // they are destroyed.
    std::function<void()> beforePresent;
    bool passPointer = false;
};

// Every window event reaches the editor's controls as SDL queues it; the game's input still gets
// its pointer events from the queue.
int FeedImGui(void*, SDL_Event* event) {
    ImGui_ImplSDL2_ProcessEvent(event);
    // SDL ignores the result of an event watch, so the event stays in the queue for the game.
    return 0;
}

void SetUpImGui() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is fixed; nothing to remember between runs
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0;
    if (const auto& font = SystemFonts::ForGame().primary) {
        ImFontConfig config;
        // One font file can hold several faces; this picks the right one.
        config.FontNo = font->faceIndex;
        // Returns only when the font was loaded. Otherwise, as when no system font was found, the
        // built-in font below is used.
        if (io.Fonts->AddFontFromFileTTF(font->file.string().c_str(), 16.0f, &config)) return;
    }
    io.Fonts->AddFontDefault();
}

// Follows the link Linux keeps to the running executable, and falls back to the bare program name
// when it cannot be read.
std::filesystem::path Program() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("match3") : self;
}

// A level played from the editor, until it is left.
struct PlayState {
    // Set exactly while a level is being played; the frame loop uses it to choose between level
    // and editor.
    std::unique_ptr<App::LevelSession> session;

    bool Start(const std::string& json, std::string& error) {
        App::LevelDocumentRead read = App::LevelSession::ParseDocument(json);
        if (!read.document) {
            error = read.error;
            return false;
        }
        session = std::make_unique<App::LevelSession>(*read.document);
        if (!session->Start()) {
            // A session that failed to start must not stay, or the loop would take it for a level
            // in play.
            session.reset();
            error = "the level scene could not be made";
            return false;
        }
        return true;
    }
    // Can be called with no level running, as happens when the window closes: resetting an empty
    // pointer does nothing, and the scene is unloaded only if it is found.
    void Stop() {
        session.reset();
        if (SceneManager::GetSceneByName(GameScene::sceneName)) SceneManager::UnloadScene(GameScene::sceneName);
    }
};

// What the status line says once the editor is back from a level.
std::string PlayedText(const std::string& stage, bool back) {
    // These endings are tested before `back` is looked at, so a level cleared in the same frame as
    // the button press is still reported as cleared.
    if (stage == "left: CLEAR") return "played: the level was cleared";
    if (stage == "left: FAIL") return "played: the level was lost";
    if (stage == "left: OUT") return "played: the level was left with its Exit button";
    return std::string(back ? "played: back to the editor from the level (" : "played: the level ended (") + stage + ")";
}

// When the window closes (or its display goes away) with changes that were not saved, they are kept
// beside the file.
void KeepUnsaved(const LevelEditor& editor, const std::filesystem::path& file) {
    if (!editor.dirty()) return;
    // The suffix is added after the extension: "a.json" becomes "a.json.unsaved", and the level
    // file itself is not touched.
    const std::filesystem::path backup = file.string() + ".unsaved";
    std::ofstream out(backup, std::ios::binary | std::ios::trunc);
    out << editor.model().Write();
    // Closing flushes the buffer, so a write that fails only at this point still shows in the test
    // below.
    out.close();
    if (out)
        std::printf("unsaved changes kept in %s\n", backup.string().c_str());
    else
        std::fprintf(stderr, "match3: unsaved changes could not be kept in %s\n", backup.string().c_str());
}

// The document is kept from before the window opens until the editor has closed it.
struct KeptIfTheDisplayGoes {
    explicit KeptIfTheDisplayGoes(const LevelEditor& editor, const std::filesystem::path& file) {
        // The editor is held by reference and must outlive this object; the path is copied.
        LostDisplay::SetLastWords([&editor, file] { KeepUnsaved(editor, file); });
    }
    // Takes the callback away before its reference to the editor can dangle.
    ~KeptIfTheDisplayGoes() { LostDisplay::SetLastWords(nullptr); }
};

}  // namespace

// Returns 1 when there is no window or no SDL renderer to draw the controls with, otherwise 0.
// `beforeFrame` may be empty.
int RunEditorWindow(const App::CommandLine& options, LevelEditor editor,
                    const std::function<void(const EditorWindowFrame&)>& beforeFrame) {
    std::optional<KeptIfTheDisplayGoes> kept(std::in_place, editor, options.edit);
    auto window = SdlBackend::Create();
    if (!window) return 1;  // the reason is logged
    // Ownership moves on to the overlay and then to the engine, so the plain pointers for later
    // use are taken before each move.
    SdlBackend* sdl = window.get();
    auto* drawing = dynamic_cast<SdlRenderer*>(sdl->renderer());
    if (!drawing) return 1;
    auto overlay = std::make_unique<OverlayBackend>(std::move(window));
    OverlayBackend* hook = overlay.get();
    Engine::Start(std::move(overlay), {});
    FrameworkHooks::Install();

    SetUpImGui();
    ImGui_ImplSDL2_InitForSDLRenderer(sdl->window());
    // Added only now because the handler needs the ImGui context and its SDL part to be set up.
    SDL_AddEventWatch(FeedImGui, nullptr);
    {
        ImGuiSdlRenderer imgui(drawing->sdl());
        // Runs during Engine::RunFrame, after ImGui::Render has finished this frame's draw data.
        hook->beforePresent = [&] { imgui.Render(ImGui::GetDrawData(), drawing->pixelScale().x); };
        // Declared before the editor window, whose callback refers to it, so it is destroyed after
        // it.
        PlayState play;
        EditorWindow app(std::move(editor), options.edit, &drawing->pictures(), Program(),
                         [&](const std::string& json, std::string& error) { return play.Start(json, error); });
        // The document has moved into `app`, so the guard must follow it. emplace destroys the old
        // guard first, and the new one then registers its own callback.
        kept.emplace(app.editor(), app.file());
        // A negative frame count means no limit; the loop then ends only on a quit request.
        for (int frame = 0; (options.frames < 0 || frame < options.frames) && !Engine::quitRequested(); ++frame) {
            if (beforeFrame) beforeFrame({frame, play.session != nullptr, app.status(), SDL_GetWindowID(sdl->window())});
            // Supplies the window size, the elapsed time and the mouse state that ImGui::NewFrame
            // works with, so it comes first.
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            // Set before the editor is drawn, so a level started by app.Draw below gets pointer
            // events only from the next pass on, not in the frame of the click that started it.
            hook->passPointer = play.session != nullptr;
            if (play.session) {
                // Top right, over the sky: the level's own panel takes the top left.
                ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x - 8, 8), ImGuiCond_Always, ImVec2(1, 0));
                ImGui::Begin("playing", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
                const bool back = ImGui::Button("Back to the editor");
                ImGui::End();
                if (back || play.session->stage() == App::LevelSession::Stage::Left) {
                    // The stage text comes from the session, which Stop destroys, so it is read
                    // first.
                    app.SetStatus(PlayedText(play.session->StageText(), back));
                    play.Stop();
                }
            } else {
                app.Draw();
            }
            // Closes the ImGui frame in both cases; the hook needs its draw data when the engine
            // shows the frame.
            ImGui::Render();
            Engine::RunFrame();
        }
        // From here the ordinary way out takes over: the guard goes first, then the hook and the
        // level, and KeepUnsaved is called directly while `app` still holds the document.
        kept.reset();
        hook->beforePresent = nullptr;
        play.Stop();
        KeepUnsaved(app.editor(), app.file());
        SDL_DelEventWatch(FeedImGui, nullptr);
    }
    // The reverse of the setup: the SDL part needs the ImGui context, and both go before the
    // engine that owns the window.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    Engine::Shutdown();
    return 0;
}

namespace {

// Returns 1 when the offscreen renderer cannot be made or the screenshot cannot be saved,
// otherwise 0.
int RunHeadless(const App::CommandLine& options, LevelEditor editor) {
    auto backend = std::make_unique<HeadlessBackend>();
    const Size2i screen = backend->ScreenSize();
    auto offscreen = std::make_unique<OffscreenRenderer>(screen);
    if (!offscreen->ok()) return 1;  // the reason is logged
    OffscreenRenderer* frame = offscreen.get();
    backend->SetRenderer(std::move(offscreen));
    Engine::Start(std::move(backend), {});
    FrameworkHooks::Install();
    SetUpImGui();
    int status = 0;
    {
        ImGuiIO& io = ImGui::GetIO();
        // There is no SDL window to report size and time, so both are set by hand, with a fixed
        // step of a sixtieth of a second.
        io.DisplaySize = ImVec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
        io.DeltaTime = 1.0f / 60.0f;
        ImGuiSdlRenderer imgui(frame->drawing()->sdl());
        // No play callback is passed, as this loop has no branch for a level in play.
        EditorWindow app(std::move(editor), options.edit, &frame->drawing()->pictures(), Program(), nullptr);
        const int frames = options.frames >= 0 ? options.frames : App::kScreenshotFrames;
        // With 3 frames and an estimate asked for, passes 0 to 2 always run, and further ones
        // follow until the estimate is done.
        for (int i = 0; i < frames || (options.runs > 0 && app.estimate().running()); ++i) {
            // Starts on the second pass, once the editor has been drawn, so an estimate needs a
            // frame count of at least 2.
            if (i == 1 && options.runs > 0) {
                app.SetEstimateGames(options.runs);
                app.StartEstimate();
            }
            ImGui::NewFrame();
            app.Draw();
            ImGui::Render();
            Engine::RunFrame();
            // An estimate runs in real time in its workers: the frames wait for them gently.
            if (app.estimate().running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Draws the controls of the last pass over the engine's last frame; earlier passes only
        // built them.
        imgui.Render(ImGui::GetDrawData(), 1.0f);
        // SDL may hold drawing commands back in a batch; this carries them out before the picture
        // is read.
        SDL_RenderFlush(frame->drawing()->sdl());
        if (!options.screenshot.empty() && !frame->SavePng(options.screenshot)) status = 1;
    }
    ImGui::DestroyContext();
    Engine::Shutdown();
    return status;
}

}  // namespace

// Returns 2 when the document cannot be opened, which sets that case apart from the 1 of a failed
// window, renderer or screenshot.
int RunEditor(const App::CommandLine& options) {
    std::string error;
    std::optional<LevelEditor> editor = LevelEditor::Open(options.edit, error);
    if (!editor) {
        std::fprintf(stderr, "match3: %s\n", error.c_str());
        return 2;
    }
    return options.headless ? RunHeadless(options, std::move(*editor))
                            : RunEditorWindow(options, std::move(*editor), nullptr);
}

}  // namespace Quorvane::Editor
