// HttpLoader against real servers on 127.0.0.1: replies, failures and their texts, retries,
// busy loaders and the time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "HttpTesting.h"
#include "LoopbackServer.h"
#include "ResettingServer.h"
#include "TestCertificates.h"
#include "content/net/HttpLoader.h"

namespace Quorvane::Testing {
namespace {

using namespace std::chrono_literals;

// Drives HttpLoader and HttpRequest through real exchanges with servers on this machine and checks
// how each call ends. The fixture hooks the loader's retry pause so that the pauses can be
// counted, and builds loaders that accept the test certificates and record their callbacks.
// Several tests run one scenario by both the blocking and the asynchronous path, wait for the
// first callback, then drop the loader before taking the snapshot, so that a stray second callback
// would be counted. The last two tests go below the loader, to the URL check and the body limit of
// a single request.
class HttpLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpLoader::SetRetryPauseForTesting([this](std::chrono::milliseconds pause) {
            // The hook can run on a loader's worker thread while the test thread is busy
            // elsewhere, hence the lock around the list.
            std::lock_guard<std::mutex> lock(pausesLock);
            pauses.push_back(pause);
        });
    }
    // The hook captures this fixture and is set on the class, not on one loader, so it has to be
    // taken out before the fixture dies or a later retry would write into a destroyed object.
    void TearDown() override { HttpLoader::SetRetryPauseForTesting(nullptr); }

    std::shared_ptr<HttpLoader> MakeLoader(const std::string& url) {
        auto loader = std::make_shared<HttpLoader>(url);
        loader->SetTrustedCertificates(TestCertificates::Get().caFile.string());
        callbacks.Attach(*loader);
        return loader;
    }
    // A loader whose callbacks record into `seen` rather than into the fixture's own.
    std::shared_ptr<HttpLoader> MakeLoader(const std::string& url, Callbacks& seen) {
        auto loader = MakeLoader(url);
        // The one-argument overload has already attached the fixture's callbacks, so this call
        // must come second for `seen` to be the one that records.
        seen.Attach(*loader);
        return loader;
    }
    // A started server that holds every reply to /slow for 30 s, far past any time-out here.
    static std::unique_ptr<LoopbackServer> SlowServer(const std::string& body) {
        auto server = LoopbackServer::Https();
        server->ReplyAfter("/slow", 30s, body);
        server->Start();
        return server;
    }

    Callbacks callbacks;
    std::mutex pausesLock;
    std::vector<std::chrono::milliseconds> pauses;
};

// One call by the blocking or the asynchronous path.
void Get(HttpLoader& loader, bool async, int index) {
    if (async)
        loader.GetAsync(index);
    else
        loader.Get(index);
}
void Post(HttpLoader& loader, bool async, int index, const std::string& body) {
    if (async)
        loader.PostAsync(index, body);
    else
        loader.Post(index, body);
}

