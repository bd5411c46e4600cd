#pragma once
// Fits the level to the screen every frame the screen, its orientation or the board changes: the
// HUD takes its column (sideways) or band (upright), and the level root is scaled and moved so
// that the board is as large as the rest of the safe area allows, centred in it. Touches and
// flights reach cells through the level root's transform, so they follow.
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "framework/ScreenLayout.h"

namespace Quorvane {

class BoardHandler;

class LevelLayout : public Component {
public:
    static constexpr float margin = 16.0f;  // between the board and the HUD or the safe area's edge
    // Room around the cells, in cells: a belt's portal and a chip's bounce reach past the edge.
    static constexpr float boardBorderCells = 0.5f;

    Handle<Camera> camera;
    Handle<GameObject> levelRoot;
    Handle<BoardHandler> boardHandler;

    // The area beside (sideways) or below (upright) the HUD for this screen, inside the safe area.
    struct Areas {
        Rect hud, free;
    };
    // Places the HUD and the board now (it also does so in the late update when something changed).
    Areas Apply();
    // The board's rectangle in the world as placed (empty without a board).
    Rect BoardRect() const;

    // The level root's scale and centre that fit a board of `columns` into `free`.
    struct Fit {
        float scale = 1;
        Vec2 centre;
    };
    static Fit FitBoard(int32_t columns, const Rect& free);

protected:
    void LateUpdate() override;

private:
    ScreenRects fittedFor_;
    int32_t fittedColumns_ = -1;
};

}  // namespace Quorvane
