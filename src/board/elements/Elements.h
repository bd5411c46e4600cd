#pragma once
// The whole Element tree of the board in one include: chips (colour chips, toy mice, the special
// chip base), obstacles and decorations.
#include "board/elements/Element.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/elements/chips/Chip.h"
#include "board/elements/chips/ColorChip.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/elements/decorations/Biscuit.h"
#include "board/elements/decorations/BringDownGoal.h"
#include "board/elements/decorations/Conveyor.h"
#include "board/elements/decorations/Decoration.h"
#include "board/elements/decorations/MovingCell.h"
#include "board/elements/decorations/RotatingCell.h"
