/*
 * Runs the timed life of a chip on its cell: popping, the landing bounce and the return to a fresh
 * state for reuse. The routines animate the child picture, so the chip's own object stays free to
 * fall meanwhile. isPopping ties them together: it is set for the length of a pop and turns
 * bounces away. A bounce uses up the diagonal mark left by the last slide.
 */
#include "board/elements/chips/Chip.h"

#include "board/Board.h"
#include "board/IngameLink.h"
#include "board/assets/BoardLook.h"
#include "board/assets/BoardSound.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

constexpr float kPopSeconds = 0.2f;
constexpr float kBounceStep = 0.1f;

}  // namespace

void Chip::Pop() {
    BoardSound::PlayEffect("pt_sfx_ingame_block_break");
    StartRoutine(PopRoutine());
}

Routine Chip::PopRoutine() {
    isPopping = true;
    BoardLook::ChipPopped(Picture(), curCell.Get(), type, kPopSeconds);
    // Counted before the wait, while the chip is still whole; the colour index is zero-based, so
    // RedChip gives 0.
    IngameLink::CollectColorChip(curCell.Get(),
                                 static_cast<int32_t>(type) - static_cast<int32_t>(BoardIngredient::RedChip));
    co_await Seconds(kPopSeconds);
    // The chip may have fallen on while it shrank; it leaves whichever cell holds it now.
    Cell* cell = curCell.Get();
    // If another chip holds the cell by now, DestroyChip would remove that one instead.
    if (cell && cell->chip.Get() == this) {
        cell->DestroyChip();
    } else {
        Discard(gameObject());
    }
    isPopping = false;
}

void Chip::Bounce() {
    if (isPopping) return;
    BoardSound::PlayEffect("pt_sfx_ingame_block_drop");
    // A chip that lands again before its last bounce ended starts over from here.
    bounceRoutine_.Stop();
    // The last tween outlives its routine by one step, so stopping the routine alone would leave
    // it pulling against the new bounce.
    if (GameObject* picture = Picture()) Tweens::Kill(picture);
    if (markOfDiagonalMove == 0) {
        bounceRoutine_ = StartRoutine(StraightBounce());
    } else {
        const int32_t d = markOfDiagonalMove;
        // Cleared at once, so that a later straight landing does not tilt.
        markOfDiagonalMove = 0;
        bounceRoutine_ = StartRoutine(DiagonalBounce(d));
    }
}

Routine Chip::StraightBounce() {
    GameObject* picture = Picture();
    if (!picture) co_return;
    // The picture can be destroyed during a wait, so the handle is tested after each one.
    Handle<GameObject> target = picture;
    Tweens::LocalMoveY(picture, -3.0f, kBounceStep).SetEase(Ease::OutCubic);
    co_await Seconds(kBounceStep);
    if (!target) co_return;
    Tweens::LocalMoveY(target.Get(), 1.0f, kBounceStep).SetEase(Ease::OutCubic);
    co_await Seconds(kBounceStep);
    if (!target) co_return;
    Tweens::LocalMoveY(target.Get(), 0.0f, kBounceStep).SetEase(Ease::OutCubic);
}

Routine Chip::DiagonalBounce(int32_t d) {
    GameObject* picture = Picture();
    if (!picture) co_return;
    Handle<GameObject> target = picture;
    const float tilt = static_cast<float>(d);
    // With d = 1 the angles run -3, 1, 0; with d = -1 they run 3, -1, 0.
    Tweens::RotateZ(picture, -3.0f * tilt, kBounceStep).SetEase(Ease::OutCubic);
    co_await Seconds(kBounceStep);
    if (!target) co_return;
    Tweens::RotateZ(target.Get(), tilt, kBounceStep).SetEase(Ease::OutCubic);
    co_await Seconds(kBounceStep);
    if (!target) co_return;
    Tweens::RotateZ(target.Get(), 0.0f, kBounceStep).SetEase(Ease::OutCubic);
}

void Chip::ResetForReuse() {
    Element::ResetForReuse();
    bounceRoutine_.Stop();
    bounceRoutine_ = {};
    dropSpeed = 0;
    markOfDiagonalMove = 0;
    isDropping = false;
    // Left set, this would make Bounce ignore the reused chip's landings.
    isPopping = false;
}

void Chip::PlaceOnCell(Cell* cell) {
    if (SpriteRenderer* renderer = Sprite()) renderer->orderInLayer = Board::orderInLayerBasis;
    // SetBase would reset the cell's status and free a jailed cell.
    if (cell) cell->SetChip(this);
}

}  // namespace Quorvane
