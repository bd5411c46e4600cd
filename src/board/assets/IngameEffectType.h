#pragma once
// Every object the level takes from the pool of in-game effects: the chips and obstacle pictures of
// the board, the burst effects, highlights and toasts. The numbers are fixed: chips of colour index
// k are k + 1, grass of level n is n + 13, jails n + 15, boxes n + 18.
#include <cstdint>

namespace Quorvane {

enum class IngameEffectType : int32_t {
    RollTheToyBall = 0,
    RedChip = 1,
    YellowChip = 2,
    GreenChip = 3,
    CyanChip = 4,
    BlueChip = 5,
    PurpleChip = 6,
    SpecialChip4 = 7,
    SpecialChip5 = 8,
    SpecialChip6 = 9,
    SpecialChip2x2 = 10,
    RainbowBall = 11,
    CollectingToyMouse = 12,
    BurstStar = 13,
    GrassTile1 = 14,
    GrassTile2 = 15,
    SpringJail1 = 16,
    SpringJail2 = 17,
    SpringJail3 = 18,
    Box1 = 19,
    Box2 = 20,
    Box3 = 21,
    Box4 = 22,
    Box5 = 23,
    HorizontalBomb = 24,
    VerticalBomb = 25,
    RoundBomb = 26,
    EffVerticalBomb = 27,
    EffBurstToyBall = 28,
    EffRoundBomb = 29,
    EffHorizontalBomb = 30,
    EffBurstBox = 31,
    EffBurstGrass = 32,
    EffCollect = 33,
    EffHighlightCell = 34,
    EffHintOutline = 35,
    ToastMessageLevelClear = 36,
    ToastMessageShuffle = 37,
};

inline constexpr int32_t kIngameEffectTypeCount = 38;

}  // namespace Quorvane
