// The built-in levels: each file is a well-formed level document that can be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/document/LevelDocument.h"

namespace Quorvane {
namespace {

// QUORVANE_SOURCE_DATA must be defined by the build as the data folder's path. If the folder does
// not exist, the directory_iterator in LevelNumbers throws.
std::filesystem::path LevelFolder() {
    return std::filesystem::path(QUORVANE_SOURCE_DATA) / "LevelJson";
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored. A file that cannot be opened is not reported here:
    // the function then returns an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The levels a player meets first, by number.
std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(LevelFolder())) {
        // stoi throws on a stem that does not start with a number. The play test rebuilds the file
        // name from this number, so "07.json" would be listed as 7 but looked for as "7.json".
        if (entry.path().extension() == ".json") numbers.push_back(std::stoi(entry.path().stem().string()));
    }
    // Directory order is unspecified, and the numbering test compares by position. Sorting as
    // integers puts 2 before 10, which sorting by name would not.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Lists the goal types a shipped level may ask for. A goal that nothing counts down would stay
// above zero and keep the level from ever being completed.
bool IsCountedDown(BoardIngredient goal) {
    switch (goal) {
        case BoardIngredient::Biscuit:
        case BoardIngredient::GrassTile:
        case BoardIngredient::ToyMouse:
        case BoardIngredient::Box:
        case BoardIngredient::SpringJail:
            return true;
        default:
            return IsColorChip(goal);
    }
}

TEST(SampleLevelsTest, TheFirstLevelsAreNumberedFromOneWithoutGaps) {
    const std::vector<int> numbers = LevelNumbers();
    // The lobby's road has 45 stops.
    ASSERT_EQ(numbers.size(), 45u);
    // With the size fixed at 45 and the list sorted, a gap or a duplicate shifts some number away
    // from its index plus one.
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
}

TEST(SampleLevelsTest, EveryLevelFileIsAPlayableDocument) {
    for (const int number : LevelNumbers()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const std::string text = ReadFile(LevelFolder() / (std::to_string(number) + ".json"));
        const auto result = ParseLevelDocument(text);
        // A failed ASSERT ends the whole test, so the levels after a broken one are not checked;
        // the EXPECT lines below let the loop go on.
        ASSERT_TRUE(result.IsOk()) << result.Error().ToString();
        // Nothing in a shipped level leans on the lenient reading.
        const LevelDocumentReview review = ReviewLevelDocument(text);
        EXPECT_EQ(review.warningCount, 0u) << (review.warnings.empty() ? "" : review.warnings.front().ToString());
        const ParsedLevelDocument& level = result.Value();
        EXPECT_EQ(level.info.gid, number);
        EXPECT_GE(level.board.columns, 5);
        EXPECT_LE(level.board.columns, BoardSize::width);
        EXPECT_GE(level.info.move_cnt, 10);
        EXPECT_LE(level.info.move_cnt, 60);
        for (const LevelGoal& goal : level.goals) {
            EXPECT_TRUE(IsCountedDown(goal.conditionType)) << ToString(goal.conditionType);
        }
        // Every column refills: its topmost cell has a generator.
        for (int x = 0; x < level.board.columns; ++x) {
            // Board y grows upwards, so the scan starts at the top and stops at the first cell
            // that exists. Lower cells need no generator, and a column without cells passes
            // unchecked.
            for (int y = BoardSize::height - 1; y >= 0; --y) {
                if (const BoardCellData* cell = level.board.FindCell({x, y})) {
                    EXPECT_NE(cell->generator, GeneratorKind::None) << "column " << x;
                    break;
                }
            }
        }
        // A toy-mouse goal needs exits and a way for mice to appear.
        const bool wantsMice = std::any_of(level.goals.begin(), level.goals.end(), [](const LevelGoal& goal) {
            return goal.conditionType == BoardIngredient::ToyMouse;
        });
        if (wantsMice) {
            const auto& cells = level.board.cells;
            EXPECT_TRUE(
                std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.isBringDownGoal; }));
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const auto& c) {
                return c.generator == GeneratorKind::ColorChipWithToyMouse;
            }));
            // This limit caps the mice on the board at once, so a limit of 0 would leave no room
            // for the first one.
            EXPECT_GT(level.drop.maxCountToyMouseOnBoard, 0);
        }
    }
}

}  // namespace
}  // namespace Quorvane
