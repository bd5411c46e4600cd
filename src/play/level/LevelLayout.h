#pragma once
// Fits the level to the screen every frame the screen, its orientation or the board changes: the
// HUD takes its column (sideways) or band (upright), and the level root is scaled and moved so
// that the board is as large as the rest of the safe area allows. Upright, the board is centred
// in the area below the band. Sideways, the board keeps the same gap to the HUD's column whatever
// its width (5 to 12 columns): the column and the board stand together as one group, centred in
// the safe area, so a narrow board does not float far from its goals and a wide one never crowds
// them. Touches and flights reach cells through the level root's transform, so they follow.
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "framework/ScreenLayout.h"

namespace Quorvane {

class BoardHandler;

class LevelLayout : public Component {
public:
    static constexpr float margin = 16.0f;  // between the board's border and the safe area's edge or the band
    // Sideways: between the HUD's column and the board's cells, for every board width. It holds
    // the quarter cell a belt's portal reaches past the edge.
    static constexpr float hudGap = 40.0f;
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
    // Sideways: the board's fit beside a HUD column at `hud`, and how far the column moves right
    // so that the two stand centred together in `safe`.
    struct SideFit {
        Fit board;
        float hudShift = 0;
    };
    static SideFit FitBesideHud(int32_t columns, const Rect& hud, const Rect& safe);

protected:
    void LateUpdate() override;

private:
    ScreenRects fittedFor_;
    int32_t fittedColumns_ = -1;
};

}  // namespace Quorvane
