#include "play/hint/MoveSearch.h"

#include <optional>
#include <utility>

#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Block.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/GameObject.h"
#include "play/hint/CellReading.h"
#include "play/hint/HintApi.h"

namespace Quorvane {
namespace {

bool HoldsObstacle(const Cell& cell) {
    return dynamic_cast<const Block*>(cell.SlotBase.Get()) != nullptr;
}

// The exchange of a trial swap: both cells' chip and base slot fields and the chips' own cell, as
// Cell::SetChip would leave them, and everything put back exactly on destruction. The chips' scene
// objects are not re-parented: the analysis reads only these fields, and no frame passes before
// they are restored, so a re-parent would only cost time and shuffle the cells' child order.
class TrialExchange {
public:
    TrialExchange(Cell& a, Cell& b)
        : a_(a),
          b_(b),
          chipA_(a.chip),
          chipB_(b.chip),
          baseA_(a.SlotBase),
          baseB_(b.SlotBase),
          chipObjA_(a.chip.Get()),
          chipObjB_(b.chip.Get()),
          curA_(chipObjA_ ? chipObjA_->curCell : Handle<Cell>{}),
          curB_(chipObjB_ ? chipObjB_->curCell : Handle<Cell>{}) {
        Place(a_, chipObjB_);
        Place(b_, chipObjA_);
    }
    ~TrialExchange() {
        // B first, so that a chip exchanged with itself ends with its first cell's record.
        if (chipObjB_) chipObjB_->curCell = curB_;
        if (chipObjA_) chipObjA_->curCell = curA_;
        b_.chip = chipB_;
        b_.SlotBase = baseB_;
        a_.chip = chipA_;
        a_.SlotBase = baseA_;
    }
    TrialExchange(const TrialExchange&) = delete;
    TrialExchange& operator=(const TrialExchange&) = delete;

private:
    static void Place(Cell& cell, Chip* chip) {
        cell.chip = chip;
        cell.SlotBase = chip;
        if (chip) chip->curCell = &cell;
    }

