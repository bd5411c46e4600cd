#pragma once
// The object templates of the board, built in code from the art pictures (data/art, by name):
// colour chips, special chips, toy mice, obstacle holders and their level pictures, cells, the
// selection marker, decoration tiles and the board's burst and highlight effects. The level start
// registers them once before it creates the effect pool and builds the board.
#include <vector>

#include "board/assets/TemplateStorage.h"

namespace Quorvane::BoardTemplates {

// Registers every board template with Templates (again on every call: a later registration of the
// same name, such as a special chip kind with its firing behaviour, replaces the board's own).
void Register();

// The items of the level scene's template storage: one template per TemplateStorageType.
std::vector<TemplateStorageItem> TemplateStorageItems();

}  // namespace Quorvane::BoardTemplates
