#pragma once
// What can be seen: pictures (sprites), UI text and UI images. Each has a colour (with
// opacity), a sorting layer and an order in that layer; the engine draws by sorting
// layer, then order in layer, then tree order. Sizes are in design units; a zero size
// means the picture's own size.
#include <string>

#include "engine/Colorable.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/Renderer.h"

namespace Quorvane {

class Camera;

class RendererBase : public Component, public Colorable {
public:
    Color color = Color::White();
    int orderInLayer = 0;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayer(std::string name);
    int sortingLayerOrder() const { return sortingLayerOrder_; }

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    // Fills the draw command for this frame; false when there is nothing to draw.
    virtual bool MakeDrawCommand(const Camera& camera, float alpha, Renderer& renderer,
                                 DrawCommand& out) const = 0;

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayerOrder_ = 0;
};

class SpriteRenderer : public RendererBase {
public:
    std::string sprite;  // picture name
    Vec2 size;
    bool flipX = false, flipY = false;
    bool MakeDrawCommand(const Camera& camera, float alpha, Renderer& renderer,
                         DrawCommand& out) const override;
};

class Text : public RendererBase {
public:
    std::string text;
    float fontSize = 24;  // design units
    TextAlign alignment = TextAlign::Center;
    // The widest the text may be drawn, in design units; a longer text (another language's
    // row, a large number) is drawn smaller to fit rather than over its button's edge. 0: no limit.
    float maxWidth = 0;
    // With a widest size: a longer line first breaks between words (a message in a box), and only
    // a single word still too long is drawn smaller.
    bool wrap = false;
    bool MakeDrawCommand(const Camera& camera, float alpha, Renderer& renderer,
                         DrawCommand& out) const override;
};

class Image : public RendererBase {
public:
    std::string sprite;  // picture name; empty draws a plain rectangle of the colour
    Vec2 size;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool MakeDrawCommand(const Camera& camera, float alpha, Renderer& renderer,
                         DrawCommand& out) const override;
};

}  // namespace Quorvane
