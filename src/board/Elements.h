#pragma once
// The whole Element tree of the board in one include: chips (colour chips, toy mice, the special
// chip base), obstacles and decorations.
#include "board/Block.h"
#include "board/Chip.h"
#include "board/Decoration.h"
#include "board/Element.h"
#include "board/SpecialChip.h"
