// Packs in memory: loading with dependencies (synchronously and as routines), who refers to a
// pack, when it unloads, and asset lookup by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "PackServerFixture.h"
#include "content/packs/TextAsset.h"
#include "engine/Resources.h"

namespace Quorvane::Testing {
namespace {

using State = AssetBundleData::E_AssetBundleDataState;
using Names = std::vector<std::string>;

// Publishes two small packs to the test server, downloads them and follows their state through
// loading and release. A pack stays in memory while something holds it: an asset in use, another
// pack in its reference list, or the pin of a direct load. Loading a pack with its dependencies
// enters its name in the lists of the packs it needs, and unloading it takes the name out again,
// which may unload those as well. Tests call Download first, because the packs are looked up by
// name in the loader afterwards.
class AssetBundleDataTest : public PackServerTest {
protected:
    // "a" needs "b"; with `cycle`, "b" needs "a" too.
    void Download(bool cycle = false) {
        std::map<std::string, std::vector<std::string>> deps{{"a", {"b"}}};
        if (cycle) deps["b"] = {"a"};
        // Each text names the pack it came from, so a test can tell from the content alone which
        // pack served the asset.
        Publish({{"a", {{"alpha.json", "{\"from\":\"a\"}"}}}, {"b", {{"beta.json", "{\"from\":\"b\"}"}}}}, deps);
        // A failed ASSERT leaves only this helper, not the test that called it; the questions
        // asked during the download are printed to show why it stopped.
        ASSERT_TRUE(CheckAndDownload()) << ::testing::PrintToString(questions);
    }
    // Dereferences the lookup without a check, so it is meant for the names Download has
    // published.
    AssetBundleData& Pack(const std::string& name) { return *loader->GetAssetBundleData(name); }
    // Matches a whole message. Messages that end in a variable part, such as a file path, are
    // compared by their beginning in the tests instead.
    bool Logged(const std::string& text) const {
        return std::find(errors().begin(), errors().end(), text) != errors().end();
    }
};

TEST_F(AssetBundleDataTest, ALoadWithDependenciesRecordsTheAskerAndReleasingTheAssetUnloadsBoth) {
    Download();
    // Asking for the asset loads its pack, and through the dependency "b" as well, without a
    // separate load call.
    auto alpha = Pack("a").GetAsset<TextAsset>("alpha", true, true);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->text, "{\"from\":\"a\"}");
    EXPECT_EQ(Pack("a").assetBundleDataState, State::LOADED);
    EXPECT_EQ(Pack("b").assetBundleDataState, State::LOADED);
    EXPECT_EQ(Pack("b").referenceList(), Names{"a"});
    EXPECT_FALSE(Pack("a").isLoadedByDependencies) << "a direct load pins the pack";
    EXPECT_EQ(Pack("a").usingAssets(), Names{"alpha"});

