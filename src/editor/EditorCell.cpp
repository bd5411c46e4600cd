/*
 * Turns cell tokens into fields and fields back into tokens. Reading splits a token at ':' into
 * parts and each part at '.' into a kind and its modifiers, then checks the ranges of what it
 * stores. Writing uses one fixed order and leaves out defaults, so equal fields give equal text.
 * The text read is kept beside the fields, and clearing it is what makes a cell write its fields.
 */
#include "editor/EditorCell.h"

#include <vector>

#include "board/document/LevelText.h"

namespace Quorvane::Editor {
namespace {

using LevelText::Split;

// The digit after a modifier letter ("L3" -> 3), -1 when there is none.
int32_t Digit(std::string_view modifier) {
    // Only the second character is looked at: "L35" gives 3, a bare "L" gives -1.
    if (modifier.size() < 2 || modifier[1] < '0' || modifier[1] > '9') return -1;
    return modifier[1] - '0';
}

// The level a ".L" modifier gives the part (default 1).
int32_t Level(const std::vector<std::string_view>& modifiers) {
    // The last L modifier wins, so "YA.L1.L2" is level 2. An L without a digit yields -1, which
    // the callers' range checks refuse.
    int32_t level = 1;
    for (std::size_t i = 1; i < modifiers.size(); ++i)
        if (!modifiers[i].empty() && modifiers[i][0] == 'L') level = Digit(modifiers[i]);
    return level;
}

// Level 1 is left unwritten because reading assumes it: "BG" for 1, "BG.L3" for 3.
std::string WithLevel(const char* kind, int32_t level) {
    return level == 1 ? std::string(kind) : std::string(kind) + ".L" + std::to_string(level);
}

}  // namespace

std::string EditorCell::Token() const {
    return readToken.empty() ? CanonicalToken() : readToken;
}

std::string EditorCell::CanonicalToken() const {
    if (hole) return "O";
    // A level 3 box on level 2 grass, in an exit cell with drop direction 1, becomes
    // "TA.C1.D1:YA.L2:BG.L3".
    std::string token = "TA";
    if (exit) token += ".C1";
    if (dropDirection != 0) token += ".D" + std::to_string(dropDirection);
    if (generator != 0) token += ".S" + std::to_string(generator);
    if (grass > 0) token += ":" + WithLevel("YA", grass);
    switch (occupant) {
        case Occupant::None:
            break;
        case Occupant::Color:
            token += color == 0 ? ":BA" : ":BA.C" + std::to_string(color);
            break;
        case Occupant::ToyBall:
            token += ":BB";
            break;
        case Occupant::HorizontalBomb:
            token += ":BC";
            break;
        case Occupant::VerticalBomb:
            token += ":BD";
            break;
        case Occupant::RoundBomb:
            token += ":BE";
            break;
        case Occupant::ToyMouse:
            token += ":BF";
            break;
        case Occupant::Box:
            token += ":" + WithLevel("BG", boxLevel);
            break;
        case Occupant::RainbowBall:
            token += ":BH";
            break;
    }
    if (jail > 0) token += ":" + WithLevel("LA", jail);
    return token;
}

bool EditorCell::SameContent(const EditorCell& other) const {
    EditorCell a = *this, b = other;
    // Cleared in copies, so the defaulted comparison still covers the other fields, unreadable
    // included.
    a.readToken.clear();
    b.readToken.clear();
    return a == b;
}

std::optional<EditorCell> ReadCellToken(std::string_view token) {
    EditorCell cell;
    cell.readToken = std::string(token);
    // A new cell is a hole by default, so only the text had to be set.
    if (token == "O") return cell;
    const std::vector<std::string_view> parts = Split(token, ':');
    if (parts.empty() || Split(parts[0], '.')[0] != "TA") return std::nullopt;
    cell.hole = false;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<std::string_view> modifiers = Split(parts[p], '.');
        const std::string_view kind = modifiers[0];
        auto place = [&](Occupant occupant) {
            // A second occupant fails the whole token: "TA:BB:BC" gives nothing.
            if (cell.occupant != Occupant::None) return false;
            cell.occupant = occupant;
            return true;
        };
        if (p == 0) {
            for (std::size_t i = 1; i < modifiers.size(); ++i) {
                const std::string_view m = modifiers[i];
                const int32_t digit = Digit(m);
                if (m.empty()) continue;
                // Values out of range are ignored here, not refused: "TA.D7" keeps direction 0,
                // while "TA:YA.L7" gives nothing.
                if (m[0] == 'C' && digit == 1) cell.exit = true;
                if (m[0] == 'D' && digit >= 0 && digit <= 3) cell.dropDirection = digit;
                if (m[0] == 'S' && (digit == 1 || digit == 2)) cell.generator = digit;
            }
            continue;
        }
        bool ok = true;
        if (kind == "YA") {
            // Tested before the level is stored, so a second YA part is refused.
            ok = cell.grass == 0;
            cell.grass = Level(modifiers);
            ok = ok && cell.grass >= 1 && cell.grass <= 2;
        } else if (kind == "LA") {
            ok = cell.jail == 0;
            cell.jail = Level(modifiers);
            ok = ok && cell.jail >= 1 && cell.jail <= 3;
        } else if (kind == "BA") {
            ok = place(Occupant::Color);
            // Without a C modifier the colour stays 0; a C with no digit gives -1 and fails the
            // range below.
            for (std::size_t i = 1; i < modifiers.size(); ++i)
                if (!modifiers[i].empty() && modifiers[i][0] == 'C') cell.color = Digit(modifiers[i]);
            ok = ok && cell.color >= 0 && cell.color <= 6;
        } else if (kind == "BG") {
            ok = place(Occupant::Box);
            cell.boxLevel = Level(modifiers);
            ok = ok && cell.boxLevel >= 1 && cell.boxLevel <= 5;
        } else if (kind == "BB") {
            ok = place(Occupant::ToyBall);
        } else if (kind == "BC") {
            ok = place(Occupant::HorizontalBomb);
        } else if (kind == "BD") {
            ok = place(Occupant::VerticalBomb);
        } else if (kind == "BE") {
            ok = place(Occupant::RoundBomb);
        } else if (kind == "BF") {
            ok = place(Occupant::ToyMouse);
        } else if (kind == "BH") {
            ok = place(Occupant::RainbowBall);
        }
        // A kind that matches no branch leaves ok true and is skipped. It survives only in
        // readToken, so painting the cell drops it.
        if (!ok) return std::nullopt;
    }
    return cell;
}

}  // namespace Quorvane::Editor