TEST_F(HttpLoaderTest, EachCallEndsInOneCallbackWithTheBodyOrTheFailureText) {
    const TestCertificates& certs = TestCertificates::Get();
    struct Case {
        const char* name;
        const CertificateFiles* certificate;  // null: plain HTTP
        int status;
        bool completes;
        // Left empty for the cases that complete, where it is never looked at.
        const char* asyncPrefix;  // how the asynchronous failure text begins
    };
    const Case cases[] = {
        {"plain HTTP on this machine", nullptr, 200, true, ""},
        {"HTTPS with the loopback certificate", &certs.loopback, 200, true, ""},
        {"a 500 reply", &certs.loopback, 500, false, "ProtocolError :: "},
        {"a certificate for another host", &certs.wrongHost, 200, false, "TrustFailure :: "},
        {"a certificate of an untrusted authority", &certs.untrusted, 200, false, "TrustFailure :: "},
    };
    // Five cases by two paths make ten exchanges, each with a server of its own, so request counts
    // never carry over from one to the next.
    for (const Case& c : cases) {
        for (bool async : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (async ? ", asynchronous" : ", blocking"));
            auto server = c.certificate ? LoopbackServer::Https(*c.certificate) : LoopbackServer::Plain();
            server->Reply("/data", c.status, "{\"answer\":42}");
            server->Start();
            // Declared outside the inner block so that it outlives the loader and can still be
            // read once the worker is gone.
            Callbacks seen;
            {
                auto loader = MakeLoader(server->url("/data"), seen);
                Get(*loader, async, 3);
                ASSERT_TRUE(seen.WaitFor(1));
                // Checked straight after the wait: by the time a callback has been seen, the
                // loader must already count as idle.
                EXPECT_FALSE(loader->isLoading());
                EXPECT_EQ(loader->index(), 3);
            }  // the loader's worker has finished here
            const auto calls = seen.Snapshot();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].complete, c.completes);
            if (c.completes) {
                EXPECT_EQ(calls[0].text, "{\"answer\":42}");
            } else {
                EXPECT_FALSE(calls[0].text.empty());
                // only the asynchronous path names the failure kind
                EXPECT_EQ(calls[0].text.rfind(c.asyncPrefix, 0) == 0, async) << calls[0].text;
            }
            // neither a 500 nor a refused certificate is retried
            EXPECT_LE(server->requestCount(), 1);
        }
    }
    // The list is not cleared between cases, so this one check covers all ten exchanges.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(HttpLoaderTest, PlainHttpToAnotherMachineIsRefusedWithoutSendingAnything) {
    for (const char* url : {"http://example.com/data", "http://10.0.0.1:8080/", "ftp://127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        Callbacks seen;
        auto loader = MakeLoader(url, seen);
        loader->GetAsync(0);
        ASSERT_TRUE(seen.WaitFor(1));
        const auto calls = seen.Snapshot();
        EXPECT_FALSE(calls[0].complete);
        // Picks the expected failure kind by scheme alone. The ftp address points at loopback and
        // is still refused, but as an unknown error, since only the two http addresses count as
        // insecure.
        const bool plainHttp = std::string(url).rfind("http:", 0) == 0;
        EXPECT_EQ(calls[0].text.rfind(plainHttp ? "InsecureUrl :: " : "UnknownError :: ", 0), 0u) << calls[0].text;
    }
}

TEST_F(HttpLoaderTest, APostSendsItsBodyAsJson) {
    auto server = LoopbackServer::Https();
    server->Reply("/post", 200, "ok");
    server->Start();
    for (bool async : {false, true}) {
        Callbacks seen;
        auto loader = MakeLoader(server->url("/post"), seen);
        Post(*loader, async, 1, "{\"n\":1}");
        ASSERT_TRUE(seen.WaitFor(1));
        EXPECT_TRUE(seen.Snapshot()[0].complete);
    }
    const auto requests = server->requests();
    // One server takes both rounds, so two requests mean one from each path.
    ASSERT_EQ(requests.size(), 2u);
    for (const RecordedRequest& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.body, "{\"n\":1}");
        EXPECT_EQ(r.contentType, "application/json");
        // Without an Expect header the client does not ask the server for a go-ahead before it
        // sends the body.
        EXPECT_EQ(r.Header("Expect"), "");
        EXPECT_EQ(r.Header("Authorization"), "");
    }
}

TEST_F(HttpLoaderTest, AServerThatKeepsResettingIsTriedElevenTimesTwoHundredMillisecondsApart) {
    ResettingServer server;
    auto loader = MakeLoader(server.url("/data"));
    // Ten retries come on top of the first attempt, which gives the eleven connections and ten
    // pauses checked below.
    loader->SetRetryCount(10);
    loader->GetAsync(0);
    ASSERT_TRUE(callbacks.WaitFor(1));
    EXPECT_EQ(server.connectionCount(), 11);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(10, 200ms));
    // Dropping the loader first lets its worker finish, so a callback sent for one of the earlier
    // attempts could not slip past the count.
    loader.reset();
    const auto calls = callbacks.Snapshot();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].complete);
    EXPECT_EQ(calls[0].text.rfind("ReceiveFailure :: ", 0), 0u) << calls[0].text;
}

