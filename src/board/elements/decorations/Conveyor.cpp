// Conveyor paths: the belt picture of each tile and the hand-over that carries the contents of every
// tile one tile along the path after a turn.
//
// The hand-over is a wave: the first tile gives its base and cover to the second, which gives its own
// to the third, and so on round to the first tile, all in one frame. Each receiving tile keeps its
// cell out of gravity for 0.5 s while the contents slide over (or grow in through the portal of an
// open path), then analyses its cell for a match. Grass, generators and drop directions stay with
// the cells; chips, boxes and jails travel.
#include "board/elements/decorations/Conveyor.h"

#include <optional>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/TemplateStorage.h"
#include "board/elements/Cell.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

constexpr float kHandOverSeconds = 0.5f;
constexpr float kPortalOffset = Board::cellSize * 0.5f;  // half a cell, towards the tile's edge
// The belt's direction is also drawn over the chips, on the edge each tile hands its contents
// over, since the chevrons of the belt itself lie under them.
constexpr const char* kArrowPicture = "conveyor_arrow";
constexpr int kArrowOrder = Board::orderInLayerLayered + 1;

enum class BeltPicture { None = -1, Straight = 0, Corner = 1 };

struct PortalMarker {
    Vec3 position;
    float angle;
};

struct TileLook {
    BeltPicture picture = BeltPicture::None;
    float angle = 0;
    std::optional<PortalMarker> portal;
};

constexpr PortalMarker kPortalLeft{{-kPortalOffset, 0, 0}, 270};
constexpr PortalMarker kPortalRight{{kPortalOffset, 0, 0}, 90};
constexpr PortalMarker kPortalBottom{{0, -kPortalOffset, 0}, 0};
constexpr PortalMarker kPortalTop{{0, kPortalOffset, 0}, 180};

TileLook Straight(float angle) {
    return {BeltPicture::Straight, angle, std::nullopt};
}
TileLook Straight(float angle, PortalMarker portal) {
    return {BeltPicture::Straight, angle, portal};
}
TileLook Corner(float angle) {
    return {BeltPicture::Corner, angle, std::nullopt};
}

// The look of a tile from the side its contents come from and the side they go to. Null is a tile
// that is no neighbour (across the portal of an open path); the same side on both ends is a path of
// two tiles. The straight belt at 0 degrees runs towards +x; the corner at 0 degrees joins the bottom
// and left edges and shows no direction.
TileLook LookOf(Side from, Side to) {
    using S = Side;
    const auto is = [&](S a, S b) { return from == a && to == b; };
    const auto either = [&](S a, S b) { return is(a, b) || is(b, a); };

    if (is(S::Left, S::Right)) return Straight(0);
    if (is(S::Null, S::Right) || is(S::Right, S::Right)) return Straight(0, kPortalLeft);
    if (is(S::Left, S::Null)) return Straight(0, kPortalRight);
    if (is(S::Bottom, S::Top)) return Straight(90);
    if (is(S::Null, S::Top) || is(S::Top, S::Top)) return Straight(90, kPortalBottom);
    if (is(S::Bottom, S::Null)) return Straight(90, kPortalTop);
    if (is(S::Right, S::Left)) return Straight(180);
    if (is(S::Null, S::Left) || is(S::Left, S::Left)) return Straight(180, kPortalRight);
    if (is(S::Right, S::Null)) return Straight(180, kPortalLeft);
    if (is(S::Top, S::Bottom)) return Straight(270);
    if (is(S::Null, S::Bottom) || is(S::Bottom, S::Bottom)) return Straight(270, kPortalTop);
    if (is(S::Top, S::Null)) return Straight(270, kPortalBottom);
    if (either(S::Bottom, S::Left)) return Corner(0);
    if (either(S::Bottom, S::Right)) return Corner(90);
    if (either(S::Top, S::Right)) return Corner(180);
    if (either(S::Top, S::Left)) return Corner(270);
    return {};
}

// Where an element is seen to come from when it enters a tile.
void SlideIn(Element* element, float duration) {
    if (!element) return;
    Tweens::LocalMove(element->gameObject(), {0, 0, 0}, duration);
}

// Through the portal: it appears one tile back along the flow at half size and grows in.
void GrowIn(Element* element, Vec3 start, float duration) {
    if (!element) return;
    GameObject* object = element->gameObject();
    object->SetLocalPosition(start);
    object->SetLocalScale({0.5f, 0.5f, 0.5f});
    Tweens::Scale(object, 1.0f, duration);
    Tweens::LocalMove(object, {0, 0, 0}, duration);
}

}  // namespace

void Conveyor::Initialize(BoardIngredient type_, Cell* cell) {
    Place(type_, cell, Board::orderInLayerTile);
}

