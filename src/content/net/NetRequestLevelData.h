#pragma once
// Asks the level (map-tool) server for one level document with the "load" web command.
#include <memory>

#include "content/ResPacketLevelData.h"
#include "content/net/LevelDataPackets.h"
#include "content/net/WebCommand.h"

namespace Quorvane {

class NetRequestLevelData {
public:
    using Command = WebCommand<ResPacketLevelData>;

    // `handler` receives the reply packet, or null when the reply did not parse; a failure
    // goes to `onFail` with its message, or without one to `handler` with null.
    static std::shared_ptr<Command> Request(int level, Command::Handler handler, Command::FailHandler onFail = {});
};

}  // namespace Quorvane
