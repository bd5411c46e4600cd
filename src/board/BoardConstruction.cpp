// Building the board from the level document and taking it down again.
#include <string>

#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/Utils.h"
#include "board/assets/IngameEffectType.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/assets/TemplateStorage.h"
#include "board/document/BoardDataParser.h"
#include "board/document/LevelProperty.h"
#include "board/elements/Cell.h"
#include "board/elements/Element.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/elements/decorations/Biscuit.h"
#include "board/elements/decorations/BringDownGoal.h"
#include "board/elements/decorations/Conveyor.h"
#include "board/elements/decorations/MovingCell.h"
#include "board/elements/decorations/RotatingCell.h"
#include "board/rules/Generator.h"
#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "framework/Debug.h"

namespace Quorvane {
namespace {

std::string PositionText(int32_t x, int32_t y) {
    return std::to_string(x) + "x" + std::to_string(y);
}

// Where each kind of element comes from: a template of the storage or a pooled effect.
struct ItemSource {
    // Decides which enumeration kind belongs to, as the same number names different things in
    // each.
    bool pooled;
    int32_t kind;  // TemplateStorageType or IngameEffectType
};

// Chips and bombs come from the effect pool, while decorations, tiles, the toy mouse, the box and
// the spring jail come from the template storage. A new ingredient needs a case here, or GetItem
// returns null for it without logging.
std::optional<ItemSource> SourceOf(BoardIngredient type) {
    using T = TemplateStorageType;
    using E = IngameEffectType;
    const auto storage = [](T t) { return ItemSource{false, static_cast<int32_t>(t)}; };
    const auto pool = [](E e) { return ItemSource{true, static_cast<int32_t>(e)}; };
    switch (type) {
        case BoardIngredient::BringDownGoal:
            return storage(T::BringDownGoal);
        case BoardIngredient::Conveyor:
            return storage(T::Conveyor);
        case BoardIngredient::RotatingCell:
            return storage(T::RotatingCell);
        case BoardIngredient::MovingCell:
            return storage(T::MovingCell);
        case BoardIngredient::Biscuit:
            return storage(T::Biscuit);
        case BoardIngredient::GrassTile:
            return storage(T::GrassTile);
        case BoardIngredient::RedChip:
            return pool(E::RedChip);
        case BoardIngredient::YellowChip:
            return pool(E::YellowChip);
        case BoardIngredient::GreenChip:
            return pool(E::GreenChip);
        case BoardIngredient::CyanChip:
            return pool(E::CyanChip);
        case BoardIngredient::BlueChip:
            return pool(E::BlueChip);
        case BoardIngredient::PurpleChip:
            return pool(E::PurpleChip);
        case BoardIngredient::RainbowBall:
            return pool(E::RainbowBall);
        case BoardIngredient::SpecialChip2x2:
            return pool(E::SpecialChip2x2);
        case BoardIngredient::SpecialChip4:
            return pool(E::SpecialChip4);
        case BoardIngredient::SpecialChip5:
            return pool(E::SpecialChip5);
        case BoardIngredient::SpecialChip6:
            return pool(E::SpecialChip6);
        case BoardIngredient::ToyMouse:
            return storage(T::ToyMouse);
        case BoardIngredient::Box:
            return storage(T::Box);
        case BoardIngredient::SpringJail:
            return storage(T::SpringJail);
        case BoardIngredient::HorizontalBomb:
            return pool(E::HorizontalBomb);
        case BoardIngredient::VerticalBomb:
            return pool(E::VerticalBomb);
        case BoardIngredient::RoundBomb:
            return pool(E::RoundBomb);
        default:
            return std::nullopt;  // None, Cell, and values outside the enumeration
    }
}

}  // namespace

// Returns a bare object, not yet parented or initialized; MakeElementOnBoard does both. Null comes
// back for a type without a source or when the storage is absent, so callers must test the result.
GameObject* BoardHandler::GetItem(BoardIngredient type) {
    const std::optional<ItemSource> source = SourceOf(type);
    if (!source) return nullptr;
    if (source->pooled)
        return SpawnStringIngameEffect::GetSpawnedObject(static_cast<IngameEffectType>(source->kind));
    TemplateStorage* storage = TemplateStorage::inst.Get();
    if (!storage) {
        Debug::LogError("no template storage to make " + std::string(ToString(type)) + " from");
        return nullptr;
    }
    return storage->GetItem(static_cast<TemplateStorageType>(source->kind));
}

Element* BoardHandler::MakeElementOnBoard(BoardIngredient type, Cell* cell) {
    // -1 marks "no level", which keeps level 0 a real level that reaches the three-argument
    // Initialize.
    return MakeElementOnBoard(type, cell, -1);
}

// Makes the object, hangs it under the cell, resets its local transform and only then initializes
// it, so Initialize sees the element already in place. Any failure returns null, which lets the
// decoration builders pass the result of GetCell straight in and test just once at the end.
Element* BoardHandler::MakeElementOnBoard(BoardIngredient type, Cell* cell, int32_t level) {
    if (!cell) {
        Debug::LogError("no cell to make " + std::string(ToString(type)) + " on");
        return nullptr;
    }
    GameObject* object = GetItem(type);
    if (!object) return nullptr;
    Element* element = object->GetComponent<Element>();
    if (!element) {
        Debug::LogError("the template of " + std::string(ToString(type)) + " is not a board element");
        // The object already exists at this point, so it is given up here instead of being left
        // without an owner.
        Element::Discard(object);
        return nullptr;
    }
    object->SetParent(cell->gameObject(), false);
    object->SetLocalPosition({0, 0, 0});
    object->SetLocalScale({1, 1, 1});
    // The two-argument form for elements without levels, as the callers ask for them.
    if (level < 0) {
        element->Initialize(type, cell);
    } else {
        element->Initialize(type, cell, level);
    }
    return element;
}

// Makes one empty cell under the board root and enters it in the map, so boardObj must be set
// first. Without a usable template it returns null, and the position stays a hole in the map.
Cell* BoardHandler::CreateCell(int32_t x, int32_t y) {
    QUORVANE_ASSERT(Board::IsInside(x, y), "cells are made only on the 12 x 9 board");
    TemplateStorage* storage = TemplateStorage::inst.Get();
    GameObject* object = storage ? storage->GetItem(TemplateStorageType::Cell) : nullptr;
    Cell* cell = object ? object->GetComponent<Cell>() : nullptr;
    if (!cell) {
        Debug::LogError("no cell template: the board cannot be built");
        if (object) GameObject::DestroyImmediate(object);
        return nullptr;
    }
    object->SetParent(boardObj.Get(), false);
    object->SetLocalScale({1, 1, 1});
    cell->PlaceAt({x, y});
    cell->boardHandler = this;
    board.cells[static_cast<size_t>(Board::KeyOf(x, y))] = cell;
    return cell;
}

// Builds a cell and what the document puts on it: first the bring-down goal, then the generator,
// then the listed elements in document order. Randomly drawn chips are not made here; they follow
// in GenerateRandomChipsWithoutMatch once the whole map exists.
void BoardHandler::BuildCell(const BoardCellData& data) {
    Cell* cell = CreateCell(data.pos.x, data.pos.y);
    if (!cell) return;
    if (data.isBringDownGoal) MakeElementOnBoard(BoardIngredient::BringDownGoal, cell);
    if (data.generator != GeneratorKind::None) {
        // A generator takes the drop direction in force when the document attaches it.
        cell->SetDropDirection(data.generatorDropDirection);
        // Any kind other than None and ColorChip gets the generator that also drops toy mice, so a
        // further kind would need its own branch.
        if (data.generator == GeneratorKind::ColorChip) {
            cell->gameObject()->AddComponent<GeneratorOfColorChip>();
        } else {
            cell->gameObject()->AddComponent<GeneratorOfColorChipWithToyMouse>();
        }
    }
    // Replaces the direction lent to the generator above with the cell's own, so it must stay
    // after the AddComponent calls.
    cell->SetDropDirection(data.dropDirection);
    for (const BoardElementData& element : data.elements) {
        switch (element.type) {
            case BoardIngredient::GrassTile:
            case BoardIngredient::Box:
            case BoardIngredient::SpringJail:
                MakeElementOnBoard(element.type, cell, element.level);
                break;
            case BoardIngredient::ToyMouse:
                // Mice placed by the document go into the same count as those drawn by
                // GetRandomColorOfChipWithToyMouse.
                if (LevelProperty* level = levelProperty()) level->CountGeneratedToyMouse();
                MakeElementOnBoard(element.type, cell);
                break;
            default:
                MakeElementOnBoard(element.type, cell);
                break;
        }
    }
}

// Parses first and touches the current board only once the document is known to have no errors, so
// an empty or faulty document leaves the old board standing. Then the order matters: root, cells,
// random chips, and last the cells' Initialize, which thus runs when every cell and its starting
// elements exist.
void BoardHandler::CreateBoard(std::string_view data) {
    if (data.empty()) return;
    DocumentProblems problems;
    const BoardLayout layout = ParseBoardData(data, &problems);
    if (problems.HasError()) {
        Debug::LogError("the board cannot be built: " + problems.First()->ToString());
        return;
    }
    if (boardObj) RemoveBoard();

    GameObject* root = GameObject::Create("Board", levelRoot ? levelRoot.Get() : gameObject());
    root->SetLocalScale({1, 1, 1});
    boardObj = root;
    // Starts from an empty map and empty decoration lists, even when there was no root to remove.
    board = Board{};

    BoardColorGrid grid = layout.ColorGrid();
    for (const BoardCellData& cell : layout.cells) BuildCell(cell);
    // Chips are placed through GetCell, so the cells must have been built by now.
    GenerateRandomChipsWithoutMatch(grid);
    for (const Handle<Cell>& handle : board.cells) {
        if (Cell* cell = handle.Get()) cell->Initialize();
    }
    // Everything that maps between the screen and cells goes through the root's transform, so the
    // shift for this board's width is the only place its placement is decided.
    root->SetLocalPosition(root->localPosition() + Vec3{Board::CentringShiftX(layout.columns), 0, 0});
    columns = layout.columns;
}

// Takes down everything CreateBoard and the decoration builders made, and can be called with no
// board present. Pooled chips hang under the cells, so they are despawned before the root and its
// children are destroyed.
void BoardHandler::RemoveBoard() {
    if (SpawnStringIngameEffect::IsEnablePool()) SpawnStringIngameEffect::DespawnAll();
    if (GameObject* root = boardObj.Get()) GameObject::DestroyImmediate(root);
    boardObj.Reset();
    columns = 0;
    board.RemoveAllDatas();
    specialChipsLeft_.clear();
    runningChips_.clear();
}

// Returns 0 beyond the edge, the same value an undrawn cell holds. Drawn colours start at 1, so
// neither can complete a match and the pattern tests need no bounds checks of their own.
int32_t BoardHandler::CheckBoardBoundaryOfChipID(const BoardColorGrid& arr, int32_t x, int32_t y) {
    if (!Board::IsInside(x, y)) return 0;
    return arr[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

// Works in two passes. The first replaces each 0 in the grid with a drawn colour, column by column
// and upward within a column, avoiding ready matches; the second makes the chips. The grid is
// changed in place, so later draws see earlier ones as well as the colours the document fixed.
void BoardHandler::GenerateRandomChipsWithoutMatch(BoardColorGrid& arr) {
    constexpr int32_t kSquareRedrawLimit = 100;
    bool reportedNoColor = false;
    bool reportedNoFit = false;
    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            int32_t& entry = arr[static_cast<size_t>(x)][static_cast<size_t>(y)];
            // Only 0 asks for a draw; fixed colours and kNoColorChip stay as they are.
            if (entry != 0) continue;
            const auto v = [&](int32_t dx, int32_t dy) {
                return CheckBoardBoundaryOfChipID(arr, x + dx, y + dy);
            };
            // Patterns 1-9 in their order: lines of three and squares with the chips known so far.
            const auto makesMatch = [&](int32_t c) {
                // With colour 1 at (0, 0) and (0, 1), a 1 drawn for (0, 2) is refused, because
                // v(0, -1) and v(0, -2) are both 1. Patterns looking up or right matter too, since
                // the document may have fixed chips there that the scan hasn't reached.
                return (c == v(0, 1) && c == v(0, 2)) || (c == v(1, 0) && c == v(2, 0)) ||
                       (c == v(0, -1) && c == v(0, -2)) || (c == v(-1, 0) && c == v(-2, 0)) ||
                       (c == v(-1, 0) && c == v(1, 0)) || (c == v(0, -1) && c == v(0, 1)) ||
                       (c == v(-1, 1) && c == v(0, 1) && c == v(-1, 0)) ||
                       (c == v(0, 1) && c == v(1, 1) && c == v(1, 0)) ||
                       (c == v(-1, 0) && c == v(-1, -1) && c == v(0, -1));
            };
            // Pattern 10, the square to the lower right, gives way after 100 redraws.
            const auto makesLowerRightSquare = [&](int32_t c) {
                // The column to the right is drawn later, so this square can only be completed by
                // colours already fixed there.
                return c == v(0, -1) && c == v(1, -1) && c == v(1, 0);
            };
            int32_t squareRedraws = 0;
            for (;;) {
                const int32_t c = GetRandomColorOfChip();
                entry = c;
                if (c == 0) {
                    if (!reportedNoColor)
                        Debug::LogError(
                            "the level's draw weights allow no colour; the start board has holes");
                    reportedNoColor = true;
                    // Replaces the 0 so that the second pass skips this cell instead of making a
                    // chip of no colour.
                    entry = kNoColorChip;
                    break;
                }
                if (makesMatch(c)) {
                    // With two colours a cell can have every colour ruled out (a pair of one colour
                    // on its left, of the other below it); then the draw stands.
                    bool anyFits = false;
                    const LevelProperty* level = levelProperty();
                    for (int32_t k = 0; k < Board::maxColorOfChip && !anyFits; ++k)
                        anyFits =
                            level && level->dropChipProb[static_cast<size_t>(k)] > 0 && !makesMatch(k + 1);
                    // Some colour with a positive weight fits, so redrawing will come to it in
                    // time. These redraws are not counted against the square limit.
                    if (anyFits) continue;
                    if (!reportedNoFit)
                        Debug::LogError("no colour fits the start board at " + PositionText(x, y) +
                                        " without a ready match");
                    reportedNoFit = true;
                    break;
                }
                // The limit keeps the loop finite when the only colours left all complete this
                // square: after 100 redraws the next such draw stands.
                if (makesLowerRightSquare(c) && squareRedraws < kSquareRedrawLimit) {
                    ++squareRedraws;
                    continue;
                }
                break;
            }
        }
    }
    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            const int32_t value = arr[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (value == kNoColorChip) continue;
            Cell* cell = GetCell(x, y);
            // The grid covers the full board, while a level may leave holes; a colour without a
            // cell is dropped.
            if (!cell) continue;
            MakeElementOnBoard(ColorChipOfNumber(value), cell);
        }
    }
}

