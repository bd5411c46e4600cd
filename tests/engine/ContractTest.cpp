// Broken internal contracts stop debug and sanitizer runs at once; release builds skip the check.
#include <gtest/gtest.h>

#include "engine/Assert.h"

namespace Quorvane {
namespace {

#if QUORVANE_CONTRACTS
TEST(ContractDeathTest, ABrokenContractStopsTheRunNamingTheConditionAndThePlace) {
    const int cells = 108;
    EXPECT_DEATH(QUORVANE_ASSERT(cells < 100, "the board has room"),
                 "contract broken: cells < 100 \\(the board has room\\) at .*ContractTest\\.cpp:");
    int checked = 0;
    QUORVANE_ASSERT(++checked == 1, "a kept contract lets the run go on");
    EXPECT_EQ(checked, 1);
}
#else
TEST(ContractTest, AReleaseBuildDoesNotEvaluateTheCondition) {
    int evaluated = 0;
    QUORVANE_ASSERT(++evaluated == 5, "never looked at");
    EXPECT_EQ(evaluated, 0);
}
#endif

}  // namespace
}  // namespace Quorvane
