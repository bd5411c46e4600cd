#include "play/chips/ToyBall.h"

#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "framework/WaitCache.h"
#include "play/chips/ChipSupport.h"
#include "play/effects/SpecialChipLook.h"

namespace Quorvane {
namespace {

constexpr const char* kLoopSound = "pt_sfx_ingame_block_2x2_loop";
constexpr float kStepSeconds = 0.1f;
constexpr float kEffectMoveSeconds = 0.2f;
constexpr float kEndHoldSeconds = 0.3f;
constexpr float kEndEffectSeconds = 1.0f;

// The roll effect faces left for the directions with a leftward or downward lead.
bool IsMirrored(Side dir) {
    return dir == Side::Left || dir == Side::Bottom || dir == Side::LeftTop || dir == Side::LeftBottom;
}

// The roll sound repeats until the roll ends; a roll ended early (the board torn down) stops it
// when its routine goes.
struct LoopSound {
    bool playing = false;
    void Start() {
        ChipSupport::PlayLoop(kLoopSound);
        playing = true;
    }
    void Stop() {
        if (playing) ChipSupport::StopLoop(kLoopSound);
        playing = false;
    }
    ~LoopSound() { Stop(); }
};

void Hold(Cell& cell) {
    cell.isRolling = true;
    cell.isGravity = false;
}

void Release(Cell* cell) {
    if (!cell) return;
    cell->isGravity = true;
    cell->isRolling = false;
}

}  // namespace

void ToyBall::Initialize(BoardIngredient type_, Cell* cell) {
    SpecialChip::Initialize(type_, cell);
    ChipSupport::PlaceOnCell(*this, cell);
    lastCell_ = cell;
}

void ToyBall::OnSpawned() {
    SpecialChip::OnSpawned();
    lastCell_.Reset();
}

Side ToyBall::RandomStraightSide() {
    const auto pick =
        static_cast<size_t>(Engine::random().Range(0, static_cast<int>(Utils::straightSides.size())));
    return Utils::straightSides[pick];
}

void ToyBall::BurstSpecialChip() {
    BurstSpecialChip(RandomStraightSide());
}

void ToyBall::BurstSpecialChip(Side dir) {
    if (Cell* cell = curCell.Get()) lastCell_ = cell;
    RollFrom(lastCell_.Get(), this, dir);
}

SpecialChip::FireAgainFrom ToyBall::FiringAfterLeaving() const {
    return [](Cell* lastCell) { RollFrom(lastCell, nullptr, RandomStraightSide()); };
}

void ToyBall::RollFrom(Cell* cell, ToyBall* ball, Side dir) {
    if (!cell) return;
    BoardSound::PlayEffect("pt_sfx_ingame_block_2x2_start");
    cell->StartRoutine(ProcessBurst(cell, ball, dir));
}

Routine ToyBall::ProcessBurst(Handle<Cell> startCell, Handle<ToyBall> ball, Side dir) {
    Cell* start = startCell.Get();
    BoardHandler* board = start ? start->boardHandler.Get() : nullptr;
    // The burst of the ball's own first step reaches the ball again; that second roll ends here.
    if (!board || start->IsAlreadyBursting()) co_return;
    const Handle<BoardHandler> boardHandle = board;
    if (dir == Side::Null) {
        const auto pick =
            static_cast<size_t>(Engine::random().Range(0, static_cast<int>(Utils::allSides.size())));
        dir = Utils::allSides[pick];
    }
    LoopSound loop;
    loop.Start();
    const Handle<GameObject> effRoll = ChipSupport::SpawnOnCell(IngameEffectType::RollTheToyBall, *start);
    if (GameObject* effect = effRoll.Get()) effect->SetLocalScale({IsMirrored(dir) ? -1.0f : 1.0f, 1, 1});

    Handle<Cell> targetCell = startCell;
    Handle<Cell> prevCell;
    bool firstStep = true;
    while (Cell* target = targetCell.Get()) {
        board = boardHandle.Get();
        if (!board) co_return;
        Hold(*target);
        if (firstStep) {
            // The ball leaves its own cell: the burst there finds the cell bursting and starts no
            // second roll, then the ball chip goes.
            target->SetStatusOfBursting(true);
            board->BurstCell(target, false, Side::Null, true);
            if (ToyBall* self = ball.Get(); self && target->GetChip() == self) target->DestroyChip();
            target->SetStatusOfBursting(false);
            firstStep = false;
        } else {
            board->BurstCell(target, false, Side::Null, true);
        }
        prevCell = targetCell;
        SpecialChipLook::ToyBallStep(target->gameObject()->position());
        const BoardPosition from = target->pos;
        Cell* next = board->GetCell(from + SideOffset(dir));
        if (auto* other = next ? dynamic_cast<ToyBall*>(next->GetChip()) : nullptr) {
            // The other ball rolls on the same way; this one comes back.
            other->BurstSpecialChip(dir);
            dir = Utils::MirrorSide(dir);
            next = board->GetCell(from + SideOffset(dir));
        }
        targetCell = next;
        if (GameObject* effect = effRoll.Get(); effect && next)
            Tweens::Move(effect, next->gameObject()->position(), kEffectMoveSeconds).SetEase(Ease::Linear);
        co_await Seconds(kStepSeconds);
        Release(prevCell.Get());
    }

    loop.Stop();
    SpawnStringIngameEffect::Despawn(effRoll.Get());
    Cell* last = prevCell.Get();
    if (!last) co_return;
    // The last cell is held a moment longer, under the end effect.
    Hold(*last);
    BoardSound::PlayEffect("pt_sfx_ingame_block_2x2_end");
    SpecialChipLook::ToyBallEnd(*last);
    if (GameObject* effDisappear = ChipSupport::SpawnOnCell(IngameEffectType::EffBurstToyBall, *last))
        SpawnStringIngameEffect::Despawn(effDisappear, kEndEffectSeconds);
    co_await WaitCache::WaitSeconds(kEndHoldSeconds);
    Release(prevCell.Get());
    PowerUpReport::SetPowerUpGaugeValue(powerUpPoints);
}

}  // namespace Quorvane
