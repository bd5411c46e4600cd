#include <gtest/gtest.h>

#include <set>

#include "../../board/BoardFixture.h"
#include "app/headless/Bot.h"
#include "play/chips/SpecialChipTemplates.h"

namespace Quorvane::App {
namespace {

using BoardTesting::Picture;

Solution Found(int x, int y, int ox, int oy, int count, bool special = false) {
    return {.x = x, .y = y, .originX = ox, .originY = oy, .s = special, .count = count};
}

class BotTest : public BoardTesting::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Real fireworks, so that a bomb on the board is one the bot may tap.
        SpecialChipTemplates::Register();
    }
    // Row 0: a yellow line broken by a red chip, with a yellow chip above the gap. Moving that
    // yellow chip down makes a line of five; moving either yellow neighbour into the gap sideways
    // makes a line of three. A horizontal bomb stands alone in the top row.
    void LoadLineOfFive() { Load(Picture({"H.pbp", "bgygb", "yyryy"})); }

    // A fresh level on the same fixture: the old goals and board go first.
    void Reload(const std::vector<std::string>& picture, const std::string& goals,
                const std::map<char, std::string>& extra = {}) {
        level.ClearDatas();
        handler().RemoveBoard();
        Load(Picture(picture, extra), "20,20,20,20,20,20,0,0", goals);
    }

    std::set<std::string> Choices(BotStrategy strategy, int seeds) {
        std::set<std::string> seen;
        for (int seed = 0; seed < seeds; ++seed) {
            Bot bot(strategy, static_cast<uint64_t>(seed));
            const std::optional<BotMove> move = bot.Choose(handler());
            if (move) seen.insert(move->ScriptText());
        }
        return seen;
    }
};

TEST_F(BotTest, ASwapFoundFromBothCellsIsOneMoveLedByItsLargerSideAndOnlyFireworksAreTapped) {
    LoadLineOfFive();
    const std::vector<Solution> solutions{
        Found(2, 1, 2, 0, 3),        // the red chip moved up would make three ...
        Found(2, 0, 2, 1, 5),        // ... the yellow chip moved down makes five: the move is led from (2, 1)
        Found(1, 0, 1, 0, 3),        // a match already standing is no move
        Found(0, 2, 0, 2, 1, true),  // the bomb, reported twice by the search
        Found(0, 2, 0, 2, 1, true), Found(3, 1, 2, 1, 3),  // a plain swap
    };

    const std::vector<BotMove> moves = ListMoves(handler(), solutions);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].ScriptText(), "swap 2 1 2 0\n");
    EXPECT_EQ(moves[0].largest, 5);
    EXPECT_EQ(moves[0].total, 8);
    EXPECT_EQ(moves[1].ScriptText(), "tap 0 2\ntap 0 2\n");
    EXPECT_EQ(moves[1].kind, BotMove::Kind::Fire);
    EXPECT_EQ(moves[2].ScriptText(), "swap 2 1 3 1\n");

    // A cell that holds no firework is never tapped, whatever the search says of it.
    EXPECT_TRUE(ListMoves(handler(), {Found(1, 1, 1, 1, 1, true)}).empty());
}

TEST_F(BotTest, TheGreedyBotTakesTheLargestMatchWhateverItsSeed) {
    LoadLineOfFive();
    EXPECT_EQ(Choices(BotStrategy::Greedy, 20), (std::set<std::string>{"swap 2 1 2 0\n"}));
}

TEST_F(BotTest, TheRandomBotTriesEveryMoveAndTheSameSeedPicksTheSameOne) {
    LoadLineOfFive();
    const std::set<std::string> seen = Choices(BotStrategy::Random, 60);
    EXPECT_TRUE(seen.contains("swap 2 1 2 0\n"));
    EXPECT_TRUE(seen.contains("tap 0 2\ntap 0 2\n"));
    EXPECT_GE(seen.size(), 4u);

    Bot a(BotStrategy::Random, 7), b(BotStrategy::Random, 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.Choose(handler())->ScriptText(), b.Choose(handler())->ScriptText());
}

TEST_F(BotTest, GreedyTiesAreSettledByTheSeed) {
    // Two lines of three and nothing larger: (1,0) or (3,0) into the gap... both make three.
    Load(Picture({"bgbgb", "yyryy"}));
    const std::set<std::string> seen = Choices(BotStrategy::Greedy, 40);
    EXPECT_EQ(seen, (std::set<std::string>{"swap 1 0 2 0\n", "swap 3 0 2 0\n"}));
}

TEST_F(BotTest, ARefusedMoveIsNotChosenAgainUntilATurnEnds) {
    Load(Picture({"bgbgb", "yyryy"}));
    Bot bot(BotStrategy::Greedy, 3);
    const BotMove first = *bot.Choose(handler());
    bot.Refused(first);
    const std::optional<BotMove> second = bot.Choose(handler());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->SameAction(first));
    bot.Refused(*second);
    // Nothing is left that the game would take (the bot does not fall back to smaller moves it
    // has not been refused: there are none on this board besides the two).
    EXPECT_FALSE(bot.Choose(handler()));
    bot.TurnEnded();
    EXPECT_TRUE(bot.Choose(handler()));
}

