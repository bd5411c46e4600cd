#include "app/headless/BotGoalScore.h"

#include <array>
#include <map>

#include "app/headless/Bot.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/document/LevelProperty.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/chips/Chip.h"
#include "board/elements/chips/SpecialChip.h"
#include "engine/GameObject.h"

namespace Quorvane::App {
namespace {

using W = BotGoalWeights;

// The cells one move bursts, each once, and the specials it makes and fires.
class Footprint {
public:
    explicit Footprint(const BoardHandler& board) : board_(board) {}

    void Burst(int32_t x, int32_t y) {
        if (!Board::IsInside(x, y) || !board_.GetCell(x, y)) return;
        burst_[static_cast<size_t>(Board::KeyOf(x, y))] = true;
    }
    bool IsBurst(int32_t x, int32_t y) const {
        return Board::IsInside(x, y) && burst_[static_cast<size_t>(Board::KeyOf(x, y))];
    }
    // Boxes are cracked by matches beside them; a special chip's pattern hits them directly.
    void KnockNeighbours(int32_t x, int32_t y) {
        for (const auto& [dx, dy] : std::array<std::pair<int32_t, int32_t>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
            const int32_t nx = x + dx, ny = y + dy;
            if (Board::IsInside(nx, ny)) knocked_[static_cast<size_t>(Board::KeyOf(nx, ny))] = true;
        }
    }
    bool IsKnocked(int32_t x, int32_t y) const {
        return Board::IsInside(x, y) && knocked_[static_cast<size_t>(Board::KeyOf(x, y))];
    }

    // The chip a cell will hold when the move is made (the analysed cell of a match gets the chip
    // from the move's other cell); None: the one it holds now.
    void Holds(int32_t x, int32_t y, BoardIngredient type) {
        if (Board::IsInside(x, y)) moved_[static_cast<size_t>(Board::KeyOf(x, y))] = type;
    }
    BoardIngredient Moved(int32_t x, int32_t y) const {
        return Board::IsInside(x, y) ? moved_[static_cast<size_t>(Board::KeyOf(x, y))] : BoardIngredient::None;
    }

