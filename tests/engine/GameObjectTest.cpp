/*
 * Checks the life of objects and components: the order of their hooks, handles to destroyed
 * objects, activity and order in the tree, and world positions. Recorder turns each hook into a
 * line of tag and hook name, and tests compare the whole log, so a missing, repeated or misplaced
 * call fails. Step plays the frames, which separates what happens at once from what waits for a
 * frame.
 */
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {

using GameObjectTest = Testing::HeadlessTest;

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Say(const std::string& what) {
        // Without a log, as in the handle test, the hooks go unrecorded.
        if (log) log->push_back(tag + ":" + what);
    }
    void Awake() override { Say("awake"); }
    void OnEnable() override { Say("enable"); }
    void Start() override { Say("start"); }
    void Update() override { Say("update"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
};

Recorder* AddRecorder(GameObject* o, std::vector<std::string>* log, std::string tag) {
    // The object is off while the component is added, so Awake and OnEnable come with the switch
    // back on, when log and tag are already set.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->log = log;
    r->tag = std::move(tag);
    o->SetActive(true);
    return r;
}

TEST_F(GameObjectTest, HooksRunInTheirOrderAcrossActivationAndDeferredDestruction) {
    std::vector<std::string> log;
    GameObject* o = GameObject::Create("o");
    AddRecorder(o, &log, "r");
    Step();
    o->SetActive(false);
    Step();  // no update while inactive
    o->SetActive(true);
    // Destroyed right after the switch on, the object still gets its frame: enable, update, then
    // disable and destroy. Awake and Start do not come a second time.
    GameObject::Destroy(o);
    EXPECT_TRUE(Handle<GameObject>(o));  // destruction waits for the end of the frame
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:disable",
                                             "r:enable", "r:update", "r:disable", "r:destroy"}));
}

TEST_F(GameObjectTest, AHandleReadsAsNullOnceItsObjectIsDestroyedAndNeverFindsASuccessor) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    auto* component = child->AddComponent<Recorder>();
    Handle<GameObject> hp(parent), hc(child);
    Handle<Component> hcomp(component);
    // Only the parent is named, but the child and its component go with it, and at once, with no
    // Step between.
    GameObject::DestroyImmediate(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hcomp);
    GameObject* next = GameObject::Create("next");  // may reuse the slot
    EXPECT_FALSE(hp);
    EXPECT_TRUE(Handle<GameObject>(next));
}

TEST_F(GameObjectTest, ActivityInTheHierarchyFollowsEveryAncestor) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    b->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    // b is still off, so c becomes active only because its chain of ancestors no longer includes
    // b.
    c->SetParent(a);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(GameObjectTest, SiblingOrderAndPathsAreKept) {
    GameObject* root = GameObject::Create("root");
    GameObject* x = GameObject::Create("x", root);
    GameObject* y = GameObject::Create("y", root);
    GameObject::Create("leaf", y);
    y->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    EXPECT_EQ(root->Find("y/leaf")->name(), "leaf");
    EXPECT_EQ(root->Find("x/leaf"), nullptr);
}

TEST_F(GameObjectTest, WorldPositionsComposeThroughParentsAndSurviveReparenting) {
    GameObject* board = GameObject::Create("board");
    board->SetLocalPosition({100, 50});
    board->SetLocalScale({2, 2, 1});
    board->SetLocalRotationZ(90);
    GameObject* chip = GameObject::Create("chip", board);
    chip->SetLocalPosition({10, 0});
    // The chip's (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20) and moved by
    // (100, 50), which gives (100, 70).
    Vec3 p = chip->position();
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 70, 1e-3);
    chip->SetParent(nullptr, true);
    EXPECT_NEAR(chip->position().y, 70, 1e-3);
}

TEST_F(GameObjectTest, DestroyingDuringUpdateIsSafeForObjectsLaterInTheFrame) {
    struct Killer : Component {
        Handle<GameObject> victim;
        // In the second frame the handle reads null, so this call gets a null pointer and must do
        // nothing.
        void Update() override { GameObject::DestroyImmediate(victim.Get()); }
    };
    std::vector<std::string> log;
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    first->AddComponent<Killer>()->victim = second;
    AddRecorder(second, &log, "v");
    Step(2);
    // The killer comes first in the walk, so the victim is gone before its own turn: neither start
    // nor update is logged, but disable and destroy are.
    EXPECT_EQ(log, (std::vector<std::string>{"v:awake", "v:enable", "v:disable", "v:destroy"}));
}

}  // namespace
}  // namespace Quorvane