TEST_F(HttpLoaderTest, FailuresOtherThanSendingAndReceivingAreNotRetried) {
    // A port nothing listens on: the connection is refused.
    int closedPort;
    {
        // The probe serves only to obtain a port number. It is destroyed at the end of this block,
        // before the loader connects, so the port is closed again by then.
        auto probe = LoopbackServer::Plain();
        closedPort = probe->port();
    }
    auto loader = MakeLoader("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    loader->GetAsync(0);
    ASSERT_TRUE(callbacks.WaitFor(1));
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(callbacks.Snapshot()[0].text.rfind("ConnectFailure :: ", 0), 0u);
}

TEST_F(HttpLoaderTest, ABlockingCallThatFailsReportsOnceAndIsNeverRetried) {
    ResettingServer server;
    auto loader = MakeLoader(server.url("/data"));
    loader->Get(0);
    // No wait is needed here: the blocking call delivers its callback before it returns.
    const auto calls = callbacks.Snapshot();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].complete);
    // The separator belongs to the failure kind that the asynchronous path puts in front, so its
    // absence shows that the blocking path reports the bare message.
    EXPECT_EQ(calls[0].text.find(" :: "), std::string::npos) << calls[0].text;
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(HttpLoaderTest, APostWhoseBodyCannotBeWrittenEndsInAFailureCallback) {
    ResettingServer server;  // resets while the body is still going out
    // 8 << 20 is 8,388,608 bytes, large enough that the reset arrives before the whole body has
    // been handed over.
    const std::string body(8 << 20, 'x');
    for (bool async : {false, true}) {
        Callbacks seen;
        auto loader = MakeLoader(server.url("/post"), seen);
        // With no retries, the first reset is also the final result on the asynchronous path.
        loader->SetRetryCount(0);
        Post(*loader, async, 0, body);
        ASSERT_TRUE(seen.WaitFor(1));
        loader.reset();
        const auto calls = seen.Snapshot();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].complete);
        if (async) {
            // Both kinds are accepted because the timing decides whether the reset is noticed
            // while writing the body or while reading the reply.
            const bool sendOrReceive = calls[0].text.rfind("SendFailure :: ", 0) == 0 ||
                                       calls[0].text.rfind("ReceiveFailure :: ", 0) == 0;
            EXPECT_TRUE(sendOrReceive) << calls[0].text;
        }
    }
}

TEST_F(HttpLoaderTest, ASecondCallOnABusyLoaderIsDropped) {
    auto server = SlowServer("done");
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "blocking");
        Callbacks seen;
        auto loader = MakeLoader(server->url("/slow"), seen);
        const int before = server->requestCount();
        // Only the blocking round needs a thread, since that call stays inside Get until the
        // server lets the reply go. The lambda holds its own reference to the loader.
        std::thread first;
        if (async)
            loader->GetAsync(1);
        else
            first = std::thread([loader] { loader->Get(1); });
        // The first request must have reached the server before the second call is made; otherwise
        // the second could win and become the call in progress.
        ASSERT_TRUE(Eventually([&] { return server->heldCount() == 1; }));
        Get(*loader, async, 2);  // the blocking call returns at once
        // A dropped call must not overwrite the index of the one still running.
        EXPECT_EQ(loader->index(), 1);
        server->ReleaseHeld();
        ASSERT_TRUE(seen.WaitFor(1));
        // Joined before the loader is reset, so that the thread's reference is gone and the reset
        // really ends the loader. In the asynchronous round no thread was started and there is
        // nothing to join.
        if (first.joinable()) first.join();
        loader.reset();
        EXPECT_EQ(seen.Snapshot().size(), 1u);
        EXPECT_EQ(server->requestCount() - before, 1);
        server = SlowServer("done");  // held replies are released for good; start afresh
    }
}

TEST_F(HttpLoaderTest, TheTimeOutEndsTheCallWithAnEmptyFailureText) {
    auto server = SlowServer("too late");
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "blocking");
        Callbacks seen;
        auto loader = MakeLoader(server->url("/slow"), seen);
        // 300 milliseconds against a reply held for 30 seconds, so the time-out always comes
        // first.
        loader->SetTimeout(300);
        Get(*loader, async, 0);
        ASSERT_TRUE(seen.WaitFor(1));
        EXPECT_FALSE(loader->isLoading());
        loader.reset();  // the aborted exchange's own ending says nothing more
        const auto calls = seen.Snapshot();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].complete);
        // The empty text sets a time-out apart from the other failures, which carry a message.
        EXPECT_EQ(calls[0].text, "");
    }
    // Both rounds share this server, so two requests are one per path.
    EXPECT_EQ(server->requestCount(), 2);  // no retries
}

TEST_F(HttpLoaderTest, ATimeOutAfterTheCallEndedChangesNothing) {
    auto server = LoopbackServer::Plain();
    server->Reply("/data", 200, "body");
    server->Start();
    auto loader = MakeLoader(server->url("/data"));
    loader->Get(0);
    // Calls the time-out handler directly, standing for a timer that fires late. The finished call
    // must keep its single successful callback and gain no failure.
    loader->OnRequestTimeout();
    EXPECT_FALSE(loader->isLoading());
    const auto calls = callbacks.Snapshot();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].complete);
}

