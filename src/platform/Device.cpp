/*
 * Holds the single DeviceInfo, built with its defaults on first call.
 */
#include "platform/Device.h"

namespace Quorvane {

DeviceInfo& Device() {
    static DeviceInfo info;
    return info;
}

}  // namespace Quorvane
