// The JSON-data loader against a content server on 127.0.0.1: version check, downloads, the
// stored files and the asset index, with the server's faults and a device folder that must
// never lose what it holds to them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "PackServerFixture.h"
#include "content/GameConfig.h"
#include "content/packs/PackArchive.h"
#include "content/net/HttpManager.h"
#include "content/packs/PackIndex.h"
#include "platform/StoredFile.h"
#include "content/packs/TextAsset.h"
#include "engine/Engine.h"

namespace Quorvane::Testing {
namespace {

namespace fs = std::filesystem;

// File name to JSON text. Once packed, an asset is asked for by the name without its extension, so
// stringtable.json is "stringtable" to the loader.
const PackFiles kTables{{"config.json", R"({"listconfigRow":[{"id":1,"value":30}]})"},
                                    {"stringtable.json", R"({"liststringtableRow":[{"id":1,"English":"Packed"}]})"}};
const PackFiles kExtra{{"sounds.json", R"({"clips":[]})"}};

// Gives the expected list the same type as the recorded one, so gtest can compare the two and
// print both when they differ.
std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The request log keeps growing over a test, so a test notes its size and looks only at what came
// after. The min keeps a start beyond the end from forming an invalid iterator; it gives an empty
// list.
std::vector<std::string> FetchedSince(const std::vector<std::string>& all, std::size_t from) {
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
}

// The bytes as they lie on disk, without decryption. A file that cannot be read gives an empty
// string, the same as an empty file.
std::string ReadRaw(const fs::path& path) {
    std::string error;
    return StoredFile::Read(path, error).value_or("");
}

using PackLoaderTest = PackServerTest;

// Each pack is followed at once by its own manifest, and the index pack, named after the platform,
// comes first because it says what else to fetch.
TEST_F(PackLoaderTest, AnEmptyDeviceFetchesEveryPackThenItsManifestInIndexOrderAndTheNextStartNothing) {
    Publish({{"jsontable", kTables}, {"extra", kExtra}});
    ASSERT_TRUE(CheckAndDownload()) << ::testing::PrintToString(questions) << ::testing::PrintToString(errors()) << failed << ::testing::PrintToString(fetched());
    // the publisher lists packs in the order of its folders: extra, jsontable (a map's order here)
    EXPECT_EQ(fetched(), Names({"Android", "extra", "extra.manifest", "jsontable", "jsontable.manifest"}));
    EXPECT_TRUE(loader->isLoadComplete());
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());

    // stored encrypted: not the served bytes, but they decrypt to them
    const std::string served = ReadRaw(platformFolder() / "jsontable");
    EXPECT_NE(ReadRaw(deviceFolder() / "jsontable"), served);
    EXPECT_EQ(Stored("jsontable"), served);
    EXPECT_EQ(Stored("jsontable.manifest"), ReadRaw(platformFolder() / "jsontable.manifest"));

    // the tables now come from the pack, everything else still from the built-in folder
    auto config = loader->GetAssetFromAssetBundle<TextAsset>("stringtable", true, false);
    ASSERT_TRUE(config);
    // "Packed" is the text from kTables, so finding it shows that the table was read out of the
    // downloaded pack.
    EXPECT_NE(config->text.find("Packed"), std::string::npos);
    EXPECT_EQ(loader->assetBundleNameIndex()->at("sounds"), "extra");

