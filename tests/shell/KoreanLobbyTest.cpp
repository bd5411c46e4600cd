// The lobby of a Korean player reads Korean: every text it holds, through a cleared level and a
// build, comes from the string table's Korean column (or is a number, or a row both columns
// spell alike), and the texts that once stayed English have their Korean rows.
#include <fstream>
#include <map>
#include <string>

#include "GameFlowFixture.h"
#include "framework/SystemLanguage.h"

namespace Quorvane::Testing {
namespace {

using nlohmann::json;

struct Row {
    std::string korean, english;
};

std::map<int, Row> StringTable(const std::filesystem::path& content) {
    std::ifstream in(content / "jsontable" / "stringtable.json");
    const json table = json::parse(in);
    std::map<int, Row> rows;
    for (const json& row : table["liststringtableRow"])
        rows[row["id"].get<int>()] = {row["Korean"].get<std::string>(), row["English"].get<std::string>()};
    return rows;
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789,") == std::string::npos;
}

TEST_F(GameFlowTest, TheKoreanLobbyShowsKoreanTextsThroughAClearAndABuild) {
    const std::string language = "language " + std::to_string(static_cast<int>(SystemLanguage::Korean)) + "\n";
    const auto run = Play(language + kToLobby + "dump\n" + kWinNextLevel + "dump\npress btnBuild\nwait 0.3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = run.Events("state");
    ASSERT_EQ(states.size(), 4u);  // the three dumps and the one the run ends with

    const std::map<int, Row> rows = StringTable(content);
    std::map<std::string, std::string> koreanOf;  // an English row's text -> its Korean row
    for (const auto& [id, row] : rows) koreanOf[row.english] = row.korean;
    // The lobby's texts trimmed as the lobby shows them ("Level " is the caption's row).
    const auto trimmed = [](std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    };
    std::map<std::string, std::string> trimmedKoreanOf;
    for (const auto& [english, korean] : koreanOf) trimmedKoreanOf[trimmed(english)] = trimmed(korean);

    for (const json& state : states) {
        const json& texts = state["lobby"]["texts"];
        ASSERT_FALSE(texts.empty());
        for (const json& shown : texts) {
            const std::string text = trimmed(shown.get<std::string>());
            if (IsNumber(text)) continue;
            const auto english = trimmedKoreanOf.find(text);
            EXPECT_TRUE(english == trimmedKoreanOf.end() || english->second == text)
                << "\"" << text << "\" is an English row in the Korean lobby";
        }
    }

    // The texts that used to stay English, each where the lobby shows it.
    struct Case {
        const char* where;
        json shown;
        int row;
    };
    const Case cases[] = {
        {"the Play guide's bubble", states[0]["lobby"]["guidePlay"]["texts"][0], 14},
        {"the speaker after a clear", states[1]["lobby"]["talk"]["texts"][0], 19},
        {"the praise after a clear", states[1]["lobby"]["talk"]["texts"][1], 18},
        {"the speaker after a build", states[2]["lobby"]["talk"]["texts"][0], 19},
        {"the Play button's caption", states[0]["lobby"]["play"]["caption"], 10},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, rows.at(c.row).korean) << c.where;
    // After a build she says one of her three lines, in Korean.
    const std::string said = states[2]["lobby"]["talk"]["texts"][1];
    EXPECT_TRUE(said == rows.at(15).korean || said == rows.at(16).korean || said == rows.at(17).korean) << said;
}

}  // namespace
}  // namespace Quorvane::Testing
