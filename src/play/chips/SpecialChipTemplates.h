#pragma once
// The object templates of the special chips with their firing behaviour. They carry the names the
// board spawns them by and replace the board's plain stand-ins of the same names, so the level
// start calls this in place of BoardTemplates::Register (it registers the board's own first).
//
//   "HorizontalBomb", "VerticalBomb", "RoundBomb"   the line and round bombs
//   "Firework1", "Firework2", "Firework3"           SpecialChip4 Popper, SpecialChip5 PopperPack,
//                                                   SpecialChip6 RocketPack
//   "ToyBall", "RainbowBall"                        the toy ball and the rainbow yarn
namespace Quorvane::SpecialChipTemplates {

void Register();

}  // namespace Quorvane::SpecialChipTemplates
