/*
 * Checks the order in which callbacks queued from the main thread and a worker run, and that a
 * wait object shared per duration still ends on time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "HeadlessTest.h"
#include "engine/Time.h"
#include "framework/MainThreadQueue.h"
#include "framework/WaitCache.h"

namespace Quorvane {
namespace {

using MainThreadQueueTest = Testing::HeadlessTest;

TEST_F(MainThreadQueueTest, CallbacksRunOnePerFrameInTheOrderAdded) {
    MainThreadQueue::Instance();
    std::vector<std::string> ran;
    MainThreadQueue::AddThread([&] {
        ran.push_back("first");
        MainThreadQueue::AddThread([&] { ran.push_back("added while draining"); });
    });
    std::thread worker([&] { MainThreadQueue::AddThread([&] { ran.push_back("second"); }); });
    // Joining here makes the order certain: "second" is queued before the table callback and
    // before the first Step.
    worker.join();
    MainThreadQueue::AddThread({{"result", "ok"}}, [&](const MainThreadQueue::Table& t) {
        ran.push_back("table " + t.at("result"));
    });
    Step();
    // "table ok" runs in the same frame as "first" although "second" was queued earlier, so table
    // callbacks do not wait their turn among the plain ones.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "table ok"}));
    Step();
    EXPECT_EQ(ran.back(), "second");
    Step();
    EXPECT_EQ(ran.back(), "added while draining");
    EXPECT_EQ(MainThreadQueue::pendingCount(), 0);
    MainThreadQueue::Release();
}

TEST(WaitCacheTest, OneWaitObjectPerExactDuration) {
    EXPECT_EQ(&WaitCache::WaitSeconds(0.1f), &WaitCache::WaitSeconds(0.1f));
    // 0.10000001f is the next float above 0.1f, so durations are matched exactly, without a
    // tolerance.
    EXPECT_NE(&WaitCache::WaitSeconds(0.1f), &WaitCache::WaitSeconds(0.10000001f));
    EXPECT_EQ(&WaitCache::WaitForEndOfFrame(), &WaitCache::WaitForEndOfFrame());
}

Routine UseCachedWait(int64_t* ended) {
    co_await WaitCache::WaitSeconds(0.2f);
    *ended = Time::frameCount();
}

TEST_F(MainThreadQueueTest, ACachedWaitTimesLikeAFreshOne) {
    int64_t ended = -1;
    const int64_t start = Time::frameCount();
    GameObject::Create("owner")->StartRoutine(UseCachedWait(&ended));
    // 0.2 s at 1/60 s per step is 12 frames.
    Step(12);
    EXPECT_EQ(ended, start + 12);
}

}  // namespace
}  // namespace Quorvane
