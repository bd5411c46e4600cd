// Which button a touch lands on, checked against the plain rule on random piles of buttons:
// walk the scene as it is drawn and keep the last button under the point that is topmost by
// sorting layer, order in layer and tree order, never one under a faded or inactive branch.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Rendering.h"
#include "engine/SortingLayers.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

using ButtonHitTest = Testing::HeadlessTest;

struct Reference {
    Vec2 screen;
    Camera* camera = nullptr;
    Button* best = nullptr;
    std::tuple<int, int, uint32_t> key{};
};

bool ReferenceVisit(GameObject& object, float alpha, uint32_t tree, void* raw) {
    auto& ref = *static_cast<Reference*>(raw);
    if (alpha <= 0) return false;
    auto* button = object.GetComponent<Button>();
    if (!button || !button->isActiveAndEnabled()) return true;
    if (!button->ContainsWorldPoint(ref.camera->ScreenToWorldPoint(ref.screen).xy())) return true;
    int layer = 0, order = 0;
    if (auto* r = object.GetComponent<RendererBase>()) {
        layer = r->sortingLayerOrder();
        order = r->orderInLayer;
    }
    const std::tuple<int, int, uint32_t> key{layer, order, tree};
    if (!ref.best || key >= ref.key) {
        ref.best = button;
        ref.key = key;
    }
    return true;
}

TEST_F(ButtonHitTest, TheTouchedButtonIsTheTopmostDrawnOneUnderThePoint) {
    SortingLayers::Define({"Board", "UI", "Popup"});
    Camera* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->orthographicSize = 320;
    std::mt19937 rng(5);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* layers[] = {"Default", "Board", "UI", "Popup"};
    int touches = 0, hits = 0;
    for (int pile = 0; pile < 40; ++pile) {
        GameObject* root = GameObject::Create("pile");
        std::vector<GameObject*> objects{root};
        for (int i = 0; i < 30; ++i) {
            GameObject* parent = objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
            GameObject* o = GameObject::Create("o", parent);
            o->SetLocalPosition({static_cast<float>(pick(120) - 60), static_cast<float>(pick(120) - 60), 0});
            if (pick(6) == 0) o->SetLocalScale({0.5f, 2, 1});
            if (pick(8) == 0) o->SetLocalRotationZ(30);
            if (pick(3) > 0) o->AddComponent<Button>()->size = {static_cast<float>(40 + pick(160)), 80};
            if (pick(10) == 0) o->AddComponent<Button>();  // a second one, never the one that answers
            if (pick(2) == 0) {
                auto* image = o->AddComponent<Image>();
                image->SetSortingLayer(layers[pick(4)]);
                image->orderInLayer = pick(3);
            }
            if (pick(8) == 0) o->AddComponent<CanvasGroup>()->alpha = pick(2) == 0 ? 0.0f : 0.5f;
            if (pick(12) == 0) o->SetActive(false);
            if (auto* b = o->GetComponent<Button>(); b && pick(12) == 0) b->SetEnabled(false);
            objects.push_back(o);
        }
        for (int t = 0; t < 25; ++t) {
            const Vec2 screen = camera->WorldToScreenPoint({static_cast<float>(pick(200) - 100),
                                                            static_cast<float>(pick(200) - 100), 0});
            Reference ref{screen, camera};
            Rendering::VisitAll(&ReferenceVisit, &ref);
            SCOPED_TRACE(testing::Message() << "pile " << pile << " touch " << t);
            EXPECT_EQ(EventSystem::ButtonAt(screen), ref.best);
            ++touches;
            hits += ref.best != nullptr;
        }
        GameObject::DestroyImmediate(root);
    }
    // The piles are dense enough that most touches land on something, and not all.
    EXPECT_GT(hits, touches / 3);
    EXPECT_LT(hits, touches);
}

}  // namespace
}  // namespace Quorvane
