/*
 * Keeps the show listeners in a part of the current engine and forwards add, remove, clear and
 * notify to that one list. An id must therefore be removed while the engine it was added under is
 * current.
 */
#include "framework/PopupManager.h"

#include "engine/Engine.h"
#include "framework/ListenerList.h"

namespace Quorvane {
namespace {

// Each engine's game hears its own popups.
struct ShowListeners {
    ListenerList<const std::string&> list;
};
ListenerList<const std::string&>& showListeners() {
    return Engine::current().Part<ShowListeners>().list;
}

}  // namespace

uint64_t PopupManager::AddShowListener(ShowListener listener_) {
    return showListeners().Add(std::move(listener_));
}

void PopupManager::RemoveShowListener(uint64_t nId_) {
    showListeners().Remove(nId_);
}

void PopupManager::ClearShowListeners() {
    showListeners().Clear();
}

void PopupManager::NotifyShowListeners(const std::string& strPopupName_) {
    showListeners().Notify(strPopupName_);
}

}  // namespace Quorvane