    Cell& a_;
    Cell& b_;
    Handle<Chip> chipA_, chipB_;
    Handle<Element> baseA_, baseB_;
    Chip* chipObjA_;
    Chip* chipObjB_;
    Handle<Cell> curA_, curB_;
};

// The analysis of a trial, with the cell's analysis counter left as it was: the counter follows
// the chips that really came to rest or moved, and a move search is neither.
std::optional<Solution> TrialAnalysis(const Cell& cell, const Cell& origin) {
    const MatchAnalyzer* analyzer = cell.matchAnalyzer.Get();
    if (!analyzer) return std::nullopt;
    const uint32_t count = analyzer->analysisCount;
    std::optional<Solution> found = analyzer->AnalyzeMatchSolution(origin.pos.x, origin.pos.y);
    analyzer->analysisCount = count;
    return found;
}

struct AppendAll {
    std::vector<Solution>& out;
    bool operator()(const Solution& s) {
        out.push_back(s);
        return false;
    }
};

struct StopAtFirst {
    bool operator()(const Solution&) { return true; }
};

uint8_t TypeOf(const Chip* chip) {
    return static_cast<uint8_t>(chip ? chip->type : BoardIngredient::None);
}

}  // namespace

void FindTheSolution(Cell* cellA_, Cell* cellB_, std::vector<Solution>& solutions_) {
    if (!cellA_ || !cellB_) return;
    if (HoldsObstacle(*cellA_) || HoldsObstacle(*cellB_)) return;
    const Chip* chipA = cellA_->GetChip();
    const Chip* chipB = cellB_->GetChip();
    const uint8_t roleA = HintSearch::RoleOfChip(chipA);
    const uint8_t roleB = HintSearch::RoleOfChip(chipB);
    if (cellA_ == cellB_) {
        if (cellA_->SlotLayered.Get() && roleA != HintSearch::kToyBall) return;
        const std::optional<Solution> found = TrialAnalysis(*cellA_, *cellA_);
        if (!found || (found->s && !HintSearch::SelfMoveIsTaken(roleA))) return;
        solutions_.push_back(*found);
        solutions_.push_back(*found);
        return;
    }
    if (cellA_->SlotLayered.Get() || cellB_->SlotLayered.Get()) return;
    std::optional<Solution> sA, sB;
    {
        TrialExchange trial(*cellA_, *cellB_);
        sA = TrialAnalysis(*cellA_, *cellB_);
        sB = TrialAnalysis(*cellB_, *cellA_);
    }
    const int32_t count = (sA ? sA->count : 0) + (sB ? sB->count : 0);
    if (!HintSearch::PairIsTaken(TypeOf(chipA), roleA, TypeOf(chipB), roleB, count)) return;
    if (sA) solutions_.push_back(*sA);
    if (sB) solutions_.push_back(*sB);
}

void FindSolutions(BoardHandler& boardHandler, std::vector<Solution>& solutions_) {
    solutions_.clear();
    HintSearch::MoveSearch search;
    if (search.Read(boardHandler)) {
        search.FindSolutions(solutions_);
    } else {
        HintSearch::FindSolutionsLive(boardHandler, solutions_);
    }
}

std::vector<Solution> FindSolutions(BoardHandler& boardHandler) {
    // Found into a list kept for the purpose, so that the returned one is allocated once at its
    // final size instead of growing step by step (main thread only, like the board).
    static std::vector<Solution> found;
    FindSolutions(boardHandler, found);
    return std::vector<Solution>(found.begin(), found.end());
}

namespace HintSearch {

void FindSolutionsLive(BoardHandler& boardHandler, std::vector<Solution>& solutions_) {
    constexpr int32_t w = Board::width;
    constexpr int32_t h = Board::height;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            FindTheSolution(boardHandler.GetCell(x, y), boardHandler.GetCell(x, y), solutions_);
    for (int32_t x = 0; x < w - 1; ++x)
        for (int32_t y = 0; y < h; ++y)
            FindTheSolution(boardHandler.GetCell(x, y), boardHandler.GetCell(x + 1, y), solutions_);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 1; y < h; ++y)
            FindTheSolution(boardHandler.GetCell(x, y - 1), boardHandler.GetCell(x, y), solutions_);
}

bool MoveSearch::Read(const BoardHandler& boardHandler) {
    role.fill(kNoRole);
    type.fill(static_cast<uint8_t>(BoardIngredient::None));
    onlyColor.fill(0);
    tryable.fill(0);
    anyNeighbour.fill(0);
    std::array<uint8_t, cellCount> exists{};
    bool specialNeighbourhoods = false;

    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            CellReading cell;
            if (!ReadCell(boardHandler, x, y, cell)) return false;
            if (!cell.exists) continue;
            const auto p = static_cast<size_t>(Padded(x, y));
            exists[p] = 1;
            tryable[p] = cell.tryable;
            role[p] = cell.role;
            type[p] = cell.type;
            onlyColor[p] = cell.onlyColor;
            if (DecidesByNeighbourMap(cell.role)) specialNeighbourhoods = true;
        }
    }

    constexpr std::array<int32_t, 8> around{stride,     -stride,    1,           -1,
                                            stride + 1, stride - 1, -stride + 1, -stride - 1};
    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            const int32_t p = Padded(x, y);
            if (!exists[static_cast<size_t>(p)]) continue;
            for (int32_t d : around) {
                if (exists[static_cast<size_t>(p + d)]) {
                    anyNeighbour[static_cast<size_t>(p)] = 1;
                    break;
                }
            }
        }
    }

    // A rainbow yarn or toy ball decides from its cell's neighbour map; wherever one may be
    // analysed (its cell and the straight neighbours it can be swapped to) that map must agree
    // with the cell map.
    if (specialNeighbourhoods) {
        for (int32_t x = 0; x < Board::width; ++x) {
            for (int32_t y = 0; y < Board::height; ++y) {
                if (!DecidesByNeighbourMap(role[static_cast<size_t>(Padded(x, y))])) continue;
                if (!NeighbourMapAgrees(boardHandler, x, y) || !NeighbourMapAgrees(boardHandler, x + 1, y) ||
                    !NeighbourMapAgrees(boardHandler, x - 1, y) ||
                    !NeighbourMapAgrees(boardHandler, x, y + 1) ||
                    !NeighbourMapAgrees(boardHandler, x, y - 1))
                    return false;
            }
        }
    }
    return true;
}

