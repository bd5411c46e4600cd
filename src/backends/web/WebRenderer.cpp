/*
 * Turns the engine's draw commands into calls on the page, which does the actual painting. The
 * constructor fills the picture table once, pairing each SVG's file stem with the page's id and
 * the size read from the file. Draw and PictureSize then look names up in that table, and an
 * unknown name is logged instead of stopping the frame. The screen size given to SetScreen serves
 * to drop pictures that lie wholly outside, so it must follow the viewport.
 */
#include "backends/web/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backends/web/SvgSize.h"
#include "backends/web/WebPage.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {

// These numbers are the fillMethod codes that qv_draw_picture and qv_draw_rect take, so they
// change only together with the page. A value outside the enumeration falls back to horizontal.
int FillCode(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal: return 0;
        case FillMethod::Vertical: return 1;
        case FillMethod::Radial360: return 2;
    }
    return 0;
}

}  // namespace

WebRenderer::WebRenderer(const std::filesystem::path& artFolder) {
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop just
    // ends, the error is logged below, and pictures registered so far stay usable.
    for (std::filesystem::directory_iterator it(artFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".svg") continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::optional<Vec2> size = SvgIntrinsicSize(text.str());
        if (!size) {
            EngineLog::Error("Cannot read the picture " + path.string() +
                             ": the picture has no size (neither width and height nor a view box)");
            continue;
        }
        // The stem is the name draw commands use, so "box.svg" is drawn as "box".
        const std::string name = path.stem().string();
        pictures_[name] = {qv_picture_register(name.c_str(), path.c_str()), *size};
    }
    if (ec) EngineLog::Error("Cannot read the art folder " + artFolder.string() + ": " + ec.message());
}

bool WebRenderer::ArtReady() {
    return qv_art_ready() != 0;
}

void WebRenderer::Begin(Color clear) {
    qv_begin_frame(clear.r, clear.g, clear.b, clear.a);
}

void WebRenderer::End() {
    qv_end_frame();
}

Vec2 WebRenderer::PictureSize(const std::string& name) {
    const auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        ReportUnknown(name);
        return {};
    }
    return it->second.size;
}

void WebRenderer::ReportUnknown(const std::string& name) {
    // insert reports true only for a new name, so a picture missing in every frame is logged once.
    if (reported_.insert(name).second) EngineLog::Error("There is no picture named \"" + name + "\"");
}

void WebRenderer::Draw(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Picture:
            if (c.picture) DrawPicture(c);
            break;
        case DrawCommand::Kind::SolidRect:
            if (c.fillAmount > 0 && c.size.x != 0 && c.size.y != 0)
                qv_draw_rect(c.center.x, c.center.y, c.size.x, c.size.y, c.rotation, c.color.r, c.color.g, c.color.b,
                             c.color.a, std::min(c.fillAmount, 1.0f), FillCode(c.fillMethod));
            break;
        case DrawCommand::Kind::Text:
            // The align cast relies on the enumeration running left, centre, right as 0, 1, 2, the
            // order the page expects.
            if (c.text && !c.text->empty())
                qv_draw_text(c.text->data(), static_cast<int>(c.text->size()), c.center.x, c.center.y, c.size.x,
                             c.size.y, c.rotation, c.fontSize, c.maxWidth, c.wrap ? 1 : 0, static_cast<int>(c.align), c.color.r, c.color.g,
                             c.color.b, c.color.a);
            break;
    }
}

void WebRenderer::DrawPicture(const DrawCommand& c) {
    if (c.fillAmount <= 0) return;
    const auto it = pictures_.find(*c.picture);
    if (it == pictures_.end()) {
        ReportUnknown(*c.picture);
        return;
    }
    // A mirrored picture has a negative size, so the tests use magnitudes while the signed size
    // goes to the page.
    const float w = std::fabs(c.size.x), h = std::fabs(c.size.y);
    if (!(w >= 0.25f && h >= 0.25f)) return;  // also refuses NaN
    // Off the screen: nothing to hand to the page.
    const float reach = c.rotation == 0 ? 0.5f : 0.7072f;  // half the size, or half the diagonal
    // A rotated picture is bounded by a square on its longer side: 100 x 40 reaches 70.72 both
    // ways, at least as far as it can extend at any angle. Unrotated, it reaches 50 and 20.
    const float rx = (c.rotation == 0 ? w : std::max(w, h)) * reach;
    const float ry = (c.rotation == 0 ? h : std::max(w, h)) * reach;
    if (c.center.x + rx < 0 || c.center.y + ry < 0 || c.center.x - rx > static_cast<float>(screen_.width) ||
        c.center.y - ry > static_cast<float>(screen_.height))
        return;
    qv_draw_picture(it->second.id, c.center.x, c.center.y, c.size.x, c.size.y, c.rotation, c.color.r, c.color.g,
                    c.color.b, c.color.a, std::min(c.fillAmount, 1.0f), FillCode(c.fillMethod));
}

}  // namespace Quorvane
