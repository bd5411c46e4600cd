/*
 * Fills the running level's state from its document and keeps it in step with play.
 * SetLevelProperty hands each text field to its parser and stores the records; later calls change
 * the move count, goal counts and toy-mouse counters. New move counts and gauge values are pushed
 * to the HUD when there is one, while goal counts change in place, in the same map records the
 * displays were given. ClearDatas must run before another level is read, since goals and lists are
 * added to.
 */
#include "board/document/LevelProperty.h"

#include <algorithm>

#include "board/document/ClearConditionParser.h"
#include "board/document/DropDataParser.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelText.h"
#include "board/document/MissionDataParser.h"
#include "board/document/SystemDataParser.h"

namespace Quorvane {

void LevelProperty::SetLevelProperty(const PacketGameInfo& info) {
    const DropData drop = ParseDropData(info.drop_data);
    dropChipProb = drop.dropChipProb;
    maxCountToyMouseOnBoard = drop.maxCountToyMouseOnBoard;
    dropToyMouseProb = drop.dropToyMouseProb;

    generatedToyMouseOnBoard = 0;
    totalGeneratedToyMouse = 0;

    SetMaxValuePowerUpGauge(info.powerup);
    SetMoveCount(info.move_cnt);

    SetClearCondition(info.clear_condition);
    SetSystemData(info.system_data);
    SetMissionData(info.mission_data);
}

void LevelProperty::SetClearCondition(std::string_view text) {
    for (const LevelGoal& goal : ParseClearCondition(text)) AddClearCondition(goal);
}

void LevelProperty::AddClearCondition(const LevelGoal& goal) {
    // A repeated goal keeps the first one (a validated document has none).
    const auto [it, added] = listClearCondition.emplace(goal.conditionType, goal);
    // Leaving here keeps clearConditionOrder free of duplicates and makes no second display for
    // the type.
    if (!added) return;
    clearConditionOrder.push_back(goal.conditionType);
    // The toy-mouse goal also caps how many toy mice CanIGenerateToyMouse allows over the whole
    // level.
    if (goal.conditionType == BoardIngredient::ToyMouse) maxCountOfGeneratingToyMouse = goal.conditionCount;
    // The display gets the map's own record, whose address std::map keeps while other goals are
    // added; `goal` belongs to the parsed list, which is gone after loading.
    if (hud_) hud_->MakeClearCondition(it->second);
}

void LevelProperty::SetSystemData(std::string_view text) {
    SystemData data = ParseSystemData(text);
    for (auto& path : data.conveyors) listConveyorDatas.push_back(std::move(path));
    listRotationDatas.insert(listRotationDatas.end(), data.rotations.begin(), data.rotations.end());
    listMovementDatas.insert(listMovementDatas.end(), data.movements.begin(), data.movements.end());
}

void LevelProperty::SetMissionData(std::string_view text) {
    const auto biscuits = ParseMissionData(text);
    listBiscuitDatas.insert(listBiscuitDatas.end(), biscuits.begin(), biscuits.end());
}

void LevelProperty::ClearDatas() {
    // Displays may hold pointers into the goal map, so they go before it is cleared.
    if (hud_) hud_->DestroyClearConditions();
    listClearCondition.clear();
    clearConditionOrder.clear();
    listConveyorDatas.clear();
    listRotationDatas.clear();
    listMovementDatas.clear();
    listBiscuitDatas.clear();
}

std::optional<LevelDocumentError> LevelProperty::Validate(const std::string& json) {
    auto result = ParseLevelDocument(std::string_view(json));
    if (result.IsOk()) return std::nullopt;
    return result.Error();
}

std::optional<LevelDocumentError> LevelProperty::Validate(const PacketGameInfo& info) {
    auto result = ParseLevelDocument(info);
    if (result.IsOk()) return std::nullopt;
    return result.Error();
}

void LevelProperty::SetMoveCount(int32_t value) {
    // With 0 moves left, DecreaseMove asks for -1 and this keeps 0.
    moveCount = std::max(0, value);
    if (hud_) hud_->SetMoveCount(moveCount);
}

void LevelProperty::DecreaseMove() {
    SetMoveCount(moveCount - 1);
}

void LevelProperty::IncreaseMove() {
    // Near the int32 maximum a plain + 5 would overflow; here 2147483645 becomes 2147483647.
    SetMoveCount(LevelText::SaturatingAdd(moveCount, 5));
}

void LevelProperty::SetPowerUpGaugeValue(int32_t value) {
    powerUpGaugeValue = value;
    if (hud_) hud_->SetPowerUpGauge(powerUpGaugeValue, maxValuePowerUpGauge);
}

bool LevelProperty::IsClearAllCondition() const {
    return std::all_of(listClearCondition.begin(), listClearCondition.end(),
                       [](const auto& entry) { return entry.second.IsClear(); });
}

// The pointer leads into the map, so a change through it counts at once; it must not be used after
// ClearDatas.
LevelGoal* LevelProperty::FindClearCondition(BoardIngredient type) {
    const auto it = listClearCondition.find(type);
    return it == listClearCondition.end() ? nullptr : &it->second;
}

const LevelGoal* LevelProperty::FindClearCondition(BoardIngredient type) const {
    const auto it = listClearCondition.find(type);
    return it == listClearCondition.end() ? nullptr : &it->second;
}

bool LevelProperty::DecreaseClearCondition(BoardIngredient type) {
    LevelGoal* goal = FindClearCondition(type);
    if (!goal) return false;
    goal->DecreaseCount();
    return true;
}

bool LevelProperty::CanIGenerateToyMouse() const {
    // With a level total of 5 and a board limit of 2, two mice on the board block a third until
    // one is collected; once five have been generated, no more are allowed.
    return totalGeneratedToyMouse < maxCountOfGeneratingToyMouse &&
           generatedToyMouseOnBoard < maxCountToyMouseOnBoard;
}

void LevelProperty::CountGeneratedToyMouse() {
    ++generatedToyMouseOnBoard;
    ++totalGeneratedToyMouse;
}

void LevelProperty::CountCollectedToyMouse() {
    // The total stays as it is, so a collected mouse frees a place on the board but gives nothing
    // back to the level's total.
    --generatedToyMouseOnBoard;
}

int32_t LevelProperty::GetOffsetXOfDirection(char letter) {
    return ConveyorStepOf(letter).x;
}
int32_t LevelProperty::GetOffsetYOfDirection(char letter) {
    return ConveyorStepOf(letter).y;
}

}  // namespace Quorvane
