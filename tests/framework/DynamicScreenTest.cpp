#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/Debug.h"
#include "framework/DynamicScreen.h"

namespace Quorvane {
namespace {

using DynamicScreenTest = Testing::HeadlessTest;

struct Fields {
    bool refreshEnabled = true;
    float resizeValue = 1, pixelsToUnits = 1;
};

// The size starts at 1, a value that none of the expected fits has, so a fit that never ran would
// be noticed.
Camera* MakeFittedCamera(Fields fields = {}) {
    GameObject* object = GameObject::Create("camera");
    auto* camera = object->AddComponent<Camera>();
    camera->orthographicSize = 1;
    object->AddComponent<DynamicScreen>(fields.refreshEnabled, fields.resizeValue, fields.pixelsToUnits);
    return camera;
}

TEST_F(DynamicScreenTest, TheDesignAreaStaysVisibleOnScreensOfEveryShape) {
    struct Case {
        Size2i screen;
        float resizeValue, pixelsToUnits;
        float expected;
    };
    const Case cases[] = {
        {{1024, 768}, 1, 1, 1136.0f / 1024 * 768 / 640 * 320},    // narrower: the width is kept (426)
        {{1920, 1080}, 1, 1, 320},                                // wider: the height is kept
        {{1136, 640}, 1, 1, 320},                                 // the design aspect itself
        {{2048, 1536}, 1.5f, 1, 1.5f * 426},                      // the resize value scales both cases
        {{2560, 1080}, 2, 100, 2 * 3.2f},                         // units per pixel apply when wider
        {{1200, 1024}, 1, 100, 1136.0f / 1200 * 1024 / 640 * 320},  // ... but not when narrower
        {{1024, 1024}, 1, 1, 568},                                  // square: still held sideways
        // Upright: the design area turned upright (640 x 1136) is kept.
        {{390, 844}, 1, 1, 640.0f / 390 * 844 / 2},  // a tall phone: the 640 width, more height
        {{720, 1280}, 1, 1, 640.0f / 720 * 1280 / 2},
        {{640, 1136}, 1, 1, 568},                    // the upright design aspect itself
        {{768, 1024}, 1, 1, 568},                    // an upright tablet: the 1136 height, more width
        {{1080, 1920}, 1, 100, 640.0f / 1080 * 1920 / 2},  // units per pixel only when wider
        {{768, 1024}, 2, 100, 2 * 5.68f},
    };
    for (const Case& c : cases) {
        backend().SetScreenSize(c.screen);
        Camera* camera = MakeFittedCamera({false, c.resizeValue, c.pixelsToUnits});
        EXPECT_NEAR(camera->orthographicSize, c.expected, 0.01f) << c.screen.width << "x" << c.screen.height;
        EXPECT_TRUE(camera->enabled());
        GameObject::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(DynamicScreenTest, WithRefreshTheCameraIsOffUntilTheNextFrame) {
    backend().SetScreenSize({1024, 768});
    Camera* camera = MakeFittedCamera();
    EXPECT_FALSE(camera->enabled());
    // A disabled camera does not count as the main one, so code that asks for it during this frame
    // gets null.
    EXPECT_EQ(Camera::main(), nullptr);
    Step();
    EXPECT_TRUE(camera->enabled());
    EXPECT_NEAR(camera->orthographicSize, 426, 0.01f);

    // Acting once: a later resize keeps the fit until someone asks for another.
    backend().SetScreenSize({1920, 1080});
    Step();
    EXPECT_NEAR(camera->orthographicSize, 426, 0.01f);
    camera->gameObject()->GetComponent<DynamicScreen>()->Refit();
    // Refit works at once even with refresh on; no step is needed and the camera is not switched
    // off.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 320);
    EXPECT_TRUE(camera->enabled());
}

TEST_F(DynamicScreenTest, WithoutACameraOnTheObjectItSaysSoAndDoesNothing) {
    std::vector<std::string> logged;
    Debug::SetConsoleSink([&](LogType type, const std::string& m, const std::string&) {
        if (type == LogType::Error) logged.push_back(m);
    });
    GameObject* object = GameObject::Create("no camera");
    object->AddComponent<DynamicScreen>();
    Step();
    // The sink refers to the local vector, so it has to be removed before the test returns.
    Debug::SetConsoleSink(nullptr);
    EXPECT_EQ(logged, std::vector<std::string>{"Camera컴포넌트가 게임오브젝트에 없습니다."});
}

}  // namespace
}  // namespace Quorvane
