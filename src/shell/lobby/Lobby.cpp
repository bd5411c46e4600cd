/*
 * Runs the lobby between levels: the state handed over by the scene switch becomes a full set-up,
 * a payout or just music, and button clicks become a bought car part or a started level.
 * StartScene picks the path, and Visit wires the buttons whose clicks later reach AddFurniture and
 * GameStart. The record is fetched anew through user() on each path that needs it, and the path
 * ends quietly when there is none. A purchase or win changes the record in memory first, then goes
 * to the store through Save, and only then to the counters, girl, car and effects.
 */
#include "shell/lobby/Lobby.h"

#include "engine/Assert.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "framework/PopupCommon.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "shell/DataManager.h"
#include "shell/LoadingHandler.h"
#include "shell/SceneLoadManager.h"
#include "shell/ShellStrings.h"
#include "shell/ShellUi.h"
#include "shell/lobby/LobbyCarList.h"
#include "shell/lobby/LobbyGirlList.h"
#include "shell/lobby/LobbySections.h"
#include "shell/lobby/LobbyTooltip.h"
#include "shell/lobby/LobbyValueBtn.h"

namespace Quorvane {
namespace {

// GetTalkText draws its index below 3, the number of lines here, so that bound has to change
// together with this list: a fourth line would never be said, and with two the index could run
// past the end.
constexpr int kTalkTexts[] = {ShellStrings::TALK_LOVE, ShellStrings::TALK_GREAT, ShellStrings::TALK_PERFECT};

}  // namespace

void Lobby::QuorvaneAwake() {
    SingletonForSceneObject<Lobby>::QuorvaneAwake();
    // The listener holds a handle instead of a plain pointer, so a popup shown after the lobby is
    // gone finds null and does nothing.
    Handle<Lobby> self(this);
    popupListener_ = PopupManager::AddShowListener([self](const std::string& name) {
        if (Lobby* lobby = self.Get()) lobby->KeepShownClear(name);
    });
}

void Lobby::Term() {
    PopupManager::RemoveShowListener(popupListener_);
    SingletonForSceneObject<Lobby>::Term();
}

// Works out the record as it will be after the payout without touching the live one. GameClear
// later applies the same ClearedRecord to the live record, so changing it here as well would pay
// the win twice.
void Lobby::KeepShownClear(const std::string& popupName) {
    if (popupName != "PopupGameClear") return;
    if (const UserData* record = user()) DataManager::Instance()->KeepClear(ClearedRecord(*record));
}

// Coins rise even when the level cannot: 30 coins at level 7 become 120 at level 8, while a win at
// LEVEL_COUNT pays the 90 and leaves gid where it is.
UserData Lobby::ClearedRecord(const UserData& record) {
    UserData cleared = record;
    cleared.coin += LEVEL_REWARD;
    if (cleared.gid <= UserData::LEVEL_COUNT - 1) cleared.gid += 1;
    QUORVANE_ASSERT(cleared.HoldsRecordRanges(), "a cleared level leaves the record within its ranges");
    return cleared;
}

UserData* Lobby::user() const {
    return DataManager::HasInstance() ? DataManager::Instance()->GetMyinfo() : nullptr;
}

void Lobby::StartScene(SceneParamData param) {
    switch (param.state) {
        case SceneParamData::State::VISIT:
            Visit();
            break;
        case SceneParamData::State::CLEAR:
            GameClear();
            break;
        case SceneParamData::State::FAIL:
            GameFail();
            break;
        case SceneParamData::State::OUT:
            GameOut();
            break;
        case SceneParamData::State::START:
            break;
    }
}

void Lobby::EndScene() {
    if (LobbyEffect* effects = effect.Get()) effects->EndScene();
    // What was to change back after its time changes back now: the switch ends the lobby's routines.
    if (LobbyBottom* b = bottom.Get()) {
        if (LobbyTooltip* talk = b->talk.Get()) talk->Settle();
        if (LobbyTooltip* guide = b->guidePlay.Get()) guide->Settle();
        if (LobbyGirlList* girls = b->girls.Get()) girls->Settle();
    }
}

// carstep names the next part to buy, so a value equal to CAR_STEPS still sells the last part and
// one more means the car is finished. Exactly 90 coins are enough, 89 are not, and a missing
// record counts as not buyable.
bool Lobby::CheckBuyable() const {
    const UserData* record = user();
    return record && record->carstep <= UserData::CAR_STEPS && record->coin >= STEP_PRICE;
}

bool Lobby::CheckPlayable() const {
    const UserData* record = user();
    return record && record->gid < UserData::LEVEL_COUNT + 1;
}

std::string Lobby::GetTalkText() {
    // Which line the girl says only changes the look: a build before Play must not change the next board.
    return ShellUi::Local(kTalkTexts[Engine::cosmeticRandom().Range(0, 3)]);
}

void Lobby::PlayMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->bgm()->Play(MUSIC);
}

