// From the publisher to the data tables: packtool publishes the built-in tables with one string
// changed, an HTTPS server on 127.0.0.1 serves the folder it wrote as it is, and a start with that
// content server downloads the packs and reads its tables from them. The next start downloads
// nothing but the index; a content server that cannot be reached leaves the built-in tables.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "HeadlessTest.h"
#include "LoopbackServer.h"
#include "content/GameConfig.h"
#include "content/packs/AssetBundleManager.h"
#include "content/packs/PackArchive.h"
#include "content/net/HttpManager.h"
#include "content/packs/PackSettings.h"
#include "engine/PlayerPrefs.h"
#include "framework/TableManager.h"

namespace Quorvane::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kOkId = 1;
const std::string kChanged = "Okay from the packs";

class PackEndToEndTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // the built-in tables with one string changed, published with the tool
        const fs::path tables = userDataDir() / "source" / "jsontable";
        fs::create_directories(tables);
        for (const char* name : {"config.json", "shop.json"})
            fs::copy_file(fs::path(QUORVANE_SOURCE_DATA) / "jsontable" / name, tables / name);
        nlohmann::json strings =
            nlohmann::json::parse(std::ifstream(fs::path(QUORVANE_SOURCE_DATA) / "jsontable" / "stringtable.json"));
        for (auto& row : strings["liststringtableRow"])
            if (row["id"] == kOkId) row["English"] = kChanged;
        std::ofstream(tables / "stringtable.json") << strings.dump(2);

        const fs::path out = userDataDir() / "published";
        const std::string command = "'" + std::string(QUORVANE_PACKTOOL_EXE) + "' --version 1.0.0 --platform Android --out '" +
                                    out.string() + "' '" + tables.string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_EQ(std::system(("'" + std::string(QUORVANE_PACKTOOL_EXE) + "' --check '" + out.string() + "' >/dev/null").c_str()), 0);

        server = LoopbackServer::Https();
        server->ServeFolder("/", out);
        server->Start();
        PlayerPrefs::SetString(PackSettings::CONTENT_SERVER_CA_FILE, TestCertificates::Get().caFile.string());
    }

    void TearDown() override {
        AssetBundleManager::Release();
        TableManager::Release();
        GameConfig::httpURL.clear();
        AssetBundleLoaderBase::SetDecryptKey(AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY);
        HttpManager::Instance().SetTrustedCertificates("");
        server.reset();
        HeadlessTest::TearDown();
    }

    // One start of the game: settings, the pack update (frames stepped, a moment apart so the
    // downloads can arrive), then the tables. Returns the English text of the "OK" string.
    std::string Start(const std::string& contentServer) {
        AssetBundleManager::Release();
        TableManager::Release();
        // the released objects go at the end of the frame (and a scene singleton's object that
        // goes releases whichever instance is registered then)
        Step();
        EXPECT_EQ(PackSettings::Apply(contentServer), "");
        AssetBundleManager::Instance()->Initialize();
        std::optional<bool> updated;
        AssetBundleManager::Instance()->UpdateContent([&](bool fromPacks) { updated = fromPacks; });
        questions = 0;
        for (int frame = 0; frame < 10000 && !updated; ++frame) {
            // the player declines every retry
            if (backend().AnswerMessageBox(false)) ++questions;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(updated.has_value()) << "the pack update never ended";
        fromPacks = updated.value_or(false);
        EXPECT_TRUE(TableManager::Instance()->LoadAllData([] {}));
        const Table_stringtableRow* row = TableManager::Instance()->GetstringtableRow(kOkId);
        return row ? row->English : "";
    }

    std::unique_ptr<LoopbackServer> server;
    bool fromPacks = false;
    int questions = 0;
};

