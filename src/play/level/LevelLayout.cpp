#include "play/level/LevelLayout.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "play/level/IngameUIManager.h"

namespace Quorvane {
namespace {

Vec2 BoardExtent(int32_t columns, float borderCells) {
    return {Board::cellSize * (static_cast<float>(columns) + borderCells),
            Board::cellSize * (static_cast<float>(Board::height) + borderCells)};
}

}  // namespace

LevelLayout::Fit LevelLayout::FitBoard(int32_t columns, const Rect& free) {
    Fit fit;
    fit.centre = ScreenLayout::PointIn(free, {0.5f, 0.5f});
    if (columns <= 0 || free.width <= 0 || free.height <= 0) return fit;
    const Vec2 size = BoardExtent(columns, boardBorderCells);
    fit.scale = std::min(free.width / size.x, free.height / size.y);
    return fit;
}

LevelLayout::Areas LevelLayout::Apply() {
    const ScreenRects rects = ScreenLayout::OfOrFitted(camera.Get());
    const BoardHandler* handler = boardHandler.Get();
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
    if (GameObject* root = levelRoot.Get(); root && fittedColumns_ > 0) {
        const Fit fit = FitBoard(fittedColumns_, areas.free);
        root->SetLocalScale({fit.scale, fit.scale, 1});
        root->SetPosition({fit.centre.x, fit.centre.y, root->position().z});
    }
    return areas;
}

Rect LevelLayout::BoardRect() const {
    const GameObject* root = levelRoot.Get();
    const BoardHandler* handler = boardHandler.Get();
    if (!root || !handler || handler->columns <= 0) return {};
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