bool MoveSearch::Analyze(int32_t p, int32_t x, int32_t y, int32_t originX, int32_t originY,
                         Solution& out) const {
    const uint8_t r = role[static_cast<size_t>(p)];
    if (r == kNoRole) return false;
    const uint8_t* g = role.data();
    if (IsColorRole(r)) {
        const bool right = g[p + stride] == r;
        const bool left = g[p - stride] == r;
        const bool up = g[p + 1] == r;
        const bool down = g[p - 1] == r;
        // Without a straight partner there is neither a line nor a square, and a colour chip is
        // never a move by itself.
        if (!right && !left && !up && !down) return false;

        int32_t posH = 0, negH = 0, posV = 0, negV = 0;
        for (int32_t i = p + stride; g[i] == r; i += stride) ++posH;
        for (int32_t i = p - stride; g[i] == r; i -= stride) ++negH;
        for (int32_t i = p + 1; g[i] == r; ++i) ++posV;
        for (int32_t i = p - 1; g[i] == r; --i) ++negV;

        // In the analyser's order, so that the last square found wins.
        int32_t square = -1;
        if (up && left && g[p - stride + 1] == r) square = 0;
        if (down && right && g[p + stride - 1] == r) square = 1;
        if (up && right && g[p + stride + 1] == r) square = 2;
        if (down && left && g[p - stride - 1] == r) square = 3;

        // Colour roles are never fired on their own: no special solution here.
        std::optional<Solution> found =
            Solution::FromPartners(x, y, originX, originY, negH, posH, negV, posV, square, false);
        if (!found) return false;
        out = *found;
        return true;
    }

    const uint8_t* o = onlyColor.data();
    const bool special = r == kFires || r == kPlainSpecial || (r == kToyBall && anyNeighbour[static_cast<size_t>(p)]) ||
                         (r == kRainbow && (o[p + stride] || o[p - stride] || o[p + 1] || o[p - 1]));
    if (!special) return false;
    out = *Solution::FromPartners(x, y, originX, originY, 0, 0, 0, 0, -1, true);
    return true;
}

template <class Sink>
bool MoveSearch::TryPair(int32_t a, int32_t b, int32_t ax, int32_t ay, int32_t bx, int32_t by, Sink& sink) {
    const auto ua = static_cast<size_t>(a);
    const auto ub = static_cast<size_t>(b);
    Solution foundA, foundB;
    bool hasA = false, hasB = false;
    if (a == b) {
        // A cell against itself: a match already standing, or a special chip the player can fire
        // on its own.
        if (!tryable[ua] && role[ua] != kToyBall) return false;
        hasA = Analyze(a, ax, ay, bx, by, foundA) && (!foundA.s || SelfMoveIsTaken(role[ua]));
        foundB = foundA;
        hasB = hasA;
    } else {
        if (!tryable[ua] || !tryable[ub]) return false;
        std::swap(role[ua], role[ub]);
        std::swap(onlyColor[ua], onlyColor[ub]);
        hasA = Analyze(a, ax, ay, bx, by, foundA);
        hasB = Analyze(b, bx, by, ax, ay, foundB);
        std::swap(role[ua], role[ub]);
        std::swap(onlyColor[ua], onlyColor[ub]);
        const int32_t count = (hasA ? foundA.count : 0) + (hasB ? foundB.count : 0);
        if (!PairIsTaken(type[ua], role[ua], type[ub], role[ub], count)) return false;
    }
    if (hasA && sink(foundA)) return true;
    return hasB && sink(foundB);
}

template <class Sink>
bool MoveSearch::RunPasses(Sink& sink) {
    constexpr int32_t w = Board::width;
    constexpr int32_t h = Board::height;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            if (TryPair(Padded(x, y), Padded(x, y), x, y, x, y, sink)) return true;
    for (int32_t x = 0; x < w - 1; ++x)
        for (int32_t y = 0; y < h; ++y)
            if (TryPair(Padded(x, y), Padded(x + 1, y), x, y, x + 1, y, sink)) return true;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 1; y < h; ++y)
            if (TryPair(Padded(x, y - 1), Padded(x, y), x, y - 1, x, y, sink)) return true;
    return false;
}

void MoveSearch::FindSolutions(std::vector<Solution>& solutions_) {
    AppendAll sink{solutions_};
    RunPasses(sink);
}

bool MoveSearch::HasAnyMove() {
    StopAtFirst sink;
    return RunPasses(sink);
}

void MoveSearch::SwapChips(int32_t keyA, int32_t keyB) {
    const auto a = static_cast<size_t>(PaddedOfKey(keyA));
    const auto b = static_cast<size_t>(PaddedOfKey(keyB));
    std::swap(role[a], role[b]);
    std::swap(type[a], type[b]);
    std::swap(onlyColor[a], onlyColor[b]);
}

}  // namespace HintSearch
}  // namespace Quorvane
