#pragma once
// Drawing as the engine hands it to a backend: an ordered list of commands in screen
// pixels (origin lower-left, y up), already sorted by sorting layer, order in layer and
// tree order.
#include <string>

#include "platform/Math.h"

namespace Quorvane {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
enum class TextAlign : uint8_t { Left, Center, Right };

struct DrawCommand {
    enum class Kind : uint8_t { Picture, Text, SolidRect };
    Kind kind = Kind::Picture;
    const std::string* picture = nullptr;  // picture name (Picture)
    const std::string* text = nullptr;     // UTF-8 (Text)
    Vec2 center;                           // pixels
    Vec2 size;                             // pixels, may be negative when mirrored
    float rotation = 0;                    // degrees, counter-clockwise
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fontSize = 24;  // pixels
    float maxWidth = 0;   // pixels (Text): a wider text is drawn smaller to fit; 0 no limit
    bool wrap = false;    // (Text) with maxWidth: lines break between words before anything shrinks
    TextAlign align = TextAlign::Center;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Begin(Color clear) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    virtual void End() = 0;
    // The picture's own size in design units, or {0, 0} when there is no such picture.
    virtual Vec2 PictureSize(const std::string& name) = 0;
};

}  // namespace Quorvane
