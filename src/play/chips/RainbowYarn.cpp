#include "play/chips/RainbowYarn.h"

#include <vector>

#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/assets/BoardSound.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/WaitCache.h"
#include "play/chips/ChipSupport.h"
#include "play/effects/SpecialChipLook.h"

namespace Quorvane {
namespace {

constexpr float kTurnSeconds = 0.3f;
constexpr float kSpinSeconds = 0.3f;  // the wait after the yarn starts and after the last target
constexpr float kTargetStepSeconds = 0.1f;

// The spins of one run: endless turns about the pictures' vertical axes. A run that stops early
// (the other run removed the yarn, or the board went) still stops its spins and puts the pictures
// back at rest, so no chip is left turning.
class Spins {
public:
    void Add(GameObject* picture) {
        if (!picture) return;
        const float from = picture->localRotationY();
        TweenHandle twn = Tweens::RotateY(picture, from + 360.0f, kTurnSeconds);
        twn.SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
        spins_.push_back({twn, picture});
    }
    void StopAll() {
        for (Spin& spin : spins_) {
            spin.twn.Kill();
            if (GameObject* picture = spin.picture.Get()) picture->SetLocalRotationY(0);
        }
        spins_.clear();
    }
    ~Spins() { StopAll(); }

private:
    struct Spin {
        TweenHandle twn;
        Handle<GameObject> picture;
    };
    std::vector<Spin> spins_;
};

}  // namespace

void RainbowYarn::Initialize(BoardIngredient type_, Cell* cell) {
    SpecialChip::Initialize(type_, cell);
    ChipSupport::PlaceOnCell(*this, cell);
}

void RainbowYarn::BurstSpecialChip() {
    Cell* cell = curCell.Get();
    BoardHandler* board = cell ? cell->boardHandler.Get() : IngameLink::boardHandler.Get();
    const int32_t color = board ? board->GetRandomColorOfChip() : 0;
    // No colour can be drawn: 0 gives the type 7, which no chip has, and the run clears nothing.
    BurstSpecialChip(static_cast<BoardIngredient>(color + 7));
}

void RainbowYarn::BurstSpecialChip(BoardIngredient type_) {
    // A yarn whose run has ended has left the board.
    if (!curCell.Get() || !gameObject()->activeInHierarchy()) return;
    StartRoutine(PlayBurstingEffect(type_));
}

// Counts a run from its first spin until it ends, finished or stopped with the yarn, on the yarn and
// on the board it started on. A yarn put back in the pool is another chip's from then on: its handle
// reads null, so a run stopped late counts nothing down there (the count was reset when the object
// went back), and the board's entry for it reads null too.
class RainbowYarn::RunCount {
public:
    explicit RunCount(RainbowYarn& yarn) : yarn_(&yarn) {
        ++yarn.runs_;
        const Cell* cell = yarn.curCell.Get();
        board_ = cell ? cell->boardHandler : Handle<BoardHandler>{};
        if (BoardHandler* board = board_.Get()) board->NoteRunStarted(yarn);
    }
    ~RunCount() {
        if (RainbowYarn* yarn = yarn_.Get()) --yarn->runs_;
        if (BoardHandler* board = board_.Get()) board->NoteRunEnded(yarn_.id());
    }
    RunCount(const RunCount&) = delete;
    RunCount& operator=(const RunCount&) = delete;

private:
    Handle<RainbowYarn> yarn_;
    Handle<BoardHandler> board_;
};

bool RainbowYarn::AnyRunning(const BoardHandler& board) {
    // Only yarns note runs, and a live entry is a run under way; it counts while the yarn stands on
    // one of this board's cells.
    for (const Handle<Chip>& handle : board.RunningChips()) {
        const Chip* yarn = handle.Get();
        const Cell* cell = yarn ? yarn->curCell.Get() : nullptr;
        if (cell && cell->GetChip() == yarn && cell->boardHandler.Get() == &board) return true;
    }
    return false;
}

void RainbowYarn::ResetForReuse() {
    SpecialChip::ResetForReuse();
    runs_ = 0;
}

Routine RainbowYarn::PlayBurstingEffect(BoardIngredient type_) {
    const RunCount running(*this);
    BoardSound::PlayEffect("pt_sfx_ingame_block_5x1_use");
    Spins twn;
    twn.Add(Picture());
    co_await WaitCache::WaitSeconds(kSpinSeconds);

    std::vector<Handle<Chip>> targetChips;
    if (Cell* cell = curCell.Get()) {
        if (BoardHandler* board = cell->boardHandler.Get()) {
            for (const Handle<Cell>& handle : board->board.cells) {
                const Cell* each = handle.Get();
                if (Chip* chip = each ? each->GetChip() : nullptr; chip && chip->type == type_)
                    targetChips.push_back(chip);
            }
        }
    }
    Spins listTwn;
    // Each beam lasts until the run takes the chips: the steps still to come and the last wait.
    float beamSeconds = static_cast<float>(targetChips.size()) * kTargetStepSeconds + kSpinSeconds;
    for (const Handle<Chip>& target : targetChips) {
        if (Chip* chip = target.Get()) {
            listTwn.Add(chip->Picture());
            SpecialChipLook::Beam(gameObject()->position(), chip->gameObject()->position(), beamSeconds);
        }
        beamSeconds -= kTargetStepSeconds;
        co_await WaitCache::WaitSeconds(kTargetStepSeconds);
    }
    co_await WaitCache::WaitSeconds(kSpinSeconds);

    twn.StopAll();
    listTwn.StopAll();
    SpecialChipLook::YarnRelease(gameObject()->position(), static_cast<int>(targetChips.size()));
    for (const Handle<Chip>& target : targetChips) {
        Chip* chip = target.Get();
        // A target popped meanwhile has left the board (its cell is forgotten) and is skipped.
        Cell* cell = chip && chip->type == type_ ? chip->CurrentCell() : nullptr;
        BoardHandler* board = cell ? cell->boardHandler.Get() : nullptr;
        if (board) board->BurstCell(cell, true, Side::Null, true);
    }
    Cell* cell = curCell.Get();
    if (cell && cell->GetChip() == this) {
        cell->DestroyChip();
    } else {
        Discard(gameObject());
    }
}

}  // namespace Quorvane