// A failed store is reported to the player, but nothing here rolls the record back, so the lobby
// goes on showing the new values. A missing record also gives false, without a message.
bool Lobby::Save() {
    UserData* record = user();
    if (!record) return false;
    if (DataManager::Instance()->UpdateMyinfo(*record)) return true;
    ShowMessage(ShellStrings::RECORD_NOT_SAVED);
    return false;
}

void Lobby::ShowMessage(int stringId) {
    if (PopupCommon* box = PopupManager::Instance()->Show<PopupCommon>())
        box->Set(PopupCommon::E_Size::SMALL, PopupCommon::E_Button::OK, nullptr, nullptr)
            .Set(ShellUi::Local(stringId));
}

void Lobby::Visit() {
    UserData* record = user();
    LobbyBottom* b = bottom.Get();
    LobbyTop* t = top.Get();
    // Without the record or either section nothing is set up, not even the click handlers, which
    // are wired further down in this method.
    if (!record || !b || !t) return;
    if (Camera* camera = cameraUI.Get()) camera->SetEnabled(true);
    if (Camera* camera = cameraClip.Get()) camera->SetEnabled(true);

    b->StartScene();
    if (LobbyBg* back = bg.Get()) back->StartScene();
    if (LobbyEffect* effects = effect.Get()) effects->StartScene();
    if (LobbyLoading* cover = loading.Get()) cover->HideLoading(false);

    if (LobbyValueBtn* coins = t->btnCoin.Get()) coins->SetValue(record->coin, false);
    if (LobbyGirlList* girls = b->girls.Get()) girls->Change(record->charid);

    Handle<Lobby> self(this);
    if (LobbyValueBtn* build = b->btnBuild.Get()) {
        // AddFurniture checks the price again on each click, so hiding the button is not what
        // guards the coins.
        build->ShowOrHide(CheckBuyable(), false);
        build->AddClickListener([self] {
            if (Lobby* lobby = self.Get()) lobby->AddFurniture();
        });
    }
    if (LobbyValueBtn* play = b->btnPlay.Get()) {
        play->SetValue(record->gid, false);
        play->AddClickListener([self] {
            if (Lobby* lobby = self.Get()) lobby->GameStart();
        });
    }
    if (LobbyTooltip* talk = b->talk.Get()) talk->Hide(false);
    if (LobbyBg* back = bg.Get())
        if (LobbyCarList* cars = back->cars.Get()) cars->Change(record->carid, record->carstep);

    // The slides come last, once the coins, girl and level number are in place, so what moves in
    // already has its content.
    PlayVisitEffect();
    ShowTutorial();
}

void Lobby::PlayVisitEffect() {
    if (LobbyTop* t = top.Get())
        if (LobbyValueBtn* coins = t->btnCoin.Get()) coins->Slide("tb");
    if (LobbyBottom* b = bottom.Get()) {
        if (LobbyValueBtn* play = b->btnPlay.Get()) play->Slide("lr");
        if (LobbyGirlList* girls = b->girls.Get()) girls->Slide("rl");
        if (LobbyValueBtn* build = b->btnBuild.Get()) build->Slide("bt");
    }
    if (LobbyEffect* effects = effect.Get()) effects->createParticle.Show();
    PlayMusic();
}

void Lobby::ShowTutorial() {
    const UserData* record = user();
    // gid is the next level to play, so the guide appears until level 1 is won and gid becomes 2.
    // GameStart hides it again.
    if (!record || record->gid != 1) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->effect()->Play("st_lobby_sfx_say");
    if (LobbyBottom* b = bottom.Get())
        if (LobbyTooltip* guide = b->guidePlay.Get()) guide->Show(true, ShellUi::Local(ShellStrings::GUIDE_PLAY));
}

void Lobby::GameStart() {
    const UserData* record = user();
    if (!record) return;
    // The cover goes up before the request because the callback takes it down, on success and
    // failure alike. The other way round, an answer that came at once would leave it up.
    if (LobbyLoading* cover = loading.Get()) cover->ShowLoading(false);
    if (LobbyBottom* b = bottom.Get())
        if (LobbyTooltip* guide = b->guidePlay.Get()) guide->Hide(false);
    Handle<Lobby> self(this);
    DataManager::Instance()->LoadLevelData(record->gid, [self](const ResPacketLevelData* levelData) {
        if (Lobby* lobby = self.Get()) lobby->OnLoadLevelData(levelData);
    });
}

