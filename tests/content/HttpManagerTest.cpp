// HttpManager: pooled loaders, the modes, the settings it hands on, and callers' callbacks
// (on a worker thread, or on the main thread through the queue).
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessTest.h"
#include "HttpTesting.h"
#include "LoopbackServer.h"
#include "ResettingServer.h"
#include "TestCertificates.h"
#include "content/net/HttpManager.h"
#include "framework/MainThreadQueue.h"
#include "framework/ObjectPool.h"

namespace Quorvane::Testing {
namespace {

using namespace std::chrono_literals;
using CallType = HttpManager::E_CallType;

// Drives the shared HttpManager against loopback servers and records each callback in a Callbacks
// object or, for main-thread callbacks, in a local list. Because the manager is a singleton, SetUp
// puts its time-out, retry limit and certificates back before each test, and TearDown waits until
// no loader is at work. The recording callbacks hold a pointer to their Callbacks object, so a
// test has to wait for the reply before that object goes out of scope.
class HttpManagerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Retries follow each other without a pause, so the case with eleven attempts costs no
        // waiting.
        HttpLoader::SetRetryPauseForTesting([](std::chrono::milliseconds) {});
        manager().SetTimeout(HttpLoader::DEFAULT_TIMEOUT_MS);
        manager().SetRetryCount(HttpLoader::DEFAULT_RETRY_MAX);
        manager().SetTrustedCertificates(TestCertificates::Get().caFile.string());
    }
    void TearDown() override {
        // This wait comes before the pause hook is removed, since a loader still retrying could
        // otherwise meet the change halfway.
        EXPECT_TRUE(Eventually([] { return HttpManager::Instance().loadingCount() == 0; }));
        HttpLoader::SetRetryPauseForTesting(nullptr);
        HeadlessTest::TearDown();
    }
    static HttpManager& manager() { return HttpManager::Instance(); }
    static HttpCallbacks Record(Callbacks& seen) { return {seen.Complete(), seen.Fail()}; }
    static bool Pooled(const HttpManager::Loader& loader) { return manager().IsPooled(loader); }
};

TEST_F(HttpManagerTest, EveryModeReturnsTheLoaderAtOnceAndTheCallerReceivesTheReplyOnAWorker) {
    auto server = LoopbackServer::Https();
    server->ReplyAfter("/held", 30s, "{\"ok\":true}");
    server->Start();
    for (CallType type : {CallType::GET, CallType::GET_ASYNC, CallType::POST, CallType::POST_ASYNC}) {
        SCOPED_TRACE(static_cast<int>(type));
        Callbacks seen;
        const int before = server->requestCount();
        auto loader = manager().WebCallByType(server->url("/held"), "{}", type, 7, Record(seen));
        ASSERT_NE(loader, nullptr);
        // Exactly one holds only because the previous pass waited for its loader to come back,
        // which is why each pass ends on a count of zero.
        EXPECT_EQ(manager().loadingCount(), 1u);
        // the reply is held until the test lets it go, so the call has returned without it
        ASSERT_TRUE(Eventually([&] { return server->requestCount() == before + 1; }));
        EXPECT_TRUE(seen.Snapshot().empty());
        EXPECT_TRUE(loader->isLoading());
        server->ReleaseHeld();
        ASSERT_TRUE(seen.WaitFor(1));
        const auto calls = seen.Snapshot();
        EXPECT_TRUE(calls[0].complete);
        EXPECT_EQ(calls[0].text, "{\"ok\":true}");
        EXPECT_NE(calls[0].thread, std::this_thread::get_id());
        EXPECT_EQ(loader->index(), 7);
        // The callback can be seen before the manager has taken the loader back, so the count is
        // awaited, not read once.
        ASSERT_TRUE(Eventually([&] { return manager().loadingCount() == 0; }));
        EXPECT_TRUE(Pooled(loader));
        const bool post = type == CallType::POST || type == CallType::POST_ASYNC;
        EXPECT_EQ(server->requests().back().method, post ? "POST" : "GET");
        // ReleaseHeld has let the old server's reply go, so the next mode gets a new server with a
        // held reply of its own.
        server = LoopbackServer::Https();
        server->ReplyAfter("/held", 30s, "{\"ok\":true}");
        server->Start();
    }
}

