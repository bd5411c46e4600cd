/*
 * Turns the ingredient a goal asks for into the icon that screens show for it. One constant table
 * feeds both halves: the awake step copies its names and pictures into spriteClearConditions, and
 * a lookup goes from ingredient to name through the table, then from name to icon through the
 * copied list. A lookup therefore finds nothing until the awake step has run.
 */
#include "content/CommonResource.h"

namespace Quorvane {
namespace {

struct IconRow {
    BoardIngredient type;
    const char* name;
    const char* sprite;
};

// Goal kinds with their icon names and pictures, the special chips with icons of their own (so a
// goal of rainbow yarns shows a yarn, not a red chip).
constexpr IconRow kIcons[] = {
    {BoardIngredient::Biscuit, "obstacle_gold_clearCondition", "Biscuit"},
    {BoardIngredient::GrassTile, "grass_tile_1", "GrassTile1"},
    {BoardIngredient::RedChip, "IngameBlock_r", "ChipRed"},
    {BoardIngredient::YellowChip, "IngameBlock_y", "ChipYellow"},
    {BoardIngredient::GreenChip, "IngameBlock_g", "ChipGreen"},
    {BoardIngredient::CyanChip, "IngameBlock_m", "ChipCyan"},
    {BoardIngredient::BlueChip, "IngameBlock_b", "ChipBlue"},
    {BoardIngredient::PurpleChip, "IngameBlock_o", "ChipPurple"},
    {BoardIngredient::ToyMouse, "IngameBlock_jewel", "ToyMouse"},
    {BoardIngredient::Box, "box_1", "Box1"},
    {BoardIngredient::SpringJail, "spring_jail_1", "SpringJail1"},
    {BoardIngredient::RainbowBall, "RainbowBall", "RainbowBall"},
    {BoardIngredient::SpecialChip2x2, "ToyBall", "ToyBall"},
    {BoardIngredient::HorizontalBomb, "HorizontalBomb", "HorizontalBomb"},
    {BoardIngredient::VerticalBomb, "VerticalBomb", "VerticalBomb"},
    {BoardIngredient::RoundBomb, "RoundBomb", "RoundBomb"},
    {BoardIngredient::SpecialChip4, "Firework1", "Firework1"},
    {BoardIngredient::SpecialChip5, "Firework2", "Firework2"},
    {BoardIngredient::SpecialChip6, "Firework3", "Firework3"},
};

// Anything else shows the red chip.
constexpr const char* kFallbackName = "IngameBlock_r";

}  // namespace

void CommonResource::QuorvaneAwake() {
    SingletonForSceneObject<CommonResource>::QuorvaneAwake();
    // Cleared first, so a second awake leaves one entry per table row instead of doubling the
    // list.
    spriteClearConditions.clear();
    for (const IconRow& row : kIcons) spriteClearConditions.push_back({row.name, row.sprite});
}

std::string CommonResource::ConvertTypeToName(BoardIngredient type) {
    // BlueChip gives "IngameBlock_b"; a type without a row leaves the loop and gets the red chip's
    // name.
    for (const IconRow& row : kIcons)
        if (row.type == type) return row.name;
    return kFallbackName;
}

const GoalIcon* CommonResource::GetClearCondtiions(BoardIngredient type) const {
    const std::string name = ConvertTypeToName(type);
    // The result points into the vector, so refilling the list makes it invalid.
    for (const GoalIcon& icon : spriteClearConditions)
        if (icon.name == name) return &icon;
    // Unlisted types already became the red chip's name, so null means the list itself lacks the
    // name.
    return nullptr;
}

}  // namespace Quorvane
