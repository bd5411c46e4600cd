#include "framework/PopupManager.h"

namespace Quorvane {
namespace {

struct ShowListenerEntry {
    uint64_t id;
    PopupManager::ShowListener listener;
};

struct ShowListeners {
    std::vector<ShowListenerEntry> entries;
    uint64_t nextId = 1;
};

ShowListeners& showListeners() {
    static ShowListeners listeners;
    return listeners;
}

}  // namespace

uint64_t PopupManager::AddShowListener(ShowListener listener_) {
    ShowListeners& listeners = showListeners();
    const uint64_t id = listeners.nextId++;
    listeners.entries.push_back({id, std::move(listener_)});
    return id;
}

void PopupManager::RemoveShowListener(uint64_t nId_) {
    auto& entries = showListeners().entries;
    std::erase_if(entries, [nId_](const ShowListenerEntry& e) { return e.id == nId_; });
}

void PopupManager::ClearShowListeners() {
    showListeners().entries.clear();
}

void PopupManager::NotifyShowListeners(const std::string& strPopupName_) {
    // A listener may add or remove listeners; the ones present now hear this popup.
    const std::vector<ShowListenerEntry> entries = showListeners().entries;
    for (const ShowListenerEntry& entry : entries)
        if (entry.listener) entry.listener(strPopupName_);
}

}  // namespace Quorvane
