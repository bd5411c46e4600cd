/*
 * Translates ingredients into names and goal codes, and goal codes back into ingredients, from one
 * constant table. Both directions rely on row order: an ingredient's value picks its row, and a
 * matching row's index becomes the ingredient. Nothing here changes state, so calls can come in
 * any order.
 */
#include "board/model/BoardIngredient.h"

#include <array>

namespace Quorvane {
namespace {

struct IngredientInfo {
    std::string_view name;
    std::string_view goalCode;  // empty: no goal names it
};

// Indexed by the enumeration value; the single table behind names and goal codes.
constexpr std::array<IngredientInfo, kBoardIngredientCount> kIngredients{{
    {"None", "O"},          {"Cell", "TA"},          {"BringDownGoal", "TA.C1"}, {"Conveyor", ""},
    {"RotatingCell", ""},   {"MovingCell", ""},      {"Biscuit", "MA"},          {"GrassTile", "YA"},
    {"RedChip", "BA.C1"},   {"YellowChip", "BA.C2"}, {"GreenChip", "BA.C3"},     {"CyanChip", "BA.C4"},
    {"BlueChip", "BA.C5"},  {"PurpleChip", "BA.C6"}, {"RainbowBall", ""},        {"SpecialChip2x2", "BB"},
    {"SpecialChip4", "BC"}, {"SpecialChip5", "BD"},  {"SpecialChip6", "BE"},     {"ToyMouse", "BF"},
    {"Box", "BG"},          {"SpringJail", "LA"},    {"HorizontalBomb", ""},     {"VerticalBomb", ""},
    {"RoundBomb", ""},
}};

// Null for values outside 0 to 24, so callers must test the result before reading it.
const IngredientInfo* Find(BoardIngredient ingredient) {
    const auto value = static_cast<int32_t>(ingredient);
    if (value < 0 || value >= kBoardIngredientCount) return nullptr;
    return &kIngredients[static_cast<size_t>(value)];
}

}  // namespace

std::string_view ToString(BoardIngredient ingredient) {
    const IngredientInfo* info = Find(ingredient);
    return info ? info->name : std::string_view("Unknown");
}

std::string_view GoalCodeOf(BoardIngredient ingredient) {
    const IngredientInfo* info = Find(ingredient);
    return info ? info->goalCode : std::string_view();
}

std::optional<BoardIngredient> FindBoardIngredientByGoalCode(std::string_view code) {
    // Entries no goal names have an empty code; without this check an empty input would match the
    // first of them.
    if (code.empty()) return std::nullopt;
    for (size_t i = 0; i < kIngredients.size(); ++i) {
        // "BA.C3" matches at index 10, which is GreenChip.
        if (kIngredients[i].goalCode == code) return static_cast<BoardIngredient>(i);
    }
    return std::nullopt;
}

// None has a code of its own, "O", so a None result does not prove the code was unknown.
BoardIngredient GetBoardIngredient(std::string_view code) {
    return FindBoardIngredientByGoalCode(code).value_or(BoardIngredient::None);
}

}  // namespace Quorvane
