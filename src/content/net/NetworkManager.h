#pragma once
// Sends web commands to the game server or the map-tool (level) server as form POSTs and
// waits for each reply in a routine on the main thread. One instance, made on first use; it
// survives scene switches.
//
// The base URL is chosen once, when the manager is made, from the deployment settings
// (settings(): the two game-server bases, which one to use, the map-tool URL, the request
// time-out and the trusted authorities), so configure them before first use.
//
// Stopping. StopNetwork(message) clears IsConnecting, stops the wait of the command sent last
// and aborts its request; that command's caller receives the message. A command that fails on
// its own (an error reply, a transport error, a time-out) stops the network only when it is
// the command sent last, so a late failure never cancels a newer command; its caller receives
// the message either way.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "framework/Singleton.h"

namespace Quorvane {

class WebCommandBase;
struct PendingPost;

class NetworkManager : public AutoSingleton<NetworkManager> {
public:
    enum class URLList : int32_t { Dev = 0, Release = 1 };

    static constexpr const char* DEFAULT_MAP_TOOL_URL = "http://127.0.0.1:8080/";
    static constexpr int DEFAULT_TIMEOUT_MS = 60000;

    struct Settings {
        std::array<std::string, 2> strURLList;  // indexed by URLList; "" unless configured
        URLList ConnectURL = URLList::Dev;
        std::string MapToolURL = DEFAULT_MAP_TOOL_URL;
        int timeoutMs = DEFAULT_TIMEOUT_MS;  // for each request; 0 or less: none
        std::string trustedCertificates;     // a PEM file of authorities; empty: the system's
    };
    // Read when the manager is made.
    static Settings& settings();

    std::array<std::string, 2> strURLList;
    URLList ConnectURL = URLList::Dev;
    std::string URL;
    std::string MapToolURL;
    bool IsConnecting = false;
    RoutineHandle ConnectingRoutine;

    void StartNetwork(std::shared_ptr<WebCommandBase> cmd);
    void PushWebCommand(std::shared_ptr<WebCommandBase> cmd);
    void POST(std::shared_ptr<WebCommandBase> cmd);
    void StopNetwork(const std::string& message);

    // A command's own failure (see above).
    void CommandFailed(WebCommandBase* cmd, const std::string& message);
    // The message of the last StopNetwork.
    const std::string& lastStopMessage() const { return lastStopMessage_; }

protected:
    void Awake() override;

private:
    Routine WaitForRequest(std::shared_ptr<PendingPost> post, std::shared_ptr<WebCommandBase> cmd);

    std::shared_ptr<WebCommandBase> connectingCommand_;
    std::shared_ptr<PendingPost> connectingPost_;
    std::string lastStopMessage_;
    int timeoutMs_ = DEFAULT_TIMEOUT_MS;
    std::string trustedCertificates_;
};

}  // namespace Quorvane
