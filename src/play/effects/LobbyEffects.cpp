/*
 * Particle effects run by activating the particle's object and playing it, while coin flights are
 * clones of a template, tweened to the target and hidden on landing. Hidden clones stay in the
 * pool until EndScene destroys them.
 */
#include "play/effects/LobbyEffects.h"

#include "engine/Templates.h"
#include "engine/Tween.h"
#include "framework/SoundManager.h"

namespace Quorvane {

void ParticleEffect::StartScene() {
    if (ParticleSystem* p = particle.Get()) {
        p->gameObject()->SetActive(false);
        p->Stop();
    }
}

void ParticleEffect::Show() {
    if (ParticleSystem* p = particle.Get()) {
        p->gameObject()->SetActive(true);
        p->Play();
    }
}

void ParticleEffect::Show(Vec3 position) {
    // Moved before Play, so the burst starts at the new position.
    if (ParticleSystem* p = particle.Get()) p->gameObject()->SetPosition(position);
    Show();
}

void ParticleEffect::EndScene() {
    ParticleSystem* p = particle.Get();
    if (!p) return;
    std::vector<ParticleSystem*> systems;
    p->gameObject()->GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* s : systems) s->Stop();
    p->gameObject()->SetActive(false);
}

void CollectEffect::Collect(int count) {
    GameObject* start = startTarget.Get();
    GameObject* end = endTarget.Get();
    for (int i = 0; i < count && start && end; ++i) {
        GameObject* clone = Templates::Instantiate(item, container.Get());
        if (!clone) break;
        pool.push_back(clone);
        clone->SetActive(true);
        clone->SetPosition(start->position());
        // Staggers the coins: with time at 0.5, the third (i = 2) starts at 0.4 and lands at 0.9.
        const float delay = static_cast<float>(i) * 0.2f;
        Tweens::MoveX(clone, end->position().x, time).SetEase(Ease::OutBack).SetDelay(delay);
        Handle<GameObject> h(clone);
        // Shares time and delay with the X tween, so both axes finish together and one callback is
        // enough. It holds a handle because EndScene may destroy the clone in flight.
        Tweens::MoveY(clone, end->position().y, time).SetEase(Ease::Flash).SetDelay(delay).OnComplete([h] {
            if (GameObject* c = h.Get()) c->SetActive(false);
        });
    }
    SoundManager::Instance()->effect()->Play("st_lobby_sfx_coin_add");
}

void CollectEffect::EndScene() {
    for (auto& h : pool)
        if (GameObject* o = h.Get()) GameObject::Destroy(o);
    pool.clear();
}

}  // namespace Quorvane
