/*
 * Covers the Utility helpers that need a scene or built-in resources. One test changes a small
 * object tree and checks that the changes reach its children; the other checks that a failed
 * resource read leaves its target alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Layers.h"
#include "framework/Utility.h"

namespace Quorvane {
namespace {

using UtilitySceneTest = Testing::HeadlessTest;

TEST_F(UtilitySceneTest, TransformStateLayersAndOrdersReachTheWholeSubtree) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* node = GameObject::Create("node");
    node->SetLocalPosition({3, 4});
    node->SetLocalScale({2, 2, 2});
    GameObject* hidden = GameObject::Create("hidden", node);
    // An inactive child shows that the recursive helpers do not skip hidden objects.
    hidden->SetActive(false);
    auto* hiddenSprite = hidden->AddComponent<SpriteRenderer>();
    auto* ownSprite = node->AddComponent<SpriteRenderer>();

    Utility::SetTransformState(node, parent);
    EXPECT_EQ(node->parent(), parent);
    EXPECT_EQ(node->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(node->localScale(), (Vec3{1, 1, 1}));

    Utility::SetOrderInLayerObjAndChild(node, 7);
    EXPECT_EQ(ownSprite->orderInLayer, 7);
    EXPECT_EQ(hiddenSprite->orderInLayer, 7);

    // The name must be defined first, since SetLayerObjAndChild takes a layer name and the test
    // expects number 8.
    Layers::Define(8, "Highlight");
    Utility::SetLayerObjAndChild(node, "Highlight");
    EXPECT_EQ(hidden->layer, 8);
    Utility::SetLayerObjAndChild(nullptr, "Highlight");  // nothing for an absent object
}

struct Config {
    int fps = 0;
};
void from_json(const nlohmann::json& j, Config& c) {
    c.fps = j.at("fps").get<int>();
}

TEST_F(UtilitySceneTest, ToJsonFromResourcesReportsAMissingResourceAndChangesNothing) {
    // Differs from the default 0, so overwriting with an empty Config would be noticed.
    Config config{42};
    EXPECT_FALSE(Utility::ToJsonFromResources(config, "jsontable/no_such_table"));
    EXPECT_EQ(config.fps, 42);
    EXPECT_EQ(errors(), std::vector<std::string>{"No built-in resource at jsontable/no_such_table"});
}

}  // namespace
}  // namespace Quorvane
