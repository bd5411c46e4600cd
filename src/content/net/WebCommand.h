#pragma once
// Web commands: a request packet sent as a form POST (the single field "commands" holding the
// request's compact JSON), and the reply turned into a typed response packet.
//
//   auto cmd = WebCommand<ResPacketLevelData>::MakeCommandForMaptool(req, handler);
//   NetworkManager::Inst()->StartNetwork(cmd);
//
// Endings. A reply that parses and whose `result` is "true" reaches OnComplete with the
// packet; a reply that does not parse reaches it with null. Every failure (an error reply, a
// transport error, a time-out, the network stopped) reaches OnFail with the stop message, or,
// without OnFail, OnComplete with null. Handlers bound to a destroyed object are skipped, and
// a command ends at most once. Everything here runs on the main thread.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/net/BoundCallback.h"

namespace Quorvane {

// A request packet: its JSON with the keys in wire order.
struct ReqPacketBase {
    virtual ~ReqPacketBase() = default;
    virtual nlohmann::ordered_json ToJson() const { return nlohmann::ordered_json::object(); }
};

class WebCommandBase : public std::enable_shared_from_this<WebCommandBase> {
public:
    virtual ~WebCommandBase() = default;

    std::string URL;                 // the full endpoint
    std::string RequestString;       // the request JSON, set by Pack
    std::string ResponseStringData;  // the reply body

    virtual void Pack() {}
    virtual void UnPack() {}
    virtual void Complete() {}
    // The command failed with this stop message; see the header's comment.
    virtual void Fail(const std::string&) {}

    // Stores the reply body and unpacks it.
    void SetResponseStringData(std::string data) {
        ResponseStringData = std::move(data);
        UnPack();
    }
    bool finished() const { return finished_; }

protected:
    bool finished_ = false;
};

// The packet readers, one overload per response packet: false when the JSON does not map.
// (ResPacketLevelData's is in LevelDataPackets.h.)

// "Network Error, error code : 17"
std::string NetworkErrorText(int32_t error);

// Reports a failed command to the network manager, which stops the network if it was the
// command in flight and passes the message on to the command.
void ReportCommandFailure(WebCommandBase* cmd, const std::string& message);
const std::string& NetworkBaseUrl();
const std::string& NetworkMapToolUrl();

template <class RES_PACKET>
class WebCommand : public WebCommandBase {
public:
    using Packet = std::shared_ptr<RES_PACKET>;
    using Handler = BoundCallback<Packet>;
    using FailHandler = BoundCallback<const std::string&>;

    Handler OnComplete;
    FailHandler OnFail;
    std::shared_ptr<ReqPacketBase> req;
    Packet res;  // set by UnPack when the reply maps

    static std::shared_ptr<WebCommand> MakeCommand(const std::string& subUrl, std::shared_ptr<ReqPacketBase> req_,
                                                   Handler handler) {
        auto cmd = std::make_shared<WebCommand>();
        cmd->req = std::move(req_);
        cmd->OnComplete = std::move(handler);
        cmd->URL = NetworkBaseUrl() + subUrl;
        return cmd;
    }
    static std::shared_ptr<WebCommand> MakeCommandForMaptool(std::shared_ptr<ReqPacketBase> req_, Handler handler) {
        auto cmd = MakeCommand("", std::move(req_), std::move(handler));
        cmd->URL = NetworkMapToolUrl();
        return cmd;
    }
    std::shared_ptr<WebCommand> MakeParam(const std::string& url) {
        URL = url;
        return std::static_pointer_cast<WebCommand>(shared_from_this());
    }

    // A request that cannot be written (text that is not UTF-8) leaves RequestString empty.
    void Pack() override {
        try {
            RequestString = req ? req->ToJson().dump() : std::string();
        } catch (const nlohmann::json::exception&) {
            RequestString.clear();
        }
    }

    // The body, trimmed of white space at both ends, parsed into the packet; a body that does
    // not parse or map leaves `res` unset.
    void UnPack() override {
        res.reset();
        const auto first = ResponseStringData.find_first_not_of(" \t\r\n\f\v");
        if (first == std::string::npos) return;
        const auto last = ResponseStringData.find_last_not_of(" \t\r\n\f\v");
        const nlohmann::json json =
            nlohmann::json::parse(ResponseStringData.begin() + static_cast<std::ptrdiff_t>(first),
                                  ResponseStringData.begin() + static_cast<std::ptrdiff_t>(last) + 1, nullptr,
                                  false);
        if (json.is_discarded() || !json.is_object()) return;
        auto packet = std::make_shared<RES_PACKET>();
        if (ReadPacket(json, *packet)) res = std::move(packet);
    }

    void Complete() override {
        if (finished_) return;
        if (!OnComplete.IsCallable()) {
            finished_ = true;
            return;
        }
        if (res && res->IsError()) {
            ReportCommandFailure(this, NetworkErrorText(res->error));
            return;
        }
        finished_ = true;
        OnComplete(res);
    }

    void Fail(const std::string& message) override {
        if (finished_) return;
        finished_ = true;
        if (!OnFail.empty()) {
            if (OnFail.IsCallable()) OnFail(message);
            return;
        }
        if (OnComplete.IsCallable()) OnComplete(nullptr);
    }
};

}  // namespace Quorvane
