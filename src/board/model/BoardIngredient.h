#pragma once
// Everything a level can place on the board or ask for as a goal. The numbers are stored in goals,
// element types and the pairing table, so they never change; new values go at the end.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvane {

enum class BoardIngredient : int32_t {
    None = 0,
    Cell = 1,
    BringDownGoal = 2,
    Conveyor = 3,
    RotatingCell = 4,
    MovingCell = 5,
    Biscuit = 6,
    GrassTile = 7,
    RedChip = 8,
    YellowChip = 9,
    GreenChip = 10,
    CyanChip = 11,
    BlueChip = 12,
    PurpleChip = 13,
    RainbowBall = 14,
    SpecialChip2x2 = 15,
    SpecialChip4 = 16,
    SpecialChip5 = 17,
    SpecialChip6 = 18,
    ToyMouse = 19,
    Box = 20,
    SpringJail = 21,
    HorizontalBomb = 22,
    VerticalBomb = 23,
    RoundBomb = 24,
};

inline constexpr int32_t kBoardIngredientCount = 25;
inline constexpr int32_t kColorChipCount = 6;

// The enumerator name ("RedChip"), for traces and error texts; a value outside the enumeration
// reads as "Unknown".
std::string_view ToString(BoardIngredient ingredient);

// The goal code a level document uses for this ingredient ("BA.C1" for RedChip), or an empty view
// for the ingredients no goal can name (Conveyor, RainbowBall, the three bombs, ...).
std::string_view GoalCodeOf(BoardIngredient ingredient);

// The goal-code lookup: the ingredient a goal code names, or nothing for an unknown code.
std::optional<BoardIngredient> FindBoardIngredientByGoalCode(std::string_view code);

// Like FindBoardIngredientByGoalCode, with None for an unknown code (the game's lenient reading).
BoardIngredient GetBoardIngredient(std::string_view code);

// Colour chips are the values 8 to 13.
constexpr bool IsColorChip(BoardIngredient ingredient) {
    const auto value = static_cast<int32_t>(ingredient);
    return value >= static_cast<int32_t>(BoardIngredient::RedChip) &&
           value <= static_cast<int32_t>(BoardIngredient::PurpleChip);
}

// Colour index k runs 0 (red) to 5 (purple); the colour number of documents and draws is k + 1.
constexpr int32_t ColorIndexOf(BoardIngredient colorChip) {
    return static_cast<int32_t>(colorChip) - static_cast<int32_t>(BoardIngredient::RedChip);
}
constexpr BoardIngredient ColorChipOfNumber(int32_t colorNumber) {
    return static_cast<BoardIngredient>(colorNumber + 7);
}

}  // namespace Quorvane
