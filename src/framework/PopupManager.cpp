#include "framework/PopupManager.h"

#include "framework/ListenerList.h"

namespace Quorvane {
namespace {

ListenerList<const std::string&>& showListeners() {
    static ListenerList<const std::string&> listeners;
    return listeners;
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