// Draws a colour number from 1 up, with a chance proportional to its weight in dropChipProb. It
// returns 0 when there is no level or no weight is positive, which callers must handle as "no
// colour".
int32_t BoardHandler::GetRandomColorOfChip() {
    const LevelProperty* level = levelProperty();
    if (!level) return 0;
    int32_t sum = 0;
    // Negative weights count as zero here and in the walk below; both must agree, or the draw
    // would be skewed.
    for (int32_t weight : level->dropChipProb) sum += weight > 0 ? weight : 0;
    const int32_t r = sum > 0 ? Engine::random().Range(0, sum) : 0;
    int32_t total = 0;
    for (int32_t k = 0; k < Board::maxColorOfChip; ++k) {
        const int32_t weight = level->dropChipProb[static_cast<size_t>(k)];
        if (weight > 0) total += weight;
        // With weights 3, 0, 2 and zeros after, the sum is 5: r of 0 to 2 gives colour 1, and r of
        // 3 or 4 passes the empty second slot and gives colour 3.
        if (r < total && weight > 0) return k + 1;
    }
    return 0;
}

// Draws as GetRandomColorOfChip does, with the toy mouse as one more slot after the colours. It
// returns None when there is no level or all weights are zero or less.
BoardIngredient BoardHandler::GetRandomColorOfChipWithToyMouse() {
    LevelProperty* level = levelProperty();
    if (!level) return BoardIngredient::None;
    // The colours' weights, then the toy mouse's.
    constexpr int32_t kToyMouseSlot = kColorChipCount;
    int32_t weights[kColorChipCount + 1];
    int32_t sum = 0;
    for (int32_t k = 0; k <= kToyMouseSlot; ++k) {
        const int32_t weight =
            k < kToyMouseSlot ? level->dropChipProb[static_cast<size_t>(k)] : level->dropToyMouseProb;
        weights[k] = weight > 0 ? weight : 0;
        sum += weights[k];
    }
    const int32_t r = sum > 0 ? Engine::random().Range(0, sum) : 0;
    int32_t total = 0;
    for (int32_t k = 0; k <= kToyMouseSlot; ++k) {
        total += weights[k];
        if (r < total && weights[k] > 0) {
            if (k == kToyMouseSlot) {
                // The mouse is counted at the draw, before any element exists, so a caller that
                // makes it must not count it again.
                level->CountGeneratedToyMouse();
                return BoardIngredient::ToyMouse;
            }
            return ColorChipOfNumber(k + 1);
        }
    }
    return BoardIngredient::None;
}