    int32_t bonus = 0;  // specials made and fired

private:
    const BoardHandler& board_;
    std::array<bool, Board::maxCells> burst_{};
    std::array<bool, Board::maxCells> knocked_{};
    std::array<BoardIngredient, Board::maxCells> moved_{};
};

const Chip* ChipAt(const BoardHandler& board, int32_t x, int32_t y) {
    const Cell* cell = board.GetCell(x, y);
    return cell ? cell->GetChip() : nullptr;
}

BoardIngredient TypeAt(const BoardHandler& board, int32_t x, int32_t y) {
    const Chip* chip = ChipAt(board, x, y);
    return chip ? chip->type : BoardIngredient::None;
}

// The cells of a colour match found on (x, y); the matched chips came from the move's two cells,
// the partners stand where the solution counted them.
void AddMatch(Footprint& print, const BoardHandler& board, const Solution& s) {
    print.Holds(s.x, s.y, TypeAt(board, s.originX, s.originY));
    print.Burst(s.x, s.y);
    print.KnockNeighbours(s.x, s.y);
    auto add = [&](int32_t x, int32_t y) {
        print.Burst(x, y);
        print.KnockNeighbours(x, y);
    };
    if (s.b) {
        const auto k = static_cast<size_t>(s.boxCombinationPos);
        const int32_t dx = Solution::findBoxCombinationOffsetX[k];
        const int32_t dy = Solution::findBoxCombinationOffsetY[k];
        add(s.x + dx, s.y + dy);
        add(s.x, s.y + dy);
        add(s.x + dx, s.y);
        print.bonus += W::special;
        return;
    }
    if (s.h)
        for (int32_t x = s.x - s.negH; x <= s.x + s.posH; ++x) add(x, s.y);
    if (s.v)
        for (int32_t y = s.y - s.negV; y <= s.y + s.posV; ++y) add(s.x, y);
    const int32_t longest = std::max(s.h ? s.negH + s.posH + 1 : 0, s.v ? s.negV + s.posV + 1 : 0);
    if (longest >= 5)
        print.bonus += W::rainbow;
    else if (s.h && s.v)
        print.bonus += W::special + W::special / 2;
    else if (longest == 4)
        print.bonus += W::special;
}

// The pattern of a special chip of `type` fired on (x, y); `other` is the chip type it was swapped
// with and (dx, dy) the direction it was moved in (a toy ball rolls that way).
void AddPattern(Footprint& print, const BoardHandler& board, BoardIngredient type, int32_t x, int32_t y,
                BoardIngredient other, int32_t dx, int32_t dy) {
    print.bonus += W::fired;
    switch (type) {
    case BoardIngredient::HorizontalBomb:
        for (int32_t i = 0; i < Board::width; ++i) print.Burst(i, y);
        break;
    case BoardIngredient::VerticalBomb:
        for (int32_t j = 0; j < Board::height; ++j) print.Burst(x, j);
        break;
    case BoardIngredient::RoundBomb:
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j) print.Burst(x + i, y + j);
        break;
    case BoardIngredient::RainbowBall:
        if (!IsColorChip(other)) break;
        for (int32_t i = 0; i < Board::width; ++i)
            for (int32_t j = 0; j < Board::height; ++j)
                if (TypeAt(board, i, j) == other) print.Burst(i, j);
        break;
    case BoardIngredient::SpecialChip2x2:
        // It leaves from the cell it was dragged from and rolls on to the edge.
        if (dx == 0 && dy == 0) break;
        for (int32_t i = x, j = y; Board::IsInside(i, j); i += dx, j += dy) print.Burst(i, j);
        break;
    default:  // the diamond fireworks: the cells within two steps
        for (int32_t i = -2; i <= 2; ++i)
            for (int32_t j = -2; j <= 2; ++j)
                if (std::abs(i) + std::abs(j) <= 2) print.Burst(x + i, y + j);
        break;
    }
}

// Goal credit, capped at what each open goal still asks for.
class GoalLedger {
public:
    explicit GoalLedger(const LevelProperty* level) {
        if (!level) return;
        for (const auto& [type, goal] : level->listClearCondition)
            if (goal.conditionCount > 0) open_[type] = goal.conditionCount;
    }
    bool Wants(BoardIngredient type) const { return open_.contains(type); }
    // One item of `type` that takes `hits` more hits to count.
    int32_t Credit(BoardIngredient type, int32_t hits = 1) {
        auto it = open_.find(type);
        if (it == open_.end() || it->second <= 0) return 0;
        if (hits <= 1) --it->second;
        return W::goalItem * 2 / (std::max(hits, 1) + 1);
    }

private:
    std::map<BoardIngredient, int32_t> open_;
};

int32_t Levels(const Element* element) {
    const auto* block = dynamic_cast<const Block*>(element);
    return block ? std::max(block->curLevel, 1) : 1;
}

int32_t ScoreFootprint(const BoardHandler& board, const LevelProperty* level, const Footprint& print,
                       bool patternHitsBoxes) {
    GoalLedger goals(level);
    int32_t score = print.bonus;
    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            const Cell* cell = board.GetCell(x, y);
            if (!cell) continue;
            const Element* base = cell->SlotBase.Get();
            const bool burst = print.IsBurst(x, y);
            if (base && base->type == BoardIngredient::Box &&
                ((burst && patternHitsBoxes) || print.IsKnocked(x, y)))
                score += goals.Credit(BoardIngredient::Box, Levels(base));
            if (!burst) continue;
            BoardIngredient type = print.Moved(x, y);
            if (type == BoardIngredient::None) type = TypeAt(board, x, y);
            if (type != BoardIngredient::None && type != BoardIngredient::ToyMouse) score += W::clearedChip;
            if (IsColorChip(type)) score += goals.Credit(type);
            if (const Element* grass = cell->SlotCarpet.Get(); grass && grass->type == BoardIngredient::GrassTile) {
                // Biscuits lie under grass: every grass level worn brings one nearer.
                if (goals.Wants(BoardIngredient::GrassTile))
                    score += goals.Credit(BoardIngredient::GrassTile, Levels(grass));
                else if (goals.Wants(BoardIngredient::Biscuit))
                    score += W::goalItem / 2;
            }
            if (const Element* jail = cell->SlotLayered.Get(); jail && jail->type == BoardIngredient::SpringJail)
                score += goals.Credit(BoardIngredient::SpringJail, Levels(jail));
        }
    }
    // A mouse falls one cell for every burst cell below it in its column.
    if (goals.Wants(BoardIngredient::ToyMouse)) {
        for (int32_t x = 0; x < Board::width; ++x)
            for (int32_t y = 1; y < Board::height; ++y) {
                if (TypeAt(board, x, y) != BoardIngredient::ToyMouse) continue;
                for (int32_t below = 0; below < y; ++below)
                    if (print.IsBurst(x, below)) score += W::mouseStep;
            }
    }
    return score;
}

bool Belongs(const Solution& s, const BotMove& m) {
    if (m.kind == BotMove::Kind::Fire) return false;
    const bool forth = s.originX == m.x1 && s.originY == m.y1 && s.x == m.x2 && s.y == m.y2;
    const bool back = s.originX == m.x2 && s.originY == m.y2 && s.x == m.x1 && s.y == m.y1;
    return forth || back;
}

}  // namespace

int32_t GoalScore(const BoardHandler& board, const LevelProperty* level, const BotMove& move,
                  const std::vector<Solution>& solutions) {
    Footprint print(board);
    bool pattern = false;
    if (move.kind == BotMove::Kind::Fire) {
        AddPattern(print, board, TypeAt(board, move.x1, move.y1), move.x1, move.y1, BoardIngredient::None, 0, 0);
        pattern = true;
    } else {
        for (const Solution& s : solutions) {
            if (!Belongs(s, move)) continue;
            if (s.s) {
                // The special chip from the origin fires on (x, y), against what stood there.
                AddPattern(print, board, TypeAt(board, s.originX, s.originY), s.x, s.y, TypeAt(board, s.x, s.y),
                           s.x - s.originX, s.y - s.originY);
                pattern = true;
            } else {
                AddMatch(print, board, s);
            }
        }
    }
    return ScoreFootprint(board, level, print, pattern);
}

}  // namespace Quorvane::App
