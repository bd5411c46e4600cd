#pragma once
// One level played straight from its document, without the lobby (`match3 --level FILE`, in the
// window and headless, and the scenario tests): the level scene "Game" is built with its camera
// and started with the document. While the session lives it answers for what the lobby would:
// the level source hands back the same document (so a retry plays it again), the player reads as
// a player of the document's level with the session's coins, and leaving the level ends the
// session instead of switching to a lobby.
//
// The session also listens to the popups the level shows, which is how it knows where the level
// stands: playing, waiting at the out-of-moves offer, failed, cleared, or left.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelStage.h"
#include "board/document/PacketGameInfo.h"
#include "play/level/SceneParamData.h"

namespace Quorvane {
class Scene;
}

namespace Quorvane::App {

struct LevelSessionOptions {
    int32_t coins = 30;         // a new player's balance; 300 buys five more moves
    bool quitWhenLeft = false;  // ask the engine to stop once the level is left
};

// A level document read and checked, or why it was refused.
struct LevelDocumentRead {
    std::optional<PacketGameInfo> document;
    std::string error;  // one line naming the field and the fault, when refused
};

class LevelSession {
public:
    using Stage = LevelStage::Stage;

    // Reads a level file / text and checks it strictly, as the level start would.
    static LevelDocumentRead ReadDocument(const std::filesystem::path& file);
    static LevelDocumentRead ParseDocument(std::string_view json);

    explicit LevelSession(PacketGameInfo document, LevelSessionOptions options = {});
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Builds the level scene (replacing one that is loaded), makes it active and starts the level.
    Scene* Start();

    // Where the level stands; popupsShown counts from Start.
    const LevelStage& levelStage() const { return stage_; }
    Stage stage() const { return stage_.stage(); }
    // How the level was left, once it was.
    std::optional<SceneParamData::State> leftWith() const { return stage_.leftWith(); }
    const std::vector<std::string>& popupsShown() const { return stage_.popupsShown(); }
    bool AtEnd() const { return stage_.AtEnd(); }
    std::string StageText() const { return stage_.StageText(); }
    const PacketGameInfo& document() const { return document_; }

private:
    void OnChangeScene(const std::string& sceneName, const SceneParamData& param);

    PacketGameInfo document_;
    LevelSessionOptions options_;
    LevelStage stage_;
    uint64_t popupListener_ = 0;
};

}  // namespace Quorvane::App
