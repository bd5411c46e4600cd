#pragma once
// Draws the engine's frame on the page's canvas through its 2D context, as SdlRenderer draws on
// the desktop: the SVG art is rendered by the browser itself at the device-pixel size each draw
// needs, sharp at the device pixel ratio; tint, rotation, mirroring, fill amounts and solid rects
// look the same. The engine's screen is the canvas' CSS size; the page scales to its backing store.
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/Renderer.h"

namespace Quorvane {

class WebRenderer : public Renderer {
public:
    // Registers every picture of the art folder with the page, which starts loading them.
    explicit WebRenderer(const std::filesystem::path& artFolder);

    void SetScreen(Size2i logical) { screen_ = logical; }
    // True once the page can draw every picture and the game's fonts.
    static bool ArtReady();

    void Begin(Color clear) override;
    void Draw(const DrawCommand& command) override;
    void End() override;
    Vec2 PictureSize(const std::string& name) override;

private:
    struct Picture {
        int id = -1;
        Vec2 size;  // design units
    };
    void DrawPicture(const DrawCommand& c);
    void ReportUnknown(const std::string& name);

    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_set<std::string> reported_;
    Size2i screen_{1136, 640};
};

}  // namespace Quorvane
