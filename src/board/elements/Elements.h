#pragma once
// The whole Element tree of the board in one include: chips (colour chips, toy mice, the special
// chip base), obstacles and decorations.
#include "board/elements/Element.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/chips/Chip.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/decorations/Decoration.h"
