#pragma once
// What the game may ask about the machine it runs on.
#include <string>

namespace Quorvane {

enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct DeviceInfo {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string operatingSystem;       // free text, e.g. "Linux 6.1 Debian 12"
    std::string language = "English";  // "Korean" or "English" and so on
    bool isDevelopmentBuild = false;
    std::string deviceUniqueIdentifier;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

// The process-wide device description; backends fill it at start-up, tests may change it.
DeviceInfo& Device();

}  // namespace Quorvane
