// The content layer's contracts hold the run where they break: each case plants one broken
// invariant in the pack loader and the run stops at the contract that names it. The loader talks
// to a server thread, so the stopped runs are started afresh rather than forked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PackServerFixture.h"
#include "engine/Assert.h"

namespace Quorvane::Testing {
namespace {

using State = AssetBundleData::E_AssetBundleDataState;

class ContentContractDeathTest : public PackServerTest {};

struct PlantedFault {
    const char* planted;
    const char* contract;  // the words the stopped run shows
    std::function<void()> plant;
};

TEST_F(ContentContractDeathTest, EachPlantedFaultStopsTheRunAtTheContractThatNamesIt) {
    if (!QUORVANE_CONTRACTS) GTEST_SKIP() << "contracts are compiled out of this build";
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Publish({{"a", {{"alpha.json", "{\"from\":\"a\"}"}}}});
    const PlantedFault cases[] = {
        {"a pack marked loaded without its archive", "a loaded pack holds its archive",
         [this] {
             ASSERT_TRUE(CheckAndDownload());
             AssetBundleData& pack = *loader->GetAssetBundleData("a");
             pack.assetBundleDataState = State::LOADED;
             pack.LoadAssetBundleAsync(false, {});
         }},
        {"a download started again while its retry question waits", "a step fails only while no retry question is waiting",
         [this] {
             SetFault("a", {500});
             ASSERT_FALSE(CheckAndDownload());
             loader->DownloadAssetBundle({}, {});
             StepUntilServed([] { return false; }, 3000);
         }},
    };
    for (const PlantedFault& c : cases) {
        SCOPED_TRACE(c.planted);
        EXPECT_DEATH(c.plant(), std::string("contract broken: .*\\(") + c.contract + "\\)");
    }
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace Quorvane::Testing
