// The pairing table: which ordered pairs of chip types a swap accepts without a match of three.
#include <gtest/gtest.h>

#include <unordered_set>

#include "board/Board.h"
#include "board/model/BombPair.h"

namespace Quorvane {
namespace {

using I = BoardIngredient;

// Six colours with eight pairs give 48, three bombs with seven give 21 and the mouse adds 3, which
// makes 72. The checks below pick the edges of these blocks.
TEST(PairingTableTest, HoldsTheSeventyTwoPairsInTheirOrder) {
    Board::SetPairingRule();
    // Without emptying the table first, a second call would leave 144 entries.
    Board::SetPairingRule();  // rebuilt at every level start, never grown
    const std::vector<BombPair>& rule = Board::pairingRule;
    // Stops the test on a wrong size, because the fixed indexes below would read past the end of a
    // shorter table.
    ASSERT_EQ(rule.size(), 72u);
    // Each colour's eight pairs: the specials first, then the colour first.
    EXPECT_EQ(rule[0], (BombPair{I::HorizontalBomb, I::RedChip}));
    EXPECT_EQ(rule[3], (BombPair{I::RainbowBall, I::RedChip}));
    EXPECT_EQ(rule[4], (BombPair{I::RedChip, I::HorizontalBomb}));
    EXPECT_EQ(rule[7], (BombPair{I::RedChip, I::RainbowBall}));
    EXPECT_EQ(rule[8], (BombPair{I::HorizontalBomb, I::YellowChip}));
    // The last pair of the sixth colour: 5 * 8 + 7 = 47.
    EXPECT_EQ(rule[47], (BombPair{I::PurpleChip, I::RainbowBall}));
    // Then the three bomb rows of seven, and the toy mouse's three.
    EXPECT_EQ(rule[48], (BombPair{I::HorizontalBomb, I::HorizontalBomb}));
    EXPECT_EQ(rule[54], (BombPair{I::HorizontalBomb, I::None}));
    EXPECT_EQ(rule[55], (BombPair{I::VerticalBomb, I::HorizontalBomb}));
    // The last pair of the third bomb row: 48 + 2 * 7 + 6 = 68.
    EXPECT_EQ(rule[68], (BombPair{I::RoundBomb, I::None}));
    EXPECT_EQ(rule[69], (BombPair{I::ToyMouse, I::HorizontalBomb}));
    EXPECT_EQ(rule[71], (BombPair{I::ToyMouse, I::RoundBomb}));
    // No pair twice.
    const std::unordered_set<BombPair> distinct(rule.begin(), rule.end());
    // A pair and its reverse share a hash, so the set relies on equality to keep them apart.
    EXPECT_EQ(distinct.size(), 72u);
}

TEST(PairingTableTest, TheOrderOfAPairMatters) {
    // The table is static and tests may run alone or in another order, so each one that reads it
    // builds it first.
    Board::SetPairingRule();
    struct Case {
        I a, b;
        bool listed;
    };
    // Several pairs appear in both orders with different answers: a horizontal bomb then a rainbow
    // ball is listed, the reverse is not.
    const Case cases[] = {
        {I::HorizontalBomb, I::RedChip, true},     {I::RedChip, I::HorizontalBomb, true},
        {I::PurpleChip, I::RainbowBall, true},     {I::RainbowBall, I::BlueChip, true},
        {I::HorizontalBomb, I::RainbowBall, true}, {I::RainbowBall, I::HorizontalBomb, false},
        {I::RainbowBall, I::RainbowBall, false},   {I::RoundBomb, I::SpecialChip2x2, true},
        {I::SpecialChip2x2, I::RoundBomb, false},  {I::VerticalBomb, I::None, true},
        {I::None, I::VerticalBomb, false},         {I::VerticalBomb, I::ToyMouse, true},
        {I::ToyMouse, I::VerticalBomb, true},      {I::ToyMouse, I::RainbowBall, false},
        {I::RedChip, I::RedChip, false},           {I::RedChip, I::SpecialChip2x2, false},
        {I::SpecialChip4, I::RedChip, false},  // the diamond fireworks form no pair
        {I::RedChip, I::SpecialChip6, false},      {I::Box, I::HorizontalBomb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.a)) + " then " + std::string(ToString(c.b)));
        EXPECT_EQ(Board::ContainsPair(c.a, c.b), c.listed);
    }
}

TEST(PairingTableTest, PairsCompareInOrderAndHashByTheirSum) {
    const BombPair ab{I::HorizontalBomb, I::RedChip};
    const BombPair ba{I::RedChip, I::HorizontalBomb};
    // CompareTo answers whether both members are equal in the same order; it is not a less-than
    // comparison.
    EXPECT_TRUE(ab.CompareTo(BombPair{I::HorizontalBomb, I::RedChip}));
    EXPECT_TRUE(ab.CompareTo(I::HorizontalBomb, I::RedChip));
    EXPECT_FALSE(ab.CompareTo(ba));
    EXPECT_FALSE(ab == ba);
    EXPECT_EQ(ab.Hash(), 22u + 8u);
    // A sum ignores order, so reversed pairs collide by design and a hash alone cannot tell them
    // apart.
    EXPECT_EQ(std::hash<BombPair>{}(ab), std::hash<BombPair>{}(ba));
}

}  // namespace
}  // namespace Quorvane
