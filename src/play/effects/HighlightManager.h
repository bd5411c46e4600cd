#pragma once
// Lifts scene objects onto the highlight layer (under one of two canvases) and puts
// them back where they were. Available to UI code; the level flow registers nothing.
#include <vector>

#include "engine/GameObject.h"
#include "framework/Singleton.h"

namespace Quorvane {

struct HighlightObject {
    Handle<GameObject> gameObject;
    Handle<GameObject> prevParent;
    int prevSiblingIndex = 0;
    int prevLayerIndex = 0;
    bool operator==(const HighlightObject&) const = default;
};

class HighlightManager : public SingletonForSceneObject<HighlightManager> {
public:
    enum class E_Canvas { NORMAL = 0, UPPER = 1 };

    Handle<GameObject> transCanvas;
    Handle<GameObject> transCanvasUpper;
    int _nLayerIndex = 0;

    void QuorvaneAwake() override;
    void Regist(GameObject* go_) { Regist(go_, E_Canvas::NORMAL); }
    void Regist(GameObject* go_, E_Canvas eCanvas_);
    void UnregistAll();
    void SetLayerObjAndChild(GameObject* go_, int nLayerIndex_);
    void SetOrderInLayer(GameObject* go_, int nLayerIndex_);

    const std::vector<HighlightObject>& highlighted() const { return _listHighlightObject; }
    bool showBlackCoverFlag() const { return _bSetShowBlackCover; }

private:
    std::vector<HighlightObject> _listHighlightObject;
    bool _bSetShowBlackCover = false;
};

}  // namespace Quorvane
