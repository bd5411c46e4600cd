#pragma once
// Small level documents for the board tests: a plain playable board that each test changes in the
// one place it is about.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/model/BoardPosition.h"

namespace Quorvane::testing {

// A board of `columns` full columns: a colour-chip generator on the top row, random chips below.
inline std::vector<std::string> PlainTokens(int columns) {
    std::vector<std::string> tokens;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < BoardSize::height; ++r) tokens.push_back(r == 0 ? "TA.S1:BA" : "TA:BA");
    }
    return tokens;
}

// The token of document column `column`, document row `row`.
inline std::string& TokenAt(std::vector<std::string>& tokens, int column, int row) {
    return tokens.at(static_cast<size_t>(column * BoardSize::height + row));
}

inline std::string JoinTokens(const std::vector<std::string>& tokens) {
    std::string text;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i) text += '-';
        text += tokens[i];
    }
    return text;
}

// A small, well-formed level: 3 columns, 20 moves, 10 red chips to collect.
inline nlohmann::json PlainDocument(int columns = 3) {
    return nlohmann::json{{"gid", 1},
                          {"difficulty", 1},
                          {"clear_condition", "BA.C1:10"},
                          {"items", 0},
                          {"boosters", 0},
                          {"move_cnt", 20},
                          {"powerup", 100},
                          {"drop_data", "20,20,20,20,20,0,0,0"},
                          {"board_data", JoinTokens(PlainTokens(columns))},
                          {"system_data", ""},
                          {"mission_data", ""}};
}

inline nlohmann::json With(nlohmann::json document, std::string_view key, nlohmann::json value) {
    document[std::string(key)] = std::move(value);
    return document;
}

inline nlohmann::json Without(nlohmann::json document, std::string_view key) {
    document.erase(std::string(key));
    return document;
}

// The plain document with some board tokens replaced: {column, row, token}.
struct TokenChange {
    int column;
    int row;
    std::string token;
};
inline nlohmann::json WithTokens(nlohmann::json document, const std::vector<TokenChange>& changes,
                                 int columns = 3) {
    auto tokens = PlainTokens(columns);
    for (const auto& change : changes) TokenAt(tokens, change.column, change.row) = change.token;
    document["board_data"] = JoinTokens(tokens);
    return document;
}

}  // namespace Quorvane::testing
