#pragma once
// The runner of a headless level, inside a started engine and level session: it carries out
// script commands through the real input path (pointer events on the headless backend, one a
// frame, which the level's input reader turns into touches on board cells), hears what the game
// does through the listeners that write the trace, and writes the state and end records.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/Script.h"
#include "app/headless/StateDump.h"
#include "app/headless/Trace.h"
#include "board/document/PacketGameInfo.h"
#include "board/model/BoardPosition.h"
#include "engine/Math.h"
#include "platform/Input.h"

namespace Quorvane {
class Button;
class HeadlessBackend;
}

namespace Quorvane::App {

class LevelStage;

// `stable`: the board must have been still on consecutive frames for more than this much real
// time, which covers the after-turn routine's two stable waits (0.03 s, then 0.5 s) ...
inline constexpr double kStableSeconds = 0.6;
// ... and gives up after this much game time.
inline constexpr double kStableLimitSeconds = 120;
// The seed of a run that names none (the engine's own default).
inline constexpr uint64_t kDefaultSeed = 20261223;
// The seed a headless run plays: the one given (the command line's, the page's), else the one its
// script names (a recording names the seed it was played with), else kDefaultSeed.
inline uint64_t SeedToPlay(std::optional<uint64_t> given, const Script* script) {
    if (given) return *given;
    if (script && script->Seed()) return *script->Seed();
    return kDefaultSeed;
}

class HeadlessPlay {
public:
    // Attaches the trace's listeners (sounds, popups, turns) and makes now the trace's origin.
    // Start the level afterwards: the level start already plays a sound and shows a popup.
    // `stage` tells where the level being played stands.
    HeadlessPlay(HeadlessBackend& backend, const LevelStage& stage, Trace& trace);
    ~HeadlessPlay();
    HeadlessPlay(const HeadlessPlay&) = delete;
    HeadlessPlay& operator=(const HeadlessPlay&) = delete;

    // Runs the commands in order up to `end` or the last one; the first that cannot be carried
    // out stops the run with its line.
    std::optional<ScriptError> RunScript(const Script& script);
    std::optional<ScriptError> Run(const ScriptCommand& command);

    // --- the steps the commands are made of
    void Frame();
    // Frames until the level accepts input or has ended and the board has been settled (still,
    // no fired yarn still running) for more than kStableSeconds of real time; false when
    // kStableLimitSeconds of game time pass first.
    bool WaitStable();
    // The pointer goes down on a board position, moves onto another on the next frame and is
    // released there (three frames) / goes down and up on one position (two frames).
    void Swap(BoardPosition from, BoardPosition to);
    void Tap(BoardPosition at);
    // Down and up on a point of the screen (a popup's button).
    void TapScreen(Vec2 screen);
    // The key goes down, and up on the next frame (two frames), as a window reports it.
    void PressKey(Key key);
    // The window loses the keyboard, as when the player switches to another window (one frame).
    void LoseFocus();

    // --- where the level stands
    RunOutcome Outcome() const;
    // The level accepts input (IngameManager::isRunning).
    bool Running() const;
    // A level has started and not been left: the board commands and the bot have a board.
    bool LevelRunning() const;
    // The level waits at one of its ends: the out-of-moves offer, the fail or clear popup.
    bool Ended() const;
    // The button of the tutorial phase on screen, which the level waits for; null without one.
    static const Button* TutorialNext();
    int32_t turns() const { return turns_; }
    int32_t MovesLeft() const;
    // The moves left on the first frame on which every goal was complete (before the finale
    // turns them into special chips), if that frame has come.
    std::optional<int32_t> movesAtGoals() const { return movesAtGoals_; }
    // BoardIngredient name -> count still to collect, in goal order.
    std::vector<std::pair<std::string, int32_t>> GoalsLeft() const;
    // Frames since the trace's origin.
    int64_t frames() const;
    // The level that now starts: its columns for the state records, its moves for the bot.
    void SetLevel(const PacketGameInfo& level);
    // The seed the `bot` command's bot draws from.
    void SetBotSeed(uint64_t seed) { botSeed_ = seed; }
    // Adds fields to every state record (the whole game adds the scene, the player and the lobby).
    void SetStateFields(std::function<void(Trace::Record&)> fields) { stateFields_ = std::move(fields); }

    // Frames until `scene` is the active scene; false after kStableLimitSeconds of game time.
    bool WaitScene(const std::string& scene);

    // --- questions: the message boxes a window would show (the content server's "Retry" or
    // "Cancel"). An open question is in front of everything, so `press` of one of its buttons
    // answers it and `press` of anything else is refused. A question nobody is going to answer is
    // declined (its "no" button), as an unattended start must: in an unattended run (no script) at
    // once, and in a script while it waits for a scene or a still board. Each answer is a
    // `question` record of the trace.
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    // Answers the oldest open question with its button of that label (case aside); false when no
    // question is open or it has no such button.
    bool AnswerQuestion(const std::string& button);
    void DeclineQuestions();

    // --- records
    static ScriptError NoLevel(const ScriptCommand& command);
    void WriteState();
    // The state at the end and the result, last.
    void WriteEnd();

    // The screen point of a board position through the level camera (also for holes and cells
    // that are not there); nothing while no board or camera exists.
    static std::optional<Vec2> BoardScreenPosition(BoardPosition position);

private:
    LevelStateView StateView() const;

    HeadlessBackend& backend_;
    const LevelStage& stage_;
    Trace& trace_;
    int32_t columns_ = 0;
    int32_t moveLimit_ = 0;
    uint64_t botSeed_ = kDefaultSeed;
    std::function<void(Trace::Record&)> stateFields_;
    int32_t turns_ = 0;
    uint64_t soundListener_ = 0;
    uint64_t popupListener_ = 0;
    int64_t originFrame_ = 0;
    std::optional<int32_t> movesAtGoals_;
    bool unattended_ = false;
};

}  // namespace Quorvane::App