    // Releasing the only asset in use sets off a chain: "a" has no user left and unloads, which
    // removes it from the list of "b", and with that list empty "b" unloads too.
    EXPECT_TRUE(loader->UnloadAsset("alpha"));
    EXPECT_EQ(Pack("a").assetBundleDataState, State::UNLOAD);
    EXPECT_EQ(Pack("b").assetBundleDataState, State::UNLOAD);
    EXPECT_TRUE(Pack("b").referenceList().empty());
    EXPECT_FALSE(loader->UnloadAsset("alpha")) << "nothing is in memory any more";
    EXPECT_FALSE(loader->UnloadAsset("nothing"));
}

TEST_F(AssetBundleDataTest, ALoadedPackOnlyRecordsTheAskerAndStaysWhileAnotherHoldsIt) {
    Download();
    ASSERT_TRUE(Pack("b").LoadAssetBundle(false));  // direct: pinned
    // With the file gone, "b" can only be served from memory, so the load of "a" proves that a
    // loaded pack is not read again.
    std::filesystem::remove(deviceFolder() / "b");  // a second read would fail
    ASSERT_TRUE(Pack("a").LoadAssetBundle(true));
    EXPECT_EQ(Pack("b").referenceList(), Names{"a"});
    EXPECT_EQ(Pack("b").assetBundleDataState, State::LOADED);
    Pack("a").UnloadAssetBundle();
    EXPECT_EQ(Pack("b").assetBundleDataState, State::LOADED) << "still pinned by its direct load";
    // The order matters: the pin of the direct load is dropped first, and the release of the asset
    // then finds no holder left and unloads the pack.
    EXPECT_TRUE(Pack("b").DecreaseReferenceSelf());
    EXPECT_TRUE(Pack("b").UnloadAsset("beta"));
    EXPECT_EQ(Pack("b").assetBundleDataState, State::UNLOAD);
}

TEST_F(AssetBundleDataTest, TwoLoadsInOneFrameReadThePackOnceAndTheSecondWaitsInTenthsOfASecond) {
    Download();
    // The callbacks store the value of `frame` at the moment they run. It is still 0 here, so a
    // callback that ran inside the call itself would record 0 and not 1.
    int first = -1, second = -1, frame = 0;
    // with its dependency to wait for, the first load is still LOADING when the second starts
    Pack("a").LoadAssetBundleAsync(true, [&] { first = frame; });
    std::filesystem::remove(deviceFolder() / "a");  // the pack is already read
    Pack("a").LoadAssetBundleAsync(true, [&] { second = frame; });
    // The counter goes up before the step, so a callback within that step records its own frame.
    // The limit of 30 ends the loop if the second load never finishes.
    while (frame < 30 && second < 0) {
        ++frame;
        Step();
    }
    EXPECT_EQ(first, 1) << "one frame for the dependency to start";
    EXPECT_EQ(Pack("a").assetBundleDataState, State::LOADED);
    // 0.1 s × 60 = 6 frames at the earliest; the upper limit of 8 leaves room for the frames on
    // which the wait starts and ends.
    EXPECT_GE(second, 6) << "0.1 s at 60 frames a second";
    EXPECT_LE(second, 8);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(AssetBundleDataTest, AnAsynchronousLoadWaitsForItsDependencies) {
    Download();
    int loaded = 0;
    Pack("a").LoadAssetBundleAsync(true, [&] { ++loaded; });
    ASSERT_TRUE(StepUntil([&] { return loaded > 0; }, 120));
    // Runs on for half a second after the first callback, so that a second call of it would be
    // counted.
    Step(30);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Pack("b").assetBundleDataState, State::LOADED);
    EXPECT_EQ(Pack("b").referenceList(), Names{"a"});
}

TEST_F(AssetBundleDataTest, PacksThatDependOnEachOtherFailTheAsynchronousLoadInsteadOfWaitingForever) {
    Download(true);
    int loaded = 0, failed = 0;
    // The last argument is the fail callback. Exactly one of the two callbacks may run, and within
    // the 60 frames below, or the load counts as stuck.
    Pack("a").LoadAssetBundleAsync(true, [&] { ++loaded; }, {}, nullptr, [&] { ++failed; });
    Step(60);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Logged("AssetBundle dependency cycle [ a , b , a ]")) << ::testing::PrintToString(errors());
    // Both packs have to be back in UNLOAD rather than stuck in LOADING, so that a later load can
    // start from the beginning, as the synchronous one below does.
    EXPECT_EQ(Pack("a").assetBundleDataState, State::UNLOAD);
    EXPECT_EQ(Pack("b").assetBundleDataState, State::UNLOAD);
    // the synchronous load has nothing to wait for and loads both
    EXPECT_TRUE(Pack("a").LoadAssetBundle(true));
    EXPECT_EQ(Pack("b").assetBundleDataState, State::LOADED);
}

