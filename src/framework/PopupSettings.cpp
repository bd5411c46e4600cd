/*
 * Carries a button press or a slider move into the stored settings and back onto the popup.
 * QuorvaneAwake ties the widgets to the member actions; a toggle writes PlayerSettings, has the
 * sound manager apply the change where sound is concerned, and ends in Refresh, which rereads the
 * settings and rewrites labels and sliders. The volume setters stop before that last step. The
 * handles must be filled before QuorvaneAwake runs, since it passes over an empty one and the
 * widget then gets no listener.
 */
#include "framework/PopupSettings.h"

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "framework/LocalizationManager.h"
#include "framework/PlayerSettings.h"
#include "framework/SettingsStrings.h"
#include "framework/SoundManager.h"
#include "framework/TableManager.h"

namespace Quorvane {
namespace {

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->effect()->Play(SoundName::button);
}

void ApplySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ApplySettings();
}

// A yes or no answer, so any language other than Korean is handled like English: the next switch
// leads to Korean, and the label reads as English.
bool Korean() {
    return LocalizationManager::Instance().GetCurrentLanguage() == static_cast<int>(SystemLanguage::Korean);
}

// A toggle that is off is greyed as well as labelled, so that "켜짐" and "꺼짐" need not be told
// apart by their letters alone.
constexpr Color kOffTint{0.62f, 0.62f, 0.62f, 1};

// Relies on the label being a direct child of its button, because the picture to tint is looked up
// on the label's parent.
void ShowOnOff(const Handle<LocalizationText>& label, bool on) {
    LocalizationText* text = label.Get();
    if (!text) return;
    text->SetText(TableManager::LocalString(on ? SettingsStrings::ON : SettingsStrings::OFF));
    if (GameObject* button = text->gameObject()->parent())
        if (Image* picture = button->GetComponent<Image>()) picture->color = on ? Color::White() : kOffTint;
}

}  // namespace

void PopupSettings::QuorvaneAwake() {
    AnimatorPopup::QuorvaneAwake();
    // The listeners capture this handle instead of `this` and look the popup up on each call, so a
    // call that no longer finds it does nothing.
    const Handle<PopupSettings> self(this);
    const auto wire = [&self](const Handle<Button>& handle, void (PopupSettings::*action)()) {
        if (Button* button = handle.Get())
            button->AddListener([self, action] {
                if (PopupSettings* popup = self.Get()) (popup->*action)();
            });
    };
    wire(btnMusic, &PopupSettings::ToggleMusic);
    wire(btnSound, &PopupSettings::ToggleSound);
    wire(btnLanguage, &PopupSettings::SwitchLanguage);
    wire(btnMotion, &PopupSettings::ToggleMotion);
    wire(btnHint, &PopupSettings::ToggleHint);
    if (Button* button = btnClose.Get())
        button->AddListener([self] {
            if (PopupSettings* popup = self.Get()) {
                PlayButtonSound();
                popup->Hide();
            }
        });
    if (Slider* slider = musicSlider.Get())
        slider->AddListener([self](float volume) {
            if (PopupSettings* popup = self.Get()) popup->SetMusicVolume(volume);
        });
    if (Slider* slider = soundSlider.Get())
        slider->AddListener([self](float volume) {
            if (PopupSettings* popup = self.Get()) popup->SetSoundVolume(volume);
        });
}

void PopupSettings::Show() {
    // Comes first, so that the popup opens with the current values even if they changed since it
    // was last shown.
    Refresh();
    AnimatorPopup::Show();
}

void PopupSettings::ToggleMusic() {
    PlayButtonSound();
    PlayerSettings::SetMusicMuted(!PlayerSettings::MusicMuted());
    ApplySound();
    Refresh();
}

void PopupSettings::ToggleSound() {
    PlayerSettings::SetSoundMuted(!PlayerSettings::SoundMuted());
    ApplySound();
    // After the change, so that turning the sound on is heard and turning it off is not.
    PlayButtonSound();
    Refresh();
}

void PopupSettings::SwitchLanguage() {
    PlayButtonSound();
    LocalizationManager::Instance().ApplyLanguage(Korean() ? SystemLanguage::English : SystemLanguage::Korean);
    Refresh();
}

void PopupSettings::ToggleMotion() {
    PlayButtonSound();
    PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion());
    Refresh();
}

void PopupSettings::ToggleHint() {
    PlayButtonSound();
    PlayerSettings::SetHintEnabled(!PlayerSettings::HintEnabled());
    Refresh();
}

// There is no Refresh, as the slider that calls this already shows the value, and no button sound,
// which would repeat while the knob is dragged.
void PopupSettings::SetMusicVolume(float volume_) {
    PlayerSettings::SetMusicVolume(volume_);
    ApplySound();
}

void PopupSettings::SetSoundVolume(float volume_) {
    PlayerSettings::SetSoundVolume(volume_);
    ApplySound();
}

void PopupSettings::Refresh() {
    // A notifying setter would call the listener wired in QuorvaneAwake and store the volume again
    // on each refresh.
    if (Slider* slider = musicSlider.Get()) slider->SetValueWithoutNotify(PlayerSettings::MusicVolume());
    if (Slider* slider = soundSlider.Get()) slider->SetValueWithoutNotify(PlayerSettings::SoundVolume());
    // The stored flags mean "muted" while the labels mean "on", hence the negation; motion and
    // hint are stored in the sense they are shown.
    ShowOnOff(txtMusic, !PlayerSettings::MusicMuted());
    ShowOnOff(txtSound, !PlayerSettings::SoundMuted());
    ShowOnOff(txtMotion, PlayerSettings::ReducedMotion());
    ShowOnOff(txtHint, PlayerSettings::HintEnabled());
    // Names the language in use, not the one a press would switch to.
    if (LocalizationText* text = txtLanguage.Get())
        text->SetText(TableManager::LocalString(Korean() ? SettingsStrings::KOREAN : SettingsStrings::ENGLISH));
}

}  // namespace Quorvane
