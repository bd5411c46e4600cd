#pragma once
// A level document as the editor holds it: the board as cells (column by column, each column from
// the top row), every other field as the document's own value, the keys in the order the file had
// them and keys the game does not read kept as they were. Writing it gives the level format: one
// JSON object, one key a line indented by two spaces, a newline at the end. A shipped document read
// and written unchanged comes out byte for byte as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/EditorCell.h"
#include "editor/LevelFields.h"

namespace Quorvane::Editor {

inline constexpr int32_t kRows = 9;
inline constexpr int32_t kMaxColumns = 12;

struct LevelModel {
    // Every key with its value, in file order; "board_data" is written from `cells`.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    int32_t columns = 0;
    std::vector<EditorCell> cells;  // columns × kRows
    // board_data tokens past the last whole column, kept so that nothing of the text is lost.
    std::vector<std::string> strayTokens;

    // A new level: nine columns of random colour chips with generators on the top row.
    static LevelModel New();
    // Reads a document's JSON text; nothing with the reason when it is not a JSON object.
    static std::optional<LevelModel> Read(std::string_view json, std::string& error);
    std::string Write() const;

    EditorCell& At(DocPos p) { return cells[static_cast<std::size_t>(p.column * kRows + p.row)]; }
    const EditorCell& At(DocPos p) const { return cells[static_cast<std::size_t>(p.column * kRows + p.row)]; }
    bool Inside(DocPos p) const { return p.column >= 0 && p.column < columns && p.row >= 0 && p.row < kRows; }
    std::string BoardData() const;

    // A number field (0 when missing or not a number) / a text field (empty when missing).
    int32_t Number(const std::string& key) const;
    std::string Text(const std::string& key) const;
    void SetNumber(const std::string& key, int32_t value);
    void SetText(const std::string& key, const std::string& value);

    friend bool operator==(const LevelModel&, const LevelModel&) = default;
};

}  // namespace Quorvane::Editor