// --- decorations

void BoardHandler::CreateConveyor(const std::vector<ConveyorPath>& paths) {
    // Each path becomes a closed ring of tiles. A tile needs its successor to be complete, so
    // SetData runs one step late: for A, B, C, A is linked when B is made, B when C is made, and C
    // to A after the loop. A path of one tile is linked to itself.
    for (const ConveyorPath& path : paths) {
        if (path.empty()) continue;
        Handle<Conveyor> previous;
        Handle<Conveyor> first;
        for (size_t j = 0; j < path.size(); ++j) {
            const ConveyorData& record = path[j];
            Cell* cell = GetCell(record.curX, record.curY);
            auto* tile = dynamic_cast<Conveyor*>(MakeElementOnBoard(BoardIngredient::Conveyor, cell));
            // dynamic_cast passes null through, so this one test covers a missing cell, a missing
            // template and an object of another class.
            if (!tile) continue;
            if (j == 0) {
                first = tile;
                // Only the first tile is listed; the rest of the path is reached through the
                // links.
                board.startingConveyors.push_back(tile);
            } else if (Conveyor* before = previous.Get()) {
                before->SetData(path[j - 1].prevX, path[j - 1].prevY, tile);
            }
            previous = tile;
        }
        // The last tile hands its contents to the first.
        if (Conveyor* last = previous.Get()) last->SetData(path.back().prevX, path.back().prevY, first.Get());
    }
}