TEST_F(PackEndToEndTest, APublishedChangeReachesTheTablesAndTheNextStartDownloadsNothing) {
    EXPECT_EQ(Start(server->url("/")), kChanged);
    EXPECT_TRUE(fromPacks);
    const std::string base = "/1.0.0/AssetBundle/JsonData/Android/";
    EXPECT_EQ(server->requestCount(base + "Android"), 1);
    EXPECT_EQ(server->requestCount(base + "jsontable"), 1);
    EXPECT_EQ(server->requestCount(base + "jsontable.manifest"), 1);

    const int before = server->requestCount();
    EXPECT_EQ(Start(server->url("/")), kChanged);
    EXPECT_TRUE(fromPacks);
    EXPECT_EQ(server->requestCount(), before + 1);  // the index only
    EXPECT_EQ(server->requestCount(base + "Android"), 2);
}

TEST_F(PackEndToEndTest, AStoredTableThatDoesNotParseGivesWayToTheBuiltInOne) {
    ASSERT_EQ(Start(server->url("/")), kChanged);
    // the stored pack still opens, but its string table is cut short
    AssetBundleLoaderJsonData* loader = AssetBundleManager::Instance()->assetBundleLoaderJsonData.get();
    const fs::path stored = loader->localPath() / "jsontable";
    std::string error;
    auto archive = PackArchive::Open(loader->DecryptFile(stored).value_or(""), error);
    ASSERT_TRUE(archive) << error;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& path : archive->paths())
        entries.emplace_back(path, path.ends_with("/stringtable.json") ? archive->Entry(path)->substr(0, 40)
                                                                       : *archive->Entry(path));
    ASSERT_TRUE(loader->EncryptFile(PackArchive::Build(entries), stored));

    EXPECT_EQ(Start(server->url("/")), "OK");
    EXPECT_TRUE(fromPacks);
    EXPECT_TRUE(std::any_of(errors().begin(), errors().end(), [](const std::string& e) {
        return e.find("The downloaded table stringtable is not valid JSON") != std::string::npos;
    }));
}

TEST_F(PackEndToEndTest, WithoutAReachableContentServerTheBuiltInTablesAreUsed) {
    const std::string url = server->url("/");
    server.reset();
    EXPECT_EQ(Start(url), "OK");
    EXPECT_FALSE(fromPacks);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(std::any_of(errors().begin(), errors().end(), [](const std::string& e) {
        return e.find("the built-in tables are used") != std::string::npos;
    }));
    // no content server at all: nothing is asked and nothing logged
    const std::size_t errorsBefore = errors().size();
    EXPECT_EQ(Start(""), "OK");
    EXPECT_FALSE(fromPacks);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(errors().size(), errorsBefore);
}

TEST_F(PackEndToEndTest, RefusedSettingsLeaveTheContentServerOff) {
    const struct {
        const char* url;
        const char* key;
    } cases[] = {
        {"http://example.com", nullptr},       // plain HTTP beyond the loopback address
        {"ftp://127.0.0.1/packs", nullptr},    // not a web address
        {nullptr, "short"},                    // a key text that does not give 16 bytes
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetString(PackSettings::CONTENT_PACK_KEY, c.key ? c.key : AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY);
        const std::string url = c.url ? c.url : server->url("/");
        EXPECT_NE(PackSettings::Apply(url), "") << url;
        EXPECT_EQ(GameConfig::httpURL, "") << url;
        ASSERT_FALSE(errors().empty()) << url;
        EXPECT_TRUE(errors().back().starts_with("No content server for this run, the built-in tables are used: "))
            << errors().back();
    }
    EXPECT_EQ(server->requestCount(), 0);
    EXPECT_EQ(AssetBundleLoaderBase::decryptKey(), AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY);
    // a stored address is used when the run names none
    PlayerPrefs::SetString(PackSettings::CONTENT_PACK_KEY, AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY);
    PlayerPrefs::SetString(PackSettings::CONTENT_SERVER_URL, server->url("/"));
    EXPECT_EQ(PackSettings::Apply(), "");
    EXPECT_EQ(GameConfig::httpURL + "/", server->url("/"));
}

}  // namespace
}  // namespace Quorvane::Testing
