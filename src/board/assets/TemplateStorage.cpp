/*
 * Hands out copies of the level scene's templates by kind. Configure turns the item list into a
 * lookup map, and the GetItem overloads build on one another: look up and copy, then place, then
 * rotate.
 */
#include "board/assets/TemplateStorage.h"

#include "engine/Templates.h"
#include "framework/Debug.h"

namespace Quorvane {

void TemplateStorage::Awake() {
    if (!inst) inst = this;
    // Moving the list into the by-value parameter lets Configure assign it back to cItems safely
    // and index the items set beforehand.
    Configure(std::move(cItems));
}

void TemplateStorage::OnDestroy() {
    // Only the registered storage clears the handle, so destroying a second one leaves the first
    // in place.
    if (inst.Get() == this) inst.Reset();
}

void TemplateStorage::Configure(std::vector<TemplateStorageItem> items) {
    cItems = std::move(items);
    content.clear();
    for (const TemplateStorageItem& item : cItems) {
        if (!content.emplace(item.type, item.item).second) {
            Debug::LogError("template storage lists the kind " +
                            std::to_string(static_cast<int32_t>(item.type)) + " twice; " + item.item +
                            " is ignored");
        }
    }
}

GameObject* TemplateStorage::GetItem(TemplateStorageType type) {
    const auto it = content.find(type);
    if (it == content.end()) {
        Debug::LogError("template storage has no template of kind " +
                        std::to_string(static_cast<int32_t>(type)));
        return nullptr;
    }
    return Templates::Instantiate(it->second);
}

GameObject* TemplateStorage::GetItem(TemplateStorageType type, Vec3 position) {
    GameObject* copy = GetItem(type);
    if (copy) copy->SetPosition(position);
    // A failed lookup stores null here, so zObj never keeps an earlier copy.
    zObj = copy;
    return copy;
}

GameObject* TemplateStorage::GetItem(TemplateStorageType type, Vec3 position, float rotationZ) {
    GameObject* copy = GetItem(type, position);
    if (copy) copy->SetLocalRotationZ(rotationZ);
    return copy;
}

}  // namespace Quorvane