// A time-out that fires while a reply is arriving: of the two, exactly one ends the call. The
// timer here fires over and over from a thread of its own, so that across the calls it meets the
// replies at every moment of their ending.
TEST_F(HttpLoaderTest, ATimeOutRacingAReplyEndsTheCallInExactlyOneCallback) {
    auto server = LoopbackServer::Plain();
    server->Reply("/data", 200, "body");
    server->Start();
    Callbacks seen;
    auto loader = MakeLoader(server->url("/data"), seen);
    std::atomic<bool> calling{true};
    std::atomic<int> started{0};
    std::thread timer([&] {
        // `last` remembers the call already fired at, so each value of `started` that the thread
        // sees gets one time-out and the thread then spins until the next call begins.
        for (int last = 0; calling;) {
            // Each call gets a while to reach its reply before the timer starts firing at it.
            const int now = started.load();
            if (now == last) continue;
            // Spreads the delay between 0 and 399 microseconds: call 1 waits 7, call 57 waits 399,
            // and call 58 wraps round to 6.
            std::this_thread::sleep_for(std::chrono::microseconds(now * 7 % 400));
            loader->OnRequestTimeout();
            last = now;
        }
    });
    constexpr int kCalls = 1500;
    for (int i = 0; i < kCalls; ++i) {
        loader->GetAsync(i);
        // Published only after GetAsync, so the timer does not aim at a call that has not begun.
        started = i + 1;
        // The callbacks add up over the whole run, so call i is finished when i + 1 of them have
        // arrived.
        ASSERT_TRUE(seen.WaitFor(static_cast<std::size_t>(i) + 1)) << "call " << i << " never ended";
        while (loader->isLoading()) std::this_thread::yield();
    }
    calling = false;
    // The timer thread uses the loader through a reference to the local pointer, so it must have
    // stopped before the reset below.
    timer.join();
    loader.reset();  // waits for its workers: a late second ending would be counted by now
    const auto calls = seen.Snapshot();
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(kCalls));
    // Both outcomes have to occur at least once; if the reply or the time-out won every time, the
    // run would not have exercised the race.
    EXPECT_GT(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.complete; }), 0);
    EXPECT_GT(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return !c.complete; }), 0);
}

TEST(HttpRequestTest, PlainHttpIsOnlyForLoopbackAddresses) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://cdn.example/x", true},   {"http://127.0.0.1:8080/x", true}, {"http://127.1.2.3/x", true},
        {"http://localhost/x", true},      {"http://[::1]:80/x", true},       {"http://cdn.example/x", false},
        {"http://127.0.0.1.evil/x", false}, {"ftp://127.0.0.1/x", false},     {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpRequest::CheckUrl(c.url).ok(), c.allowed) << c.url;
}

TEST(HttpRequestTest, ABodyIsTakenByteForByteUpToItsLimit) {
    std::string bytes = "PK\x03\x04";
    // The explicit length is needed because the literal starts with a zero byte, at which a plain
    // conversion would stop. The 8 bytes include the literal's closing zero, so the body holds
    // zero bytes at two places.
    bytes += std::string("\0\xff\x80 zip", 8);
    bytes += std::string(200, '\x7f');
    auto server = LoopbackServer::Plain();
    server->Reply("/pack", 200, bytes, "application/octet-stream");
    server->Start();
    // The body is 4 + 8 + 200 = 212 bytes. A limit of 212 must let it through whole, and 211 must
    // refuse it, so the limit itself is still allowed.
    for (const long long limit : {static_cast<long long>(bytes.size()), static_cast<long long>(bytes.size()) - 1}) {
        HttpRequestSpec spec;
        spec.url = server->url("/pack");
        spec.maxBodyBytes = limit;
        const HttpResponse response = HttpRequest(spec).GetResponse(10s);
        if (limit == static_cast<long long>(bytes.size())) {
            ASSERT_TRUE(response.ok()) << response.message;
            EXPECT_EQ(response.body, bytes);
        } else {
            EXPECT_EQ(response.status, WebExceptionStatus::MessageLengthLimitExceeded) << response.message;
            // A body over the limit is dropped entirely; the caller never gets a truncated part.
            EXPECT_TRUE(response.body.empty());
        }
    }
}

}  // namespace
}  // namespace Quorvane::Testing
