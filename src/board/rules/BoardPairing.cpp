// The pairing table: which ordered pairs of chip types a swap accepts without a match of three.
// A bomb or a rainbow yarn goes with any colour chip either way round; a bomb dragged first also
// goes with another bomb, a yarn, a toy ball, a toy mouse or an empty cell; a toy mouse dragged
// onto a bomb is accepted too. A yarn or a toy ball dragged first onto a bomb is not listed.
#include <algorithm>
#include <array>

#include "board/Board.h"

namespace Quorvane {
namespace {

using I = BoardIngredient;

constexpr std::array<I, 4> kColorPartners{I::HorizontalBomb, I::VerticalBomb, I::RoundBomb, I::RainbowBall};
constexpr std::array<I, 3> kBombs{I::HorizontalBomb, I::VerticalBomb, I::RoundBomb};
constexpr std::array<I, 7> kBombPartners{I::HorizontalBomb, I::VerticalBomb, I::RoundBomb, I::RainbowBall,
                                         I::SpecialChip2x2, I::ToyMouse,     I::None};

}  // namespace

void Board::SetPairingRule() {
    pairingRule.clear();
    for (int32_t c = static_cast<int32_t>(I::RedChip); c <= static_cast<int32_t>(I::PurpleChip); ++c) {
        const auto color = static_cast<I>(c);
        for (I special : kColorPartners) pairingRule.push_back({special, color});
        for (I special : kColorPartners) pairingRule.push_back({color, special});
    }
    for (I bomb : kBombs)
        for (I partner : kBombPartners) pairingRule.push_back({bomb, partner});
    for (I bomb : kBombs) pairingRule.push_back({I::ToyMouse, bomb});
}

bool Board::ContainsPair(BoardIngredient a_, BoardIngredient b_) {
    return std::any_of(pairingRule.begin(), pairingRule.end(),
                       [a_, b_](const BombPair& pair) { return pair.CompareTo(a_, b_); });
}

}  // namespace Quorvane
