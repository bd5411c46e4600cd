// The slider takes its value from where its track is pressed and follows a drag along it; a
// press outside the track, or on a button over it, leaves it alone.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

class SliderTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        backend().SetScreenSize({1136, 640});
        Camera* camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->orthographicSize = 320;
        GameObject* object = GameObject::Create("slider");
        object->SetLocalPosition({100, 50, 0});
        object->AddComponent<Button>()->size = {400, 40};
        fill = object->AddComponent<Image>();
        fill->size = {400, 40};
        knob = GameObject::Create("knob", object);
        slider = object->AddComponent<Slider>();
        slider->fill = fill;
        slider->knob = knob;
        slider->AddListener([this](float value) { heard.push_back(value); });
    }
    // The screen point of a design point (the camera shows 1136 x 640 around the origin).
    static Vec2 Screen(float x, float y) { return {568 + x, 320 + y}; }

    Slider* slider = nullptr;
    Image* fill = nullptr;
    GameObject* knob = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, APressSetsTheValueWhereItLandsAndADragFollowsThePointerToTheEnds) {
    backend().PointerDown(Screen(0, 50));  // a quarter along the track
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(knob->localPosition().x, -100.0f);
    backend().PointerMove(Screen(200, 90));  // off the track's height still drags
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    backend().PointerMove(Screen(500, 50));
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    backend().PointerUp(Screen(500, 50));
    Step();
    backend().PointerMove(Screen(-100, 50));
    Step(2);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f})) << "released: no more changes";
}

TEST_F(SliderTest, APressBesideTheTrackOrOnAButtonOverItChangesNothing) {
    slider->SetValueWithoutNotify(0.5f);
    backend().PointerDown(Screen(0, 200));
    Step();
    backend().PointerUp(Screen(0, 200));
    Step();
    GameObject* cover = GameObject::Create("cover");
    cover->SetLocalPosition({100, 50, 0});
    cover->AddComponent<Image>()->orderInLayer = 5;
    cover->AddComponent<Button>()->size = {400, 40};
    backend().PointerDown(Screen(0, 50));
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Quorvane