void Lobby::OnLoadLevelData(const ResPacketLevelData* levelData) {
    LobbyLoading* cover = loading.Get();
    if (!levelData) {
        // Nothing to play: the player is not left under the cover, and is told why.
        if (cover) cover->HideLoading(false);
        ShowMessage(ShellStrings::LEVEL_NOT_LOADED);
        return;
    }
    SceneParamData param;
    param.state = SceneParamData::State::START;
    param.levelData = *levelData;
    if (cover) cover->HideLoading(false);
    // The lobby music must not run on into the level; the CLEAR, FAIL and OUT paths start it again
    // through PlayMusic.
    if (SoundManager* sound = SoundManager::Instance()) sound->bgm()->Stop();
    SceneLoadManager::Instance()->ChangeScene("Game", std::move(param), false);
}

void Lobby::GameClear() {
    UserData* record = user();
    LobbyBottom* b = bottom.Get();
    if (!record || !b) return;
    *record = ClearedRecord(*record);
    // The copy kept when the clear popup was shown is dropped only after the store has the paid
    // record, so a failed save leaves it in place.
    if (Save()) DataManager::Instance()->ForgetClear();

    if (LobbyTop* t = top.Get())
        if (LobbyValueBtn* coins = t->btnCoin.Get()) coins->SetValue(record->coin, true);
    if (LobbyEffect* effects = effect.Get()) effects->coin.Collect(COINS_FLOWN);
    if (LobbyValueBtn* play = b->btnPlay.Get()) {
        play->SetValue(record->gid, false);
        // gid stays at LEVEL_COUNT after the last win, so the button stays too and offers that
        // level again.
        play->ShowOrHide(record->gid <= UserData::LEVEL_COUNT, false);
    }
    // The reward equals STEP_PRICE, so a win from 0 coins already brings the button back while a
    // part is left.
    if (LobbyValueBtn* build = b->btnBuild.Get()) build->ShowOrHide(CheckBuyable(), false);
    if (LobbyGirlList* girls = b->girls.Get()) girls->Fun();
    if (LobbyTooltip* talk = b->talk.Get()) {
        talk->autoHide = true;
        talk->Show(true, ShellUi::Local(ShellStrings::SPEAKER_GIRL), ShellUi::Local(ShellStrings::TALK_NICE));
    }
    PlayMusic();
}

void Lobby::GameFail() {
    PlayMusic();
}

void Lobby::GameOut() {
    PlayMusic();
}

void Lobby::AddFurniture() {
    UserData* record = user();
    LobbyBottom* b = bottom.Get();
    if (!record || !b) return;
    // A click that cannot pay, or comes when the car is finished, changes nothing and points the
    // player to Play instead.
    if (!CheckBuyable()) {
        if (LobbyTooltip* guide = b->guidePlay.Get()) {
            guide->autoHide = true;
            guide->Show(true, ShellUi::Local(ShellStrings::GUIDE_PLAY));
        }
        return;
    }
    QUORVANE_ASSERT(record->carstep <= UserData::CAR_STEPS && record->coin >= STEP_PRICE,
                    "a car step is bought only while one is left and the coins pay for it");
    // With carstep 3 and 100 coins, part 3 is bought: the record moves to carstep 4 and 10 coins,
    // NextStep below gets 4 - 1 = 3, and the build button goes away because 10 is less than 90.
    record->carstep += 1;
    record->coin -= STEP_PRICE;
    Save();

    LobbyCarList* cars = nullptr;
    if (LobbyBg* back = bg.Get()) cars = back->cars.Get();
    if (cars) cars->NextStep(record->carstep - 1, false);
    if (LobbyTop* t = top.Get())
        if (LobbyValueBtn* coins = t->btnCoin.Get()) coins->SetValue(record->coin, true);
    if (LobbyTooltip* talk = b->talk.Get()) {
        talk->autoHide = true;
        talk->Show(true, ShellUi::Local(ShellStrings::SPEAKER_GIRL), GetTalkText());
    }
    if (LobbyValueBtn* build = b->btnBuild.Get()) build->ShowOrHide(CheckBuyable(), false);
    if (LobbyGirlList* girls = b->girls.Get()) girls->Fun();
    if (LobbyEffect* effects = effect.Get()) {
        // GetStep gives the part revealed last, so it is asked only after NextStep. Without a car
        // or a part the effect is shown without a position.
        if (GameObject* part = cars ? cars->GetStep() : nullptr)
            effects->create.Show(part->position());
        else
            effects->create.Show();
        effects->createParticle.Show();
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->effect()->Play("st_lobby_add_funiture");
        sound->effect()->Play("st_lobby_sfx_say");
    }
}

}  // namespace Quorvane
