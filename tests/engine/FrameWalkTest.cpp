// The frame calls only the components that have something to call, but every one of those, in
// the tree's order, however the tree changes between frames and during them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane {
namespace {

using FrameWalkTest = Testing::HeadlessTest;

// Writes its object's name at each Update, so the log shows both the order of the calls and how
// often each came. The log must be set before the first frame, since Update uses it unchecked.
struct Ticker : Component {
    std::vector<std::string>* log = nullptr;
    std::function<void()> once;  // run on the first Update
    void Update() override {
        log->push_back(gameObject()->name());
        // The exchange empties the field before the call, so the function runs a single time and
        // is kept alive by the returned temporary while it runs.
        if (once) std::exchange(once, nullptr)();
    }
};

struct LateOnly : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

struct StartOnly : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(FrameWalkTest, EveryComponentWithAnUpdateRunsOncePerFrameInTreeOrderAsTheTreeChanges) {
    std::vector<std::string> log;
    auto tick = [&log](GameObject* o) {
        auto* t = o->AddComponent<Ticker>();
        t->log = &log;
        return t;
    };
    GameObject* root = GameObject::Create("root");
    std::vector<StartOnly*> quiet;
    // These stand before the tickers in the tree and have a Start but no Update, so they must stay
    // out of the log and still be started once each.
    for (int i = 0; i < 30; ++i) quiet.push_back(GameObject::Create("q", root)->AddComponent<StartOnly>());
    GameObject* a = GameObject::Create("a", root);
    Ticker* ta = tick(a);
    GameObject* deep = GameObject::Create("deep", GameObject::Create("mid", root));
    tick(deep);
    // The object is moved several times but never switched off or destroyed, so its LateUpdate is
    // due in every frame, one for each change in the table.
    auto* late = deep->AddComponent<LateOnly>();
    GameObject* b = GameObject::Create("b");
    tick(b);

    struct Change {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> frame;  // the Updates of the frame after the change, in order
    };
    const std::vector<Change> changes{
        {"nothing", [] {}, {"a", "deep", "b"}},
        {"nothing again", [] {}, {"a", "deep", "b"}},
        {"moved under another root", [&] { deep->SetParent(b); }, {"a", "b", "deep"}},
        {"an ancestor switched off", [&] { a->SetActive(false); }, {"b", "deep"}},
        {"switched on again", [&] { a->SetActive(true); }, {"a", "b", "deep"}},
        {"moved back, first of its siblings", [&] {
             deep->SetParent(root);
             deep->SetAsFirstSibling();
         },
         {"deep", "a", "b"}},
        {"disabled", [&] { ta->SetEnabled(false); }, {"deep", "b"}},
        {"added to an object that had nothing to call", [&] { tick(quiet[0]->gameObject()); },
         {"deep", "q", "b"}},
        // Added during the frame: it takes part from the next frame on.
        {"added by an Update", [&] {
             // This puts a second Ticker on b, whose first Update adds a second one to a. The walk
             // has passed a by then, so this frame logs a once and b twice, and the next logs a
             // twice.
             tick(b)->once = [&] { tick(a); };
             ta->SetEnabled(true);
         },
         {"deep", "q", "a", "b", "b"}},
        {"after that", [] {}, {"deep", "q", "a", "a", "b", "b"}},
        {"destroyed with its subtree", [&] { GameObject::DestroyImmediate(b); }, {"deep", "q", "a", "a"}},
        {"destroyed at the end of the frame", [&] { GameObject::Destroy(quiet[0]->gameObject()); },
         {"deep", "q", "a", "a"}},
        {"after that", [] {}, {"deep", "a", "a"}},
    };
    // The changes apply in turn to one tree, so each expected list builds on those before it. An
    // object given to Destroy still ticks in the frame that follows and is missing from the one
    // after.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        // Cleared after the change and before the step, so the log holds only what the frame
        // itself called.
        log.clear();
        Step();
        EXPECT_EQ(log, c.frame);
    }
    // The first quiet object was destroyed by the table above, so its pointer must not be used and
    // the loop starts at 1.
    for (std::size_t i = 1; i < quiet.size(); ++i) EXPECT_EQ(quiet[i]->starts, 1);
    EXPECT_EQ(late->lates, static_cast<int>(changes.size()));
}

TEST_F(FrameWalkTest, ALateUpdateAloneStillRunsEveryFrameAndAStartWaitsForActivity) {
    GameObject* o = GameObject::Create("o");
    auto* late = o->AddComponent<LateOnly>();
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // The object is already off when the component arrives, so Start is held back for five frames.
    // It then runs once after the switch on, not once in each of the three frames.
    auto* start = off->AddComponent<StartOnly>();
    Step(5);
    EXPECT_EQ(late->lates, 5);
    EXPECT_EQ(start->starts, 0);
    off->SetActive(true);
    Step(3);
    EXPECT_EQ(start->starts, 1);
    late->SetEnabled(false);
    Step();
    late->SetEnabled(true);
    Step(2);
    EXPECT_EQ(late->lates, 10);  // 5 + 3, none while disabled, then 2
}

// Counts frames begun and remembers where the last picture was drawn.
struct CountingRenderer : Renderer {
    int frames = 0;
    Vec2 lastCenter;
    void Begin(Color) override { ++frames; }
    void Draw(const DrawCommand& command) override { lastCenter = command.center; }
    void End() override {}
    // Gives any picture name a size, so the sprite needs no image file.
    Vec2 PictureSize(const std::string&) override { return {10, 10}; }
};

TEST_F(FrameWalkTest, ABackendThatDrawsOnlyWhenAskedGetsTheSceneAsTheLastFrameLeftIt) {
    auto owned = std::make_unique<CountingRenderer>();
    CountingRenderer* renderer = owned.get();
    // With false the renderer draws only on request: 30 steps play the game without one Begin, and
    // DrawFrame then causes exactly one.
    backend().SetRenderer(std::move(owned), false);
    GameObject::Create("camera")->AddComponent<Camera>();
    GameObject* mover = GameObject::Create("mover");
    auto* sprite = mover->AddComponent<SpriteRenderer>();
    sprite->sprite = "dot";
    sprite->size = {10, 10};
    struct Walker : Component {
        // Moves one unit a frame, so after 30 frames the object is at x = 30 and a picture taken
        // from an earlier frame would be out of place.
        void Update() override { gameObject()->SetLocalPosition(gameObject()->localPosition() + Vec3{1, 0, 0}); }
    };
    mover->AddComponent<Walker>();
    Step(30);
    EXPECT_EQ(renderer->frames, 0);
    Engine::DrawFrame();
    EXPECT_EQ(renderer->frames, 1);
    const Vec2 drawn = renderer->lastCenter;
    const Vec2 now = Camera::main()->WorldToScreenPoint(mover->position());
    EXPECT_FLOAT_EQ(drawn.x, now.x);
    EXPECT_FLOAT_EQ(drawn.y, now.y);
    // Drawing changes nothing: the same scene draws the same way again.
    Engine::DrawFrame();
    EXPECT_FLOAT_EQ(renderer->lastCenter.x, drawn.x);

    auto again = std::make_unique<CountingRenderer>();
    CountingRenderer* everyFrame = again.get();
    // Without the second argument the renderer draws with every frame, so four steps give four
    // Begins. The first renderer is replaced here, and its pointer must not be used from now on.
    backend().SetRenderer(std::move(again));
    Step(4);
    EXPECT_EQ(everyFrame->frames, 4);
}

}  // namespace
}  // namespace Quorvane
