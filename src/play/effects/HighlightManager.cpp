/*
 * Each registration records an object's parent, sibling index and layer before moving it, forming
 * an undo stack that UnregistAll replays from the newest entry back and then empties.
 */
#include "play/effects/HighlightManager.h"

#include <algorithm>

namespace Quorvane {

void HighlightManager::QuorvaneAwake() {
    SingletonForSceneObject::QuorvaneAwake();
    _bSetShowBlackCover = false;
}

void HighlightManager::Regist(GameObject* go_, E_Canvas eCanvas_) {
    if (!go_) return;
    // Must be read before SetParent below, which changes the parent and index.
    HighlightObject record{go_, go_->parent(), go_->GetSiblingIndex(), go_->layer};
    if (std::find(_listHighlightObject.begin(), _listHighlightObject.end(), record) ==
        _listHighlightObject.end())
        _listHighlightObject.push_back(record);
    GameObject* canvas = (eCanvas_ == E_Canvas::UPPER ? transCanvasUpper : transCanvas).Get();
    go_->SetParent(canvas, true);
    SetLayerObjAndChild(go_, _nLayerIndex);
}

void HighlightManager::UnregistAll() {
    // Newest first, because each index was read after earlier objects had left. If the first two
    // siblings A and B are registered in that order, both record index 0; restoring B and then A
    // at 0 gives A, B again.
    for (auto it = _listHighlightObject.rbegin(); it != _listHighlightObject.rend(); ++it) {
        GameObject* object = it->gameObject.Get();
        if (!object) continue;
        object->SetParent(it->prevParent.Get(), true);
        object->SetSiblingIndex(it->prevSiblingIndex);
        SetLayerObjAndChild(object, it->prevLayerIndex);
    }
    _listHighlightObject.clear();
    _bSetShowBlackCover = false;
}

void HighlightManager::SetLayerObjAndChild(GameObject* go_, int nLayerIndex_) {
    if (!go_) return;
    go_->layer = nLayerIndex_;
    for (auto& child : go_->children()) SetLayerObjAndChild(child.get(), nLayerIndex_);
}

void HighlightManager::SetOrderInLayer(GameObject* go_, int nLayerIndex_) {
    // Walks the subtree and changes nothing, as the game has always done.
    if (!go_) return;
    for (auto& child : go_->children()) SetOrderInLayer(child.get(), nLayerIndex_);
}

}  // namespace Quorvane
