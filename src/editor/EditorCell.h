#pragma once
// One board position as the editor holds it: what a `board_data` token says, in fields a palette
// can paint, and the token text it was read from. A cell that was never painted writes its token
// back as it was read, so a document opened and saved unchanged keeps every token byte for byte;
// a painted cell writes the canonical token of its fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane::Editor {

// What sits in the cell's base slot: one occupant at most.
enum class Occupant : int32_t {
    None,
    Color,         // a colour chip: `color` 0 random, 1-6 red ... purple
    ToyBall,       // BB
    HorizontalBomb,  // BC
    VerticalBomb,    // BD
    RoundBomb,       // BE
    ToyMouse,        // BF
    Box,             // BG, `boxLevel` 1-5
    RainbowBall,     // BH
};

struct EditorCell {
    bool hole = true;  // "O": no cell, nothing can enter
    bool exit = false;          // TA.C1: toy mice leave the board here
    int32_t dropDirection = 0;  // TA.D0-D3: down, right, up, left
    int32_t generator = 0;      // TA.S1 colour chips, TA.S2 colour chips and toy mice; 0 none
    int32_t grass = 0;          // YA level, 0 none, 1-2
    Occupant occupant = Occupant::None;
    int32_t color = 0;     // with Occupant::Color
    int32_t boxLevel = 1;  // with Occupant::Box
    int32_t jail = 0;      // LA level over the chip, 0 none, 1-3

    // The token this cell was read from; empty once painted (or for a new cell).
    std::string readToken;
    // The token could not be read into these fields (the checks say why); painting replaces it.
    bool unreadable = false;

    // The token the cell writes: the one it was read from while unpainted, else the canonical one.
    std::string Token() const;
    // The canonical token of the fields: "O", or "TA" with its modifiers, then grass, occupant, jail.
    std::string CanonicalToken() const;

    // Everything but the token text.
    bool SameContent(const EditorCell& other) const;
    friend bool operator==(const EditorCell&, const EditorCell&) = default;
};

// Reads one token the way the board reads it (unknown parts skipped, only the first digit of a
// modifier read); nothing when the token is not one the editor can show faithfully (then the
// document is refused by its checks anyway, and the cell keeps its text).
std::optional<EditorCell> ReadCellToken(std::string_view token);

}  // namespace Quorvane::Editor
