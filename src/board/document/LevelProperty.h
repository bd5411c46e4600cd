#pragma once
// The definition of the running level: its goals, moves, draw weights, toy-mouse limits and the
// decorations to place, read from the level document at the level start and kept for the rest of
// the level. The board builder, gravity, the decorations and the level loop read it; the HUD shows
// what it is told through LevelHud.
//
// Who owns what: LevelProperty owns the goal map and the four decoration lists. Goal displays
// belong to the HUD, which makes them when SetClearCondition asks and tears them down in
// ClearDatas. One LevelProperty lives as long as the level scene; SetLevelProperty fills it at
// each level start and ClearDatas empties it at each level end.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/document/LevelDocumentError.h"
#include "board/document/LevelHud.h"
#include "board/document/LevelRecords.h"
#include "board/document/PacketGameInfo.h"

namespace Quorvane {

class LevelProperty {
public:
    explicit LevelProperty(LevelHud* hud = nullptr) : hud_(hud) {}

    // The HUD that shows goals, moves and the gauge (not owned; null shows nothing).
    void SetHud(LevelHud* hud) { hud_ = hud; }

    // --- reading the document
    // Parses a record into this object, which must be empty (new, or emptied by ClearDatas): goals
    // and decorations are added to what is there. The reading is the lenient one (a number that does
    // not parse is 0, unknown parts are skipped); check the document with Validate (or read it with
    // ParseLevelDocument) first so that a malformed level is refused before anything is built.
    void SetLevelProperty(const PacketGameInfo& info);
    // The three parsers SetLevelProperty calls, in this order, after the weights and the moves.
    void SetClearCondition(std::string_view text);
    void SetSystemData(std::string_view text);
    void SetMissionData(std::string_view text);
    // Tears the goal displays down and empties the goal map and the four lists (the level ends).
    void ClearDatas();

    // The strict check of a whole document: nothing when it may be played, otherwise the one error
    // that refuses it. Never throws, logs nothing.
    static std::optional<LevelDocumentError> Validate(const std::string& json);
    static std::optional<LevelDocumentError> Validate(const PacketGameInfo& info);

    // --- moves and gauge (every change is shown on the HUD)
    int32_t MoveCount() const { return moveCount; }
    void SetMoveCount(int32_t value);  // stores max(0, value)
    void DecreaseMove();               // MoveCount - 1
    void IncreaseMove();               // MoveCount + 5 (the out-of-moves offer)
    int32_t PowerUpGaugeValue() const { return powerUpGaugeValue; }
    void SetPowerUpGaugeValue(int32_t value);
    // The gauge maximum, from the document's `powerup`. Kept per level rather than in a static so
    // that several games (bots, tests) can run side by side.
    int32_t MaxValuePowerUpGauge() const { return maxValuePowerUpGauge; }
    void SetMaxValuePowerUpGauge(int32_t value) { maxValuePowerUpGauge = value; }

    // --- goals
    // True when every goal's count is 0 or less (and for a level without goals).
    bool IsClearAllCondition() const;
    // The goal of `type`, or null when the level has none.
    LevelGoal* FindClearCondition(BoardIngredient type);
    const LevelGoal* FindClearCondition(BoardIngredient type) const;
    // Counts one collected item of `type` down at once (the count may go below 0); false when the
    // level has no such goal. The HUD's display catches up when the flying item lands.
    bool DecreaseClearCondition(BoardIngredient type);
    // The goal types in the order the document lists them (the order of the displays).
    const std::vector<BoardIngredient>& ClearConditionOrder() const { return clearConditionOrder; }

    // --- toy mice
    // totalGeneratedToyMouse < maxCountOfGeneratingToyMouse and
    // generatedToyMouseOnBoard < maxCountToyMouseOnBoard.
    bool CanIGenerateToyMouse() const;
    // A toy mouse was put on the board (from board_data or a generator): both counters + 1.
    void CountGeneratedToyMouse();
    // A toy mouse left the board at an exit: the on-board counter - 1.
    void CountCollectedToyMouse();

    // The step of a conveyor letter: R (1, 0), L (-1, 0), U (0, 1), D (0, -1), other (0, 0).
    static int32_t GetOffsetXOfDirection(char letter);
    static int32_t GetOffsetYOfDirection(char letter);

    // --- the level's values, read by the board and the level loop
    std::map<BoardIngredient, LevelGoal> listClearCondition;
    std::array<int32_t, kColorChipCount> dropChipProb{};  // draw weights, red first
    int32_t dropToyMouseProb = 0;
    int32_t maxCountToyMouseOnBoard = 0;
    int32_t maxCountOfGeneratingToyMouse = 0;
    int32_t generatedToyMouseOnBoard = 0;
    int32_t totalGeneratedToyMouse = 0;
    std::vector<ConveyorPath> listConveyorDatas;
    std::vector<RotationData> listRotationDatas;
    std::vector<MovementData> listMovementDatas;
    std::vector<BiscuitData> listBiscuitDatas;

private:
    void AddClearCondition(const LevelGoal& goal);

    LevelHud* hud_ = nullptr;
    int32_t moveCount = 0;
    int32_t powerUpGaugeValue = 0;
    int32_t maxValuePowerUpGauge = 0;
    std::vector<BoardIngredient> clearConditionOrder;
};

}  // namespace Quorvane