TEST_F(AssetBundleDataTest, AnUnreadablePackStaysUnloadedAndItsLoadsFail) {
    Download();
    // Overwrites the downloaded file in place: the pack is still known to the loader and its file
    // exists, but the content cannot be read as a pack.
    std::ofstream(deviceFolder() / "b", std::ios::trunc) << "damaged";
    EXPECT_FALSE(Pack("b").LoadAssetBundle(false));
    EXPECT_EQ(Pack("b").assetBundleDataState, State::UNLOAD);
    EXPECT_TRUE(std::any_of(errors().begin(), errors().end(), [&](const std::string& e) {
        return e.starts_with("json에셋번들 복호화 진행중에 에러가 발생했습니다. strInputFile : ");
    }));
    EXPECT_EQ(Pack("b").GetAsset<TextAsset>("beta", false, false), nullptr);
    EXPECT_TRUE(Logged("AssetBundle is null [assetBundleName_ = b"));

    // asynchronously: the fail callback, directly and through a pack that needs it
    int loadedB = 0, failedB = 0, loadedA = 0, failedA = 0;
    // "b" is asked for twice at once, directly and as a dependency of "a". Each caller has to hear
    // of the failure exactly once, and "a" must not stay loaded without the pack it needs.
    Pack("b").LoadAssetBundleAsync(false, [&] { ++loadedB; }, {}, nullptr, [&] { ++failedB; });
    Pack("a").LoadAssetBundleAsync(true, [&] { ++loadedA; }, {}, nullptr, [&] { ++failedA; });
    Step(60);
    EXPECT_EQ(loadedB + loadedA, 0);
    EXPECT_EQ(failedB, 1);
    EXPECT_EQ(failedA, 1);
    EXPECT_EQ(Pack("a").assetBundleDataState, State::UNLOAD);
    EXPECT_EQ(Pack("b").assetBundleDataState, State::UNLOAD);
    EXPECT_TRUE(std::any_of(errors().begin(), errors().end(), [](const std::string& e) {
        return e.starts_with("AssetBundle dependency load fail [ assetBundleName = a");
    }));
    // an asset lookup through the pack hears of it as a null asset
    bool called = false;
    // Starts as a real object, so the null expected below can only come from the callback and not
    // from a variable that was never written.
    std::shared_ptr<TextAsset> asset = std::make_shared<TextAsset>();
    loader->GetAssetFromAssetBundleAsync<TextAsset>("b", "beta", false, [&](std::shared_ptr<TextAsset> a) {
        called = true;
        asset = a;
    });
    Step(60);
    EXPECT_TRUE(called);
    EXPECT_EQ(asset, nullptr);
    // The read error is the last message in the log, so the failed lookup adds none of its own
    // after it.
    EXPECT_TRUE(errors().back().starts_with("json에셋번들 복호화 진행중에 에러가 발생했습니다. strInputFile : "))
        << errors().back();
}

TEST_F(AssetBundleDataTest, AsynchronousLookupsByAssetName) {
    Download();
    std::shared_ptr<TextAsset> got;
    int fails = 0;
    // No pack is named here: the loader finds out from the asset name that "beta" lives in "b".
    loader->GetAssetFromAssetBundleAsync<TextAsset>(
        "beta", true, [&](std::shared_ptr<TextAsset> a) { got = a; }, [&] { ++fails; });
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }, 120));
    EXPECT_EQ(got->text, "{\"from\":\"b\"}");
    EXPECT_EQ(Pack("b").usingAssets(), Names{"beta"});

    const std::size_t errorsBefore = errors().size();
    // No frame is stepped before the check, so the fail callback has to run inside the call.
    loader->GetAssetFromAssetBundleAsync<TextAsset>("unknown", true, nullptr, [&] { ++fails; });
    EXPECT_EQ(fails, 1) << "a name the index lacks calls the fail callback";
    EXPECT_EQ(errors().size(), errorsBefore) << "and logs nothing";
    loader->GetAssetFromAssetBundleAsync<TextAsset>("", true, nullptr, [&] { ++fails; });
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(Logged("Dictionary에서 key는 null이 될 수 없습니다."));
    bool nullCalled = false;
    // An unknown pack name is reported through the result callback with a null asset, again before
    // the call returns, while an unknown asset name above went to the fail callback.
    loader->GetAssetFromAssetBundleAsync<TextAsset>("zz", "beta", true,
                                                    [&](std::shared_ptr<TextAsset> a) { nullCalled = !a; });
    EXPECT_TRUE(nullCalled);
    EXPECT_TRUE(Logged("AssetBundleData is null [ assetBundleName = zz"));
}

TEST_F(AssetBundleDataTest, TheTablesComeFromTheBuiltInFolderWhenNoPackHoldsThem) {
    NewLoader();
    // The built-in text is read directly from the resources as the reference for both lookups;
    // value() throws if the table is not there, which ends the test at once.
    const std::string builtIn = Resources::LoadText("jsontable/config").value();
    for (bool withDependencies : {false, true}) {
        auto config = loader->GetAssetFromAssetBundle<TextAsset>("config", true, withDependencies);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->text, builtIn);
    }
    EXPECT_EQ(loader->GetAssetFromAssetBundle<TextAsset>("nosuchtable", true, false), nullptr);
    // downloaded packs without the tables change nothing
    Download();
    EXPECT_EQ(loader->GetAssetFromAssetBundle<TextAsset>("config", true, false)->text, builtIn);
}

}  // namespace
}  // namespace Quorvane::Testing
