#pragma once
// The value types live with the platform interfaces, which need them and depend on nothing else.
#include "platform/Math.h"
