/*
 * Loads a text resource one frame after the request and hands it to the stored callback. Load
 * records the name and callback and starts a routine, which later compares its own copy of the
 * name with the loader's to see whether it is still wanted.
 */
#include "content/ResourcesTemporaryLoader.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "framework/Debug.h"

namespace Quorvane {
namespace {

Routine LoadAfterAFrame(Handle<ResourcesTemporaryLoader> loader, std::string fileName) {
    co_await NextFrame();
    ResourcesTemporaryLoader* self = loader.Get();
    if (!self || self->fileName() != fileName) co_return;  // gone, or a newer load took over
    std::optional<std::string> text = Resources::LoadText(fileName);
    if (!text) {
        Debug::LogError("ResourcesTemporaryLoader: " + fileName + " is null");
        co_return;
    }
    self->TakeText(*text);
}

}  // namespace

void ResourcesTemporaryLoader::Load(std::string fileName, LoadComplete callback) {
    _strFileName = std::move(fileName);
    _delegateLoadComplete = std::move(callback);
    gameObject()->StartRoutine(LoadAfterAFrame(Handle<ResourcesTemporaryLoader>(this), _strFileName));
}

void ResourcesTemporaryLoader::TakeText(const std::string& text) {
    // Emptied before the call, so a callback that starts another Load does not get its new
    // callback wiped.
    LoadComplete callback = std::move(_delegateLoadComplete);
    _delegateLoadComplete = nullptr;
    if (callback) callback(text);
}

}  // namespace Quorvane
