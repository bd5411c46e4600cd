/*
 * Collects the whole game's fields for a state record by reading the live scene objects at the
 * moment of the call. AddGameState writes straight into the caller's record; the helpers before it
 * each turn one part of the game into a nested record. They follow handles from the scene down to
 * single labels and put a blank, zero or false where an object is gone, so a dump taken while a
 * scene is half built still has its usual keys. The lobby, loader and overlay parts are added
 * under conditions, so a reader of the trace has to treat those three keys as optional.
 */
#include "app/headless/GameStateDump.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/KeyFocus.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "framework/DebugGUISetting.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizationText.h"
#include "framework/PlayerSettings.h"
#include "shell/DataManager.h"
#include "shell/LoaderScene.h"
#include "shell/lobby/Lobby.h"
#include "shell/lobby/LobbyCarList.h"
#include "shell/lobby/LobbyGirlList.h"
#include "shell/lobby/LobbySections.h"
#include "shell/lobby/LobbyTooltip.h"
#include "shell/lobby/LobbyValueBtn.h"

namespace Quorvane::App {
namespace {

// The player's data goes through its own JSON text and is parsed back, so it nests in the state
// record as an object with the field names ToJson uses, not as one quoted string.
Trace::Record UserRecord(const UserData& user) {
    return Trace::Record::parse(user.ToJson());
}

// Lines are numbered from 1. A tooltip that exists but is hidden still gives its three texts, so
// "shown" has to be read with them; a missing one gives false and an empty array.
Trace::Record TooltipRecord(const LobbyTooltip* tooltip) {
    Trace::Record texts = Trace::Record::array();
    if (tooltip)
        for (int line = 1; line <= 3; ++line) texts.push_back(tooltip->Text(line));
    return {{"shown", tooltip && tooltip->IsShown()}, {"texts", texts}};
}

// A null parent makes the parts looked up through it null as well: without the bottom bar, the
// play and build buttons, both tooltips and the girl list all take their blank values.
Trace::Record LobbyRecord(const Lobby& lobby) {
    const LobbyTop* top = lobby.top.Get();
    const LobbyBottom* bottom = lobby.bottom.Get();
    const LobbyBg* bg = lobby.bg.Get();
    const LobbyValueBtn* coins = top ? top->btnCoin.Get() : nullptr;
    const LobbyValueBtn* play = bottom ? bottom->btnPlay.Get() : nullptr;
    const LobbyValueBtn* build = bottom ? bottom->btnBuild.Get() : nullptr;
    const LobbyCarList* cars = bg ? bg->cars.Get() : nullptr;
    const LobbyGirlList* girls = bottom ? bottom->girls.Get() : nullptr;
    Trace::Record record;
    // A missing coin button also reads as 0, so this value alone does not tell an empty purse from
    // a lobby without its top bar.
    record["coins"] = coins ? coins->ShownValue() : 0;
    // The caption is found by its object's name under the play button; if that object is renamed,
    // the field turns empty without an error.
    const GameObject* caption = play ? play->gameObject()->Find("Caption") : nullptr;
    const LocalizationText* captionText = caption ? caption->GetComponent<LocalizationText>() : nullptr;
    record["play"] = {{"shown", play && play->IsShown()},
                      {"label", play ? play->Label() : ""},
                      {"caption", captionText ? captionText->GetText() : ""}};
    record["build"] = {{"shown", build && build->IsShown()}};
    record["guidePlay"] = TooltipRecord(bottom ? bottom->guidePlay.Get() : nullptr);
    record["talk"] = TooltipRecord(bottom ? bottom->talk.Get() : nullptr);
    record["carSteps"] = cars ? cars->StepsShown() : 0;
    record["girl"] = girls ? girls->Pose() : "none";
    // Every text the lobby holds on an active object, in tree order (a bubble faded out still
    // holds its lines): what a player can read there, in whichever language.
    Trace::Record texts = Trace::Record::array();
    std::vector<Text*> labels;
    lobby.gameObject()->GetComponentsInChildren(labels);
    for (const Text* label : labels)
        if (!label->text.empty()) texts.push_back(label->text);
    record["texts"] = texts;
    return record;
}

std::string TextOf(const Handle<LocalizationText>& label) {
    const LocalizationText* text = label.Get();
    return text ? text->GetText() : std::string();
}

// The device's settings, as the settings popup shows them.
Trace::Record SettingsRecord() {
    // Any language other than Korean is reported as "en".
    const int language = LocalizationManager::Instance().GetCurrentLanguage();
    return {{"music", PlayerSettings::MusicVolume()},
            {"sound", PlayerSettings::SoundVolume()},
            {"musicMuted", PlayerSettings::MusicMuted()},
            {"soundMuted", PlayerSettings::SoundMuted()},
            {"language", language == static_cast<int>(SystemLanguage::Korean) ? "ko" : "en"},
            {"reducedMotion", PlayerSettings::ReducedMotion()},
            {"hint", PlayerSettings::HintEnabled()}};
}

}  // namespace

void AddGameState(Trace::Record& record) {
    const Scene* active = SceneManager::GetActiveScene();
    const std::string scene = active ? active->name() : std::string();
    record["scene"] = scene;
    record["settings"] = SettingsRecord();
    // Before the data manager exists the key is still written, with a null value. HasInstance is
    // asked first here and for the scenes below, so Instance is dereferenced only where there is
    // one.
    record["user"] = DataManager::HasInstance() ? UserRecord(DataManager::Instance()->user) : Trace::Record();
    // The active scene's name picks the part to dump and HasInstance guards the dereference; both
    // have to hold, so a lobby object alone does not add the key while another scene is active.
    if (scene == Lobby::sceneName && Lobby::HasInstance()) record["lobby"] = LobbyRecord(*Lobby::Instance());
    if (scene == Loader::sceneName && Loader::HasInstance()) {
        const Loader& loader = *Loader::Instance();
        record["loader"] = {{"gauge", TextOf(loader.txt)}, {"uid", TextOf(loader.txtUID)},
                            {"version", TextOf(loader.txtVersion)}};
    }
    // The button the keys' focus rings, by its object's name; null before a key showed the focus.
    const Button* focused = KeyFocus::focused();
    // Both arms are spelled as records because the conditional operator needs one common type for
    // a name and a null.
    record["focus"] = focused ? Trace::Record(focused->gameObject()->name()) : Trace::Record();
    // A development run's overlay (never drawn headless): whether it would show, whether its
    // control rows are open, and its status line.
    if (DebugGUISetting::HasInstance()) {
        const DebugGUISetting& overlay = *DebugGUISetting::Instance();
        record["overlay"] = {{"shown", overlay.isShown()}, {"open", overlay.isOpen()},
                             {"status", overlay.StatusText()}};
    }
}

}  // namespace Quorvane::App