TEST_F(HttpManagerTest, LoadersHandedOutLaterGetTheManagersRetryLimitAndTimeOut) {
    struct Case {
        const char* name;
        int retryMax;  // -1: the default
        int timeoutMs;
        bool slowServer;
        // The first try plus the retries: a limit of 2 gives 3 attempts. The slow server expects 1
        // although the default limit is in force, because a time-out is not tried again.
        int expectedAttempts;
        const char* failurePrefix;
    };
    const Case cases[] = {
        {"default retry limit", -1, HttpLoader::DEFAULT_TIMEOUT_MS, false, 11, "ReceiveFailure :: "},
        {"two retries", 2, HttpLoader::DEFAULT_TIMEOUT_MS, false, 3, "ReceiveFailure :: "},
        {"a short time-out", -1, 300, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are made before GetAsync, as it is the loader handed out there that has to
        // carry them.
        manager().SetRetryCount(c.retryMax < 0 ? HttpLoader::DEFAULT_RETRY_MAX : c.retryMax);
        manager().SetTimeout(c.timeoutMs);
        ResettingServer resetting;
        auto slow = LoopbackServer::Plain();
        slow->ReplyAfter("/slow", 30s, "late");
        slow->Start();
        Callbacks seen;
        manager().GetAsync(c.slowServer ? slow->url("/slow") : resetting.url("/"), 0, Record(seen));
        ASSERT_TRUE(seen.WaitFor(1));
        const auto calls = seen.Snapshot();
        EXPECT_FALSE(calls[0].complete);
        // Searching backwards from position 0 makes this a "starts with" test. The empty prefix of
        // the time-out case matches anything, hence the exact check that follows.
        EXPECT_EQ(calls[0].text.rfind(c.failurePrefix, 0), 0u) << calls[0].text;
        if (c.slowServer) {
            EXPECT_EQ(calls[0].text, "");
        }
        EXPECT_EQ(c.slowServer ? slow->requestCount() : resetting.connectionCount(), c.expectedAttempts);
        ASSERT_TRUE(Eventually([&] { return manager().loadingCount() == 0; }));
    }
}

TEST_F(HttpManagerTest, APooledLoaderNeverCallsAnEarlierCallerBack) {
    auto server = LoopbackServer::Plain();
    server->Reply("/a", 200, "first");
    server->Reply("/b", 200, "second");
    server->Start();
    Callbacks first, second;
    auto loaderA = manager().GetAsync(server->url("/a"), 0, Record(first));
    ASSERT_TRUE(first.WaitFor(1));
    // Without this wait the second call could come while the first loader is still out and get a
    // different one, and reuse would go untested.
    ASSERT_TRUE(Eventually([&] { return Pooled(loaderA); }));
    auto loaderB = manager().GetAsync(server->url("/b"), 0, Record(second));
    EXPECT_EQ(loaderA, loaderB);  // the same loader, back from the pool
    ASSERT_TRUE(second.WaitFor(1));
    EXPECT_EQ(second.Snapshot()[0].text, "second");
    EXPECT_EQ(first.Snapshot().size(), 1u);
}

TEST_F(HttpManagerTest, MainThreadCallbacksRunInTheNextFrameOnTheMainThread) {
    MainThreadQueue::Instance();
    auto server = LoopbackServer::Https();
    server->Reply("/ok", 200, "body");
    server->Reply("/broken", 500, "fault");
    server->Start();
    // Needs no lock as long as the callbacks run inside Step on this thread, which the thread ids
    // confirm below.
    std::vector<std::pair<std::string, std::thread::id>> ran;
    auto record = [&](const std::string& what) {
        return [&ran, what](const std::string& text) { ran.emplace_back(what + ":" + text, std::this_thread::get_id()); };
    };
    manager().GetAsync(server->url("/ok"), 0, HttpCallbacks::OnMainThread(record("complete"), record("fail")));
    manager().GetAsync(server->url("/broken"), 0, HttpCallbacks::OnMainThread(record("complete"), record("fail")));
    ASSERT_TRUE(Eventually([] { return MainThreadQueue::pendingCount() == 2; }));
    EXPECT_TRUE(ran.empty());
    Step(2);
    ASSERT_EQ(ran.size(), 2u);
    // The two replies may arrive in either order; sorting puts "complete:" ahead of "fail:"
    // whichever came first.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran[0].first, "complete:body");
    EXPECT_EQ(ran[1].first.rfind("fail:ProtocolError :: ", 0), 0u) << ran[1].first;
    for (const auto& r : ran) EXPECT_EQ(r.second, std::this_thread::get_id());
    MainThreadQueue::Release();
}

}  // namespace
}  // namespace Quorvane::Testing
