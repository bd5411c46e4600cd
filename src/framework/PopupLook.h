#pragma once
// How a popup opens and closes for the eye: it grows out of a slightly smaller panel with a small
// overshoot while it fades in (out-back, 0.25 s), and when it goes, an afterimage of it shrinks
// back and fades out (in-back, 0.2 s). Look only: showing and hiding still happen in the frame
// they are asked for, callbacks run when they always did, and the popup's buttons take touches
// from its first frame. So a popup animates without moving a single gameplay frame.
//
// Popups with show and hide states of their own (AnimatorPopup with an Animator on the root)
// keep theirs. Only a popup destroyed after use leaves an afterimage: its pictures are moved onto
// the afterimage, which nothing can touch, and the popup object goes as before. Tweens run on
// real time, so a paused game's popups animate too. Reduced motion: a short fade only.
namespace Quorvane {

class AbstractPopup;

namespace PopupLook {

inline constexpr float OPEN_SECONDS = 0.25f;
inline constexpr float FADE_IN_SECONDS = 0.15f;
inline constexpr float CLOSE_SECONDS = 0.2f;
inline constexpr float SMALL_SCALE = 0.8f;
inline constexpr const char* PANEL_NAME = "Panel";
inline constexpr const char* AFTERIMAGE_NAME = "PopupAfterimage";

void Open(AbstractPopup& popup);
void Close(AbstractPopup& popup);

}  // namespace PopupLook
}  // namespace Quorvane
