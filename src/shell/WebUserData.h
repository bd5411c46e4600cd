#pragma once
// A player record received from a server: the same values, held in memory only.
#include "shell/UserData.h"

namespace Quorvane {

struct WebUserData : UserData {
    void Reset() {}
};

}  // namespace Quorvane
