// Level documents made at random from every token kind, modifier and decoration the reader knows.
// Whatever the reader accepts must play to a result with the random bot: no accepted document may
// leave a level waiting for ever (cells that drop into each other, a board no shuffle mends, ...).
//
// The test plays two thousand documents; scripts/reliability-campaign.sh plays many thousands
// through the same test (QUORVANE_RANDOM_DOCUMENTS, QUORVANE_RANDOM_DOCUMENTS_FIRST). A game fails
// when its board never comes to rest, when it runs past its frames, and when the bot finds no move
// the game takes on a board where the move search promises one (the level would wait for the
// player for ever, with neither a shuffle nor an end).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunSandboxTest.h"
#include "app/headless/HeadlessRun.h"
#include "board/document/LevelDocument.h"
#include "board/model/BoardIngredient.h"
#include "framework/Debug.h"

namespace Quorvane::App {
namespace {

int EnvNumber(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : otherwise;
}

class RandomDocument {
public:
    explicit RandomDocument(uint32_t seed) : m_random(seed) {}

    PacketGameInfo Make() {
        m_columns = Between(1, 6);
        PacketGameInfo info;
        info.gid = 1;
        info.move_cnt = Between(1, 8);
        info.powerup = Between(0, 100);
        info.board_data = Board();
        info.clear_condition = Goals();
        info.drop_data = Drops();
        info.system_data = Decorations();
        info.mission_data = Chance(15) ? "C=" + Position() + ":" + Digit(0, 1) + ":" + Digit(1, 2) : "";
        return info;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    std::string Digit(int low, int high) { return std::to_string(Between(low, high)); }
    std::string Position() { return Digit(0, m_columns - 1) + "." + Digit(0, 8); }
    template <typename T>
    const T& OneOf(const std::vector<T>& choices) {
        return choices[Between(0, static_cast<int>(choices.size()) - 1)];
    }

    std::string Token(int row) {
        if (Chance(8)) return "O";
        std::string token = "TA";
        if (row == 0 ? Chance(85) : Chance(4)) token += ".S" + Digit(1, 2);
        // Mostly sideways: an up-dropping cell under a down-dropping one is refused by the reader.
        if (Chance(6)) token += ".D" + std::to_string(OneOf(std::vector<int>{0, 1, 1, 2, 3, 3}));
        if (row == 8 && Chance(20)) token += ".C1";
        if (Chance(12)) token += ":YA.L" + Digit(1, 2);
        if (Chance(6)) token += ":LA.L" + Digit(1, 3);
        static const std::vector<std::string> occupants = {"BA", "BA", "BA", "BA", "BA", "BB", "BC", "BD",
                                                           "BE", "BF", "BG", "BH", ""};
        const std::string& occupant = OneOf(occupants);
        if (occupant == "BA") {
            token += Chance(50) ? ":BA" : ":BA.C" + Digit(0, 6);
        } else if (occupant == "BG") {
            token += ":BG.L" + Digit(1, 5);
        } else if (!occupant.empty()) {
            token += ":" + occupant;
        }
        return token;
    }

    std::string Board() {
        std::string board;
        for (int column = 0; column < m_columns; ++column) {
            for (int row = 0; row < 9; ++row) {
                if (!board.empty()) board += '-';
                board += Token(row);
            }
        }
        return board;
    }

    std::string Goals() {
        std::vector<std::string> codes;
        for (int i = 0; i < kBoardIngredientCount; ++i) {
            const std::string_view code = GoalCodeOf(static_cast<BoardIngredient>(i));
            if (!code.empty() && code != "O" && code != "TA") codes.emplace_back(code);
        }
        std::string goals;
        for (int n = Between(1, 3); n > 0; --n) {
            std::string code = OneOf(codes);
            if (goals.find(code + ":") != std::string::npos) continue;  // each ingredient once
            goals += (goals.empty() ? "" : "-") + code + ":" + Digit(1, 12);
        }
        return goals;
    }

    std::string Drops() {
        std::string drops;
        for (int colour = 0; colour < 6; ++colour) drops += Digit(colour < 3 ? 1 : 0, 30) + ",";
        return drops + Digit(0, 3) + "," + Digit(0, 10);
    }

    // A closed rectangle, or a straight open path (a path must not visit a tile twice).
    std::string Steps() {
        const int across = Between(1, 3), down = Between(1, 4);
        if (Chance(40)) return std::string(static_cast<size_t>(across), Chance(50) ? 'R' : 'D');
        return std::string(static_cast<size_t>(across), 'R') + std::string(static_cast<size_t>(down), 'D') +
               std::string(static_cast<size_t>(across), 'L') + std::string(static_cast<size_t>(down), 'U');
    }

    std::string Decorations() {
        std::vector<std::string> sections;
        if (Chance(20)) sections.push_back("B=" + Position() + ":" + Steps());
        if (Chance(15)) sections.push_back("R=" + Position() + ":" + Digit(0, 1) + ":" + Digit(2, 3));
        if (Chance(15)) {
            std::string group = Position();
            if (Chance(50)) group += "," + Position();
            sections.push_back("M=" + group + ":" + Digit(0, 7) + ":" + Digit(1, 3));
        }
        std::string text;
        for (const std::string& section : sections) text += (text.empty() ? "" : "^") + section;
        return text;
    }

    std::mt19937 m_random;
    int m_columns = 1;
};

class RandomDocumentTest : public Testing::RunSandboxTest {};

TEST_F(RandomDocumentTest, EveryAcceptedDocumentPlaysToAResultWithinItsFrames) {
    const int documents = EnvNumber("QUORVANE_RANDOM_DOCUMENTS", 2000);
    const int first = EnvNumber("QUORVANE_RANDOM_DOCUMENTS_FIRST", 1);
    int accepted = 0;
    int failures = 0;
    int stuckBoards = 0;
    // A campaign counts every fault and names the first ten.
    for (int n = first; n < first + documents; ++n) {
        PacketGameInfo level = RandomDocument(static_cast<uint32_t>(n)).Make();
        if (!ParseLevelDocument(level)) continue;
        ++accepted;
        HeadlessRunSettings settings;
        settings.level = level;
        settings.seed = static_cast<uint64_t>(n);
        settings.bot = BotStrategy::Random;
        const HeadlessRunReport report = PlayHeadless(settings);
        // At most eight moves: the start, each move's cascade and the end's popups fit in well
        // under a minute of game time each.
        const int64_t bound = int64_t{60} * 60 * (level.move_cnt + 2);
        stuckBoards += report.error == "the bot found no move the game takes";
        const bool ended = report.exitStatus == 0 && report.outcome != RunOutcome::Running;
        if (!ended || report.game.frames > bound) {
            if (++failures <= 10)
                ADD_FAILURE() << "document " << n << " (seed " << n << ") did not end within " << bound
                              << " frames: " << report.error << " after " << report.game.frames << " frames\n"
                              << nlohmann::json(level).dump();
        }
        Debug::ResetForTesting();
    }
    // The generator must keep producing documents the reader takes, or this tests nothing.
    EXPECT_GE(accepted, documents / 5) << accepted << " of " << documents << " documents accepted";
    std::printf("%d of %d random documents accepted and played; %d games did not end; %d stopped on a board "
                "whose promised move the game does not take\n",
                accepted, documents, failures, stuckBoards);
    EXPECT_EQ(failures, 0) << failures << " games did not end";
}

}  // namespace
}  // namespace Quorvane::App
