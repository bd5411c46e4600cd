#include "content/QuorvaneDK.h"

#include "content/GameConfig.h"
#include "content/packs/AssetBundleManager.h"
#include "content/packs/PackSettings.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/AnimationPlayer.h"
#include "framework/FontManager.h"
#include "framework/LocalizationManager.h"
#include "framework/Debug.h"
#include "framework/TableManager.h"

namespace Quorvane {

namespace {

// The animation player's waits outlive the objects that ask for them: they run here, on the
// object of the first scene, or on the engine's own runner before there is one.
RoutineHandle StartOnTheRunsHost(Routine routine) {
    if (QuorvaneDK::HasInstance()) return QuorvaneDK::Instance()->StartRoutine(std::move(routine));
    return Routines::StartGlobal(std::move(routine));
}

}  // namespace

void QuorvaneDK::Initialize(std::function<void()> onComplete) {
    AnimationPlayer::SetRoutineHost(&StartOnTheRunsHost);
    Time::SetFixedDeltaTime(GameConfig::fixedDeltaTime);
    LocalizationManager::Instance().Initialize();
    FontManager::Instance()->Initialize();
    _onComplete = std::move(onComplete);
    SetCDNServer();
}

void QuorvaneDK::SetCDNServer() {
    // The network is opt-in: only a content server set for this run or stored in the settings
    // brings the packs up to date; without one the update ends at once and the tables are the
    // built-in ones.
    PackSettings::Apply();
    AssetBundleManager::Instance()->Initialize();
    Handle<QuorvaneDK> self(this);
    AssetBundleManager::Instance()->UpdateContent([self](bool) {
        if (!self.Get()) return;
        auto loaded = [self] {
            if (QuorvaneDK* dk = self.Get()) dk->OnLoadTable();
        };
        TableManager* tables = TableManager::Instance();
        if (tables->LoadAllData(loaded) || tables->isLoadComplete()) return;
        // Downloaded tables that parse but that the table reader refuses (a duplicate id, a wrong
        // type) would leave the game without tables: the built-in ones, which always read, are
        // used instead, all three together.
        Debug::LogError("The downloaded data tables could not be read; the built-in tables are used");
        TableManager::SetTextAssetSource({});
        tables->LoadAllData(loaded);
    });
}

void QuorvaneDK::OnLoadTable() {
    if (const Table_configRow* frame = TableManager::Instance()->GetconfigRow(Table_configRow::TARGET_FRAME))
        Time::SetTargetFrameRate(frame->value);
    std::function<void()> onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (onComplete) onComplete();
}

RoutineHandle QuorvaneDK::StartRoutine(Routine routine) {
    return gameObject()->StartRoutine(std::move(routine));
}

}  // namespace Quorvane
