// The shell's contracts hold the run where they break: a record the game itself put out of its
// ranges stops the run before it is stored. (A stored record read back out of range is outside
// input: it keeps its clear error, see the record's reading.)
#include <gtest/gtest.h>

#include <functional>

#include "engine/Assert.h"
#include "shell/UserData.h"
#include "shell/lobby/Lobby.h"

namespace Quorvane {
namespace {

struct PlantedFault {
    const char* planted;
    const char* contract;  // the words the stopped run shows
    std::function<void()> plant;
};

TEST(ShellContractDeathTest, EachPlantedFaultStopsTheRunAtTheContractThatNamesIt) {
    if (!QUORVANE_CONTRACTS) GTEST_SKIP() << "contracts are compiled out of this build";
    const PlantedFault cases[] = {
        {"coins spent below nothing, then stored", "the player's record stays within the ranges a stored record holds",
         [] {
             UserData record;
             record.coin = -60;
             (void)record.ToJson();
         }},
        {"a car step past the last one, then stored", "the player's record stays within the ranges a stored record holds",
         [] {
             UserData record;
             record.carstep = UserData::CAR_STEPS + 2;
             (void)record.ToJson();
         }},
        {"a level won past the last one", "a cleared level leaves the record within its ranges",
         [] {
             UserData record;
             record.gid = UserData::LEVEL_COUNT + 1;
             (void)Lobby::ClearedRecord(record);
         }},
    };
    for (const PlantedFault& c : cases) {
        SCOPED_TRACE(c.planted);
        EXPECT_DEATH(c.plant(), std::string("contract broken: .*\\(") + c.contract + "\\)");
    }
}

}  // namespace
}  // namespace Quorvane
