// Publishing tables as packs and checking a published folder.
#include <gtest/gtest.h>

#include <fstream>

#include "content/packs/PackArchive.h"
#include "content/packs/PackPublisher.h"

namespace Quorvane {
namespace {

namespace fs = std::filesystem;

// Lays out a small source tree in a temporary folder and a request that publishes it. The tests
// publish that request, or a changed copy, then read, damage or check what lands under `out`. Each
// test gets its own fixture object, but the folder path is the same for the whole process, so
// SetUp has to start from an empty one.
class PackPublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::path(::testing::TempDir()) / ("packpublisher-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "src" / "jsontable");
        fs::create_directories(root / "src" / "shared");
        std::ofstream(root / "src" / "jsontable" / "config.json") << R"({"listconfigRow":[]})";
        // Must stay out of the pack: the first test expects config.json as the pack's only path.
        std::ofstream(root / "src" / "jsontable" / "config.json.meta") << "skipped";
        std::ofstream(root / "src" / "shared" / "words.json") << "{}";
        request.out = root / "out";
        // The `/ ""` leaves a trailing separator, so filename() of this path is empty; the pack
        // must still come out as "jsontable".
        request.folders = {root / "src" / "jsontable" / "", root / "src" / "shared"};
        request.dependencies = {{"jsontable", {"shared"}}};
    }
    void TearDown() override { fs::remove_all(root); }
    // SetUp sets neither version nor platform, so 1.0.0 and Android here are the request's
    // defaults.
    fs::path Served(const std::string& file) const { return root / "out/1.0.0/AssetBundle/JsonData/Android" / file; }

    fs::path root;
    PackPublisher::Request request;
};

TEST_F(PackPublisherTest, APublishedFolderChecksWholeAndRepublishingChangesNoByte) {
    std::string error;
    ASSERT_TRUE(PackPublisher::Publish(request, error)) << error;
    for (const char* file : {"Android", "jsontable", "jsontable.manifest", "shared", "shared.manifest"})
        EXPECT_TRUE(fs::is_regular_file(Served(file))) << file;
    std::ifstream served(Served("jsontable"), std::ios::binary);
    auto pack = PackArchive::Open(std::string((std::istreambuf_iterator<char>(served)), {}), error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->paths(), std::vector<std::string>{"Assets/WorkAssets/AssetBundle/Resource/jsontable/config.json"});
    int packs = 0;
    // An empty list means no problem was found. Five files are served but two packs counted: the
    // manifests and the index "Android" are left out.
    EXPECT_EQ(PackPublisher::Check(request.out, &packs), std::vector<std::string>{});
    EXPECT_EQ(packs, 2);

    // Read into memory before publishing again, since the second run writes to the same path.
    std::ifstream a(Served("jsontable"), std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(a)), {});
    ASSERT_TRUE(PackPublisher::Publish(request, error)) << error;
    std::ifstream b(Served("jsontable"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(b)), {}), first);
}

TEST_F(PackPublisherTest, TheCheckNamesWhatIsWrong) {
    std::string error;
    const struct {
        const char* file;
        std::string content;  // empty: the file is deleted
        const char* problem;
    } cases[] = {
        {"jsontable", "", "jsontable: missing"},
        {"jsontable", "garbage", "jsontable: the pack is not a whole zip archive"},
        {"jsontable.manifest", "", "jsontable: no manifest"},
        {"jsontable.manifest", "    Hash: 00000000000000000000000000000000\n", "does not carry the index's hash"},
        {"Android", "garbage", "abm_ is null (the index pack is unreadable)"},
        {"Android", "", "abm_ is null (no index pack)"},
    };
    for (const auto& c : cases) {
        // Publishing anew repairs the damage of the case before, so each case has one fault only.
        ASSERT_TRUE(PackPublisher::Publish(request, error)) << error;
        if (c.content.empty()) fs::remove(Served(c.file));
        else std::ofstream(Served(c.file), std::ios::trunc) << c.content;
        const auto problems = PackPublisher::Check(request.out);
        // Exactly one: a deleted jsontable, for example, must not be reported a second time
        // through its manifest or the index.
        ASSERT_EQ(problems.size(), 1u) << c.file << ": " << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    // packs that depend on each other
    request.dependencies["shared"] = {"jsontable"};
    // Publish accepts the cycle; it is Check that reports it, once for the pair and not once per
    // direction.
    ASSERT_TRUE(PackPublisher::Publish(request, error)) << error;
    EXPECT_EQ(PackPublisher::Check(request.out),
              std::vector<std::string>{"1.0.0/AssetBundle/JsonData/Android: AssetBundle dependency each other [ jsontable , shared ]"});
    EXPECT_FALSE(PackPublisher::Check(root / "src").empty()) << "a folder without packs";
}

// Good JSON is not enough: a table the game's reader refuses is named, as the game would refuse it.
TEST_F(PackPublisherTest, TheCheckReadsTablesAsTheGameDoes) {
    const struct {
        const char* config;
        const char* problem;  // empty: the table is whole
    } cases[] = {
        {R"({"listconfigRow":[{"id":1,"value":60},{"id":2,"value":30}]})", ""},
        {R"({"listconfigRow":[{"id":1,"value":60},{"id":1,"value":30}]})", "the table config [configRow] class have same id = 1"},
        {R"({"listconfigRow":[{"id":1,"value":"sixty"}]})", "the table config does not parse"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before Publish reads it.
        std::ofstream(root / "src" / "jsontable" / "config.json", std::ios::trunc) << c.config;
        std::string error;
        // Succeeds for all three tables, since each is valid JSON; the repeated id 1 and the text
        // "sixty" come to light only in Check.
        ASSERT_TRUE(PackPublisher::Publish(request, error)) << error;
        const auto problems = PackPublisher::Check(request.out);
        if (!*c.problem) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.config << ": " << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST_F(PackPublisherTest, BadRequestsWriteNothing) {
    const struct {
        void (*change)(PackPublisher::Request&);
        const char* problem;
    } cases[] = {
        {[](PackPublisher::Request& r) { r.version = "../1.0.0"; }, "cannot be a folder name"},
        {[](PackPublisher::Request& r) { r.platform = "a/b"; }, "cannot be a folder name"},
        {[](PackPublisher::Request& r) { r.folders.push_back(r.folders[1]); }, "two folders make the pack"},
        {[](PackPublisher::Request& r) { r.dependencies["jsontable"] = {"nowhere"}; }, "which is not published"},
        {[](PackPublisher::Request& r) { r.folders.clear(); }, "no folder"},
        // last: it leaves the broken table in the folder
        {[](PackPublisher::Request& r) { std::ofstream(r.folders[1] / "broken.json") << R"({"cut)"; },
         "broken.json is not valid JSON"},
    };
    for (const auto& c : cases) {
        // A fresh copy keeps one case's change out of the next, but files a case writes to disk
        // stay there.
        PackPublisher::Request bad = request;
        c.change(bad);
        std::string error;
        EXPECT_FALSE(PackPublisher::Publish(bad, error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // Not even the output folder may exist, so a request has to be refused before anything is
        // created. No case changes `out`, so the original request names the right folder.
        EXPECT_FALSE(fs::exists(request.out));
    }
}

}  // namespace
}  // namespace Quorvane
