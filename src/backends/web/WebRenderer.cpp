#include "backends/web/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backends/web/WebPage.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {

int FillCode(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal: return 0;
        case FillMethod::Vertical: return 1;
        case FillMethod::Radial360: return 2;
    }
    return 0;
}

// The value of attribute `name` of the document's root element, if it has one.
std::optional<std::string> RootAttribute(std::string_view document, std::string_view name) {
    const std::size_t open = document.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = document.find('>', open);
    const std::string_view tag = document.substr(open, close == std::string_view::npos ? close : close - open);
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // a whole attribute name: preceded by a space, followed by '='
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
        std::size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (!starts || eq >= tag.size() || tag[eq] != '=') continue;
        std::size_t quote = eq + 1;
        while (quote < tag.size() && tag[quote] == ' ') ++quote;
        if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return std::nullopt;
        const std::size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(quote + 1, end - quote - 1));
    }
    return std::nullopt;
}

// A length in pixels ("56", "56px"); nothing for relative units or text that is not a number.
std::optional<float> PixelLength(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    const std::string unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

}  // namespace

std::optional<Vec2> SvgIntrinsicSize(std::string_view document) {
    const auto width = RootAttribute(document, "width");
    const auto height = RootAttribute(document, "height");
    if (width && height) {
        const auto w = PixelLength(*width), h = PixelLength(*height);
        if (w && h && *w > 0 && *h > 0) return Vec2{*w, *h};
    }
    if (const auto viewBox = RootAttribute(document, "viewBox")) {
        std::string numbers = *viewBox;
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        float x = 0, y = 0, w = 0, h = 0;
        if (in >> x >> y >> w >> h && w > 0 && h > 0) return Vec2{w, h};
    }
    return std::nullopt;
}

WebRenderer::WebRenderer(const std::filesystem::path& artFolder) {
    std::error_code ec;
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
            if (c.text && !c.text->empty())
                qv_draw_text(c.text->data(), static_cast<int>(c.text->size()), c.center.x, c.center.y, c.size.x,
                             c.size.y, c.rotation, c.fontSize, static_cast<int>(c.align), c.color.r, c.color.g,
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
    const float w = std::fabs(c.size.x), h = std::fabs(c.size.y);
    if (!(w >= 0.25f && h >= 0.25f)) return;  // also refuses NaN
    // Off the screen: nothing to hand to the page.
    const float reach = c.rotation == 0 ? 0.5f : 0.7072f;  // half the size, or half the diagonal
    const float rx = (c.rotation == 0 ? w : std::max(w, h)) * reach;
    const float ry = (c.rotation == 0 ? h : std::max(w, h)) * reach;
    if (c.center.x + rx < 0 || c.center.y + ry < 0 || c.center.x - rx > static_cast<float>(screen_.width) ||
        c.center.y - ry > static_cast<float>(screen_.height))
        return;
    qv_draw_picture(it->second.id, c.center.x, c.center.y, c.size.x, c.size.y, c.rotation, c.color.r, c.color.g,
                    c.color.b, c.color.a, std::min(c.fillAmount, 1.0f), FillCode(c.fillMethod));
}

}  // namespace Quorvane
