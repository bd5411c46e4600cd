// The whole game in a match3 process of its own, started with a content server: packtool
// publishes the built-in tables with the play button's caption changed, an HTTPS server on
// 127.0.0.1 serves the folder it wrote, and the lobby shows the new caption; the next start
// fetches nothing but the index. A content server that cannot be reached asks whether to retry:
// a script answers with `press`, and a question nobody answers is declined, so the game starts on
// its built-in tables with the error logged.
#include <cstdlib>
#include <fstream>

#include "GameFlowFixture.h"
#include "LoopbackServer.h"
#include "Match3Process.h"
#include "TestCertificates.h"
#include "content/packs/PackSettings.h"
#include "engine/PlayerPrefs.h"
#include "shell/ShellStrings.h"

namespace Quorvane::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kCaption = "Round ";
const std::string kBuiltInCaption = "Level ";
const std::string kIndex = "/1.0.0/AssetBundle/JsonData/Android/Android";
const std::string kFallBack = "the built-in tables are used";

class ContentServerGameTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        const fs::path root = dataHome.parent_path();
        const fs::path tables = root / "tables" / "jsontable";
        fs::create_directories(tables);
        for (const char* name : {"config.json", "shop.json"})
            fs::copy_file(fs::path(QUORVANE_SOURCE_DATA) / "jsontable" / name, tables / name);
        json strings = json::parse(std::ifstream(fs::path(QUORVANE_SOURCE_DATA) / "jsontable" / "stringtable.json"));
        for (auto& row : strings["liststringtableRow"])
            if (row["id"] == ShellStrings::LEVEL) row["English"] = kCaption;
        std::ofstream(tables / "stringtable.json") << strings.dump(2);
        const fs::path published = root / "published";
        const std::string command = ShellWord(QUORVANE_PACKTOOL_EXE) + " --version 1.0.0 --platform Android --out " +
                                    ShellWord(published.string()) + " " + ShellWord(tables.string()) + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        server = LoopbackServer::Https();
        server->ServeFolder("/", published);
        server->Start();
        url = server->url("/");
        // the deployment's setting: the server's certificate comes from the test authority
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::SetString(PackSettings::CONTENT_SERVER_CA_FILE, TestCertificates::Get().caFile.string());
        PlayerPrefs::SetStore(nullptr);
    }

    GameRunResult Start(const std::string& script) { return PlayProcess(script, "--content-server " + url); }

    static std::string Caption(const GameRunResult& run) {
        const json state = run.LastState();
        return state.contains("lobby") ? state["lobby"]["play"]["caption"].get<std::string>() : "(not in the lobby)";
    }

    static std::vector<std::string> Answers(const GameRunResult& run) {
        std::vector<std::string> answers;
        for (const json& r : run.Events("question")) {
            EXPECT_EQ(r["message"].get<std::string>().rfind("Android fail : ConnectFailure :: ", 0), 0u) << r;
            answers.push_back(r["answer"]);
        }
        return answers;
    }

    std::unique_ptr<LoopbackServer> server;
    std::string url;
};

TEST_F(ContentServerGameTest, APublishedCaptionReachesTheLobbyAndTheNextStartFetchesOnlyTheIndex) {
    const GameRunResult first = Start(kToLobby);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Caption(first), kCaption) << first.err;
    EXPECT_EQ(server->requestCount(kIndex), 1);
    EXPECT_EQ(server->requestCount(), 3);  // the index, the pack, its manifest
    EXPECT_EQ(first.err.find(kFallBack), std::string::npos) << first.err;

    const GameRunResult second = Start(kToLobby);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Caption(second), kCaption);
    EXPECT_EQ(server->requestCount(), 4);
    EXPECT_EQ(server->requestCount(kIndex), 2);
}

TEST_F(ContentServerGameTest, AnUnreachableServerAsksAScriptAnswersAndAQuestionNobodyAnswersIsDeclined) {
    server.reset();
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {"the script waits for the lobby", kToLobby, {"Cancel"}},
        // a frame is a millisecond apart while the check is out, so the question is open by then
        {"the script retries, then gives up", "frames 600\npress Retry\nframes 600\npress cancel\nscene Lobby\n",
         {"Retry", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRunResult run = Start(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Caption(run), kBuiltInCaption);
        EXPECT_EQ(Answers(run), c.answers);
        EXPECT_NE(run.err.find("www json manifest assetbundle fail - error : ConnectFailure :: "), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(kFallBack), std::string::npos) << run.err;
    }

    // while the question is open nothing else can be pressed
    const GameRunResult refused = Start("frames 600\npress btnPlay\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("\" is open: press Retry or Cancel"), std::string::npos) << refused.err;

    // without a script nobody is there to answer: the run goes on with the built-in tables
    Match3Call call;
    call.dir = dataHome.parent_path();
    call.arguments = "--headless --data-home " + ShellWord(dataHome.string()) + " --trace - --frames 1200 " +
                     "--content-server " + ShellWord(url);
    call.environment["QUORVANE_DATA_DIR"] = content.string();
    const ProgramRun unattended = RunMatch3(call);
    ASSERT_EQ(unattended.status, 0) << unattended.err;
    EXPECT_NE(unattended.out.find(R"("event":"question")"), std::string::npos);
    EXPECT_NE(unattended.out.find(R"("answer":"Cancel")"), std::string::npos);
    EXPECT_NE(unattended.out.find(R"("caption":"Level ")"), std::string::npos) << unattended.out.substr(0, 2000);
    EXPECT_NE(unattended.err.find(kFallBack), std::string::npos) << unattended.err;
}

// Tables that are good JSON but that the table reader refuses (here a duplicate id in config) never
// leave the game without tables: the built-in ones are used, with one error.
TEST_F(ContentServerGameTest, DownloadedTablesTheReaderRefusesGiveWayToTheBuiltInOnes) {
    const fs::path root = dataHome.parent_path();
    const fs::path config = root / "tables" / "jsontable" / "config.json";
    json rows = json::parse(std::ifstream(config));
    rows["listconfigRow"].push_back(rows["listconfigRow"][0]);
    std::ofstream(config) << rows.dump(2);
    const fs::path published = root / "published-duplicate";
    const std::string command = ShellWord(QUORVANE_PACKTOOL_EXE) + " --version 1.0.0 --platform Android --out " +
                                ShellWord(published.string()) + " " + ShellWord(config.parent_path().string()) +
                                " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    server->ServeFolder("/duplicate/", published);

    const GameRunResult run = PlayProcess(kToLobby, "--content-server " + server->url("/duplicate/"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Caption(run), kBuiltInCaption);
    EXPECT_NE(run.err.find("The downloaded data tables could not be read; the built-in tables are used"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace Quorvane::Testing
