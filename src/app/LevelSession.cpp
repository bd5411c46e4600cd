/*
 * Runs one level from a document held in memory by standing in for the surroundings the level
 * scene expects. Start points the global LevelSceneLink callbacks at this session, loads the scene
 * and hands the game its start parameters. From then on popups and scene changes come back through
 * those callbacks and move the stage along. The links are shared by the whole process, so a second
 * session started meanwhile would take them over.
 */
#include "app/LevelSession.h"

#include "board/document/LevelFile.h"
#include "board/document/LevelDocument.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/PopupManager.h"
#include "play/level/Game.h"
#include "play/level/GameScene.h"
#include "play/level/LevelSceneLink.h"

namespace Quorvane::App {
namespace {

ResPacketLevelData PacketOf(const PacketGameInfo& document) {
    ResPacketLevelData packet;
    packet.result = ResPacketBase::ResultSuccess;
    packet.game.push_back(document);
    return packet;
}

}  // namespace

LevelDocumentRead LevelSession::ReadDocument(const std::filesystem::path& file) {
    const LevelFileRead text = ReadLevelFile(file);
    // The reader's error is passed on as it is; only parse errors get the file name put in front
    // below.
    if (!text.text) return {std::nullopt, text.error};
    LevelDocumentRead read = ParseDocument(*text.text);
    if (!read.document) read.error = file.string() + ": " + read.error;
    return read;
}

LevelDocumentRead LevelSession::ParseDocument(std::string_view json) {
    LevelDocumentResult result = ParseLevelDocument(json);
    if (!result) return {std::nullopt, "level document refused: " + result.Error().ToString()};
    return {std::move(result).Value().info, {}};
}

LevelSession::LevelSession(PacketGameInfo document, LevelSessionOptions options)
    : document_(std::move(document)), options_(options) {}

LevelSession::~LevelSession() {
    // The listener and the links set in Start capture this, so neither may outlive the session.
    if (popupListener_) PopupManager::RemoveShowListener(popupListener_);
    LevelSceneLink::Reset();
}

Scene* LevelSession::Start() {
    LevelSceneLink::changeScene = [this](const std::string& sceneName, const SceneParamData& param) {
        OnChangeScene(sceneName, param);
    };
    LevelSceneLink::loadLevelData = [this](int32_t, LevelSceneLink::LevelDataHandler handler) {
        // The packet lives only for this call, so the handler must copy what it wants to keep.
        const ResPacketLevelData packet = PacketOf(document_);
        if (handler) handler(&packet);
    };
    // A document without a positive gid is played as level 1.
    const int32_t gid = document_.gid > 0 ? document_.gid : 1;
    const int32_t coins = options_.coins;
    LevelSceneLink::myInfo = [gid, coins] { return LevelPlayerInfo{gid, coins}; };
    // Start may run again on the same session; the listener is added only once, or each popup
    // would be recorded twice.
    if (!popupListener_)
        popupListener_ =
            PopupManager::AddShowListener([this](const std::string& name) { stage_.OnPopupShown(name); });

    GameScene::Register();
    if (SceneManager::GetSceneByName(GameScene::sceneName)) SceneManager::UnloadScene(GameScene::sceneName);
    Scene* scene = SceneManager::LoadScene(GameScene::sceneName);
    if (!scene) return nullptr;
    SceneManager::SetActiveScene(scene);

    // Comes before StartScene, since it clears the popup list and would wipe whatever the start
    // itself shows.
    stage_.Started();
    SceneParamData param;
    param.state = SceneParamData::State::START;
    param.levelData = PacketOf(document_);
    Game::Instance()->StartScene(std::move(param));
    return scene;
}

void LevelSession::OnChangeScene(const std::string& sceneName, const SceneParamData& param) {
    (void)sceneName;  // there is no lobby here: leaving the level ends the session
    // The stage is recorded first, so it already reads as left while the game is being shut down.
    stage_.OnLeft(param.state);
    if (Game::HasInstance()) {
        Game* game = Game::Instance();
        game->EndScene();
        game->gameObject()->SetActive(false);
    }
    if (options_.quitWhenLeft) Engine::RequestQuit();
}

}  // namespace Quorvane::App
