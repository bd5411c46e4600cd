#include "app/headless/Bot.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "app/headless/BotGoalScore.h"
#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "play/chips/Firecracker.h"
#include "play/chips/ToyBall.h"
#include "play/hint/HintApi.h"

namespace Quorvane::App {
namespace {

bool HoldsFirework(const BoardHandler& board, int32_t x, int32_t y) {
    const Cell* cell = board.GetCell(x, y);
    return cell && dynamic_cast<const Firecracker*>(cell->GetChip()) != nullptr;
}

bool HoldsToyBall(const BoardHandler& board, int32_t x, int32_t y) {
    const Cell* cell = board.GetCell(x, y);
    return cell && dynamic_cast<const ToyBall*>(cell->GetChip()) != nullptr;
}

BoardIngredient TypeAt(const BoardHandler& board, int32_t x, int32_t y) {
    const Cell* cell = board.GetCell(x, y);
    const Chip* chip = cell ? cell->GetChip() : nullptr;
    return chip ? chip->type : BoardIngredient::None;
}

// The neighbour a toy ball is dragged onto to roll it: the first straight one, else the first
// diagonal one, or nothing for a ball without neighbours.
std::optional<BoardPosition> RollTarget(const BoardHandler& board, int32_t x, int32_t y) {
    constexpr int32_t offsets[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& d : offsets)
        if (board.GetCell(x + d[0], y + d[1])) return BoardPosition{x + d[0], y + d[1]};
    return std::nullopt;
}

// Whether the swap control keeps the swap as the move drags it: a toy ball dragged rolls, any
// other chip needs what Board::TakesSwap asks of the pair in this order.
bool TakenAsDragged(const BoardHandler& board, const BotMove& m) {
    return HoldsToyBall(board, m.x1, m.y1) ||
           Board::TakesSwap(TypeAt(board, m.x1, m.y1), TypeAt(board, m.x2, m.y2), m.total);
}

ScriptCommand Command(ScriptCommand::Kind kind, int32_t x1, int32_t y1, int32_t x2 = 0, int32_t y2 = 0) {
    ScriptCommand c;
    c.kind = kind;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return c;
}

}  // namespace

std::vector<ScriptCommand> BotMove::Commands() const {
    if (kind == Kind::Fire)
        return {Command(ScriptCommand::Kind::Tap, x1, y1), Command(ScriptCommand::Kind::Tap, x1, y1)};
    return {Command(ScriptCommand::Kind::Swap, x1, y1, x2, y2)};
}

std::string BotMove::ScriptText() const {
    auto n = [](int32_t v) { return std::to_string(v); };
    if (kind == Kind::Fire) {
        const std::string tap = "tap " + n(x1) + " " + n(y1) + "\n";
        return tap + tap;
    }
    return "swap " + n(x1) + " " + n(y1) + " " + n(x2) + " " + n(y2) + "\n";
}

std::vector<BotMove> ListMoves(const BoardHandler& board, const std::vector<Solution>& solutions) {
    std::vector<BotMove> moves;
    for (const Solution& s : solutions) {
        const bool self = s.originX == s.x && s.originY == s.y;
        if (self && s.s && HoldsToyBall(board, s.x, s.y)) {
            // A toy ball with a neighbour rolls when dragged onto it (the search reports it as a
            // move by itself, also when a jail holds it, which no swap would move).
            const std::optional<BoardPosition> target = RollTarget(board, s.x, s.y);
            if (!target) continue;
            const auto same = std::find_if(moves.begin(), moves.end(), [&](const BotMove& m) {
                return m.kind == BotMove::Kind::Swap && m.x1 == s.x && m.y1 == s.y && m.x2 == target->x &&
                       m.y2 == target->y;
            });
            if (same != moves.end()) continue;
            BotMove roll;
            roll.x1 = s.x;
            roll.y1 = s.y;
            roll.x2 = target->x;
            roll.y2 = target->y;
            roll.largest = roll.total = s.count;
            moves.push_back(roll);
            continue;
        }
        if (self) {
            if (!s.s || !HoldsFirework(board, s.x, s.y)) continue;
            // The search reports a cell against itself twice; it is one double tap.
            const auto same = std::find_if(moves.begin(), moves.end(), [&](const BotMove& m) {
                return m.kind == BotMove::Kind::Fire && m.x1 == s.x && m.y1 == s.y;
            });
            if (same != moves.end()) continue;
            BotMove fire;
            fire.kind = BotMove::Kind::Fire;
            fire.x1 = fire.x2 = s.x;
            fire.y1 = fire.y2 = s.y;
            fire.largest = fire.total = s.count;
            moves.push_back(fire);
            continue;
        }
        // The chip at the origin goes to (x, y); the same two cells the other way round are the
        // same swap.
        const auto same = std::find_if(moves.begin(), moves.end(), [&](const BotMove& m) {
            if (m.kind != BotMove::Kind::Swap) return false;
            const bool forth = m.x1 == s.originX && m.y1 == s.originY && m.x2 == s.x && m.y2 == s.y;
            const bool back = m.x1 == s.x && m.y1 == s.y && m.x2 == s.originX && m.y2 == s.originY;
            return forth || back;
        });
        if (same == moves.end()) {
            BotMove swap;
            swap.x1 = s.originX;
            swap.y1 = s.originY;
            swap.x2 = s.x;
            swap.y2 = s.y;
            swap.largest = swap.total = s.count;
            moves.push_back(swap);
            continue;
        }
        same->total += s.count;
        if (s.count > same->largest) {
            same->largest = s.count;
            same->x1 = s.originX;
            same->y1 = s.originY;
            same->x2 = s.x;
            same->y2 = s.y;
        }
    }
    // A swap the pairing table takes one way only (a bomb dragged onto a rainbow yarn, a toy
    // ball dragged onto its neighbour) is dragged that way.
    for (BotMove& m : moves) {
        if (m.kind != BotMove::Kind::Swap || TakenAsDragged(board, m)) continue;
        BotMove back = m;
        std::swap(back.x1, back.x2);
        std::swap(back.y1, back.y2);
        if (TakenAsDragged(board, back)) m = back;
    }
    return moves;
}

Bot::Bot(BotStrategy strategy, uint64_t seed) : strategy_(strategy), random_(SeedFor(seed)) {}

std::optional<BotMove> Bot::Choose(BoardHandler& board) {
    FindSolutions(board, solutions_);
    std::vector<BotMove> moves = ListMoves(board, solutions_);
    std::erase_if(moves, [this](const BotMove& m) {
        return std::any_of(refused_.begin(), refused_.end(),
                           [&](const BotMove& r) { return r.SameAction(m); });
    });
    if (moves.empty()) return std::nullopt;
    if (strategy_ == BotStrategy::Smart)
        for (BotMove& m : moves) m.goalScore = GoalScore(board, BoardHandler::levelProperty(), m, solutions_);
    if (strategy_ != BotStrategy::Random) {
        auto rank = [](const BotMove& m) { return std::tuple(m.goalScore, m.largest, m.total); };
        const auto best =
            rank(*std::max_element(moves.begin(), moves.end(),
                                   [&](const BotMove& a, const BotMove& b) { return rank(a) < rank(b); }));
        std::erase_if(moves, [&](const BotMove& m) { return rank(m) != best; });
    }
    return moves[static_cast<size_t>(random_.Range(0, static_cast<int>(moves.size())))];
}

}  // namespace Quorvane::App
