/*
 * Counts the requests still out in one atomic shared by all threads.
 */
#include "content/net/NetworkActivity.h"

namespace Quorvane::NetworkActivity {
namespace {

std::atomic<int> outstanding{0};

}  // namespace

Out::Out() {
    ++outstanding;
}

void Out::End() {
    // The exchange lets just the first End count down, so End followed by the destructor subtracts
    // one.
    if (!ended_.exchange(true)) --outstanding;
}

bool Waiting() {
    return outstanding.load() > 0;
}

}  // namespace Quorvane::NetworkActivity
