#pragma once
// The level's spine: builds the board from the level data, plays the start sequence, runs the main
// loop (gravity every frame, the end-of-level tests on every still frame), ends each turn (moves,
// conveyors, rotating and moving cells, the shuffle check), counts combos, plays the finale that
// turns the remaining moves into special chips, and tears the level down.
//
// Who owns which routine:
//   the main loop           this component; stopped through routineMainLoop at teardown
//   the hint loop           this component; stopped through routineHintLoop at teardown
//   after-turn, finale      the board root: they act on the board and end with it
// Routines that outlive a wait reach the manager and the board through handles only, so a level
// torn down in the middle of a cascade leaves nothing behind that touches it.
//
// The board reaches this manager through IngameLink (levelProperty, boardHandler and the three
// hooks), which it installs when it is created.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/document/LevelHud.h"
#include "board/document/LevelProperty.h"
#include "board/model/BoardIngredient.h"
#include "board/model/Solution.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/Singleton.h"
#include "play/level/SceneParamData.h"

namespace Quorvane {

class Cell;
class GameObject;
class IngameUIManager;
class PopupTutorial;

class IngameManager : public AutoSingleton<IngameManager>, public IngameManagerHooks {
public:
    // --- timings of the level flow, seconds
    static constexpr float startSequenceSeconds = 4.4f;      // input held while the start slide plays
    static constexpr float settleStableSeconds = 0.3f;       // still board before the first shuffle check
    static constexpr float conveyorStableSeconds = 0.03f;    // still board before the decorations move
    static constexpr float shuffleStableSeconds = 0.5f;      // still board before the turn's shuffle check
    static constexpr float finaleToastSeconds = 2.0f;        // the level-clear toast
    static constexpr float finaleBurstStepSeconds = 0.1f;    // between two fired special chips
    static constexpr float finaleConvertStepSeconds = 0.5f;  // between two converted moves (game time)
    static constexpr float finaleTimeScaleStep = 1.08f;      // the speed-up per converted move
    static constexpr float powerUpDelaySeconds = 0.5f;
    static constexpr int32_t addedMovesAfterOutOfMoves = 5;
    static constexpr int32_t maxComboSound = 8;

    // What the finale turns a remaining move into, picked uniformly.
    static constexpr std::array<BoardIngredient, 4> finaleChipTable{
        BoardIngredient::SpecialChip2x2, BoardIngredient::RoundBomb, BoardIngredient::HorizontalBomb,
        BoardIngredient::VerticalBomb};

    // The definition and counters of the running level, and the live board (IngameLink's two
    // statics under the names the level uses).
    static LevelProperty* levelProperty() { return IngameLink::levelProperty; }
    static BoardHandler* boardHandler() { return IngameLink::boardHandler.Get(); }
    // The manager if one exists; unlike Inst(), never makes one (for routines and callbacks that
    // may outlive the level).
    static IngameManager* Existing() { return registered().Get(); }
    // The board is still and no fired rainbow yarn has its colour still to clear. The level's end
    // is decided only on such a board: a yarn holds no cell while it runs, so the board can be
    // still while a colour that may complete the goals is yet to pop.
    static bool IsBoardSettled(const BoardHandler& board);

    // True while the level accepts input and the main loop drives gravity.
    bool isRunning = false;
    RoutineHandle routineMainLoop;
    RoutineHandle routineHintLoop;
    // Matches resolved since the last accepted swap.
    int32_t ComboCount = 0;
    // Hears every turn end with the moves left after it (traces and tests; process-wide).
    static inline std::function<void(int32_t movesLeft)> onTurnEnded;

    // --- the level flow
    // Builds the level from the first document of `res` and starts the main loop; nothing for no
    // data, an empty list or a document that is refused (the refusal is logged).
    void CallbackGameStart(const ResPacketLevelData* res);
    // The box goal's icon becomes the strongest box the new board holds.
    static void ShowBoxGoalAsOnTheBoard(const BoardHandler& handler);
    void StartGame();
    Routine ProcessGameRoutine();
    // One accepted player action: a move is spent and the after-turn routine starts.
    void TrunEnd();
    void TurnStart() { ComboCount = 0; }
    // Started by TrunEnd on the board root; several run side by side when the player is quick.
    static Routine ProcessAfterTurnEnd(Handle<BoardHandler> boardHandler);
    // The out-of-moves popup granted moves: play resumes with five more.
    void AddMovesAfterOutOfMoves();
    // Stops the loops, empties the level definition, removes the board and the effect pool.
    void ProcessAfterGameEnd();
    // Started by the main loop on the board root once the goals are complete.
    static Routine ProcessFinale(Handle<IngameManager> manager, Handle<BoardHandler> boardHandler);

    // --- what the board calls (IngameManagerHooks)
    void IncreaseCombo() override;
    void CollectColorChip(Cell* parentTrfm, int32_t colorIndex) override;
    void DecreaseClearCondition(GameObject* objThrowingItem, BoardIngredient type,
                                bool isPoolingObj) override;

    // --- hints and shuffles (play/hint)
    Routine ShowHint();
    Routine Shuffle();
    // The level's first shuffle check, as gravity starts; checked again once the board settles
    // when that first fall moved anything.
    Routine CheckMovesAtStart();
    std::vector<Solution> FindSolutions();
    void FindTheSolution(Cell* cellA_, Cell* cellB_, std::vector<Solution>& solutions_);

    // --- the power-up gauge, which nothing in the level flow fills
    void SetPowerUpGaugeValue(int32_t value) { (void)value; }
    Routine ProcessMakePowerUp();

    // Shows the tutorial page the level document names, if any (the level pauses until the page is
    // through). A name without a page is reported and the level plays on.
    //
    // In the whole game (a player's book is kept, LevelSceneLink) a page comes only at the player's
    // first meeting with it, and then the board teaches too: level one's first swap is guided, and
    // a later mechanic's cells are pointed at (BoardTeaching).
    void ShowTutorial();

    // The level definition this manager owns (the one IngameLink::levelProperty points at).
    LevelProperty& level() { return level_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Hands the level definition's displays to the HUD while it exists.
    class HudLink : public LevelHud {
    public:
        void MakeClearCondition(const LevelGoal& goal) override;
        void DestroyClearConditions() override;
        void SetMoveCount(int32_t value) override;
        void SetPowerUpGauge(int32_t value, int32_t maxValue) override;
    };

    // Starts a routine on the board root, which ends it when the board goes; an empty handle
    // when there is no board.
    static RoutineHandle StartOnBoard(BoardHandler* boardHandler, Routine routine);
    // A shuffle found no rearrangement with a move: the level cannot go on.
    static void NoteNoMoveLeft();
    // After the page: the guided first move, or the pointer at the page's mechanic. On the board root.
    static Routine TeachOnBoard(Handle<IngameManager> manager, Handle<BoardHandler> board,
                                Handle<PopupTutorial> page, std::string pageName);
    bool HasLevel() const;

    LevelProperty level_;
    HudLink hud_;
    std::string tutorialPage_;
    // The finale speeds the game up; a finale cut short by teardown must not leave it fast.
    RoutineHandle routineFinale_;
    // Set by a shuffle that could not give the board a move; the main loop ends the level.
    bool noMoveLeft_ = false;
};

}  // namespace Quorvane
