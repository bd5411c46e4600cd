/*
 * Turns sprites, texts and images into draw commands. A command is reset, placed from the object's
 * world transform and the camera's pixels per unit, then given its colour with the opacity
 * multiplied by the alpha passed in. False means nothing to draw; the output may be partly filled
 * by then, so the result must be tested first.
 */
#include "engine/Graphics.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SortingLayers.h"

namespace Quorvane {
namespace {

// Where an object's picture lands on screen: centre, size and rotation in pixels.
void Place(const Camera& camera, const GameObject& object, Vec2 unitSize, DrawCommand& out) {
    const float ppu = camera.pixelsPerUnit();
    const Vec2 scale = object.lossyScale();
    out.center = camera.WorldToDrawPoint(object.position());
    out.size = {unitSize.x * scale.x * ppu, unitSize.y * scale.y * ppu};
    out.rotation = object.rotationZ();
}

constexpr float kDefaultPictureSize = 56;

// Only {0, 0} asks for the picture's own size: {40, 0} is returned as it stands.
Vec2 PictureSizeOr(Renderer& renderer, const std::string& picture, Vec2 size) {
    if (size.x != 0 || size.y != 0) return size;
    Vec2 own = renderer.PictureSize(picture);
    return (own.x > 0 && own.y > 0) ? own : Vec2{kDefaultPictureSize, kDefaultPictureSize};
}

}  // namespace

void RendererBase::SetSortingLayer(std::string name) {
    // The lookup comes before the move, which would leave the name unspecified.
    sortingLayerOrder_ = SortingLayers::Order(name);
    sortingLayerName_ = std::move(name);
}

bool SpriteRenderer::MakeDrawCommand(const Camera& camera, float alpha, Renderer& renderer,
                                     DrawCommand& out) const {
    if (sprite.empty()) return false;
    out = DrawCommand{};
    out.kind = DrawCommand::Kind::Picture;
    // The command points at the component's own string, so it must be used before that string
    // changes or goes away.
    out.picture = &sprite;
    Place(camera, *gameObject(), PictureSizeOr(renderer, sprite, size), out);
    if (flipX) out.size.x = -out.size.x;
    if (flipY) out.size.y = -out.size.y;
    out.color = color.WithAlpha(color.a * alpha);
    return out.color.a > 0;
}

bool Text::MakeDrawCommand(const Camera& camera, float alpha, Renderer&, DrawCommand& out) const {
    if (text.empty()) return false;
    out = DrawCommand{};
    out.kind = DrawCommand::Kind::Text;
    out.text = &text;
    // A unit size makes out.size the pixels per design unit. With a vertical scale of 2 and 1.5
    // pixels per unit, font size 24 becomes 72.
    Place(camera, *gameObject(), {1, 1}, out);
    out.fontSize = fontSize * out.size.y;
    out.maxWidth = maxWidth * std::fabs(out.size.x);
    out.wrap = wrap;
    out.align = alignment;
    out.color = color.WithAlpha(color.a * alpha);
    return out.color.a > 0 && out.fontSize > 0.5f;
}

bool Image::MakeDrawCommand(const Camera& camera, float alpha, Renderer& renderer, DrawCommand& out) const {
    if (fillAmount <= 0) return false;
    out = DrawCommand{};
    out.kind = sprite.empty() ? DrawCommand::Kind::SolidRect : DrawCommand::Kind::Picture;
    out.picture = sprite.empty() ? nullptr : &sprite;
    // A plain rectangle has no picture to measure, so its zero size stays zero.
    Place(camera, *gameObject(), sprite.empty() ? size : PictureSizeOr(renderer, sprite, size), out);
    out.fillAmount = fillAmount > 1 ? 1 : fillAmount;
    out.fillMethod = fillMethod;
    out.color = color.WithAlpha(color.a * alpha);
    return out.color.a > 0;
}

}  // namespace Quorvane
