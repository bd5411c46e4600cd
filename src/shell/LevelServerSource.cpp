/*
 * Makes DataManager fetch levels from a server and check each one before handing it on. A reply
 * goes to Deliver, a failed request to Refuse, and a reply that fails a check ends in Refuse too,
 * so the handler then gets null.
 */
#include "shell/LevelServerSource.h"

#include "board/document/LevelDocument.h"
#include "content/net/HttpRequest.h"
#include "content/net/NetRequestLevelData.h"
#include "content/net/NetworkActivity.h"
#include "content/net/NetworkManager.h"
#include "framework/Debug.h"
#include "shell/DataManager.h"

namespace Quorvane::LevelServerSource {
namespace {

void Refuse(int32_t gid, const std::string& problem, const DataManager::LevelDataHandler& handler) {
    Debug::LogError("Level " + std::to_string(gid) + " from the level server: " + problem);
    Debug::LogError("Cannot load game data!");
    if (handler) handler(nullptr);
}

// The reply's first document, checked; null with the reason logged when there is none to play.
void Deliver(int32_t gid, const ResPacketLevelData* reply, const DataManager::LevelDataHandler& handler) {
    std::string problem;
    // Lives only for this call, so the handler must copy what it keeps.
    ResPacketLevelData checked;
    if (!reply) {
        // The order matters: each test makes the next one possible, down to front(), which needs a
        // non-empty list.
        problem = "the level server's reply could not be read";
    } else if (reply->IsError()) {
        problem = "the level server refused it (error " + std::to_string(reply->error) + ")";
    } else if (reply->game.empty()) {
        problem = "the level server has no such level";
    } else if (LevelDocumentResult parsed = ParseLevelDocument(reply->game.front()); !parsed) {
        problem = parsed.Error().ToString();
    } else {
        checked.result = reply->result;
        checked.user = reply->user;
        checked.game.push_back(std::move(parsed).Value().info);
    }
    if (!problem.empty())
        Refuse(gid, problem, handler);
    else if (handler)
        handler(&checked);
}

}  // namespace

std::string Use(const std::string& url) {
    const HttpResponse allowed = HttpRequest::CheckUrl(url);
    // A refused address leaves the settings and the current level source as they were.
    if (!allowed.ok()) return allowed.message.empty() ? "the address cannot be used" : allowed.message;
    NetworkManager::settings().MapToolURL = url;
    DataManager::SetLevelSource([](int32_t gid, DataManager::LevelDataHandler handler) {
        // Both callbacks share this object, and each ends the activity before the handler runs.
        auto out = std::make_shared<NetworkActivity::Out>();
        NetRequestLevelData::Request(
            gid,
            [gid, handler, out](std::shared_ptr<ResPacketLevelData> reply) {
                out->End();
                Deliver(gid, reply.get(), handler);
            },
            [gid, handler, out](const std::string& message) {
                out->End();
                Refuse(gid, message, handler);
            });
    });
    return {};
}

}  // namespace Quorvane::LevelServerSource
