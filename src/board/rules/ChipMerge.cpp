// How a match larger than three resolves: every chip of the match flies into the analysed cell
// and, 0.2 s later, the special chip of the match's shape stands there.
#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/assets/BoardLook.h"
#include "board/assets/BoardSound.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/model/Solution.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

constexpr float kMergeSeconds = 0.2f;
constexpr float kMergeScale = 0.7f;

struct SpecialBlock {
    BoardIngredient type;  // None: the shape makes nothing
    const char* sound;     // null: no sound
};

// The special chip of a match's shape. A horizontal line of four makes the bomb that clears a
// column, a vertical one the bomb that clears a row; shapes of eight or more make nothing.
SpecialBlock SpecialBlockOfShape(const Solution& solution) {
    constexpr const char* kLineOrRound = "pt_sfx_ingame_block_4x1_or_3x3_appear";
    constexpr const char* kRainbow = "pt_sfx_ingame_block_5x1_appear";
    switch (solution.count) {
        case 4:
            if (solution.b) return {BoardIngredient::SpecialChip2x2, "pt_sfx_ingame_block_2x2_appear"};
            if (solution.h) return {BoardIngredient::VerticalBomb, kLineOrRound};
            if (solution.v) return {BoardIngredient::HorizontalBomb, kLineOrRound};
            break;
        case 5:
        case 6:
            if (solution.h && solution.v) return {BoardIngredient::RoundBomb, kLineOrRound};
            if (solution.h || solution.v) return {BoardIngredient::RainbowBall, kRainbow};
            break;
        case 7:
            return {BoardIngredient::RainbowBall, kRainbow};
        default:
            break;
    }
    return {BoardIngredient::None, nullptr};
}

}  // namespace

void Chip::PlaySoundWhenSpecialBlockMake(const Solution& solution) {
    if (const char* sound = SpecialBlockOfShape(solution).sound) BoardSound::PlayEffect(sound);
}

void Chip::Merge(Cell* targetCell, const Solution& solution) {
    StartRoutine(PlayMerge(targetCell, solution));
}

Routine Chip::PlayMerge(Handle<Cell> targetCell, Solution solution) {
    PlaySoundWhenSpecialBlockMake(solution);
    // From here on the chip neither matches nor falls, and nothing falls into its cell.
    isPopping = true;
    const Handle<Cell> cell = curCell;
    Cell* here = cell.Get();
    if (!here) co_return;
    // The knock cracks the boxes next door and the burst wears this cell's grass; the chip itself
    // is spared because it is already popping.
    if (BoardHandler* handler = here->boardHandler.Get()) handler->BurstCell(here, true, Side::Null, false);
    here = cell.Get();
    const bool isTarget = here && here == targetCell.Get();
    if (!isTarget) {
        Cell* target = targetCell.Get();
        GameObject* picture = Picture();
        if (target && picture) {
            if (SpriteRenderer* renderer = Sprite()) renderer->orderInLayer -= 1;
            Tweens::Move(picture, target->gameObject()->position(), kMergeSeconds);
            Tweens::Scale(picture, kMergeScale, kMergeSeconds);
        }
    }
    // Merged chips count towards their colour goal like popped ones.
    IngameLink::CollectColorChip(cell.Get(),
                                 static_cast<int32_t>(type) - static_cast<int32_t>(BoardIngredient::RedChip));
    co_await Seconds(kMergeSeconds);
    here = cell.Get();
    if (here && here->chip.Get() == this) {
        here->DestroyChip();
    } else {
        Discard(gameObject());
    }
    isPopping = false;
    if (isTarget && here) {
        // The new special chip arrives in a burst of the colour it was made of.
        BoardLook::Burst(here->gameObject()->position(), BoardLook::BurstColor(type), 12, 1.3f);
        if (BoardHandler* handler = here->boardHandler.Get()) handler->CreateSpecialBlock(solution);
    }
}

void BoardHandler::CreateSpecialBlock(const Solution& solution) {
    const SpecialBlock block = SpecialBlockOfShape(solution);
    if (block.type == BoardIngredient::None) return;
    MakeElementOnBoard(block.type, GetCell(solution.x, solution.y));
}

}  // namespace Quorvane
