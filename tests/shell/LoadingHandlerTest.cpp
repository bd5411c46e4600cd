// The loading cover fades by the frame clock, and a fade that is overtaken never finishes later.
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "shell/LoadingHandler.h"

namespace Quorvane {
namespace {

class LoadingHandlerTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        // The base class has to run first, because it starts the engine in which the objects below
        // are created.
        HeadlessTest::SetUp();
        GameObject* holder = GameObject::Create("Loading");
        GameObject* cover = GameObject::Create("Cover", holder);
        cover->AddComponent<CanvasGroup>();
        cover->SetActive(false);
        loading = holder->AddComponent<LoadingHandler>();
        loading->canvasLoading = Handle<GameObject>(cover);
    }
    LoadingHandler* loading = nullptr;
};

TEST_F(LoadingHandlerTest, FadesInAndOutOverHalfASecondOfFrames) {
    loading->ShowLoading(true);
    EXPECT_TRUE(loading->IsShown());
    EXPECT_FLOAT_EQ(loading->Opacity(), 0);
    // At 1/60 s a frame, 15 frames are 0.25 s, half of the 0.5 s fade, so the opacity should be
    // near 0.5.
    Step(15);
    EXPECT_NEAR(loading->Opacity(), 0.5f, 0.02f);
    Step(15);
    EXPECT_FLOAT_EQ(loading->Opacity(), 1);

    loading->HideLoading(true);
    Step(15);
    EXPECT_TRUE(loading->IsShown());
    EXPECT_NEAR(loading->Opacity(), 0.5f, 0.02f);
    // This makes 31 frames since the hide began, one more than the 30 the fade lasts.
    Step(16);
    EXPECT_FALSE(loading->IsShown());
}

TEST_F(LoadingHandlerTest, ShowingAtOnceOvertakesAFadeOut) {
    loading->ShowLoading(false);
    loading->HideLoading(true);
    Step(10);
    loading->ShowLoading(false);
    // The overtaken fade-out had 20 of its 30 frames left, so 40 more would have let it finish and
    // hide the cover if it were still running.
    Step(40);
    EXPECT_TRUE(loading->IsShown());
    EXPECT_FLOAT_EQ(loading->Opacity(), 1);

    loading->HideLoading(false);
    EXPECT_FALSE(loading->IsShown());
}

}  // namespace
}  // namespace Quorvane
