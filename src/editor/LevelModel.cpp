/*
 * Builds, parses and writes the level document, holding the board as cells and the remaining keys
 * as JSON values. Reading splits the board text into tokens and turns whole columns into cells,
 * with the surplus set aside; writing joins both again and puts the result into a copy of the
 * fields. Key order survives because the JSON type keeps insertion order and assigning to an
 * existing key leaves its place alone. The cells are therefore the source of the written board,
 * not the "board_data" value stored among the fields.
 */
#include "editor/LevelModel.h"

namespace Quorvane::Editor {
namespace {

// The keys of a new document, in the order the shipped files write them.
constexpr const char* kKeyOrder[] = {"gid",      "difficulty", "clear_condition", "items",       "boosters",
                                     "move_cnt", "powerup",    "drop_data",       "board_data", "system_data",
                                     "mission_data"};

// The pieces are views into `text`, which must outlive them. Empty pieces are kept, so "a--b"
// gives three tokens and each later token keeps its place on the board.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    if (text.empty()) return tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('-', start);
        tokens.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return tokens;
        start = at + 1;
    }
}

}  // namespace

LevelModel LevelModel::New() {
    LevelModel model;
    // Null values reserve the places first, so the order in which the values are set below does
    // not matter.
    for (const char* key : kKeyOrder) model.fields[key] = nullptr;
    model.SetNumber("gid", 1);
    model.SetNumber("difficulty", 1);
    model.SetText("clear_condition", "BA.C1:20");
    model.SetNumber("items", 0);
    model.SetNumber("boosters", 0);
    model.SetNumber("move_cnt", 25);
    model.SetNumber("powerup", 100);
    model.SetText("drop_data", "20,20,20,20,20,20,0,0");
    model.SetText("system_data", "");
    model.SetText("mission_data", "");
    model.columns = 9;
    // At() indexes without a check, so the cells must exist before the loop: 9 columns of 9 rows
    // make 81.
    model.cells.resize(static_cast<std::size_t>(model.columns * kRows));
    for (int32_t c = 0; c < model.columns; ++c)
        for (int32_t r = 0; r < kRows; ++r) {
            EditorCell& cell = model.At({c, r});
            cell.hole = false;
            cell.occupant = Occupant::Color;
            cell.generator = r == 0 ? 1 : 0;
        }
    model.fields["board_data"] = model.BoardData();
    return model;
}

std::optional<LevelModel> LevelModel::Read(std::string_view json, std::string& error) {
    LevelModel model;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test tells apart from valid JSON of another kind.
    model.fields = nlohmann::ordered_json::parse(json, nullptr, false);
    if (model.fields.is_discarded() || !model.fields.is_object()) {
        error = model.fields.is_discarded() ? "the file is not JSON" : "the file is not one JSON object";
        return std::nullopt;
    }
    // The tokens point into this string, so it has to stay alive in a variable until the loop is
    // done.
    const std::string board = model.Text("board_data");
    const std::vector<std::string_view> tokens = Tokens(board);
    // Only whole columns count: 85 tokens make 9 columns and leave 4 over. 120 tokens would make
    // 13 columns, are held to 12, and leave 12 over.
    model.columns = std::min<int32_t>(static_cast<int32_t>(tokens.size()) / kRows, kMaxColumns);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i >= static_cast<std::size_t>(model.columns * kRows)) {
            model.strayTokens.emplace_back(tokens[i]);
            continue;
        }
        std::optional<EditorCell> cell = ReadCellToken(tokens[i]);
        if (!cell) {
            // A token that cannot be read still takes up a cell. Skipping it would shift the cells
            // after it and break the rule that there are columns × kRows of them.
            cell = EditorCell{};
            cell->hole = false;
            cell->unreadable = true;
            cell->readToken = std::string(tokens[i]);
        }
        model.cells.push_back(std::move(*cell));
    }
    return model;
}

// Cells first, then the stray tokens, the same order in which Read divided them.
std::string LevelModel::BoardData() const {
    std::string text;
    for (const EditorCell& cell : cells) text += (text.empty() ? "" : "-") + cell.Token();
    for (const std::string& token : strayTokens) text += (text.empty() ? "" : "-") + token;
    return text;
}

std::string LevelModel::Write() const {
    nlohmann::ordered_json out = fields;
    // A board that was never there stays away unless cells were made for it.
    if (out.contains("board_data") || !cells.empty()) out["board_data"] = BoardData();
    std::string text = "{\n";
    bool first = true;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (!first) text += ",\n";
        first = false;
        // Each value is dumped compactly, so even a nested one stays on its line. The key goes
        // through JSON as well, which gives it quotes and escapes.
        text += "  " + nlohmann::ordered_json(it.key()).dump() + ": " + it.value().dump();
    }
    return text + (first ? "}\n" : "\n}\n");
}

// A fraction such as 2.5 or a number in quotes also counts as missing and gives 0.
int32_t LevelModel::Number(const std::string& key) const {
    auto it = fields.find(key);
    return it != fields.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

std::string LevelModel::Text(const std::string& key) const {
    auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A key that is not there yet is added at the end; an existing one keeps its place, whatever type
// its old value had.
void LevelModel::SetNumber(const std::string& key, int32_t value) {
    fields[key] = value;
}

void LevelModel::SetText(const std::string& key, const std::string& value) {
    fields[key] = value;
}

}  // namespace Quorvane::Editor
