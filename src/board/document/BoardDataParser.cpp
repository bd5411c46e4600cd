/*
 * Turns the board_data text into a BoardLayout. The text is cut at "-", and each token goes to a
 * fresh TokenReader, which cuts it at ":" and applies the parts in order to one BoardCellData.
 * Parts ahead of "TA" have no cell to go on and are dropped. A fault is reported and reading
 * carries on, often storing the faulty value too, so a returned layout alone does not mean the
 * text was well formed. Without a problems object the same layout comes back with no messages.
 */
#include "board/document/BoardDataParser.h"

#include <algorithm>
#include <string>

#include "board/document/LevelText.h"

namespace Quorvane {
namespace {

constexpr const char* kField = "board_data";

// The name is used in messages, and maxLevel decides only what gets reported: a level above it is
// still stored on the cell.
struct LeveledKind {
    BoardIngredient type;
    const char* name;
    int32_t maxLevel;
};
constexpr LeveledKind kGrass{BoardIngredient::GrassTile, "grass tile", 2};
constexpr LeveledKind kBox{BoardIngredient::Box, "box", 5};
constexpr LeveledKind kJail{BoardIngredient::SpringJail, "spring jail", 3};

// Reads one token into its cell, reporting what is wrong with it.
class TokenReader {
public:
    TokenReader(std::string_view token, int32_t index, DocumentProblems* problems)
        : token_(token), index_(index), problems_(problems) {
        cell_.tokenIndex = index;
        // Tokens run down a column from the top while board rows count from the bottom, so the row
        // is flipped: index 20 is column 20 / 9 = 2 and document row 20 % 9 = 2, which is board
        // row 8 - 2 = 6.
        cell_.pos = {index / BoardSize::height, ChangeCoordinateSystem(index % BoardSize::height)};
    }

    // The cell, or nothing for a hole or a token that never reached its "TA" part.
    std::optional<BoardCellData> Read() {
        if (token_ == "O") return std::nullopt;
        if (token_.empty()) {
            Report("empty token; a position is \"O\" or a cell starting with \"TA\"");
            return std::nullopt;
        }
        const auto parts = LevelText::Split(token_, ':');
        // Order matters: a part sees the cell, layers and occupant left by the parts before it.
        // The flag for the first part only serves the "TA" check.
        for (size_t i = 0; i < parts.size(); ++i) ReadPart(parts[i], i == 0);
        if (!hasCell_) return std::nullopt;
        // The cell is moved out of the member, so Read can be called once per reader.
        return std::move(cell_);
    }

private:
    void Report(std::string message) {
        if (!problems_) return;
        problems_->Report({kField, "token", index_, index_ / BoardSize::height, index_ % BoardSize::height,
                           std::move(message)});
    }

    void ReadPart(std::string_view part, bool first) {
        // A part that is too long is reported but still read by its first two characters: "YAL2"
        // has no "." and so counts as plain "YA", grass of level 1. A part shorter than two
        // characters has no kind and stops here.
        if (part.size() < 2 || (part.size() > 2 && part[2] != '.')) {
            Report("part " + LevelText::Quote(part) +
                   " is not a two-letter kind followed by \".\" modifiers");
            if (part.size() < 2) return;
        }
        const std::string_view kind = part.substr(0, 2);
        const auto pieces = LevelText::Split(part, '.');
        const bool isCellPart = kind == "TA";
        // This reports without returning. In "YA:TA" the grass is dropped because no cell exists
        // yet, then "TA" makes the cell, and the result is a bare cell.
        if (first && !isCellPart) {
            Report("a cell token must start with \"TA\", not " + LevelText::Quote(part) +
                   " (use \"O\" for no cell)");
        }
        if (isCellPart) {
            ReadCell(pieces);
            return;
        }
        // Everything else needs the cell; the builder has none to put it on.
        if (!hasCell_) return;
        // Empty modifiers are reported here for every kind but "TA", which is why ReadLevels and
        // ReadColor skip them without a message.
        for (size_t i = 1; i < pieces.size(); ++i) {
            if (pieces[i].empty()) Report("part " + LevelText::Quote(part) + " has an empty modifier");
        }

        // Grass and jail are layers, each checked only against its own kind, so both can share a
        // cell with an occupant. The kinds starting with "B" compete for the one base slot and go
        // through NoteOccupant.
        if (kind == "YA") {
            ReadLayer(pieces, kGrass, hasGrass_);
        } else if (kind == "LA") {
            ReadLayer(pieces, kJail, hasJail_);
        } else if (kind == "BG") {
            NoteOccupant(part);
            ReadLevels(pieces, kBox);
        } else if (kind == "BA") {
            NoteOccupant(part);
            ReadColor(pieces);
        } else if (kind == "BB") {
            Place(part, BoardIngredient::SpecialChip2x2);
        } else if (kind == "BC") {
            Place(part, BoardIngredient::HorizontalBomb);
        } else if (kind == "BD") {
            Place(part, BoardIngredient::VerticalBomb);
        } else if (kind == "BE") {
            Place(part, BoardIngredient::RoundBomb);
        } else if (kind == "BF") {
            Place(part, BoardIngredient::ToyMouse);
        } else if (kind == "BH") {
            Place(part, BoardIngredient::RainbowBall);
        }
        // Any other kind places nothing.
    }

