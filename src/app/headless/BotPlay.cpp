#include "app/headless/BotPlay.h"

#include <algorithm>

#include "app/LevelStage.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/PointerGestures.h"
#include "board/BoardHandler.h"
#include "engine/Ui.h"
#include "framework/PopupManager.h"
#include "play/level/ControlManager.h"
#include "play/level/IngameManager.h"
#include "play/level/PopupOutOfMoves.h"

namespace Quorvane::App {
namespace {

// A run that never ends by itself (a bot that keeps being refused, a level that keeps granting
// moves) stops after this many actions.
constexpr int32_t kMaxBotActionsPerMove = 10;

}  // namespace

// The bot's game: a still board, a move, and again, until the level waits at one of its ends.
// The extra moves are declined by pressing the offer's close button, which opens the fail popup.
std::optional<std::string> PlayWithBot(HeadlessPlay& play, const LevelStage& stage, BotStrategy strategy,
                                       uint64_t seed, int32_t moveLimit, std::string& script) {
    Bot bot(strategy, seed);
    std::optional<BotMove> last;
    int32_t turnsBefore = 0;
    bool declined = false;
    bool waitedForShuffle = false;
    // 64 bits: a document may allow up to 2^31 - 1 moves.
    const int64_t maxActions = int64_t{std::max(moveLimit, 1)} * kMaxBotActionsPerMove + 100;
    for (int64_t actions = 0;; ++actions) {
        script += "stable\n";
        if (!play.WaitStable()) return "the board did not settle within 120 s of game time";
        // A tutorial page waits for its button, once per phase.
        if (const Button* next = HeadlessPlay::TutorialNext()) {
            const std::optional<Vec2> at = ObjectScreenPosition(next->gameObject());
            if (!at) return "the tutorial's button is not on screen";
            if (actions >= maxActions) return "the tutorial did not take its button";
            script += "# the tutorial's next button\npress " + next->gameObject()->name() + "\n";
            play.TapScreen(*at);
            continue;
        }
        // The last move counts once the board is still again: an accepted swap ends its turn only
        // after its animation.
        if (last) {
            if (play.turns() == turnsBefore)
                bot.Refused(*last);
            else
                bot.TurnEnded();
            last.reset();
        }
        // A guided move takes its own swap only: the bot makes it, as a new player is shown.
        if (const ControlManager* control = ControlManager::Existing(); control && control->guidedSwap) {
            if (actions >= maxActions) return "the guided move did not take its swap";
            const auto [from, to] = *control->guidedSwap;
            script += "# the guided first move\nswap " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                      std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
            turnsBefore = play.turns();
            play.Swap(from, to);
            continue;
        }
        if (play.Ended()) {
            if (stage.stage() != LevelStage::Stage::OutOfMoves) return std::nullopt;
            if (declined) return "the out-of-moves offer did not take its close button";
            declined = true;
            auto* offer = dynamic_cast<PopupOutOfMoves*>(PopupManager::Instance()->currentPopup());
            const Button* close = offer ? offer->btnClose.Get() : nullptr;
            const std::optional<Vec2> at = close ? ObjectScreenPosition(close->gameObject()) : std::nullopt;
            if (!at) return "the out-of-moves offer has no close button on screen";
            script += "# the offer of more moves is declined\n";
            play.TapScreen(*at);
            continue;
        }
        if (actions >= maxActions)
            return "the bot made " + std::to_string(actions) + " actions without an end";
        BoardHandler* board = IngameManager::boardHandler();
        if (!board) return "the level has no board";
        last = bot.Choose(*board);
        if (!last) {
            // A board without a move gets a shuffle, and one that no shuffle can mend ends the
            // level: the next still board shows which.
            if (!waitedForShuffle) {
                waitedForShuffle = true;
                continue;
            }
            return "the bot found no move the game takes";
        }
        waitedForShuffle = false;
        turnsBefore = play.turns();
        script += last->ScriptText();
        for (const ScriptCommand& command : last->Commands()) play.Run(command);
    }
}

}  // namespace Quorvane::App
