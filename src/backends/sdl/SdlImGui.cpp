#include "backends/sdl/SdlImGui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include "backends/sdl/SystemFonts.h"
#include "engine/ImmediateGui.h"

namespace Quorvane {
namespace {

// Pixels of the GUI's text at the design screen size; the overlay scales from there.
constexpr float kFontPixels = 22;

// Latin, Hangul and the round bullet the overlay's labels start with.
const ImWchar* GlyphRanges() {
    static ImVector<ImWchar> ranges;
    if (ranges.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesKorean());
        builder.AddChar(0x25CF);  // ●
        builder.BuildRanges(&ranges);
    }
    return ranges.Data;
}

}  // namespace

SdlImGui::~SdlImGui() {
    if (!started_) return;
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool SdlImGui::Start() {
    if (started_) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the GUI is stored between runs
    ImGui::StyleColorsDark();
    // The game's Hangul font, so that the Korean labels read.
    if (const auto& font = SystemFonts::FindForLanguage("ko")) {
        ImFontConfig config;
        config.FontNo = font->faceIndex;
        io.Fonts->AddFontFromFileTTF(font->file.c_str(), kFontPixels, &config, GlyphRanges());
    }
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
    started_ = true;
    return true;
}

bool SdlImGui::ProcessEvent(const SDL_Event& event) {
    if (!started_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        default:
            return false;
    }
}

void SdlImGui::Draw() {
    if (!ImmediateGui::HasDrawers() || !Start()) return;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImmediateGui::RunDrawers();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Quorvane
