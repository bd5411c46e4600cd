#pragma once
// The settings window: music and sound (each a slider for the level and a button that mutes
// it), the language, reduced motion and the hint, and a close button. Opened from the lobby's
// gear and from the pause popup.
//
// Every change is stored at once through PlayerSettings (the language through
// LocalizationManager, as "localLang") and takes effect at once: the players change level or
// fall silent on the spot, and a new language rewrites every text on screen. The buttons show
// the state they set ("On" / "Off", the language's name).
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"
#include "framework/LocalizationText.h"

namespace Quorvane {

class PopupSettings : public AnimatorPopup {
public:
    // --- set on the object template
    Handle<Slider> musicSlider;
    Handle<Slider> soundSlider;
    Handle<Button> btnMusic;
    Handle<Button> btnSound;
    Handle<Button> btnLanguage;
    Handle<Button> btnMotion;
    Handle<Button> btnHint;
    Handle<Button> btnClose;
    Handle<LocalizationText> txtMusic;  // the labels of the toggles, written from the settings
    Handle<LocalizationText> txtSound;
    Handle<LocalizationText> txtLanguage;
    Handle<LocalizationText> txtMotion;
    Handle<LocalizationText> txtHint;

    void QuorvaneAwake() override;
    // Shows the stored settings.
    void Show() override;

    // What the buttons do (also for keys and tests).
    void ToggleMusic();
    void ToggleSound();
    void SwitchLanguage();
    void ToggleMotion();
    void ToggleHint();
    void SetMusicVolume(float volume_);
    void SetSoundVolume(float volume_);

private:
    void Refresh();
};

}  // namespace Quorvane
