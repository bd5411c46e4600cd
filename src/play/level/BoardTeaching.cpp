#include "play/level/BoardTeaching.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/Element.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"
#include "play/hint/HintApi.h"
#include "play/level/ControlManager.h"

namespace Quorvane::BoardTeaching {
namespace {

constexpr float kCell = Board::cellSize;
constexpr float kCover = 3000;           // the dim reaches past any screen around the board
constexpr float kDimAlpha = 0.6f;
constexpr float kHandSize = 60;
constexpr float kSlideSeconds = 0.6f;     // the hand's way from one chip to the other
constexpr int kOverChips = 500;           // in the effect layer, over what else is there
constexpr const char* kHandPicture = "tutorial_hand";
constexpr const char* kRingPicture = "eff_tile_highlight";
constexpr Color kRingTint{1, 0.92f, 0.45f, 1};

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

    // The dim: four bands around the two cells' rectangle, which stays clear.
    const float left = std::min(from.x, to.x) - kCell / 2;
    const float right = std::max(from.x, to.x) + kCell / 2;
    const float bottom = std::min(from.y, to.y) - kCell / 2;
    const float top = std::max(from.y, to.y) + kCell / 2;
    const Color dim = Color::Black().WithAlpha(kDimAlpha);
    AddRect(*holder, {left - kCover / 2, 0, 0}, {kCover, 2 * kCover}, dim);
    AddRect(*holder, {right + kCover / 2, 0, 0}, {kCover, 2 * kCover}, dim);
    AddRect(*holder, {(left + right) / 2, top + kCover / 2, 0}, {right - left, kCover}, dim);
    AddRect(*holder, {(left + right) / 2, bottom - kCover / 2, 0}, {right - left, kCover}, dim);
    AddSprite(*holder, "Ring", kRingPicture, (from + to) * 0.5f, 0, kOverChips + 1);
    if (GameObject* ring = holder->Find("Ring")) {
        ring->SetLocalScale({std::abs(to.x - from.x) / kCell + 1, std::abs(to.y - from.y) / kCell + 1, 1});
        ring->GetComponent<SpriteRenderer>()->color = kRingTint;
    }

    // The hand presses on the chip to move, slides it onto its neighbour, and starts again.
    SpriteRenderer* hand = AddSprite(*holder, "Hand", kHandPicture, HandAt(from), kHandSize, kOverChips + 2);
    Tweens::LocalMove(hand->gameObject(), HandAt(to), kSlideSeconds)
        .SetEase(Ease::OutCubic)
        .SetDelay(0.2f)
        .SetLoops(-1, LoopType::Restart);

    co_await Until([guide] {
        const ControlManager* control = ControlManager::Existing();
        return !guide || !control || !control->guidedSwap;
    });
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
