#include "engine/Templates.h"

#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {
std::unordered_map<std::string, Templates::Builder>& builders() {
    static std::unordered_map<std::string, Templates::Builder> b;
    return b;
}
}  // namespace

void Templates::Register(const std::string& name, Builder builder) {
    builders()[name] = std::move(builder);
}

bool Templates::Has(const std::string& name) {
    return builders().count(name) != 0;
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        EngineLog::Error("Unknown object template '" + name + "'");
        return nullptr;
    }
    // Built under an inactive nursery so that no Awake sees a half-built tree.
    GameObject* nursery = GameObject::Create("TemplateNursery");
    nursery->SetActive(false);
    GameObject* object = GameObject::Create(name, nursery);
    Builder builder = it->second;
    builder(*object);
    Handle<GameObject> h(object);
    object->SetParent(parent, false);
    GameObject::DestroyImmediate(nursery);
    return h.Get();
}

void Templates::Clear() {
    builders().clear();
}

}  // namespace Quorvane
