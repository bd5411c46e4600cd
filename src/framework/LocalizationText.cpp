/*
 * Keeps a registry of the living localised texts, which lets a change of language or font reach
 * each of them without searching the scene.
 */
#include "framework/LocalizationText.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "framework/Debug.h"
#include "framework/TableManager.h"

namespace Quorvane {
namespace {
std::vector<LocalizationText*>& live() {
    static std::vector<LocalizationText*> texts;
    return texts;
}
}  // namespace

LocalizationText::LocalizationText() {
    live().push_back(this);
}

LocalizationText::~LocalizationText() {
    auto& texts = live();
    // std::remove keeps the order of the remaining texts, so the list stays oldest first.
    texts.erase(std::remove(texts.begin(), texts.end(), this), texts.end());
}

void LocalizationText::SetText(std::string strText_) {
    if (stringTableID != 0) {
        Debug::LogError((gameObject() ? gameObject()->name() : std::string()) + " set stringTableId");
        return;
    }
    Text::text = std::move(strText_);
}

void LocalizationText::ReadBoundRow() {
    if (stringTableID != 0) Text::text = TableManager::LocalString(stringTableID);
}

const std::vector<LocalizationText*>& LocalizationText::All() {
    // This is the registry itself, so creating or destroying a text during a loop over it
    // invalidates the iterators.
    return live();
}

}  // namespace Quorvane
