// The screen's rectangles in world units, and the components that place objects by them: an
// anchor at a point of the safe area (scaled down, never up, to fit), a cover over the whole
// screen, both following a resize on the next frame.
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "framework/ScreenLayout.h"

namespace Quorvane {
namespace {

using ScreenLayoutTest = Testing::HeadlessTest;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_F(ScreenLayoutTest, TheFittedViewShowsTheDesignAreaAndTheInsetsTakeTheirShareOfIt) {
    struct Case {
        Size2i screen;
        ScreenInsets insets;
        Rect visible, safe;
        ScreenOrientation orientation;
    };
    const Case cases[] = {
        {{1136, 640}, {}, {-568, -320, 1136, 640}, {-568, -320, 1136, 640}, ScreenOrientation::Landscape},
        // 2 units a pixel: the design height fills 320 pixels, the notch takes 40 units at the left.
        {{844, 320},
         {20, 0, 0, 10},
         {-844, -320, 1688, 640},
         {-804, -300, 1648, 620},
         ScreenOrientation::Landscape},
        {{1024, 768}, {}, {-568, -426, 1136, 852}, {-568, -426, 1136, 852}, ScreenOrientation::Landscape},
        // Upright: the 640 width and more height; the status bar and the home indicator inset.
        {{320, 800},
         {0, 0, 40, 20},
         {-320, -800, 640, 1600},
         {-320, -760, 640, 1480},
         ScreenOrientation::Portrait},
        {{768, 1024}, {}, {-426, -568, 852, 1136}, {-426, -568, 852, 1136}, ScreenOrientation::Portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        backend().SetScreenSize(c.screen);
        backend().SetSafeArea(c.insets);
        const ScreenRects rects = ScreenLayout::Fitted();
        ExpectRect(rects.visible, c.visible);
        ExpectRect(rects.safe, c.safe);
        EXPECT_EQ(rects.orientation, c.orientation);
    }
}

TEST_F(ScreenLayoutTest, InsetsWiderThanTheScreenLeaveAnEmptySafeAreaNotANegativeOne) {
    const ScreenRects rects = ScreenLayout::For({100, 100}, {80, 80, -5, 0}, 50, {0, 0});
    EXPECT_EQ(rects.safe.width, 0);
    EXPECT_EQ(rects.safe.height, 100);  // a negative inset counts as none
}

TEST_F(ScreenLayoutTest, AnchoredObjectsKeepTheirCornerAndFitAndFollowAResizeOnTheNextFrame) {
    backend().SetScreenSize({1136, 640});
    GameObject* corner = GameObject::Create("corner");
    corner->AddComponent<ScreenAnchor>()->Place({{1, 0}, {-100, 50}}, {{0.5f, 1}, {0, -40}});
    GameObject* popup = GameObject::Create("popup");
    auto* fit = popup->AddComponent<ScreenAnchor>();
    fit->fitSize = {800, 400};
    fit->Place({0.5f, 0.5f}, {0, 0});
    EXPECT_EQ(corner->position(), (Vec3{468, -270, 0}));
    EXPECT_EQ(popup->localScale().x, 1);  // room enough: never larger than designed

    backend().SetScreenSize({320, 800});  // upright: 640 x 1600 units
    backend().SetSafeArea({0, 0, 20, 0});
    Step();
    EXPECT_EQ(corner->position(), (Vec3{0, 800 - 40 - 40, 0}));
    EXPECT_FLOAT_EQ(popup->localScale().x, 640.0f / 800);
    EXPECT_EQ(popup->position(), (Vec3{0, -20, 0}));
}

TEST_F(ScreenLayoutTest, ACoverFillsTheScreenKeepingItsAspectAndAnUprightContainShowsItWhole) {
    GameObject* cover = GameObject::Create("cover");
    cover->AddComponent<ScreenCover>()->size = {1136, 640};
    GameObject* card = GameObject::Create("card");
    auto* contained = card->AddComponent<ScreenCover>();
    contained->size = {1136, 640};
    contained->containUpright = true;
    struct Case {
        Size2i screen;
        float cover, card;
    };
    const Case cases[] = {
        {{1136, 640}, 1, 1},
        {{844, 390}, 844.0f / 390 * 640 / 1136, 844.0f / 390 * 640 / 1136},  // wider: the width decides
        {{1024, 768}, 852.0f / 640, 852.0f / 640},                           // taller: the height decides
        {{390, 844}, 844.0f / 390 * 640 / 640, 640.0f / 1136},  // upright: the card fits the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        backend().SetScreenSize(c.screen);
        Step();
        EXPECT_NEAR(cover->localScale().x, c.cover, 1e-4f);
        EXPECT_EQ(cover->localScale().x, cover->localScale().y);
        EXPECT_NEAR(card->localScale().x, c.card, 1e-4f);
    }
}

}  // namespace
}  // namespace Quorvane
