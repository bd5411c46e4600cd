#include "play/level/BoardTeaching.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/Element.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "play/hint/HintApi.h"
#include "play/level/ControlManager.h"

namespace Quorvane::BoardTeaching {
namespace {

constexpr float kCell = Board::cellSize;
constexpr float kCover = 3000;           // the dim reaches past any screen around the board
constexpr float kDimAlpha = 0.6f;
constexpr float kHandSize = 60;
constexpr float kPressSeconds = 0.25f;    // the hand rests on the chip to move ...
constexpr float kSlideSeconds = 0.6f;     // ... slides onto the other ...
constexpr float kRestSeconds = 0.35f;     // ... and rests there before it starts again
constexpr int kOverChips = 500;           // in the effect layer, over what else is there
constexpr const char* kHandPicture = "tutorial_hand";
constexpr const char* kRingPicture = "eff_hint_outline";  // reads over any cell, dark or light
constexpr Color kRingTint{1, 0.85f, 0.2f, 1};

// What a page's mechanic is made of, by the element types that stand for it on the board.
struct Mechanic {
    std::string_view page;
    std::initializer_list<BoardIngredient> types;
};
constexpr std::array<Mechanic, 13> kMechanics{{
    {"LineBombs", {BoardIngredient::HorizontalBomb, BoardIngredient::VerticalBomb}},
    {"RoundBombs", {BoardIngredient::RoundBomb}},
    {"RainbowYarn", {BoardIngredient::RainbowBall}},
    {"ToyBall", {BoardIngredient::SpecialChip2x2}},
    {"Boxes", {BoardIngredient::Box}},
    {"BoxLevels", {BoardIngredient::Box}},
    {"SpringJails", {BoardIngredient::SpringJail}},
    {"Grass", {BoardIngredient::GrassTile}},
    {"Biscuits", {BoardIngredient::Biscuit}},
    {"ToyMice", {BoardIngredient::ToyMouse}},
    {"Belts", {BoardIngredient::Conveyor}},
    {"RotatingSquares", {BoardIngredient::RotatingCell}},
    {"ShuttlingCells", {BoardIngredient::MovingCell}},
}};

Image* AddRect(GameObject& parent, Vec3 centre, Vec2 size, Color color) {
    GameObject* object = GameObject::Create("Dim", &parent);
    object->SetLocalPosition(centre);
    auto* rect = object->AddComponent<Image>();
    rect->size = size;
    rect->color = color;
    rect->SetSortingLayer(Board::sortingLayerEffect);
    rect->orderInLayer = kOverChips;
    return rect;
}

SpriteRenderer* AddSprite(GameObject& parent, const char* name, const char* picture, Vec3 at, float size,
                          int order) {
    GameObject* object = GameObject::Create(name, &parent);
    object->SetLocalPosition(at);
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = picture;
    sprite->size = {size, size};
    sprite->SetSortingLayer(Board::sortingLayerEffect);
    sprite->orderInLayer = order;
    return sprite;
}

// The hand's fingertip is its picture's top-left quarter: it stands a little right of and below
// the point it touches.
Vec3 HandAt(Vec3 touch) {
    return {touch.x + kHandSize * 0.3f, touch.y - kHandSize * 0.35f, 0};
}

// The board root's child that holds the teaching pictures, or null without a board.
GameObject* MakeHolder(const Handle<BoardHandler>& board, const char* name) {
    const BoardHandler* handler = board.Get();
    GameObject* root = handler ? handler->boardObj.Get() : nullptr;
    return root ? GameObject::Create(name, root) : nullptr;
}

// The guide is through once the swap control guides no swap (it took it) or the guide is gone.
bool GuideDone(const Handle<GameObject>& guide) {
    const ControlManager* control = ControlManager::Existing();
    return !guide || !control || !control->guidedSwap;
}

void Remove(const Handle<GameObject>& holder) {
    if (GameObject* object = holder.Get()) GameObject::Destroy(object);
}

}  // namespace

std::optional<GuidedSwap> ChooseGuidedSwap(BoardHandler& board) {
    for (const Solution& s : FindSolutions(board)) {
        const bool plainLine = (s.h != s.v) && !s.b && !s.s && s.count == 3;
        const int32_t dx = s.x - s.originX;
        const int32_t dy = s.y - s.originY;
        if (plainLine && std::abs(dx) + std::abs(dy) == 1)
            return GuidedSwap{BoardPosition{s.originX, s.originY}, BoardPosition{s.x, s.y}};
    }
    return std::nullopt;
}

std::vector<BoardPosition> CellsOfMechanic(std::string_view page, const BoardHandler& board) {
    std::vector<BoardPosition> cells;
    const auto mechanic = std::find_if(kMechanics.begin(), kMechanics.end(),
                                       [page](const Mechanic& m) { return m.page == page; });
    const GameObject* root = board.boardObj.Get();
    if (mechanic == kMechanics.end() || !root) return cells;
    std::vector<Element*> elements;
    root->GetComponentsInChildren(elements);
    for (const Element* element : elements) {
        if (std::find(mechanic->types.begin(), mechanic->types.end(), element->type) == mechanic->types.end())
            continue;
        const Cell* cell = element->CurrentCell();
        if (!cell) continue;
        const BoardPosition at = cell->pos;
        if (std::none_of(cells.begin(), cells.end(), [at](BoardPosition p) { return p.x == at.x && p.y == at.y; }))
            cells.push_back(at);
    }
    std::sort(cells.begin(), cells.end(),
              [](BoardPosition a, BoardPosition b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

Routine ShowGuidedSwap(Handle<BoardHandler> board, GuidedSwap swap) {
    GameObject* holder = MakeHolder(board, guideName);
    if (!holder) co_return;
    const Handle<GameObject> guide(holder);
    const Vec3 from = Board::GetPositionByBoardPos(swap.from);
    const Vec3 to = Board::GetPositionByBoardPos(swap.to);

    // The dim covers everything; the two cells are drawn again over it, so they alone stand out
    // (one dim and copies on top leave no seams where bands of a cut-out dim would meet).
    AddRect(*holder, {0, 0, 0}, {2 * kCover, 2 * kCover}, Color::Black().WithAlpha(kDimAlpha));
    int order = kOverChips + 1;
    for (const BoardPosition at : {swap.from, swap.to}) {
        const BoardHandler* handler = board.Get();
        const Cell* cell = handler ? handler->GetCell(at) : nullptr;
        const Vec3 place = Board::GetPositionByBoardPos(at);
        AddSprite(*holder, "Tile", "Cell", place, 0, order);
        const Chip* chip = cell ? cell->GetChip() : nullptr;
        const SpriteRenderer* look = chip ? chip->Sprite() : nullptr;
        if (!look) continue;
        SpriteRenderer* copy = AddSprite(*holder, "Chip", look->sprite.c_str(), place, 0, order + 1);
        copy->size = look->size;
        copy->gameObject()->SetLocalScale(look->gameObject()->localScale());
    }
    // The hand presses on the chip to move, slides it onto its neighbour, rests, and starts again.
    SpriteRenderer* hand = AddSprite(*holder, "Hand", kHandPicture, HandAt(from), kHandSize, kOverChips + 3);
    const Handle<GameObject> handObject(hand->gameObject());
    while (!GuideDone(guide)) {
        if (GameObject* object = handObject.Get()) {
            object->SetLocalPosition(HandAt(from));
            Tweens::LocalMove(object, HandAt(to), kSlideSeconds).SetEase(Ease::InOutSine).SetDelay(kPressSeconds);
        }
        const float cycleEnds = Time::time() + kPressSeconds + kSlideSeconds + kRestSeconds;
        co_await Until([guide, cycleEnds] { return GuideDone(guide) || Time::time() >= cycleEnds; });
    }
    Remove(guide);
}

Routine PointAtMechanic(Handle<BoardHandler> board, std::string page, std::function<int32_t()> moves) {
    std::vector<BoardPosition> cells;
    // The predicate reads the frame's own page and list: g++ 12 mishandles a lambda temporary that
    // owns a string inside a co_await.
    const std::string* name = &page;
    std::vector<BoardPosition>* found = &cells;
    co_await Until([board, name, found] {
        const BoardHandler* handler = board.Get();
        if (handler) *found = CellsOfMechanic(*name, *handler);
        return !handler || !found->empty();
    });
    GameObject* holder = MakeHolder(board, pointerName);
    if (!holder || cells.empty()) co_return;
    const Handle<GameObject> pointer(holder);
    for (const BoardPosition at : cells) {
        SpriteRenderer* ring = AddSprite(*holder, "Ring", kRingPicture, Board::GetPositionByBoardPos(at), 0, kOverChips);
        ring->color = kRingTint;
        Tweens::Fade(ring->gameObject(), 0.35f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    const Vec3 first = Board::GetPositionByBoardPos(cells.front());
    SpriteRenderer* hand = AddSprite(*holder, "Hand", kHandPicture, HandAt(first), kHandSize, kOverChips + 1);
    Tweens::LocalMove(hand->gameObject(), HandAt(first) + Vec3{8, -8, 0}, 0.45f)
        .SetEase(Ease::OutCubic)
        .SetLoops(-1, LoopType::Yoyo);

    const int32_t before = moves ? moves() : 0;
    const std::function<int32_t()>* count = &moves;
    co_await Until([pointer, count, before] { return !pointer || !*count || (*count)() != before; });
    Remove(pointer);
}

}  // namespace Quorvane::BoardTeaching
