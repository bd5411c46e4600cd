#pragma once
// The board's object templates by kind: cells, the selection marker, toy mice, obstacles and the
// decoration tiles. One per level scene; the scene configures its items, and the first storage
// created registers itself as TemplateStorage::inst.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

enum class TemplateStorageType : int32_t {
    ChipSelector = 0,
    Cell = 1,
    ToyMouse = 2,
    BringDownGoal = 3,
    Box = 4,
    SpringJail = 5,
    GrassTile = 6,
    Biscuit = 7,
    Conveyor = 8,
    ConveyorPortal = 9,
    RotatingCell = 10,
    MovingCell = 11,
};

inline constexpr int32_t kTemplateStorageTypeCount = 12;

struct TemplateStorageItem {
    std::string item;  // the object template's name
    TemplateStorageType type = TemplateStorageType::ChipSelector;
    std::string category;  // a label for people; the game never reads it
};

class TemplateStorage : public Component {
public:
    static inline Handle<TemplateStorage> inst;

    std::vector<TemplateStorageItem> cItems;
    std::map<TemplateStorageType, std::string> content;
    Handle<GameObject> zObj;  // the copy made by the last positioned GetItem

    // Takes the scene's items and rebuilds `content`; a kind listed twice keeps its first template
    // (and says so).
    void Configure(std::vector<TemplateStorageItem> items);

    // A new copy of the template of `type` (null, error logged, for a kind without one).
    GameObject* GetItem(TemplateStorageType type);
    GameObject* GetItem(TemplateStorageType type, Vec3 position);
    GameObject* GetItem(TemplateStorageType type, Vec3 position, float rotationZ);
    template <class T>
    T* GetItem(TemplateStorageType type) {
        GameObject* copy = GetItem(type);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quorvane
