// The level server against real clients on 127.0.0.1: every malformed or unknown command gets an
// error packet and the server keeps serving; the game's own level request is answered over HTTPS
// at any path; the command line is checked before anything is served.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "HeadlessTest.h"
#include "LevelServer.h"
#include "TestCertificates.h"
#include "content/net/NetRequestLevelData.h"
#include "content/net/NetworkManager.h"

// Runs the level server in three ways: in the test's process under plain HTTP for raw and httplib
// clients, under HTTPS for the game's own NetRequestLevelData, and as a separate executable. The
// fixture writes a folder of good and damaged levels that they all serve, and StartServer binds to
// a free port which the tests read back. Load and Form build the request that most tests send,
// while ConnectFrom and AskFrom work on bare sockets so that a test can choose the client's
// address or stall in the middle of a request.
extern char** environ;

namespace Quorvane::Testing {
namespace {

using namespace std::chrono_literals;
namespace LS = Quorvane::LevelServer;

// A level of three columns (each lists its nine rows).
std::string Level(int gid, int moves) {
    // The 27 cells are joined by "-" with none in front of the first, and read as three columns of
    // nine.
    std::string board;
    for (int i = 0; i < 27; ++i) board += i ? "-TA:BA" : "TA:BA";
    return R"({"gid":)" + std::to_string(gid) + R"(,"move_cnt":)" + std::to_string(moves) +
           R"(,"clear_condition":"BA.C1:12","drop_data":"20,20,20,20,20,0,0,0","board_data":")" + board + "\"}";
}
const std::string kLevelOne = Level(1, 20);
const std::string kLevelTwo = Level(2, 15);

class LevelServerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        levels = userDataDir() / "levels";
        std::filesystem::create_directories(levels);
        Write("1.json", kLevelOne);
        Write("2.json", kLevelTwo);
        // Forty characters end right after the key "clear_condition", before its colon, so the
        // text cannot parse as JSON.
        Write("3.json", kLevelTwo.substr(0, 40));                                 // cut short
        Write("4.json", R"({"gid":4,"move_cnt":"many","clear_condition":"BA.C1:1"})");  // wrong type
        // The name exists but cannot be read as a level; the server has to report it as missing
        // (error 4), not as damaged (error 5).
        std::filesystem::create_directories(levels / "5.json");                    // not a file
        // The settings are static and outlive a test, so they are cleared here and again in
        // TearDown. The test authority is then added so that the game's client accepts the
        // loopback certificate.
        NetworkManager::settings() = {};
        NetworkManager::settings().trustedCertificates = TestCertificates::Get().caFile.string();
    }
    void TearDown() override {
        NetworkManager::settings() = {};
        HeadlessTest::TearDown();
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a server reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(levels / name) << text; }

    std::unique_ptr<LS::Server> StartServer(bool https) {
        LS::Options options;
        options.levels = levels;
        // Port 0 lets the system pick a free port, so tests do not collide with each other or with
        // a running server; server->port() tells which one it was.
        options.port = 0;
        if (https) {
            options.cert = TestCertificates::Get().loopback.certificate.string();
            options.key = TestCertificates::Get().loopback.privateKey.string();
        }
        auto server = std::make_unique<LS::Server>(options);
        std::string error;
        // Binding comes before serving: the port is known and a failure is reported here, before
        // any client tries to connect.
        EXPECT_TRUE(server->Bind(error)) << error;
        server->ServeInBackground();
        return server;
    }

    std::filesystem::path levels;
};

// "load" for levels `start` to `end`.
std::string Load(int start, int end) {
    // Load(1, 2) gives {"cmd":"load","param":{"target":"1","start":1,"end":2}}: the target is text
    // while the two bounds are numbers, the types that the bad cases below swap.
    return R"({"cmd":"load","param":{"target":"1","start":)" + std::to_string(start) +
           ",\"end\":" + std::to_string(end) + "}}";
}

std::string Form(const std::string& commands) { return "commands=" + httplib::detail::encode_query_param(commands); }