// The record names the upper left cell of a square block, which extends right and down from it.
// Every cell of the block gets its own RotatingCell, and all of them share the same centre and
// direction.
void BoardHandler::CreateRotatingCell(const std::vector<RotationData>& list) {
    for (const RotationData& data : list) {
        if (data.size <= 0) continue;
        // The centre is in cell coordinates and may fall between cells: a block of size 2 at (2,
        // 5) turns about (2.5, 4.5), one of size 3 about (3, 4).
        const float centerX = static_cast<float>(data.x) + static_cast<float>(data.size - 1) / 2.0f;
        const float centerY = static_cast<float>(data.y) - static_cast<float>(data.size - 1) / 2.0f;
        for (int32_t i = 0; i < data.size; ++i) {
            for (int32_t d = 0; d < data.size; ++d) {
                Cell* cell = GetCell(data.x + i, data.y - d);
                auto* rotating =
                    dynamic_cast<RotatingCell*>(MakeElementOnBoard(BoardIngredient::RotatingCell, cell));
                // A position without a cell is left out, while the others keep the centre of the
                // full block.
                if (!rotating) continue;
                rotating->SetData(centerX, centerY, data.clockwise);
                board.rotatingCells.push_back(rotating);
            }
        }
    }
}

void BoardHandler::CreateMovingCell(const std::vector<MovementData>& list) {
    // One record makes one MovingCell. Only those actually made enter board.movingCells, in the
    // list's order.
    for (const MovementData& data : list) {
        auto* moving = dynamic_cast<MovingCell*>(
            MakeElementOnBoard(BoardIngredient::MovingCell, GetCell(data.x, data.y)));
        if (!moving) continue;
        moving->SetData(data.direction, data.distance);
        board.movingCells.push_back(moving);
    }
}

void BoardHandler::CreateBiscuit(const std::vector<BiscuitData>& list) {
    for (const BiscuitData& data : list) {
        auto* biscuit =
            dynamic_cast<Biscuit*>(MakeElementOnBoard(BoardIngredient::Biscuit, GetCell(data.x, data.y)));
        // Biscuits are not entered in any list of the board; they are reached through the cell
        // that holds them.
        if (biscuit) biscuit->SetData(data.isHorizontal, data.magnification);
    }
}

}  // namespace Quorvane
