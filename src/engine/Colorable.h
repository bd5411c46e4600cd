#pragma once
// Anything on an object that has a colour and opacity a tween can change.
#include "engine/Math.h"

namespace Quorvane {

class Colorable {
public:
    virtual ~Colorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace Quorvane