TEST_F(LevelServerTest, EveryBadCommandGetsAnErrorPacketAndTheServerKeepsServing) {
    auto server = StartServer(false);
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(30, 0);
    struct Case {
        const char* name;
        std::string body;  // url-encoded form; "GET" sends a GET instead
        int status;
        int error;   // 0: a level reply
        int levels;  // documents in a level reply
    };
    // The error numbers fall into groups: 1 for a request that cannot be read, 2 for an unknown
    // command, 3 for a bad param, 4 for a level that is not there, 5 for one that is there but
    // damaged. 4294967297 is 2^32 + 1, which cut to 32 bits would become 1, an existing level, so
    // a silent truncation would show up as a 200. The range up to 2000000000 does fit in 32 bits
    // and is refused for its length. The range 1 to 3 holds two good levels, yet the damaged third
    // turns the whole reply into an error.
    const Case cases[] = {
        {"one level", Form(Load(2, 2)), 200, 0, 1},
        {"two levels", Form(Load(1, 2)), 200, 0, 2},
        {"no field \"commands\"", "command=" + httplib::detail::encode_query_param(Load(1, 1)), 400, 1, 0},
        {"not JSON", Form("{\"cmd\":\"load\""), 400, 1, 0},
        {"JSON but not an object", Form("[1,2]"), 400, 1, 0},
        {"no cmd", Form(R"({"param":{"start":1,"end":1}})"), 400, 1, 0},
        {"an unknown command", Form(R"({"cmd":"save","param":{"start":1,"end":1}})"), 400, 2, 0},
        {"no param", Form(R"({"cmd":"load"})"), 400, 3, 0},
        {"start as text", Form(R"({"cmd":"load","param":{"target":"1","start":"1","end":1}})"), 400, 3, 0},
        {"target as a number", Form(R"({"cmd":"load","param":{"target":1,"start":1,"end":1}})"), 400, 3, 0},
        {"beyond 32 bits", Form(R"({"cmd":"load","param":{"start":4294967297,"end":4294967297}})"), 400, 3, 0},
        {"end before start", Form(Load(2, 1)), 400, 3, 0},
        {"too many levels", Form(Load(1, 2000000000)), 400, 3, 0},
        {"a level it does not have", Form(Load(99, 99)), 404, 4, 0},
        {"a folder where a level should be", Form(Load(5, 5)), 404, 4, 0},
        {"a level file cut short", Form(Load(3, 3)), 500, 5, 0},
        {"a level with a field of the wrong type", Form(Load(4, 4)), 500, 5, 0},
        {"a range with a damaged level in it", Form(Load(1, 3)), 500, 5, 0},
        {"a GET", "GET", 405, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto res = c.body == "GET" ? client.Get("/")
                                         : client.Post("/", c.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status) << res->body;
        // With exceptions off, a body that is not JSON gives a discarded value, which fails the
        // is_object check and shows the body instead of throwing.
        const auto packet = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(packet.is_object()) << res->body;
        // "result" is the text "true" or "false", not a JSON boolean. "error" has to be present on
        // success too, as 0: the default of -1 makes a missing field fail.
        EXPECT_EQ(packet.value("result", ""), c.error ? "false" : "true");
        EXPECT_EQ(packet.value("error", -1), c.error);
        if (c.error) {
            EXPECT_FALSE(packet.value("message", "").empty());
            EXPECT_FALSE(packet.contains("game"));
        } else {
            ASSERT_TRUE(packet.contains("game") && packet.at("game").is_array());
            EXPECT_EQ(packet.at("game").size(), static_cast<std::size_t>(c.levels));
        }
    }
    // still serving, and a multipart form is read too
    const auto res = client.Post("/", httplib::MultipartFormDataItems{{"commands", Load(1, 1), "", ""}});
    ASSERT_TRUE(res);
    EXPECT_EQ(nlohmann::json::parse(res->body)["game"][0], nlohmann::json::parse(kLevelOne));
}

// A connection from the loopback address `from` ("127.0.0.2") to the server; -1 when refused at
// connect.
int ConnectFrom(const char* from, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // The port stays zero, so the system picks one and only the source address is fixed.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &at.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

// What a client on `from` hears for a valid level request within two seconds: the reply's first
// line, or "" when the connection is closed without one (or nothing comes in time).
std::string AskFrom(const char* from, int port) {
    const int fd = ConnectFrom(from, port);
    if (fd < 0) return "";
    const std::string body = Form(Load(1, 1));
    const std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    // When the server stays silent, recv gives up with -1, which ends the loop below just as a
    // closed connection does.
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string reply;
    // A server that turns the client away may already have closed the connection. MSG_NOSIGNAL
    // makes the send fail in that case, where SIGPIPE would end the whole test program, and the
    // reply stays empty.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t got = 0;
        while (reply.find("\r\n") == std::string::npos && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // Without a line end, find gives npos and substr returns whatever came, which is "" for a
    // refused client.
    return reply.substr(0, reply.find("\r\n"));
}

// Fifty clients (ten on each of five addresses) that trickle their request's first bytes and then
// stall hold no worker for long: a valid request is answered within two seconds all the same.
TEST_F(LevelServerTest, SlowClientsCannotKeepAValidRequestWaiting) {
    auto server = StartServer(false);
    std::vector<int> slow;
    for (int i = 0; i < 50; ++i) {
        const std::string from = "127.0.0." + std::to_string(10 + i % 5);
        const int fd = ConnectFrom(from.c_str(), server->port());
        ASSERT_GE(fd, 0);
        // The nine bytes stop inside the request line, so the server never has a complete request
        // from these clients.
        ASSERT_EQ(::send(fd, "POST / HT", 9, MSG_NOSIGNAL), 9);
        slow.push_back(fd);
    }
    httplib::Client client("127.0.0.1", server->port());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(2, 0);
    const auto res = client.Post("/", Form(Load(1, 1)), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    for (const int fd : slow) ::close(fd);
}

// One address holds sixteen connections at most: past that it is turned away at once while
// another address is still answered, and the places its connections free are taken again.
TEST_F(LevelServerTest, OneAddressCannotTakeEveryConnection) {
    auto server = StartServer(false);
    std::vector<int> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(ConnectFrom("127.0.0.1", server->port()));
        ASSERT_GE(held.back(), 0);
    }
    // The seventeenth connection from this address; the sixteen held ones have sent nothing and
    // count all the same.
    EXPECT_EQ(AskFrom("127.0.0.1", server->port()), "");
    EXPECT_EQ(AskFrom("127.0.0.2", server->port()), "HTTP/1.1 200 OK");
    for (const int fd : held) ::close(fd);
    // The held connections would stay open for two seconds of idling; closed, they free their
    // places as soon as the server sees them go.
    std::string reply;
    // Fifty pauses of 10 ms make half a second, less than the two seconds of idling, so with
    // refusals coming at once it is the closing that frees the places and not the idle limit.
    for (int tries = 0; tries < 50 && reply.empty(); ++tries) {
        std::this_thread::sleep_for(10ms);
        reply = AskFrom("127.0.0.1", server->port());
    }
    EXPECT_EQ(reply, "HTTP/1.1 200 OK");
    // and the server stops with a connection still open
    const int open = ConnectFrom("127.0.0.3", server->port());
    EXPECT_GE(open, 0);
    server.reset();
    ::close(open);
}

TEST_F(LevelServerTest, TheGameLoadsALevelOverHttpsAtAnyPathAndHearsWhenItIsMissing) {
    auto server = StartServer(true);
    // The extra path shows that the server does not tie the level request to "/".
    NetworkManager::Inst()->MapToolURL = server->url() + "maptool/load";
    struct Case {
        int level;
        bool found;
        const char* failure;
    };
    // The number in the message is the packet's error, neither the HTTP status nor the level: the
    // missing level 99 gives 4, the damaged level 4 gives 5.
    for (const Case& c : {Case{2, true, ""}, Case{99, false, "Network Error, error code : 4"},
                          Case{4, false, "Network Error, error code : 5"}}) {
        SCOPED_TRACE(c.level);
        std::shared_ptr<ResPacketLevelData> packet;
        std::vector<std::string> failures;
        // Both callbacks write to locals of this pass, so the request has to finish before the
        // pass ends; the StepUntil below sees to that.
        auto cmd = NetRequestLevelData::Request(
            c.level, [&packet](std::shared_ptr<ResPacketLevelData> p) { packet = std::move(p); },
            [&failures](const std::string& message) { failures.push_back(message); });
        // Frames are stepped because the request advances with them, and the millisecond in each
        // gives the network time. 30000 steps make a guard of at least thirty seconds.
        ASSERT_TRUE(StepUntil([&] {
            std::this_thread::sleep_for(1ms);
            return cmd->finished();
        }, 30000));
        if (c.found) {
            ASSERT_NE(packet, nullptr);
            ASSERT_EQ(packet->game.size(), 1u);
            EXPECT_EQ(packet->game[0], nlohmann::json::parse(kLevelTwo).get<PacketGameInfo>());
            EXPECT_TRUE(failures.empty());
        } else {
            EXPECT_EQ(packet, nullptr);
            EXPECT_EQ(failures, std::vector<std::string>{c.failure});
        }
    }
}

TEST_F(LevelServerTest, TheCommandLineIsCheckedBeforeAnythingIsServed) {
    const std::string dir = levels.string();
    const std::string file = (levels / "1.json").string();
    struct Case {
        std::vector<std::string> args;
        const char* error;  // "" : accepted
    };
    // A level file can stand in for certificate and key, since parsing does not load them; that
    // happens in Bind. "80x" must not pass as 80, and 70000 lies beyond the highest port, 65535.
    // "--version" is accepted without a levels folder.
    const Case cases[] = {
        {{"--levels", dir}, ""},
        {{"--levels", dir, "--port", "0", "--bind", "::1", "--cert", file, "--key", file}, ""},
        {{}, "--levels DIR is required"},
        {{"--version"}, ""},
        {{"--levels", file}, "is not a folder"},
        {{"--levels"}, "--levels needs a value"},
        {{"--levels", dir, "--port", "80x"}, "--port needs a number"},
        {{"--levels", dir, "--port", "70000"}, "--port needs a number"},
        {{"--levels", dir, "--cert", file}, "--cert and --key go together"},
        {{"--levels", dir, "--verbose"}, "unknown argument \"--verbose\""},
    };
    for (const Case& c : cases) {
        LS::Options options;
        std::string error;
        const bool ok = LS::ParseOptions(c.args, options, error);
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << error;
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    LS::Options defaults;
    std::string error;
    ASSERT_TRUE(LS::ParseOptions({"--levels", dir}, defaults, error));
    EXPECT_EQ(defaults.port, 8080);
    EXPECT_EQ(defaults.bind, "127.0.0.1");
    EXPECT_FALSE(defaults.https());

    // a certificate that does not load is refused when binding, not on the first request
    LS::Options broken = defaults;
    // With port 0 a busy 8080 cannot be the reason for the refusal.
    broken.port = 0;
    broken.cert = broken.key = file;
    LS::Server server(broken);
    EXPECT_FALSE(server.Bind(error));
    EXPECT_NE(error.find("cannot load the certificate"), std::string::npos) << error;
}

TEST_F(LevelServerTest, TheExecutableServesTheFolderItIsGiven) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, so the test can read the address
    // the server prints.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string exe = QUORVANE_LEVELSERVER_EXE, dir = levels.string();
    // posix_spawn wants an array of non-const pointers ended by a null. They point into exe and
    // dir, which therefore have to live until the call is made.
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>("--levels"),
                               const_cast<char*>(dir.c_str()), const_cast<char*>("--port"),
                               const_cast<char*>("0"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The test's own copy of the write end has to go, or the read below would never see the end of
    // the pipe if the child exits without printing a line.
    close(out[1]);
    std::string line;
    char ch = 0;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line.push_back(ch);
    close(out[0]);
    // "levelserver: serving the levels of DIR at http://127.0.0.1:PORT/"
    const auto at = line.rfind(':');
    ASSERT_NE(at, std::string::npos) << line;
    const int port = std::atoi(line.c_str() + at + 1);
    EXPECT_NE(line.find(dir), std::string::npos) << line;
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/", Form(Load(1, 1)), "application/x-www-form-urlencoded");
    // The child is ended and waited for before the reply is checked, because a failing ASSERT
    // leaves the function and would leave the server running.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(res) << line;
    EXPECT_EQ(nlohmann::json::parse(res->body)["game"][0]["gid"], 1);
}

}  // namespace
}  // namespace Quorvane::Testing
