// Web commands through NetworkManager against loopback servers: the wire format of the level
// request, how each kind of reply ends the command, and failures reaching the caller.
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "LoopbackServer.h"
#include "ResettingServer.h"
#include "TestCertificates.h"
#include "content/net/NetRequestLevelData.h"
#include "content/net/NetworkManager.h"
#include "engine/GameObject.h"
#include "platform/Device.h"

namespace Quorvane::Testing {
namespace {

using namespace std::chrono_literals;
using Packet = std::shared_ptr<ResPacketLevelData>;

// One level document, used twice: parsed directly for the expected value, and set inside a reply
// for the command to parse.
const char* kLevel = R"({"gid":12,"move_cnt":20,"clear_condition":"BA.C1:12","drop_data":"20,20,20",)"
                     R"("board_data":"TA:BA-TA:BA-TA:BA"})";

// Each test sends level requests through the shared NetworkManager and steps frames until the
// command ends, while real servers answer on threads of their own.
class WebCommandTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The settings are static, so what an earlier test left is wiped first. The certificate
        // file has to follow, or the wipe would take it away too.
        NetworkManager::settings() = {};
        NetworkManager::settings().trustedCertificates = TestCertificates::Get().caFile.string();
        Device().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    void TearDown() override {
        // The case without a network leaves the device unreachable, and tests of another fixture
        // may not set it back.
        Device().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        NetworkManager::settings() = {};
        HeadlessTest::TearDown();
    }
    // Steps frames until the command has ended (the guard only stops a hang).
    void RunUntilEnded(const std::shared_ptr<WebCommandBase>& cmd) {
        // The sleep gives the servers real time; 30 000 rounds of at least 1 ms allow a command 30
        // seconds or more.
        for (int i = 0; i < 30000 && !cmd->finished(); ++i) {
            Step();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(cmd->finished());
    }
    // What the handlers saw. One completion with a null packet differs from no completion at all,
    // so both are kept. The handlers write here by reference, so an Outcome must outlive its
    // command.
    struct Outcome {
        int completions = 0;
        Packet packet;
        std::vector<std::string> failures;
    };
    std::shared_ptr<WebCommandBase> RequestLevel(int level, Outcome& out, bool withFailHandler = true) {
        NetRequestLevelData::Command::FailHandler onFail;
        // Left empty, onFail makes the command report a failure to the completion handler, as a
        // null packet.
        if (withFailHandler) onFail = [&out](const std::string& message) { out.failures.push_back(message); };
        return NetRequestLevelData::Request(
            level,
            [&out](Packet p) {
                ++out.completions;
                out.packet = std::move(p);
            },
            std::move(onFail));
    }
};

TEST_F(WebCommandTest, TheLevelRequestIsAFormPostOfOneFieldHoldingCompactJson) {
    auto server = LoopbackServer::Https();
    server->Reply("/maptool", 200, R"({"result":"true","error":0,"game":[]})");
    server->Start();
    NetworkManager::settings().MapToolURL = server->url("/maptool");
    Outcome out;
    auto cmd = RequestLevel(7, out);
    // Holds as soon as the request is made, before a frame has run.
    EXPECT_TRUE(NetworkManager::Inst()->IsConnecting);
    RunUntilEnded(cmd);
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    // With an Expect header a client may wait for the server's go-ahead before sending the body;
    // none is sent.
    EXPECT_EQ(r.Header("Expect"), "");
    ASSERT_EQ(r.params.size(), 1u);
    EXPECT_EQ(r.params.begin()->first, "commands");
    // The decoded field is compared as text, so the order of keys and the lack of spaces count
    // too. One level is a range whose start and end are both 7.
    EXPECT_EQ(r.params.begin()->second, R"({"cmd":"load","param":{"target":"1","start":7,"end":7}})");
}

TEST_F(WebCommandTest, EachKindOfReplyEndsTheCommandAsItShould) {
    const PacketGameInfo level = nlohmann::json::parse(kLevel).get<PacketGameInfo>();
    struct Case {
        const char* name;
        int status;
        std::string body;
        int completions;
        bool packet;
        int levels;           // documents in the packet
        std::string failure;  // the stop message the caller receives, or ""
    };
    // There are three ways to end. A result of exactly "true" with a readable game gives a packet.
    // Another result in readable JSON, or none, is a failure carrying the error code. A reply that
    // cannot be parsed into a packet completes with null and no failure. The HTTP status does not
    // decide: the 500 reply fails with the code 5 from its body.
    const Case cases[] = {
        {"a level, with white space around the reply", 200,
         std::string(" \r\n\t{\"result\":\"true\",\"error\":0,\"user\":{\"name\":\"dev\"},\"game\":[") + kLevel +
             "]}\n \r\n",
         1, true, 1, ""},
        {"no levels", 200, R"({"result":"true","error":0,"game":[]})", 1, true, 0, ""},
        {"an error reply", 200, R"({"result":"false","error":17,"game":[]})", 0, false, 0,
         "Network Error, error code : 17"},
        {"a reply without result", 200, R"({"error":0,"game":[]})", 0, false, 0, "Network Error, error code : 0"},
        {"a result of another case", 200, R"({"result":"True","error":3})", 0, false, 0,
         "Network Error, error code : 3"},
        {"an error reply with HTTP status 500", 500, R"({"result":"false","error":5})", 0, false, 0,
         "Network Error, error code : 5"},
        {"not JSON", 200, "<html>busy</html>", 1, false, 0, ""},
        {"an empty body", 200, "  \n", 1, false, 0, ""},
        {"game that is not a list", 200, R"({"result":"true","game":{"gid":1}})", 1, false, 0, ""},
        {"a level with a field of the wrong type", 200, R"({"result":"true","game":[{"move_cnt":"many"}]})", 1,
         false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = LoopbackServer::Plain();
        server->Reply("/", c.status, c.body);
        server->Start();
        NetworkManager::Inst()->MapToolURL = server->url("/");
        Outcome out;
        auto cmd = RequestLevel(12, out);
        RunUntilEnded(cmd);
        EXPECT_EQ(out.completions, c.completions);
        EXPECT_EQ(out.packet != nullptr, c.packet);
        if (out.packet) {
            ASSERT_EQ(out.packet->game.size(), static_cast<std::size_t>(c.levels));
            if (c.levels) {
                EXPECT_EQ(out.packet->game[0], level);
            }
        }
        if (c.failure.empty()) {
            EXPECT_TRUE(out.failures.empty());
        } else {
            EXPECT_EQ(out.failures, std::vector<std::string>{c.failure});
            EXPECT_EQ(NetworkManager::Inst()->lastStopMessage(), c.failure);
            EXPECT_FALSE(NetworkManager::Inst()->IsConnecting);
        }
    }
}

TEST_F(WebCommandTest, TransportFailuresStopTheNetworkAndReachTheCaller) {
    ResettingServer resetting;
    auto slow = LoopbackServer::Https();
    // The reply comes after 30 s, far beyond the 300 ms time-out set below, so the time-out ends
    // the command.
    slow->ReplyAfter("/", 30s, R"({"result":"true"})");
    slow->Start();
    auto untrusted = LoopbackServer::Https(TestCertificates::Get().untrusted);
    untrusted->Reply("/", 200, R"({"result":"true"})");
    untrusted->Start();
    auto wrongHost = LoopbackServer::Https(TestCertificates::Get().wrongHost);
    wrongHost->Reply("/", 200, R"({"result":"true"})");
    wrongHost->Start();
    struct Case {
        const char* name;
        std::string url;
        bool reachable;
        std::string failure;  // "" : any message but these fixed ones
    };
    // Other tests reach loopback servers over plain HTTP, but the same to another machine has to
    // fail. The case without a network uses an address that could answer, so only the device's
    // state can stop it.
    const Case cases[] = {
        {"connection reset", resetting.url("/"), true, ""},
        {"no reply within the time-out", slow->url("/"), true, "Timeout"},
        {"an untrusted certificate", untrusted->url("/"), true, ""},
        {"a certificate for another host", wrongHost->url("/"), true, ""},
        {"plain HTTP to another machine", "http://example.com/maptool", true, ""},
        {"no network", slow->url("/"), false, "Network Off"},
    };
    NetworkManager::settings().timeoutMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out case has used this server too, so the test compares counts instead of
        // expecting 0.
        const int slowBefore = slow->requestCount();
        Device().internetReachability =
            c.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
        NetworkManager::Inst()->MapToolURL = c.url;
        Outcome out;
        auto cmd = RequestLevel(3, out);
        RunUntilEnded(cmd);
        EXPECT_EQ(out.completions, 0);
        ASSERT_EQ(out.failures.size(), 1u);
        if (c.failure.empty()) {
            EXPECT_FALSE(out.failures[0].empty());
            EXPECT_NE(out.failures[0], "Timeout");
            EXPECT_NE(out.failures[0], "NetError");
        } else {
            EXPECT_EQ(out.failures[0], c.failure);
        }
        EXPECT_EQ(NetworkManager::Inst()->lastStopMessage(), out.failures[0]);
        EXPECT_FALSE(NetworkManager::Inst()->IsConnecting);
        if (!c.reachable) {
            EXPECT_EQ(slow->requestCount(), slowBefore);  // nothing was sent
        }
    }
    // The first case alone connects here, so a second attempt would make the count 2.
    EXPECT_EQ(resetting.connectionCount(), 1);  // web commands are not retried
}

TEST_F(WebCommandTest, WithoutAFailureHandlerTheHandlerReceivesNull) {
    ResettingServer resetting;
    NetworkManager::settings().MapToolURL = resetting.url("/");
    Outcome out;
    // The reset connection is a failure, yet the one call goes to the completion handler.
    auto cmd = RequestLevel(3, out, /*withFailHandler=*/false);
    RunUntilEnded(cmd);
    EXPECT_EQ(out.completions, 1);
    EXPECT_EQ(out.packet, nullptr);
}

TEST_F(WebCommandTest, HandlersBoundToADestroyedObjectAreSkipped) {
    auto server = LoopbackServer::Plain();
    server->Reply("/ok", 200, R"({"result":"true","game":[]})");
    server->Reply("/error", 200, R"({"result":"false","error":2})");
    server->Start();
    for (const char* path : {"/ok", "/error"}) {
        SCOPED_TRACE(path);
        NetworkManager::Inst()->MapToolURL = server->url(path);
        GameObject* lobby = GameObject::Create("Lobby");
        int calls = 0;
        // Both handlers are bound to the lobby and share one counter: /ok would reach the first
        // and /error the second.
        auto cmd = NetRequestLevelData::Request(
            1, NetRequestLevelData::Command::Handler(lobby, [&calls](Packet) { ++calls; }),
            NetRequestLevelData::Command::FailHandler(lobby, [&calls](const std::string&) { ++calls; }));
        // Goes before a frame has run, so the reply finds its object gone. The command itself
        // still has to finish.
        GameObject::Destroy(lobby);
        RunUntilEnded(cmd);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(WebCommandTest, StoppingTheNetworkEndsTheCommandInFlightAndALateFailureSparesANewerOne) {
    auto server = LoopbackServer::Plain();
    server->ReplyAfter("/held", 30s, R"({"result":"true","game":[]})");
    server->Reply("/error", 200, R"({"result":"false","error":9})");
    server->Start();
    NetworkManager* network = NetworkManager::Inst();

    network->MapToolURL = server->url("/held");
    Outcome stopped;
    auto held = RequestLevel(1, stopped);
    // The server answers on its own thread: give it real time between frames, as RunUntilEnded
    // does (empty frames alone can pass 30 000 of them before the request arrives).
    ASSERT_TRUE(StepUntil(
        [&] {
            // One held request proves that the command has reached the server, so the stop below
            // hits it in flight.
            if (server->heldCount() == 1) return true;
            std::this_thread::sleep_for(1ms);
            return false;
        },
        30000));
    // No frame runs between the stop and the checks: the command has to end inside this call.
    network->StopNetwork("closed by the lobby");
    EXPECT_TRUE(held->finished());
    EXPECT_EQ(stopped.failures, std::vector<std::string>{"closed by the lobby"});
    EXPECT_FALSE(network->IsConnecting);

    // An error reply to an older command does not cancel the command sent after it.
    network->MapToolURL = server->url("/error");
    Outcome older, newer;
    // The address counts at the time of the request: the older command keeps /error although
    // MapToolURL changes before a frame runs.
    auto olderCmd = RequestLevel(2, older);
    network->MapToolURL = server->url("/held");
    auto newerCmd = RequestLevel(3, newer);
    RunUntilEnded(olderCmd);
    EXPECT_EQ(older.failures, std::vector<std::string>{"Network Error, error code : 9"});
    EXPECT_FALSE(newerCmd->finished());
    // Still true, because the newer command is open; a failure with nothing else in flight leaves
    // it false, as in the tests above.
    EXPECT_TRUE(network->IsConnecting);
    // Sends the held reply now instead of after its 30 s.
    server->ReleaseHeld();
    RunUntilEnded(newerCmd);
    EXPECT_EQ(newer.completions, 1);
    ASSERT_NE(newer.packet, nullptr);
    EXPECT_TRUE(newer.failures.empty());
}

}  // namespace
}  // namespace Quorvane::Testing