    // next start: the index only
    const std::size_t before = fetched().size();
    // The new loader starts with no memory of the first run and has to judge from the device
    // folder alone what is up to date. The log size is taken before it so that the first run's
    // requests are left out.
    NewLoader();
    ASSERT_TRUE(CheckAndDownload());
    EXPECT_EQ(FetchedSince(fetched(), before), Names({"Android"}));
    EXPECT_TRUE(loader->downloadList().empty());
    EXPECT_TRUE(loader->isLoadComplete());
}

TEST_F(PackLoaderTest, OnlyAChangedPackIsFetchedAgainAndStrayFilesGoWithoutFollowingLinks) {
    Publish({{"jsontable", kTables}, {"extra", kExtra}});
    ASSERT_TRUE(CheckAndDownload());
    // a stray file, a stray folder's file, and links to files outside the device folder
    const fs::path outside = userDataDir() / "outside.txt";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // loader looks. The same holds for the stray files below.
    std::ofstream(outside) << "keep me";
    std::ofstream(deviceFolder() / "oldpack") << "stale";
    fs::create_directories(deviceFolder() / "sub");
    std::ofstream(deviceFolder() / "sub" / "old") << "stale";
    fs::create_symlink(outside, deviceFolder() / "link");
    // This link leads to the folder that also holds outside.txt and the published packs. A
    // clean-up that walked through it would delete them, which the checks further down would show.
    fs::create_directory_symlink(userDataDir(), deviceFolder() / "dirlink");

    PackFiles changed = kTables;
    changed["stringtable.json"] = R"({"liststringtableRow":[{"id":1,"English":"Changed"}]})";
    // Only jsontable has new content. "extra" is built from the same entries and so keeps its
    // bytes and its hash, and must not be fetched.
    Publish({{"jsontable", changed}, {"extra", kExtra}});
    const std::size_t before = fetched().size();
    NewLoader();
    ASSERT_TRUE(CheckAndDownload());
    EXPECT_EQ(FetchedSince(fetched(), before),
              Names({"Android", "jsontable", "jsontable.manifest"}));
    EXPECT_FALSE(fs::exists(deviceFolder() / "oldpack"));
    EXPECT_FALSE(fs::exists(deviceFolder() / "sub" / "old"));
    // symlink_status looks at the link itself. A plain exists follows it and would also report
    // false for a link that is still there but whose target was deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(deviceFolder() / "link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(deviceFolder() / "dirlink")));
    EXPECT_EQ(ReadRaw(outside), "keep me");
    EXPECT_TRUE(fs::exists(userDataDir() / "published"));
    // The clean-up must also spare packs that the index still lists but that needed no download.
    EXPECT_TRUE(fs::exists(deviceFolder() / "extra"));
    auto text = loader->GetAssetFromAssetBundle<TextAsset>("stringtable", true, false);
    ASSERT_TRUE(text);
    EXPECT_NE(text->text.find("Changed"), std::string::npos);
}

TEST_F(PackLoaderTest, APackWhoseFileOrManifestIsGoneOrALinkIsFetchedAgain) {
    Publish({{"jsontable", kTables}, {"extra", kExtra}});
    ASSERT_TRUE(CheckAndDownload());
    // Each pack loses a different half: jsontable its data, extra its manifest. Either loss makes
    // the whole pair count as absent, so all four files are fetched again.
    fs::remove(deviceFolder() / "jsontable");  // the manifest alone does not make the pack present
    fs::remove(deviceFolder() / "extra.manifest");
    const std::size_t before = fetched().size();
    NewLoader();
    ASSERT_TRUE(CheckAndDownload());
    EXPECT_EQ(FetchedSince(fetched(), before),
              Names({"Android", "extra", "extra.manifest", "jsontable", "jsontable.manifest"}));
    EXPECT_FALSE(fs::exists(deviceFolder() / "jsontable.manifest.partial")) << "no temporary file is left";
    // Searches the whole device folder for the temporary name pattern, since a leftover could
    // belong to a file other than the manifest checked above.
    for (const auto& file : StoredFile::ListFiles(deviceFolder())) EXPECT_EQ(file.find(".partial-"), std::string::npos) << file;
}

TEST_F(PackLoaderTest, AnIndexNamingAPathOutsideTheDeviceFolderTouchesNoFile) {
    Publish({{"jsontable", kTables}});
    ASSERT_TRUE(CheckAndDownload());
    const fs::path victim = userDataDir() / "x";
    std::ofstream(victim) << "precious";
    const std::string storedPack = ReadRaw(deviceFolder() / "jsontable");
    const std::string h = PackHash::Of("x").ToString();
    // The last name needs its length given, because a plain literal would end at the NUL and test
    // only "x". The victim's own absolute path is included so that a name taken literally would
    // hit a file that exists.
    const std::vector<std::string> names{"../x", "/tmp/x", victim.string(), "a/b", "a\\b", "..", "", std::string("x\0y", 3)};
    for (const std::string& name : names) {
        PackIndex index;
        // The first entry is correct and carries the hash of the pack on the server, so the bad
        // second name alone is to blame. One bad entry refuses the whole list, the good one
        // included.
        index.packs.push_back({"jsontable", PackHash::Of(ReadRaw(platformFolder() / "jsontable")), {}});
        index.packs.push_back({name, PackHash::Of("x"), {}});
        // The index pack is written by hand over the published one. It is an ordinary archive with
        // the list as its one entry.
        std::ofstream(platformFolder() / "Android", std::ios::binary | std::ios::trunc)
            << PackArchive::Build({{PackIndex::ENTRY_NAME, index.ToJson()}});
        questions.clear();
        NewLoader();
        EXPECT_FALSE(CheckAndDownload());
        EXPECT_EQ(questions, Names({"www version assetBundle is null"})) << name;
        EXPECT_TRUE(Contains(errors(), "www manifest assetBundle is null - url : " + server->url("/")));
        // The run waits on the player's answer; only the no brings it to its fail callback.
        Answer(false);
        EXPECT_TRUE(failed);
        EXPECT_EQ(ReadRaw(victim), "precious");
        EXPECT_EQ(ReadRaw(deviceFolder() / "jsontable"), storedPack) << "a refused index deletes nothing";
    }
    // The log covers all rounds and the first download, so this shows that none of the refused
    // names was ever requested from the server.
    for (const auto& request : server->requests())
        EXPECT_TRUE(request.path == servedPath("Android") || request.path.find("jsontable") != std::string::npos)
            << request.path;
}

// The shared tail of the expected log lines and questions for a reply with status 500.
const std::string kServerError = "ProtocolError :: the server answered with HTTP status 500";

// The two texts are matched differently: the logged one may stand anywhere in an error line, while
// the question must begin with its text. Cases whose details vary give only the fixed beginning.
struct FaultCase {
    const char* file;
    PackFault fault;
    std::string logged;    // start of the error line
    std::string question;  // the question put to the player
};

TEST_F(PackLoaderTest, DamagedOrFailedRepliesAskThePlayerKeepWhatIsStoredAndAYesRetries) {
    // The cases cover the index, a pack and a manifest. A transfer that fails is reported as
    // "fail" with its error, while a reply that arrives but does not open as a pack is reported as
    // "is null". A shortened manifest arrives too, but is turned down for lacking what it must
    // carry.
    const FaultCase cases[] = {
        {"Android", {500}, "www json manifest assetbundle fail - error : " + kServerError,
         "Android fail : " + kServerError},
        {"Android", {200, 40}, "www manifest assetBundle is null - url : ", "www version assetBundle is null"},
        {"Android", {200, 0, true}, "www json manifest assetbundle fail - error : ", "Android fail : "},
        {"jsontable", {500}, "www fail - error : " + kServerError, "jsontable fail : " + kServerError},
        {"jsontable", {200, 0, true}, "www fail - error : ", "jsontable fail : "},
        {"jsontable", {200, 100}, "www assetBundle is null - url : ", "www assetBundle is null\njsontable"},
        {"jsontable", {200, 0, false, true}, "www assetBundle is null - url : ", "www assetBundle is null\njsontable"},
        {"jsontable.manifest", {500}, "wwwManifest fail - error : " + kServerError,
         "jsontable.manifest fail : " + kServerError},
        {"jsontable.manifest", {200, 60}, "wwwManifest fail - error : the manifest does not carry",
         "jsontable.manifest fail : the manifest does not carry"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.file + (" -> " + c.logged));
        // Every case starts from an empty device, so that what an earlier case stored cannot
        // decide what this one fetches.
        fs::remove_all(deviceFolder());
        // an earlier version is stored; the server now has a new one of each pack
        Publish({{"extra", kExtra}, {"jsontable", kTables}});
        ASSERT_TRUE(CheckAndDownload());
        PackFiles newer = kTables;
        newer["config.json"] = R"({"listconfigRow":[{"id":1,"value":60}]})";
        PackFiles newerExtra{{"sounds.json", R"({"clips":[1]})"}};
        // Both packs change, so both are due for download, and extra, which comes first in the
        // list, can succeed before jsontable fails.
        Publish({{"extra", newerExtra}, {"jsontable", newer}});

        const std::string storedBefore = Stored("jsontable");
        // The fault is set only after the first download has finished; set earlier, it would keep
        // the old version from being stored at all.
        SetFault(c.file, c.fault);
        questions.clear();
        NewLoader();
        const std::size_t first = fetched().size();
        EXPECT_FALSE(CheckAndDownload());
        // a reply cut short is a receive failure, fetched again ten times before the player is asked
        const std::vector<std::string> tried = FetchedSince(fetched(), first);
        // A cut reply is requested once and then ten times more, 11 in all. Other faults, a 500
        // among them, go to the player after a single request.
        EXPECT_EQ(std::count(tried.begin(), tried.end(), c.file), c.fault.cut ? 11 : 1);
        ASSERT_EQ(questions.size(), 1u);
        // rfind with position 0 can only match at the very start, so this is a test for a prefix.
        EXPECT_EQ(questions[0].rfind(c.question, 0), 0u) << questions[0];
        EXPECT_TRUE(Contains(errors(), c.logged)) << ::testing::PrintToString(errors());
        EXPECT_FALSE(loader->isLoadComplete());
        // the packs stored before stay until their new versions are stored whole
        EXPECT_EQ(Stored("jsontable"), storedBefore);
        EXPECT_NE(Stored("jsontable.manifest"), "");
        // When the index itself fails, no pack has been asked for yet, so there is nothing about
        // extra to check.
        if (std::string(c.file) != "Android") {
            // the pack before it in the list is stored and marked; the failed one is not half-stored
            EXPECT_EQ(Stored("extra"), ReadRaw(platformFolder() / "extra"));
            EXPECT_TRUE(loader->GetAssetBundleData("extra")->isDownloaded);
            EXPECT_FALSE(loader->GetAssetBundleData("jsontable")->isDownloaded);
        }
        // the server mends; a yes retries the failed step (a retried check hands over to the
        // caller's download again) and the run completes
        ClearFaults();
        const std::size_t before = fetched().size();
        Answer(true);
        // Answer only sets the retry going; the steps have to be run until the completion callback
        // has been called.
        ASSERT_TRUE(StepUntilServed([&] { return completed; }));
        EXPECT_TRUE(loader->isLoadComplete());
        EXPECT_EQ(Stored("jsontable"), ReadRaw(platformFolder() / "jsontable"));
        const std::vector<std::string> again = FetchedSince(fetched(), before);
        // After an index failure extra has not been fetched yet and is requested once now. After a
        // later failure it is already stored, so the count is 0. The match is on the full name, so
        // extra.manifest does not count.
        EXPECT_EQ(std::count(again.begin(), again.end(), "extra"), std::string(c.file) == "Android" ? 1 : 0)
            << "a pack stored before the failure is not fetched again";
    }
}

TEST_F(PackLoaderTest, ANoEndsTheRunWithItsFailCallback) {
    Publish({{"jsontable", kTables}});
    SetFault("jsontable", {500});
    EXPECT_FALSE(CheckAndDownload());
    Answer(false);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(completed);
    // A single error line shows that the 500 was not retried behind the player's back and that the
    // no adds no second error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("HTTP status 500"), std::string::npos) << errors()[0];
}

TEST_F(PackLoaderTest, PacksStoredWithAnotherKeyAreUnreadableAndFetchedAgain) {
    Publish({{"jsontable", kTables}});
    ASSERT_TRUE(CheckAndDownload());
    // Five characters give only 10 bytes, too few for a key.
    EXPECT_FALSE(AssetBundleLoaderBase::SetDecryptKey("short"));
    EXPECT_TRUE(Contains(errors(), "The content-pack key text is refused"));
    EXPECT_EQ(AssetBundleLoaderBase::decryptKey(), "Quorvane") << "a refused text leaves the key as it was";

    // The key is set on the class and not on a loader, so the loader created next uses it too. The
    // server's content is unchanged, which means that only the unreadable files can cause a new
    // download.
    ASSERT_TRUE(AssetBundleLoaderBase::SetDecryptKey("Elsewher"));
    const std::size_t before = fetched().size();
    NewLoader();
    ASSERT_TRUE(CheckAndDownload());
    // The error line names the stored manifest, and the two blanks at the end of the expected text
    // are part of the match.
    EXPECT_TRUE(Contains(errors(), "json에셋번들 복호화 진행중에 에러가 발생했습니다. strInputFile : " +
                                       (deviceFolder() / "jsontable.manifest").string() + ", exception :  "));
    EXPECT_EQ(FetchedSince(fetched(), before),
              Names({"Android", "jsontable", "jsontable.manifest"}));
    EXPECT_EQ(Stored("jsontable"), ReadRaw(platformFolder() / "jsontable"));
}

TEST_F(PackLoaderTest, ACrashBetweenStoringAPackAndItsManifestIsMendedByTheNextCheck) {
    Publish({{"jsontable", kTables}});
    ASSERT_TRUE(CheckAndDownload());
    PackFiles changed = kTables;
    changed["stringtable.json"] = R"({"liststringtableRow":[{"id":1,"English":"After the crash"}]})";
    Publish({{"jsontable", changed}});

    // the child stores the new pack and dies before its manifest arrives
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The observer is told of each stored file. Comparing the whole file name picks the pack
        // and not its manifest, and SIGKILL cannot be caught, so no destructor or clean-up softens
        // the crash.
        NewLoader().SetStoredFileObserver([](const fs::path& stored) {
            if (stored.filename() == "jsontable") ::kill(::getpid(), SIGKILL);
        });
        // The run should end inside this call. If the observer never fires, _exit with code 3 ends
        // the child without running the parent's copied test teardown, and the signal check in the
        // parent fails.
        CheckAndDownload();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
    EXPECT_EQ(Stored("jsontable"), ReadRaw(platformFolder() / "jsontable")) << "the new pack was stored whole";
    EXPECT_NE(Stored("jsontable.manifest"), "") << "the old manifest stays until the new one arrives";
    EXPECT_NE(Stored("jsontable.manifest"), ReadRaw(platformFolder() / "jsontable.manifest"));

    // Taken after the child has ended, so that its requests cannot be counted with those of the
    // mending run.
    const std::size_t before = fetched().size();
    // The disk now holds the new pack beside the old manifest, whose hash is not the one in the
    // index. The pair is therefore fetched again, although the pack itself is already the new one.
    NewLoader();
    ASSERT_TRUE(CheckAndDownload());
    EXPECT_EQ(FetchedSince(fetched(), before),
              Names({"Android", "jsontable", "jsontable.manifest"}));
    auto text = loader->GetAssetFromAssetBundle<TextAsset>("stringtable", true, false);
    ASSERT_TRUE(text);
    EXPECT_NE(text->text.find("After the crash"), std::string::npos);
}

TEST_F(PackLoaderTest, TheSameAssetNameInTwoPacksIsKeptByTheFirstAndLoggedOnce) {
    // Both packs hold a config.json. Pack a comes first in the index and keeps the name, while b
    // still contributes the asset that only it has.
    Publish({{"a", {{"config.json", "{}"}}}, {"b", {{"config.json", "{}"}, {"other.json", "{}"}}}});
    ASSERT_TRUE(CheckAndDownload());
    EXPECT_EQ(loader->assetBundleNameIndex()->at("config"), "a");
    EXPECT_EQ(loader->assetBundleNameIndex()->at("other"), "b");
    // The whole line is compared, so the count takes in only the clash over config in pack b, and
    // the text must stay the same as the loader's down to its last character.
    const auto same = std::count_if(errors().begin(), errors().end(), [](const std::string& e) {
        return e == "동일한 에셋이름을 사용하고 있습니다. [ AssetName: config, AssetBundleName: b";
    });
    EXPECT_EQ(same, 1);
}

TEST_F(PackLoaderTest, HttpsNeedsATrustedCertificateForTheHost) {
    Publish({{"jsontable", kTables}});
    struct Case {
        const CertificateFiles* certificate;
        bool trusted;
    };
    const auto& certs = TestCertificates::Get();
    // One certificate should be accepted, one is not vouched for by the trusted CA file, and one
    // is made out to another host. The same CA file is installed each time, so only the server's
    // certificate decides the outcome.
    for (const Case& c : {Case{&certs.loopback, true}, Case{&certs.untrusted, false}, Case{&certs.wrongHost, false}}) {
        auto https = LoopbackServer::Https(*c.certificate);
        https->ServeFolder("/", userDataDir() / "published");
        https->Start();
        HttpManager::Instance().SetTrustedCertificates(certs.caFile.string());
        // Every round has its own server and address, so the setting has to be changed before the
        // new loader starts its check.
        GameConfig::httpURL = https->url("/");
        // Without this the second and third rounds would begin with the packs that the first one
        // stored.
        fs::remove_all(deviceFolder());
        questions.clear();
        NewLoader();
        EXPECT_EQ(CheckAndDownload(), c.trusted) << ::testing::PrintToString(questions);
        if (!c.trusted) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0].rfind("Android fail : ", 0), 0u) << questions[0];
            ASSERT_FALSE(errors().empty());
            // Looks at the newest line, because the error list may still hold lines from an
            // earlier round.
            EXPECT_NE(errors().back().find("SSL"), std::string::npos) << errors().back();
            Answer(false);
        }
        // The loader goes before the server does, which ends with this round of the loop, and
        // before the certificate setting is put back.
        loader.reset();
        // HttpManager is one shared instance, so the test's CA file would otherwise stay in force
        // for whatever uses it next.
        HttpManager::Instance().SetTrustedCertificates({});
    }
}

}  // namespace
}  // namespace Quorvane::Testing
