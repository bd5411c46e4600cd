/*
 * Builds a "load" command whose range is a single level and hands it to the network manager.
 */
#include "content/net/NetRequestLevelData.h"

#include "content/net/NetworkManager.h"

namespace Quorvane {

std::shared_ptr<NetRequestLevelData::Command> NetRequestLevelData::Request(int level, Command::Handler handler,
                                                                           Command::FailHandler onFail) {
    auto req = std::make_shared<ReqPacketLevelData>();
    req->cmd = "load";
    req->param.target = "1";
    req->param.start = level;
    req->param.end = level;
    auto cmd = Command::MakeCommandForMaptool(req, std::move(handler));
    // Set before the push, since an unreachable network fails the command inside PushWebCommand.
    cmd->OnFail = std::move(onFail);
    NetworkManager* network = NetworkManager::Inst();
    // StopNetwork may clear this during the push; set afterwards, it would stay true.
    network->IsConnecting = true;
    network->PushWebCommand(cmd);
    return cmd;
}

}  // namespace Quorvane