    void ReadCell(const std::vector<std::string_view>& pieces) {
        if (hasCell_) {
            Report("a second \"TA\" part; a token describes one cell");
            // The builder makes a new cell that replaces the first; the colour grid entry stays.
            const int32_t color = cell_.chipColor;
            const int32_t tokenIndex = cell_.tokenIndex;
            const BoardPosition pos = cell_.pos;
            // Example: "TA:BA.C3:YA:TA" ends as a cell with colour 3 and no grass. Index and
            // position belong to the token and must survive the reset, since FindCell searches by
            // tokenIndex.
            cell_ = BoardCellData{};
            cell_.tokenIndex = tokenIndex;
            cell_.pos = pos;
            cell_.chipColor = color;
            // These describe the elements just discarded; left set, a grass tile or box after the
            // second "TA" would be reported as a duplicate.
            hasGrass_ = hasJail_ = false;
            occupant_.clear();
        }
        hasCell_ = true;
        for (size_t i = 1; i < pieces.size(); ++i) {
            const std::string_view piece = pieces[i];
            if (piece.empty()) {
                Report("\"TA\" has an empty modifier");
                continue;
            }
            // A one-letter modifier such as "C" gets a null character here, which matches none of
            // the digit tests below, so it is skipped without a report.
            const char next = piece.size() > 1 ? piece[1] : '\0';
            switch (piece[0]) {
                case 'C':
                    if (next == '1') {
                        if (cell_.isBringDownGoal) Report("\"TA\" makes the cell a toy-mouse exit twice");
                        cell_.isBringDownGoal = true;
                    }
                    break;
                case 'D':
                    // The digit is cast straight to the enum, so the values of DropDirection must
                    // stay in the order 0 Down, 1 Right, 2 Up, 3 Left. Any other character leaves
                    // the direction as it was, and the last valid one wins.
                    if (next >= '0' && next <= '3')
                        cell_.dropDirection = static_cast<DropDirection>(next - '0');
                    break;
                case 'S':
                    if (next == '1' || next == '2') {
                        if (cell_.generator != GeneratorKind::None) Report("\"TA\" attaches two generators");
                        cell_.generator =
                            next == '1' ? GeneratorKind::ColorChip : GeneratorKind::ColorChipWithToyMouse;
                        // Copied now, not after the loop, because a later "D" must not change it:
                        // "TA.D1.S1.D2" gives a generator direction of 1 and a cell direction of
                        // 2.
                        cell_.generatorDropDirection = cell_.dropDirection;
                    }
                    break;
                default:
                    break;  // not a cell modifier: skipped
            }
        }
    }

    // The present argument is the reader's own flag for this layer, taken by reference so that the
    // next part of the same kind sees it. A repeated layer is reported and still adds its
    // elements.
    void ReadLayer(const std::vector<std::string_view>& pieces, const LeveledKind& kind, bool& present) {
        if (present) Report(std::string("a second ") + kind.name + " in one cell");
        present = true;
        ReadLevels(pieces, kind);
    }

    // "XX" alone is one element of level 1; otherwise one element per ".L" modifier.
    void ReadLevels(const std::vector<std::string_view>& pieces, const LeveledKind& kind) {
        // Empty modifiers count towards the size, so the default level 1 applies only to a bare
        // kind. A kind followed by nothing but empty modifiers ends in the "no level" report
        // below.
        if (pieces.size() == 1) {
            cell_.elements.push_back({kind.type, 1});
            return;
        }
        int32_t levels = 0;
        for (size_t i = 1; i < pieces.size(); ++i) {
            const std::string_view piece = pieces[i];
            if (piece.empty()) continue;
            if (piece[0] != 'L') {
                Report(std::string("modifier ") + LevelText::Quote(piece) + " of the " + kind.name +
                       " is not a level (L1-L" + std::to_string(kind.maxLevel) + ")");
                continue;
            }
            const auto digit = piece.size() > 1 ? LevelText::DigitValue(piece[1]) : std::nullopt;
            const int32_t level = digit.value_or(0);
            // There is no early exit after the report: "BG.L7" still adds a box of level 7, and a
            // character that is no digit adds level 0. "BG.L12" passes as level 1, since one digit
            // is read.
            if (!digit || level < 1 || level > kind.maxLevel) {
                Report(std::string("level ") + LevelText::Quote(piece.substr(1)) + " of the " + kind.name +
                       " is out of range 1-" + std::to_string(kind.maxLevel));
            }
            // Testing for exactly 2 gives a single report however many levels follow, while each
            // level still adds its own element.
            if (++levels == 2) Report(std::string("the ") + kind.name + " is given two levels");
            cell_.elements.push_back({kind.type, level});
        }
        if (levels == 0) {
            Report(std::string("the ") + kind.name + " has modifiers but no level, so nothing is placed");
        }
    }

