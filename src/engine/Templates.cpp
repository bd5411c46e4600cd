#include "engine/Templates.h"

#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {
// Each engine has its own templates: a game registers what its scenes clone, and a second
// game in the same process neither sees nor replaces them.
struct TemplateTable {
    std::unordered_map<std::string, Templates::Builder> builders;
};

std::unordered_map<std::string, Templates::Builder>& builders() {
    return Engine::current().Part<TemplateTable>().builders;
}
}  // namespace

void Templates::Register(const std::string& name, Builder builder) {
    builders()[name] = std::move(builder);
}

bool Templates::Has(const std::string& name) {
    return builders().count(name) != 0;
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto& table = builders();
    auto it = table.find(name);
    if (it == table.end()) {
        EngineLog::Error("Unknown object template '" + name + "'");
        return nullptr;
    }
    // Built under an inactive nursery so that no Awake sees a half-built tree.
    GameObject* nursery = GameObject::Create("TemplateNursery");
    nursery->SetActive(false);
    GameObject* object = GameObject::Create(name, nursery);
    Builder builder = it->second;  // a builder may register templates
    builder(*object);
    Handle<GameObject> h(object);
    object->SetParent(parent, false);
    GameObject::DestroyImmediate(nursery);
    return h.Get();
}

}  // namespace Quorvane
