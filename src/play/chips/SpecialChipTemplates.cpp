#include "play/chips/SpecialChipTemplates.h"

#include <string>

#include "board/assets/BoardTemplates.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Templates.h"
#include "play/chips/Firecracker.h"
#include "play/chips/RainbowYarn.h"
#include "play/chips/ToyBall.h"

namespace Quorvane::SpecialChipTemplates {
namespace {

// The chip on its own object with its picture on a child, as every board element: bounces, pops
// and spins move the picture while the chip stays on the cell.
template <class ChipType>
void RegisterChip(const std::string& name) {
    Templates::Register(name, [name](GameObject& object) {
        object.AddComponent<ChipType>();
        GameObject* picture = GameObject::Create("Picture", &object);
        picture->AddComponent<SpriteRenderer>()->sprite = name;
    });
}

}  // namespace

void Register() {
    BoardTemplates::Register();
    RegisterChip<HorizontalBomb>("HorizontalBomb");
    RegisterChip<VerticalBomb>("VerticalBomb");
    RegisterChip<RoundBomb>("RoundBomb");
    RegisterChip<Popper>("Firework1");
    RegisterChip<PopperPack>("Firework2");
    RegisterChip<RocketPack>("Firework3");
    RegisterChip<ToyBall>("ToyBall");
    RegisterChip<RainbowYarn>("RainbowBall");
}

}  // namespace Quorvane::SpecialChipTemplates
