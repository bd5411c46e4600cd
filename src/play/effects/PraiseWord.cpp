/*
 * Shows a word over the middle of the board when a combo reaches one of the counts in kSteps.
 * OnCombo turns the count into a text row, sends off the word still on show, spawns another from
 * the effect pool, animates it and schedules its despawn. RegisterTemplate builds the object
 * behind the name that OnCombo spawns. The latest word is kept as a handle with the current
 * engine, where Showing looks it up.
 */
#include "play/effects/PraiseWord.h"

#include <algorithm>

#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/assets/BoardLook.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Pool.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "framework/TableManager.h"

namespace Quorvane::PraiseWord {
namespace {

constexpr const char* kLayer = "UI";
constexpr Color kWordColor{1.0f, 0.88f, 0.35f, 1};

struct Shown {
    Handle<GameObject> word;
};

Shown& shown() {
    return Engine::current().Part<Shown>();
}

// The middle of the board's cells in world units; the origin without a board.
Vec3 BoardMiddle() {
    const BoardHandler* board = IngameLink::boardHandler.Get();
    if (!board) return {0, 0, 0};
    bool any = false;
    Vec3 lo{}, hi{};
    for (const Handle<Cell>& handle : board->board.cells) {
        const Cell* cell = handle.Get();
        if (!cell) continue;
        const Vec3 p = cell->gameObject()->position();
        // The first cell seeds both corners, so the zero start values can't stretch the box: cells
        // at x 2 and 6 give 4, not 3.
        if (!any) {
            lo = hi = p;
            any = true;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    return any ? Vec3{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, 0} : board->gameObject()->position();
}

}  // namespace

// Matches exactly: a count that is not listed gives 0, which OnCombo takes as no word.
int RowFor(int matches) {
    for (const Step& step : kSteps)
        if (step.matches == matches) return step.row;
    return 0;
}

// The handle may still reach a word that is inactive, which counts as not showing.
GameObject* Showing() {
    GameObject* word = shown().word.Get();
    return word && word->activeInHierarchy() ? word : nullptr;
}

void OnCombo(int matches) {
    const int row = RowFor(matches);
    // Leaves before the despawn below, so a count without a word keeps the current one up.
    if (row == 0 || !BoardLook::Shown()) return;
    SpawnPool* pool = SpawnStringIngameEffect::Pool();
    if (!pool) return;
    // A word still on show gives way to the bigger one.
    if (GameObject* last = Showing()) SpawnStringIngameEffect::Despawn(last);
    GameObject* word = pool->Spawn(templateName);
    if (!word) return;
    shown().word = word;
    word->SetPosition(BoardMiddle());
    // A reused word was faded to 0 by its last showing, so text and glow get their colours back
    // here.
    if (auto* text = word->GetComponentInChildren<Text>()) {
        text->text = TableManager::LocalString(row);
        text->color = kWordColor;
    }
    if (auto* glow = word->GetComponentInChildren<SpriteRenderer>()) glow->color = Color::White();
    const bool reduced = BoardLook::ReducedMotion();
    const float seconds = reduced ? showSeconds * 0.6f : showSeconds;
    if (reduced) {
        word->SetLocalScale({1, 1, 1});
    } else {
        word->SetLocalScale({0.4f, 0.4f, 1});
        Tweens::Scale(word, 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
    // The fade ends just as the word despawns: shown for 1 s, it starts at 0.75 s. With reduced
    // motion, showSeconds below about 0.42 would make this delay negative.
    for (auto& child : word->children()) Tweens::Fade(child.get(), 0, 0.25f).SetDelay(seconds - 0.25f);
    SpawnStringIngameEffect::Despawn(word, seconds);
    BoardSound::PlayLook("pt_sfx_ingame_praise");
}

void RegisterTemplate() {
    // Repeated calls keep the first registration.
    if (Templates::Has(templateName)) return;
    Templates::Register(templateName, [](GameObject& root) {
        GameObject* back = GameObject::Create("Glow", &root);
        auto* glow = back->AddComponent<SpriteRenderer>();
        glow->sprite = "eff_praise_glow";
        glow->SetSortingLayer(kLayer);
        glow->orderInLayer = 30;
        GameObject* label = GameObject::Create("Text", &root);
        auto* text = label->AddComponent<Text>();
        text->fontSize = 52;
        text->color = kWordColor;
        text->SetSortingLayer(kLayer);
        text->orderInLayer = 31;
    });
}

}  // namespace Quorvane::PraiseWord
