/*
 * Turns each move count it is shown into a warm or calm look. The previous count decides whether
 * the sound plays, while the colour and pulse change only when the warm state flips.
 */
#include "play/level/MoveCountWarning.h"

#include "board/assets/BoardSound.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane {

void MoveCountWarning::Show(int32_t movesLeft) {
    // From 6 to 5 plays the sound; 5 to 4 was already warm, and a first value has nothing to
    // compare with.
    const bool enters = shown_ && *shown_ > movesLeft && !IsWarm(*shown_) && IsWarm(movesLeft);
    shown_ = movesLeft;
    SetWarm(IsWarm(movesLeft));
    if (enters) BoardSound::PlayEffect(soundName);
}

void MoveCountWarning::SetWarm(bool warm) {
    if (warm == warm_) return;
    warm_ = warm;
    Text* label = gameObject()->GetComponent<Text>();
    if (warm) {
        if (label) {
            calm_ = label->color;
            label->color = warmColor;
        }
        pulse_ = Tweens::Scale(gameObject(), pulseScale, pulseHalfSeconds)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(-1, LoopType::Yoyo);
        return;
    }
    pulse_.Kill();
    gameObject()->SetLocalScale({1, 1, 1});
    if (label) label->color = calm_;
}

void MoveCountWarning::OnDestroy() {
    pulse_.Kill();
}

}  // namespace Quorvane
