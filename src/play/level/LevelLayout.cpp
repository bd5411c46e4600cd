/*
 * Fits the board into the space the HUD leaves. Apply first lets the HUD place itself, takes the
 * free area from the rectangle it returns, and then scales and moves the level root. LateUpdate
 * calls Apply again when the screen or the number of columns differs from what the last run used.
 */
#include "play/level/LevelLayout.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "play/level/IngameUIManager.h"

namespace Quorvane {
namespace {

// `borderCells` is the total for each direction, so half of it lies on either side.
Vec2 BoardExtent(int32_t columns, float borderCells) {
    return {Board::cellSize * (static_cast<float>(columns) + borderCells),
            Board::cellSize * (static_cast<float>(Board::height) + borderCells)};
}

}  // namespace

LevelLayout::Fit LevelLayout::FitBoard(int32_t columns, const Rect& free) {
    Fit fit;
    fit.centre = ScreenLayout::PointIn(free, {0.5f, 0.5f});
    // Without columns or space the scale keeps its default, and no division by zero can occur.
    if (columns <= 0 || free.width <= 0 || free.height <= 0) return fit;
    const Vec2 size = BoardExtent(columns, boardBorderCells);
    // The smaller ratio is taken so that the board fits in both directions.
    fit.scale = std::min(free.width / size.x, free.height / size.y);
    return fit;
}

LevelLayout::SideFit LevelLayout::FitBesideHud(int32_t columns, const Rect& hud, const Rect& safe) {
    SideFit fit;
    const float left = hud.x + hud.width + hudGap;
    const float width = safe.x + safe.width - margin - left, height = safe.height - 2 * margin;
    fit.board.centre = {left + width / 2, safe.y + safe.height / 2};
    if (columns <= 0 || width <= 0 || height <= 0) return fit;
    // The far side keeps half the border (a portal's reach) inside the margin; the near side's
    // reach lies in the gap.
    const float cells = Board::cellSize * static_cast<float>(columns);
    const Vec2 size = BoardExtent(columns, boardBorderCells);
    fit.board.scale = std::min(width / (cells + (size.x - cells) / 2), height / size.y);
    const float shown = cells * fit.board.scale;
    // Space left over is split evenly. With a width of 1000, cells of 700, a border of 100 and
    // scale 1, the slack is 1000 - 700 - 50 = 250, so HUD and board both move 125 to the right.
    const float slack = std::max(width - shown - (size.x - cells) / 2 * fit.board.scale, 0.0f);
    fit.hudShift = slack / 2;
    fit.board.centre.x = left + fit.hudShift + shown / 2;
    return fit;
}

LevelLayout::Areas LevelLayout::Apply() {
    const ScreenRects rects = ScreenLayout::OfOrFitted(camera.Get());
    const BoardHandler* handler = boardHandler.Get();
    // Both values are recorded before anything is placed, for LateUpdate to compare against.
    fittedFor_ = rects;
    fittedColumns_ = handler ? handler->columns : 0;

    Areas areas;
    if (IngameUIManager* hud = IngameUIManager::Existing()) areas.hud = hud->Arrange(rects);
    const Rect& safe = rects.safe;
    const Rect& hud = areas.hud;
    if (hud.width <= 0) {
        areas.free = {safe.x + margin, safe.y + margin, safe.width - 2 * margin, safe.height - 2 * margin};
    } else if (rects.portrait()) {
        const float top = hud.y - margin, bottom = safe.y + margin;
        areas.free = {safe.x + margin, bottom, safe.width - 2 * margin, top - bottom};
    } else {
        const float left = hud.x + hud.width + margin, right = safe.x + safe.width - margin;
        areas.free = {left, safe.y + margin, right - left, safe.height - 2 * margin};
    }
    Fit fit = FitBoard(fittedColumns_, areas.free);
    if (hud.width > 0 && !rects.portrait()) {
        const SideFit side = FitBesideHud(fittedColumns_, hud, safe);
        fit = side.board;
        if (IngameUIManager* ui = IngameUIManager::Existing(); ui && side.hudShift > 0)
            if (GameObject* panel = ui->TrfmPanel.Get()) {
                const Vec3 at = panel->position();
                // Arrange has just set the panel's position afresh, so repeated runs do not add up
                // their shifts.
                panel->SetPosition({at.x + side.hudShift, at.y, at.z});
                areas.hud.x += side.hudShift;
                areas.free.x += side.hudShift;
                // The width shrinks by the shift so that the free area's right edge stays where it
                // was.
                areas.free.width -= side.hudShift;
            }
    }
    if (GameObject* root = levelRoot.Get(); root && fittedColumns_ > 0) {
        root->SetLocalScale({fit.scale, fit.scale, 1});
        root->SetPosition({fit.centre.x, fit.centre.y, root->position().z});
    }
    return areas;
}

Rect LevelLayout::BoardRect() const {
    const GameObject* root = levelRoot.Get();
    const BoardHandler* handler = boardHandler.Get();
    if (!root || !handler || handler->columns <= 0) return {};
    // The border is left out here, and one scale serves both directions because Apply sets x and y
    // alike.
    const Vec2 size = BoardExtent(handler->columns, 0) * root->lossyScale().x;
    const Vec3 centre = root->position();
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

void LevelLayout::LateUpdate() {
    const BoardHandler* handler = boardHandler.Get();
    const int32_t columns = handler ? handler->columns : 0;
    if (columns == fittedColumns_ && ScreenLayout::OfOrFitted(camera.Get()) == fittedFor_) return;
    Apply();
}

}  // namespace Quorvane
