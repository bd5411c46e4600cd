/*
 * Resolves registry names to object templates in two steps: a name gives its index in the fixed
 * list, and the index selects the configured template. Instantiate and the popup source both go
 * through Get, so an unknown name is reported in one place.
 */
#include "board/assets/ResourceManager.h"

#include "engine/Templates.h"
#include "framework/Debug.h"
#include "framework/PopupManager.h"

namespace Quorvane {

void ResourceManager::QuorvaneAwake() {
    SingletonForSceneObject<ResourceManager>::QuorvaneAwake();
    _dicResource.clear();
    for (size_t i = 0; i < resourceNames.size(); ++i)
        _dicResource.emplace(std::string(resourceNames[i]), static_cast<int32_t>(i));
    if (arrResouce.empty()) arrResouce.assign(resourceNames.begin(), resourceNames.end());
}

std::string ResourceManager::Get(std::string_view strClass_) const {
    const auto it = _dicResource.find(strClass_);
    // A configured list may be short or have blank entries, and both count as unknown. Box1 has
    // index 2, so a list of only two templates cannot serve it.
    if (it == _dicResource.end() || it->second < 0 || static_cast<size_t>(it->second) >= arrResouce.size() ||
        arrResouce[static_cast<size_t>(it->second)].empty()) {
        Debug::LogError(std::string(strClass_) + "에 해당하는 프리팹이 없습니다");
        return {};
    }
    return arrResouce[static_cast<size_t>(it->second)];
}

GameObject* ResourceManager::Instantiate(std::string_view strClass_, GameObject* parent) const {
    const std::string name = Get(strClass_);
    return name.empty() ? nullptr : Templates::Instantiate(name, parent);
}

void ResourceManager::InstallAsPopupSource() {
    PopupTemplateSource::Set([](const std::string& strKey_) { return Instance()->Get(strKey_); });
}

}  // namespace Quorvane
