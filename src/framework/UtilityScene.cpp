/*
 * Places, layers and sorts scene objects, scales the GUI and reads built-in text.
 * InstantiateSceneObject runs each object it gets through SetTransformState, while the object
 * helpers skip null. ResourceText logs a missing resource and still returns the empty optional, so
 * callers must check it.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "framework/Utility.h"

namespace Quorvane {

GameObject* Utility::InstantiateSceneObject(const std::string& templateName, GameObject* parent) {
    GameObject* object = Templates::Instantiate(templateName, parent);
    if (object) SetTransformState(object, parent);
    return object;
}

void Utility::SetTransformState(GameObject* node, GameObject* parent) {
    if (!node) return;
    node->SetParent(parent, false);
    // Set after the parent, so the object ends at the new parent's origin at unit scale; rotation
    // is not reset here.
    node->SetLocalScale({1, 1, 1});
    node->SetLocalPosition({0, 0, 0});
}

void Utility::SetLayerObjAndChild(GameObject* object, const std::string& layerName) {
    if (!object) return;
    const int layer = Layers::NameToLayer(layerName);
    // An unknown name leaves the object and its whole subtree unchanged.
    if (layer < 0) return;
    object->layer = layer;
    for (auto& child : object->children()) SetLayerObjAndChild(child.get(), layerName);
}

void Utility::SetOrderInLayerObjAndChild(GameObject* object, int order) {
    if (!object) return;
    std::vector<RendererBase*> renderers;
    object->GetComponentsInChildren<RendererBase>(renderers, true);
    // One order for the whole tree: differences between its renderers are lost.
    for (RendererBase* r : renderers) r->orderInLayer = order;
}

Vec2 Utility::AutoGUIResize() {
    const Size2i screen = Engine::screenSize();
    // A 1136 x 640 screen gives about {1.5, 1.5}; the axes scale independently.
    return {static_cast<float>(screen.width) / 757.3333f, static_cast<float>(screen.height) / 426.66666f};
}

std::optional<std::string> Utility::ResourceText(const std::string& path) {
    auto text = Resources::LoadText(path);
    if (!text) Debug::LogError("No built-in resource at " + path);
    return text;
}

void Utility::ReportResourceError(const std::string& path, const std::string& what) {
    Debug::LogError("The resource " + path + " is not valid JSON for its record: " + what);
}

}  // namespace Quorvane
