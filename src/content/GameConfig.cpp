/*
 * Ends a configuration load by running the load-complete delegate, if set.
 */
#include "content/GameConfig.h"

namespace Quorvane {

void GameConfig::OnComplete() {
    if (delegateLoadComplete) delegateLoadComplete();
}

}  // namespace Quorvane
