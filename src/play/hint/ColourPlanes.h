#pragma once
// The "is any move left?" question for boards of colour chips, answered on bit planes: one 128-bit
// word per colour with a bit for each of the 12 x 9 cells (ten bits to a column, the tenth always
// clear, so that a step up or down never runs into the next column), and one more for the cells a
// swap may take. A swap that makes a line of three or a square shows up as an AND of shifted
// planes, for every cell and every colour at once.
//
// It stands in for the trials only where they decide by colour alone: a board with a special
// chip, or one the searches cannot read, is left to them (Unsure), unless a colour move is found
// first (a colour line or square always counts, whatever stands beside it).
#include <cstdint>

namespace Quorvane {

class BoardHandler;

namespace HintSearch {

enum class PlanesAnswer : uint8_t { Yes, No, Unsure };

PlanesAnswer AnswerByColourPlanes(const BoardHandler& boardHandler);

}  // namespace HintSearch
}  // namespace Quorvane
