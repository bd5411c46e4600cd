/*
 * Forwards a sound's name to the effect player; the switch is tested before the manager is even
 * asked for, and a null manager or player drops the sound silently.
 */
#include "board/assets/BoardSound.h"

#include "framework/SoundManager.h"

namespace Quorvane {

void BoardSound::PlayEffect(const std::string& name) {
    if (!enabled) return;
    if (SoundManager* manager = SoundManager::Instance()) {
        if (EffectPlayer* player = manager->effect()) player->Play(name);
    }
}

void BoardSound::PlayLook(const std::string& name) {
    if (!enabled) return;
    if (SoundManager* manager = SoundManager::Instance()) {
        if (EffectPlayer* player = manager->effect()) player->PlayLook(name);
    }
}

}  // namespace Quorvane
