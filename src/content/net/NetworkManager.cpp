#include "content/net/NetworkManager.h"

#include <mutex>

#include "content/net/HttpRequest.h"
#include "content/net/HttpWorkers.h"
#include "content/net/WebCommand.h"
#include "platform/Device.h"

namespace Quorvane {

// A form POST on its way: the worker fills in the response, the wait routine reads it.
struct PendingPost {
    std::shared_ptr<HttpRequest> request;
    std::mutex lock;
    bool done = false;
    HttpResponse response;

    bool IsDone() {
        std::lock_guard<std::mutex> guard(lock);
        return done;
    }
};

NetworkManager::Settings& NetworkManager::settings() {
    static Settings s;
    return s;
}

void NetworkManager::Awake() {
    AutoSingleton::Awake();
    const Settings& s = settings();
    strURLList = s.strURLList;
    ConnectURL = s.ConnectURL;
    MapToolURL = s.MapToolURL;
    URL = strURLList[static_cast<std::size_t>(ConnectURL)];
    timeoutMs_ = s.timeoutMs;
    trustedCertificates_ = s.trustedCertificates;
}

void NetworkManager::StartNetwork(std::shared_ptr<WebCommandBase> cmd) {
    IsConnecting = true;
    PushWebCommand(std::move(cmd));
}

void NetworkManager::PushWebCommand(std::shared_ptr<WebCommandBase> cmd) {
    if (!cmd) return;
    if (Device().internetReachability == NetworkReachability::NotReachable) {
        StopNetwork("Network Off");
        cmd->Fail("Network Off");
        return;
    }
    cmd->Pack();
    POST(std::move(cmd));
}

void NetworkManager::POST(std::shared_ptr<WebCommandBase> cmd) {
    HttpRequestSpec spec;
    spec.url = cmd->URL;
    spec.method = "POST";
    spec.body = HttpRequest::FormField("commands", cmd->RequestString);
    spec.contentType = "application/x-www-form-urlencoded";
    spec.trustedCertificates = trustedCertificates_;
    auto post = std::make_shared<PendingPost>();
    post->request = std::make_shared<HttpRequest>(std::move(spec));
    const auto timeout = std::chrono::milliseconds(timeoutMs_);
    HttpWorkers::Run([post, timeout] {
        HttpResponse response = post->request->GetResponse(timeout);
        std::lock_guard<std::mutex> guard(post->lock);
        post->response = std::move(response);
        post->done = true;
    });
    connectingCommand_ = cmd;
    connectingPost_ = post;
    ConnectingRoutine = StartRoutine(WaitForRequest(post, cmd));
}

Routine NetworkManager::WaitForRequest(std::shared_ptr<PendingPost> post, std::shared_ptr<WebCommandBase> cmd) {
    // The condition holds a plain pointer (the parameter keeps the post alive): this compiler
    // destroys a lambda made inside a co_await twice, which would drop a shared count too many.
    PendingPost* waiting = post.get();
    co_await Until([waiting] { return waiting->IsDone(); });
    HttpResponse response;
    {
        std::lock_guard<std::mutex> guard(post->lock);
        response = post->response;
    }
    if (response.status == WebExceptionStatus::Timeout || response.status == WebExceptionStatus::RequestCanceled) {
        CommandFailed(cmd.get(), "Timeout");
        co_return;
    }
    if (!response.ok()) {
        CommandFailed(cmd.get(), response.message.empty() ? "NetError" : response.message);
        co_return;
    }
    // Whatever its HTTP status, a reply is unpacked: the packet says what went wrong.
    cmd->SetResponseStringData(response.body);
    cmd->Complete();
}

void NetworkManager::StopNetwork(const std::string& message) {
    lastStopMessage_ = message;
    IsConnecting = false;
    ConnectingRoutine.Stop();
    if (connectingPost_) connectingPost_->request->Abort();
    // Its caller hears why, unless the command had already ended.
    if (auto cmd = connectingCommand_) cmd->Fail(message);
}

void NetworkManager::CommandFailed(WebCommandBase* cmd, const std::string& message) {
    if (cmd == connectingCommand_.get()) StopNetwork(message);
    cmd->Fail(message);
}

// --- what web commands need of the manager

void ReportCommandFailure(WebCommandBase* cmd, const std::string& message) {
    NetworkManager::Inst()->CommandFailed(cmd, message);
}

const std::string& NetworkBaseUrl() { return NetworkManager::Inst()->URL; }

const std::string& NetworkMapToolUrl() { return NetworkManager::Inst()->MapToolURL; }

std::string NetworkErrorText(int32_t error) { return "Network Error, error code : " + std::to_string(error); }

}  // namespace Quorvane
