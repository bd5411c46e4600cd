/*
 * Registers builder functions that put each board object together from components and child
 * pictures, and lists the templates the level scene's storage hands out. Names are the only link
 * between the parts: the effect pool reaches a template through the effect table, TemplateStorage
 * through the items at the end, so a name changed in one place must change in the other.
 */
#include "board/assets/BoardTemplates.h"

#include <string>

#include "board/Board.h"
#include "board/assets/BoardLook.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/elements/chips/ColorChip.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/elements/decorations/Biscuit.h"
#include "board/elements/decorations/BringDownGoal.h"
#include "board/elements/decorations/Conveyor.h"
#include "board/elements/decorations/MovingCell.h"
#include "board/elements/decorations/RotatingCell.h"
#include "board/rules/GravityReactor.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Templates.h"

namespace Quorvane::BoardTemplates {
namespace {

// A child object "Picture" showing `sprite`; the element's own object stays at the cell's origin
// while bounces and pops move the picture.
SpriteRenderer* AddPicture(GameObject& object, const std::string& sprite, int orderInLayer = 0) {
    GameObject* picture = GameObject::Create("Picture", &object);
    auto* renderer = picture->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->orderInLayer = orderInLayer;
    return renderer;
}

// Registers an element of one component and one picture. The component is attached first, so
// whatever it does while being attached finds no Picture child yet.
template <class ElementType>
void RegisterElement(const std::string& name, const std::string& sprite) {
    // The sprite name is captured by copy because the builder outlives this call, while a caller's
    // string, such as the loop variable in Register, does not.
    Templates::Register(name, [sprite](GameObject& object) {
        object.AddComponent<ElementType>();
        AddPicture(object, sprite);
    });
}

// A picture on its own: obstacle levels and effects.
void RegisterPicture(const std::string& name, const std::string& sprite) {
    Templates::Register(name, [sprite](GameObject& object) { AddPicture(object, sprite); });
}

}  // namespace

// Has to run before the special chip kinds register themselves: the last registration of a name
// wins, so a later call would put PlainSpecialChip back under RoundBomb and the others.
void Register() {
    // Colour chips (pooled).
    for (const char* color : {"Red", "Yellow", "Green", "Cyan", "Blue", "Purple"}) {
        // Red gives ChipRed, which is template name and picture name at once, and also the effect
        // table's name for RedChip.
        const std::string name = std::string("Chip") + color;
        RegisterElement<ColorChip>(name, name);
    }
    // Special chips (pooled); their kinds register their own templates under the same names.
    for (const char* name : {"HorizontalBomb", "VerticalBomb", "RoundBomb", "RainbowBall", "ToyBall",
                             "Firework1", "Firework2", "Firework3"})
        RegisterElement<PlainSpecialChip>(name, name);

    // Obstacle level pictures and the board's effects (pooled), under the names the effect table
    // gives them; each picture file is named after its template.
    using T = IngameEffectType;
    // Colour chips are absent because the loop above registers them with their component; listing
    // RedChip here would replace ChipRed with a bare picture.
    for (T type : {T::Box1,
                   T::Box2,
                   T::Box3,
                   T::Box4,
                   T::Box5,
                   T::GrassTile1,
                   T::GrassTile2,
                   T::SpringJail1,
                   T::SpringJail2,
                   T::SpringJail3,
                   T::RollTheToyBall,
                   T::CollectingToyMouse,
                   T::BurstStar,
                   T::EffVerticalBomb,
                   T::EffBurstToyBall,
                   T::EffRoundBomb,
                   T::EffHorizontalBomb,
                   T::EffBurstBox,
                   T::EffBurstGrass,
                   T::EffCollect,
                   T::EffHighlightCell,
                   T::EffHintOutline}) {
        // Taking the name from the effect table keeps the registered name and the one the pool
        // looks up the same.
        const std::string name(SpawnStringIngameEffect::Get(type));
        RegisterPicture(name, name);
    }

    // The look's own effects (pooled): a particle emitter and the pictures of flashes, rings
    // and beams.
    Templates::Register(BoardLook::kParticlesTemplate, [](GameObject& object) {
        auto* particles = object.AddComponent<ParticleSystem>();
        particles->picture = BoardLook::kParticlePicture;
        particles->sortingLayer = Board::sortingLayerEffect;
        particles->startSize = 18;
        particles->endSize = 5;
        particles->gravity = -260;
    });
    // Bare pictures with no component to end them: one taken through BoardLook::Flash goes back
    // after the seconds its caller gives.
    for (const char* name : {"eff_ring", "eff_beam", "eff_praise_glow"}) RegisterPicture(name, name);

    // Template storage kinds.
    Templates::Register("Cell", [](GameObject& object) {
        object.AddComponent<Cell>();
        object.AddComponent<MatchAnalyzer>();
        object.AddComponent<GravityReactor>();
        // The other pictures made here keep order 0, so -100 leaves room to sort the cell beneath
        // what stands on it.
        AddPicture(object, "Cell", -100);
    });
    RegisterPicture("ChipSelector", "ChipSelector");
    RegisterElement<ToyMouse>("ToyMouse", "ToyMouse");
    RegisterElement<BringDownGoal>("BringDownGoal", "BringDownGoal");
    // Obstacle holders: their pictures are the pooled level pictures.
    Templates::Register("Box", [](GameObject& object) { object.AddComponent<Box>(); });
    Templates::Register("SpringJail", [](GameObject& object) { object.AddComponent<SpringJail>(); });
    Templates::Register("GrassTile", [](GameObject& object) { object.AddComponent<GrassTile>(); });
    Templates::Register("Biscuit", [](GameObject& object) {
        auto* biscuit = object.AddComponent<Biscuit>();
        // The picture hangs under Body, one level deeper than in other elements, so moving Body
        // carries it while the biscuit's own object stays put. The body field is set only after
        // AddComponent has returned.
        GameObject* body = GameObject::Create("Body", &object);
        AddPicture(*body, "Biscuit");
        biscuit->body = body;
    });
    RegisterElement<Conveyor>("Conveyor", "Conveyor");
    RegisterPicture("ConveyorPortal", "ConveyorPortal");
    RegisterElement<RotatingCell>("RotatingCell", "RotatingCell");
    RegisterElement<MovingCell>("MovingCell", "MovingCell");
}

std::vector<TemplateStorageItem> TemplateStorageItems() {
    using T = TemplateStorageType;
    // Storage finds a template by its type, not by its place in this list. A new kind needs an
    // entry here and a template of the same name in Register; without the entry GetItem logs an
    // error and returns null.
    return {
        {"ChipSelector", T::ChipSelector, "ui"},
        {"Cell", T::Cell, "board"},
        {"ToyMouse", T::ToyMouse, "chip"},
        {"BringDownGoal", T::BringDownGoal, "decoration"},
        {"Box", T::Box, "obstacle"},
        {"SpringJail", T::SpringJail, "obstacle"},
        {"GrassTile", T::GrassTile, "obstacle"},
        {"Biscuit", T::Biscuit, "decoration"},
        {"Conveyor", T::Conveyor, "decoration"},
        {"ConveyorPortal", T::ConveyorPortal, "decoration"},
        {"RotatingCell", T::RotatingCell, "decoration"},
        {"MovingCell", T::MovingCell, "decoration"},
    };
}

}  // namespace Quorvane::BoardTemplates
