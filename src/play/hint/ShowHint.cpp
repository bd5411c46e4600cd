// The hint loop: whenever the board has been still for five seconds while the level accepts input,
// one of the moves the player could make is outlined for two seconds. Each round picks afresh, by
// list index, so a move that the search reports twice is twice as likely to be shown.
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "framework/PlayerSettings.h"
#include "play/hint/HintApi.h"
#include "play/hint/SameBoard.h"

namespace Quorvane {
namespace {

constexpr float kStillSeconds = 5.0f;
constexpr float kOutlineSeconds = 2.0f;

void OutlineMove(BoardHandler& handler, const Solution& solution) {
    // The first cell is where the chip to move stands now, not where the match would stand.
    const std::vector<Cell*> cells = handler.GetAvailableCellInSolution(solution, true, true);
    if (solution.count < 1) return;
    for (Cell* cell : cells) {
        GameObject* outline = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::EffHintOutline);
        if (!outline) continue;
        outline->SetParent(cell->gameObject(), false);
        outline->SetLocalPosition(Utils::vectorZero);
        SpawnStringIngameEffect::Despawn(outline, kOutlineSeconds);
    }
}

}  // namespace

Routine ShowHintRoutine(Handle<BoardHandler> boardHandler, std::function<bool()> isRunning_) {
    const BoardHandler* first = boardHandler.Get();
    if (!first) co_return;
    const Handle<GameObject> boardRoot = first->boardObj;
    // One list for the whole level: the search refills it without allocating once it has grown.
    std::vector<Solution> solutions;
    for (;;) {
        co_await Utils::WaitFor(
            [boardHandler] {
                const BoardHandler* handler = boardHandler.Get();
                return !handler || handler->IsStableBoard();
            },
            kStillSeconds);
        BoardHandler* handler = SameBoard(boardHandler, boardRoot);
        if (!handler) co_return;
        // The start sequence, a popup, a tutorial page or the finale: no hints, and the five
        // seconds start again once play resumes.
        if (!isRunning_ || !isRunning_()) {
            co_await NextFrame();
            continue;
        }
        // The player turned hints off: the board is not even searched, so nothing is drawn,
        // and a hint turned on again shows after the next still spell.
        if (!PlayerSettings::HintEnabled()) continue;
        FindSolutions(*handler, solutions);
        if (solutions.empty()) continue;
        // Which move the hint shows changes nothing on the board: a cosmetic draw.
        const int pick = Engine::cosmeticRandom().Range(0, static_cast<int>(solutions.size()));
        OutlineMove(*handler, solutions[static_cast<size_t>(pick)]);
    }
}

}  // namespace Quorvane
