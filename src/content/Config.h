#pragma once
// A configuration object whose fields are read from a JSON text: the text asset of that name
// (from the content packs, or the built-in "jsontable" folder) or a built-in resource. Fields the
// text does not name keep their values. The completion always runs on the main thread.
//
//   struct Tuning : Config<Tuning> { int lives = 3; void ReadFields(const nlohmann::json&) override; };
//   Tuning::Instance()->Load("tuning");
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ResourcesTemporaryLoader.h"
#include "engine/GameObject.h"
#include "framework/Debug.h"
#include "framework/MainThreadQueue.h"
#include "framework/Singleton.h"
#include "framework/TableManager.h"

namespace Quorvane {

template <class T>
class Config : public SingletonForSceneObject<T> {
public:
    std::function<void()> delegateLoadComplete;

    void QuorvaneAwake() override {
        SingletonForSceneObject<T>::QuorvaneAwake();
        _resourcesTempLoader = this->gameObject()->template AddComponent<ResourcesTemporaryLoader>();
    }

    void Load(std::string strJsonName_) {
        Clear();
        _strJsonName = std::move(strJsonName_);
        std::optional<std::string> text = TableManager::FindTextAsset(_strJsonName);
        if (!text) {
            Debug::LogError("LoadWithMainThreadQueue: " + _strJsonName + " is null");
            return;
        }
        ParseJson(*text);
    }

    void LoadFromResources(std::string strResourcesUrl_) {
        Clear();
        ResourcesTemporaryLoader* loader = _resourcesTempLoader.Get();
        if (!loader) return;
        Handle<Config<T>> self(this);
        loader->Load(std::move(strResourcesUrl_), [self](const std::string& text) {
            if (Config<T>* config = self.Get()) config->ParseJson(text);
        });
    }

    // May be called off the main thread; the completion is queued for the main thread.
    virtual void ParseJson(const std::string& strConfig_) {
        nlohmann::json json = nlohmann::json::parse(strConfig_, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            Debug::LogError(_strJsonName + " is not a JSON object");
            return;
        }
        ReadFields(json);
        Handle<Config<T>> self(this);
        MainThreadQueue::AddThread([self] {
            if (Config<T>* config = self.Get()) config->OnComplete();
        });
    }

    virtual void OnComplete() {
        if (delegateLoadComplete) delegateLoadComplete();
    }
    virtual void Clear() {}

protected:
    // Overwrites the fields the text names; the default configuration has none of its own.
    virtual void ReadFields(const nlohmann::json&) {}

    Handle<ResourcesTemporaryLoader> _resourcesTempLoader;
    std::string _strJsonName;
};

}  // namespace Quorvane
