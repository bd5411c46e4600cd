/*
 * Turns ImGui draw lists into textured triangles on an SDL renderer. The constructor uploads the
 * font atlas of the current ImGui context and hands the texture back to ImGui as its id, so draw
 * commands carry the texture that Render binds. Render converts the vertices of each list once,
 * then issues one SDL_RenderGeometry call for each command it draws. The object owns the font
 * texture, so it has to outlive the draw data that refers to it.
 */
#include "editor/window/ImGuiSdlRenderer.h"

#include <imgui.h>

#include <vector>

namespace Quorvane::Editor {

ImGuiSdlRenderer::ImGuiSdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (font_) {
        // The pitch is in bytes, four to a pixel: an atlas 512 wide has rows of 2048.
        SDL_UpdateTexture(font_, nullptr, pixels, width * 4);
        SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
    }
    io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
}

ImGuiSdlRenderer::~ImGuiSdlRenderer() {
    if (font_) SDL_DestroyTexture(font_);
}

void ImGuiSdlRenderer::Render(const ImDrawData* data, float scale) {
    if (!data) return;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // SDL reports an empty rectangle when clipping is off; the last line of the method relies on
    // that to switch it off again.
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer_, &oldClip);
    const ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        vertices.resize(static_cast<std::size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            SDL_Vertex& out = vertices[static_cast<std::size_t>(i)];
            // With DisplayPos.x 100 and scale 2, a vertex at x 150 lands on device pixel 100.
            out.position = {(v.pos.x - origin.x) * scale, (v.pos.y - origin.y) * scale};
            out.tex_coord = {v.uv.x, v.uv.y};
            out.color = {static_cast<Uint8>(v.col >> IM_COL32_R_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_G_SHIFT),
                         static_cast<Uint8>(v.col >> IM_COL32_B_SHIFT), static_cast<Uint8>(v.col >> IM_COL32_A_SHIFT)};
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // ClipRect holds two corners, not a size, so the origin cancels out of the width and
            // height.
            const SDL_Rect clip{static_cast<int>((cmd.ClipRect.x - origin.x) * scale),
                                static_cast<int>((cmd.ClipRect.y - origin.y) * scale),
                                static_cast<int>((cmd.ClipRect.z - cmd.ClipRect.x) * scale),
                                static_cast<int>((cmd.ClipRect.w - cmd.ClipRect.y) * scale)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            // IdxOffset picks this command's slice of the index buffer and VtxOffset is its base
            // vertex: index 5 with VtxOffset 1000 means vertex 1005.
            indices.resize(cmd.ElemCount);
            for (unsigned int i = 0; i < cmd.ElemCount; ++i)
                indices[i] = static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset);
            SDL_RenderGeometry(renderer_, static_cast<SDL_Texture*>(cmd.TextureId), vertices.data(),
                               static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
        }
    }
    SDL_RenderSetClipRect(renderer_, oldClip.w > 0 ? &oldClip : nullptr);
}

}  // namespace Quorvane::Editor