void Conveyor::SetData(int32_t prevX, int32_t prevY, Conveyor* next) {
    prevPos = {prevX, prevY};
    nextConveyor = next;
    const Cell* cell = curCell.Get();
    if (!cell) return;
    const BoardPosition here = cell->pos;
    const Cell* nextCell = next ? next->curCell.Get() : nullptr;
    const Side from = Utils::DirectionByVector(prevX - here.x, prevY - here.y);
    const Side to =
        nextCell ? Utils::DirectionByVector(nextCell->pos.x - here.x, nextCell->pos.y - here.y) : Side::Null;
    const TileLook look = LookOf(from, to);

    if (SpriteRenderer* renderer = Sprite()) {
        if (look.picture == BeltPicture::None) {
            renderer->SetEnabled(false);
        } else {
            renderer->sprite = sprites[static_cast<size_t>(look.picture)];
            renderer->SetEnabled(true);
        }
        renderer->gameObject()->SetLocalRotationZ(look.angle);
    }
    ShowDirection(to);

    if (GameObject* old = portal.Get()) GameObject::Destroy(old);
    portal.Reset();
    if (!look.portal) return;
    TemplateStorage* storage = TemplateStorage::inst.Get();
    GameObject* marker = storage ? storage->GetItem(TemplateStorageType::ConveyorPortal) : nullptr;
    if (!marker) return;
    marker->SetParent(gameObject(), false);
    marker->SetLocalPosition(look.portal->position);
    marker->SetLocalRotationZ(look.portal->angle);
    marker->SetLocalScale({1, 1, 1});
    // Over the belt of its own tile.
    if (auto* renderer = marker->GetComponentInChildren<SpriteRenderer>(true))
        renderer->orderInLayer = Board::orderInLayerTile + 1;
    portal = marker;
}

void Conveyor::ShowDirection(Side to) {
    GameObject* arrow = direction.Get();
    if (to == Side::Null) {
        if (arrow) arrow->SetActive(false);
        return;
    }
    if (!arrow) {
        arrow = GameObject::Create("Direction", gameObject());
        auto* renderer = arrow->AddComponent<SpriteRenderer>();
        renderer->sprite = kArrowPicture;
        if (const SpriteRenderer* belt = Sprite()) renderer->SetSortingLayer(belt->sortingLayerName());
        renderer->orderInLayer = kArrowOrder;
        direction = arrow;
    }
    const float dx = static_cast<float>(Utils::SideOffsetX(to)), dy = static_cast<float>(Utils::SideOffsetY(to));
    arrow->SetLocalPosition({dx * kPortalOffset, dy * kPortalOffset, 0});
    arrow->SetLocalRotationZ(dx > 0 ? 0.0f : dx < 0 ? 180.0f : dy > 0 ? 90.0f : 270.0f);
    arrow->SetActive(true);
}

void Conveyor::PrepareToMove() {
    // Once round the path: a closed chain of tiles ends where the marking began.
    for (Conveyor* tile = this; tile; tile = tile->nextConveyor.Get()) {
        Cell* cell = tile->curCell.Get();
        if (!cell || cell->isThisCellWorking) break;
        cell->isThisCellWorking = true;
    }
}

void Conveyor::Move() {
    const Cell* cell = curCell.Get();
    Conveyor* next = nextConveyor.Get();
    if (!cell || !next) return;
    next->ReceivePrevElement(cell->SlotBase.Get(), cell->SlotLayered.Get());
}

void Conveyor::ReceivePrevElement(Element* newBase, Element* newLayered) {
    // The wave has come back round to a tile that already took its contents.
    if (isMoving) return;
    Cell* cell = curCell.Get();
    if (!cell) return;
    cell->isGravity = false;
    isMoving = true;

    const Cell* from = newBase ? newBase->curCell.Get() : nullptr;
    const bool adjacent = from && Utils::IsAdjoiningCellOnStraight(from->pos, cell->pos);
    Element* oldBase = cell->SlotBase.Get();
    Element* oldLayered = cell->SlotLayered.Get();

    cell->SetBase(newBase);
    cell->SetLayered(newLayered);
    QUORVANE_ASSERT((!newBase || newBase->curCell.Get() == cell) && (!newLayered || newLayered->curCell.Get() == cell),
                    "what a belt tile takes over names the tile's cell as its own");

    Conveyor* next = nextConveyor.Get();
    if (adjacent) {
        SlideIn(newBase, kHandOverSeconds);
        SlideIn(newLayered, kHandOverSeconds);
    } else {
        // One tile back along the flow: the way from the next tile to this one, taken once more.
        const GameObject* nextObject = next ? next->gameObject() : nullptr;
        // Measured in the world and taken back to board units, whatever size the board is shown at.
        const float worldPerBoardUnit = gameObject()->lossyScale().x;
        const Vec3 back = nextObject && worldPerBoardUnit > 0
                              ? (gameObject()->position() - nextObject->position()) * (1.0f / worldPerBoardUnit)
                              : Vec3{0, 0, 0};
        GrowIn(newBase, back, kHandOverSeconds);
        GrowIn(newLayered, back, kHandOverSeconds);
    }

    // Every tile passes its old contents on in this same frame.
    if (next) next->ReceivePrevElement(oldBase, oldLayered);
    StartRoutine(EndHandOver(this, kHandOverSeconds));
}

Routine Conveyor::EndHandOver(Handle<Conveyor> tile, float duration) {
    co_await Seconds(duration);
    Conveyor* self = tile.Get();
    if (!self) co_return;
    self->isMoving = false;
    Cell* cell = self->curCell.Get();
    if (!cell) co_return;
    cell->isGravity = true;
    cell->isThisCellWorking = false;
    BoardHandler* handler = cell->boardHandler.Get();
    const MatchAnalyzer* analyzer = cell->matchAnalyzer.Get();
    if (handler && analyzer) handler->MatchSolution(analyzer->AnalyzeMatchSolution(-1, -1));
}

}  // namespace Quorvane