    // The colour goes into one field instead of the element list, so with several colours the last
    // one stays: "BA.C2.C5" is reported once and gives 5.
    void ReadColor(const std::vector<std::string_view>& pieces) {
        if (pieces.size() == 1) {
            cell_.chipColor = kRandomColorChip;
            return;
        }
        int32_t colors = 0;
        for (size_t i = 1; i < pieces.size(); ++i) {
            const std::string_view piece = pieces[i];
            if (piece.empty()) continue;
            if (piece[0] != 'C') {
                Report("modifier " + LevelText::Quote(piece) + " of the colour chip is not a colour (C0-C6)");
                continue;
            }
            const auto digit = piece.size() > 1 ? LevelText::DigitValue(piece[1]) : std::nullopt;
            // Zero needs no lower check because it is the random colour. A digit above the limit
            // is stored after the report, and a character that is no digit becomes 0.
            if (!digit || *digit > kColorChipCount) {
                Report("colour " + LevelText::Quote(piece.substr(1)) + " is out of range 0-6 (0: random)");
            }
            if (++colors == 2) Report("the colour chip is given two colours");
            cell_.chipColor = digit.value_or(0);
        }
        // The chip was already noted as the occupant, so a box after it is still reported even
        // though no colour was set.
        if (colors == 0) Report("the colour chip has modifiers but no colour, so nothing is placed");
    }

    // Used for kinds without levels: the level is 0 and their modifiers have no effect.
    void Place(std::string_view part, BoardIngredient type) {
        NoteOccupant(part);
        cell_.elements.push_back({type, 0});
    }

    // A cell's base slot holds one thing: a chip of any kind or a box.
    void NoteOccupant(std::string_view part) {
        const std::string_view kind = part.substr(0, 2);
        // Only reports; the caller places the second thing anyway. The first occupant is kept for
        // comparison, so "TA:BA:BG:BC" reports BA and BG, then BA and BC.
        if (!occupant_.empty()) {
            Report("two occupants in one cell: " + occupant_ + " and " + std::string(kind) +
                   " (a cell holds one chip or one box)");
            return;
        }
        occupant_ = std::string(kind);
    }

    std::string_view token_;
    int32_t index_;
    // Not owned, and null when the caller wants no messages.
    DocumentProblems* problems_;
    BoardCellData cell_;
    // False until a "TA" part is read; while it is false, other parts are dropped and Read returns
    // nothing.
    bool hasCell_ = false;
    bool hasGrass_ = false;
    bool hasJail_ = false;
    std::string occupant_;
};

// For faults of the whole field: index, column and row are all -1.
void ReportField(DocumentProblems* problems, std::string message) {
    if (problems) problems->Report({kField, "", -1, -1, -1, std::move(message)});
}

}  // namespace

BoardLayout ParseBoardData(std::string_view text, DocumentProblems* problems) {
    BoardLayout layout;
    if (text.empty()) {
        ReportField(problems, "missing or empty; the board needs its cell tokens");
        return layout;
    }
    const auto tokens = LevelText::Split(text, '-');
    // Counts every token in the text, even those past the limit that are not read.
    layout.tokenCount = static_cast<int32_t>(tokens.size());
    if (tokens.size() > static_cast<size_t>(kMaxBoardTokens)) {
        ReportField(problems, "too many tokens: " + std::to_string(tokens.size()) + ", at most " +
                                  std::to_string(kMaxBoardTokens) + " (12 columns of 9 rows)");
    } else if (tokens.size() % BoardSize::height != 0) {
        ReportField(problems, std::to_string(tokens.size()) +
                                  " tokens is not a whole number of columns; each column lists its " +
                                  std::to_string(BoardSize::height) + " rows");
    }
    const size_t usable = std::min(tokens.size(), static_cast<size_t>(kMaxBoardTokens));
    // Rounds up so that a partial last column counts: 10 tokens give (10 + 8) / 9 = 2 columns.
    // With 120 tokens only 108 are used, which gives 12 columns.
    layout.columns = static_cast<int32_t>((usable + BoardSize::height - 1) / BoardSize::height);

    for (size_t i = 0; i < usable; ++i) {
        TokenReader reader(tokens[i], static_cast<int32_t>(i), problems);
        if (auto cell = reader.Read()) {
            // Mice are counted from the finished cell, so one discarded by a second "TA" is left
            // out. This has to happen before the cell is moved into the layout below.
            for (const BoardElementData& element : cell->elements) {
                if (element.type == BoardIngredient::ToyMouse) ++layout.toyMiceOnBoard;
            }
            // Appending in token order keeps tokenIndex rising, which FindCell relies on to stop
            // its search early.
            layout.cells.push_back(std::move(*cell));
        }
    }
    if (layout.cells.empty() && usable > 0) ReportField(problems, "no cell at all; every token is a hole");
    return layout;
}

}  // namespace Quorvane
