// The engine's contracts hold the run where they break: each case plants one broken invariant by
// hand and the run stops at the contract that names it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "HeadlessTest.h"
#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

using EngineContractDeathTest = Testing::HeadlessTest;

Routine EndsAtOnce() {
    co_return;
}

// Waits on a routine that has already run to its end, as a scheduler that lost track of it would.
Routine WaitsOn(Routine::Handle ended) {
    co_await Routine::ChildAwaiter{ended};
}

struct PlantedFault {
    const char* planted;
    const char* contract;  // the words the stopped run shows
    std::function<void()> plant;
};

TEST_F(EngineContractDeathTest, EachPlantedFaultStopsTheRunAtTheContractThatNamesIt) {
    if (!QUORVANE_CONTRACTS) GTEST_SKIP() << "contracts are compiled out of this build";
    Templates::Register("chip", [](GameObject&) {});
    const PlantedFault cases[] = {
        {"a pooled object despawned twice", "a pooled object is despawned only once",
         [] {
             SpawnPool* pool = PoolManager::Create("Chips");
             GameObject* chip = pool->Spawn("chip");
             pool->Despawn(chip);
             pool->Despawn(chip);
         }},
        {"an object despawned into a pool that never spawned it",
         "an object is despawned into the pool that spawned it",
         [] { PoolManager::Create("Chips")->Despawn(GameObject::Create("stranger")); }},
        {"a routine resumed after its end", "a routine is never resumed after its end",
         [] {
             Routine::Handle ended = EndsAtOnce().Release();
             ended.resume();
             Routines::StartGlobal(WaitsOn(ended));
         }},
        {"a tween of a position with no object to move", "a tween of an object's property is made on a live object",
         [] { Tweens::Move(nullptr, {1, 2, 0}, 0.2f); }},
        {"a frame that lasted no number of seconds", "a frame lasts a number of seconds",
         [] { Time::BeginFrame(std::numeric_limits<double>::quiet_NaN()); }},
        {"a time scale that is no number", "game time never runs backwards",
         [] {
             Time::SetTimeScale(std::nanf(""));
             Time::BeginFrame(1.0 / 60);
         }},
    };
    for (const PlantedFault& c : cases) {
        SCOPED_TRACE(c.planted);
        EXPECT_DEATH(c.plant(), std::string("contract broken: .*\\(") + c.contract + "\\)");
    }
}

}  // namespace
}  // namespace Quorvane