TEST_F(BotTest, TheSmartBotPlaysForTheOpenGoalsWhereGreedyTakesTheLargestMatch) {
    // On each board, moving the red chip at the top of column 1 down makes a red line of four (a
    // line bomb), and moving the yellow chip at (3, y) left makes a yellow line of three: the goals
    // decide which the smart bot plays; greedy always takes the four.
    const std::map<char, std::string> extra{{'k', "TA:YA:BA.C2"}, {'j', "TA:BA.C2:LA"}};
    const std::vector<std::string> plain{"crbgpc", "rgrrbp", "yypycg"};
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::string goals;
        bool yellow;  // the smart bot plays the yellow line
    };
    const Case cases[] = {
        {"a yellow goal", plain, "BA.C2:10", true},
        {"a red goal", plain, "BA.C1:10", false},
        {"goals already met: the larger match", plain, "BA.C2:0", false},
        {"grass under two yellow cells", {"crbgpc", "rgrrbp", "kkpkcg"}, "YA:3", true},
        {"jails over two yellow partners", {"crbgpc", "rgrrbp", "jjpycg"}, "LA:2", true},
        {"jails, but one asked for", {"crbgpc", "rgrrbp", "jjpycg"}, "LA:1", false},
        {"boxes under the yellow line", {"crbgpc", "rgrrbp", "yypycg", "XXXXXX"}, "BG:2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reload(c.picture, c.goals, extra);
        const int32_t yRed = static_cast<int32_t>(c.picture.size()) - 1, yYellow = yRed - 2;
        const std::string redFour = "swap 1 " + std::to_string(yRed) + " 1 " + std::to_string(yRed - 1) + "\n";
        const std::string yellowThree = "swap 3 " + std::to_string(yYellow) + " 2 " + std::to_string(yYellow) + "\n";
        EXPECT_EQ(Choices(BotStrategy::Smart, 10), (std::set<std::string>{c.yellow ? yellowThree : redFour}));
        EXPECT_EQ(Choices(BotStrategy::Greedy, 10), (std::set<std::string>{redFour}));
    }
}

TEST_F(BotTest, TheSmartBotBringsAToyMouseDownAndFiresABombThroughGoalChips) {
    // Blue into (4, 0) makes a blue column of three under the mouse, which then falls three cells;
    // the red line of four in row 2 does nothing for it.
    Reload({"crbgMc", "rgrrbp", "ycgpby", "gycbpc"}, "BF:1");
    EXPECT_EQ(Choices(BotStrategy::Smart, 10), (std::set<std::string>{"swap 3 0 4 0\n"}));
    EXPECT_EQ(Choices(BotStrategy::Greedy, 10), (std::set<std::string>{"swap 1 3 1 2\n"}));

    // The horizontal bomb's row holds three blue goal chips: the bot fires it where it stands or
    // from a neighbour in its row, rather than make the yellow line.
    Reload({"bcHbbc", "rgrryp", "yypycg"}, "BA.C5:10");
    const std::set<std::string> firesRow2{"tap 2 2\ntap 2 2\n", "swap 2 2 1 2\n", "swap 2 2 3 2\n"};
    for (const std::string& move : Choices(BotStrategy::Smart, 20)) EXPECT_TRUE(firesRow2.contains(move)) << move;
}

TEST(BotMoveTest, AMoveIsPlayedByTheScriptCommandsItsTextParsesTo) {
    BotMove swap;
    swap.x1 = 3, swap.y1 = 4, swap.x2 = 3, swap.y2 = 5;
    BotMove fire;
    fire.kind = BotMove::Kind::Fire;
    fire.x1 = fire.x2 = 6, fire.y1 = fire.y2 = 0;
    for (const BotMove& move : {swap, fire}) {
        const ScriptParseResult parsed = ParseScript(move.ScriptText());
        ASSERT_TRUE(parsed.script) << parsed.error->ToString();
        const std::vector<ScriptCommand> commands = move.Commands();
        ASSERT_EQ(parsed.script->commands.size(), commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(parsed.script->commands[i].kind, commands[i].kind);
            EXPECT_EQ(parsed.script->commands[i].x1, commands[i].x1);
            EXPECT_EQ(parsed.script->commands[i].y1, commands[i].y1);
            EXPECT_EQ(parsed.script->commands[i].x2, commands[i].x2);
            EXPECT_EQ(parsed.script->commands[i].y2, commands[i].y2);
        }
    }
    EXPECT_EQ(ParseBotStrategy("greedy"), BotStrategy::Greedy);
    EXPECT_EQ(ParseBotStrategy("random"), BotStrategy::Random);
    EXPECT_EQ(ParseBotStrategy("smart"), BotStrategy::Smart);
    EXPECT_FALSE(ParseBotStrategy("Greedy"));
}

}  // namespace
}  // namespace Quorvane::App
