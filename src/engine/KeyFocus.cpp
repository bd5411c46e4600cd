/*
 * Turns a frame's key presses into a moving focus on the buttons and into presses of them.
 * Dispatch reads the keys, gives way to a key taker that claims them, and otherwise works on a
 * fresh list of the reachable buttons: cancel first, then showing the focus, then confirm, then a
 * move. The state between frames sits in one FocusState held by the current engine. The ring
 * doubles as the flag for a visible focus, so ShowRing and HideRing are what switch the focus on
 * and off.
 */
#include "engine/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Ui.h"

namespace Quorvane {
namespace {

constexpr float kRingWidth = 4;   // design units
constexpr float kRingMargin = 6;  // outside the button's rectangle
constexpr float kRingEdge = 1.5f;  // the dark edge on either side of the gold
constexpr int kRingOrderAbove = 50;
const Color kRingColor{1.0f, 0.84f, 0.16f, 1.0f};
const Color kRingEdgeColor{0.11f, 0.16f, 0.36f, 1.0f};

// Button, ring and taker are handles because each may be destroyed between frames; they then read
// null instead of dangling.
struct FocusState {
    Handle<Button> focused;
    Handle<GameObject> ring;
    Handle<Component> taker;
    std::vector<Button*> reachable;  // this frame's, kept for its buffer
};

FocusState& focus() {
    return Engine::current().Part<FocusState>();
}

// The cast gives null both for no taker and for a component that is not a KeyTaker, so `c` is only
// dereferenced when it exists. A disabled taker loses its claim.
bool TakerTakesKeys(const FocusState& f) {
    const Component* c = f.taker.Get();
    const auto* taker = dynamic_cast<const KeyTaker*>(c);
    return taker && c->isActiveAndEnabled() && taker->TakesKeys();
}

// Leaves `focused` set: clearing the ring handle is enough to make focused() return null at once.
void HideRing(FocusState& f) {
    if (GameObject* ring = f.ring.Get()) GameObject::Destroy(ring);
    f.ring.Reset();
}

// Four bars around the button, its children, drawn above it and its label: gold over a dark edge,
// so the ring reads on light panels and dark backgrounds alike.
void ShowRing(FocusState& f, Button& button) {
    // The old ring goes first, so a move never leaves two rings behind.
    HideRing(f);
    GameObject& target = *button.gameObject();
    GameObject* ring = GameObject::Create("FocusRing", &target);
    ring->layer = target.layer;
    const RendererBase* below = target.GetComponent<RendererBase>();
    const struct {
        Color color;
        float width;
        int order;
    } layers[] = {{kRingEdgeColor, kRingWidth + 2 * kRingEdge, 0}, {kRingColor, kRingWidth, 1}};
    for (const auto& layer : layers) {
        const float w = layer.width;
        // Both layers share one centre line. For a 100 x 40 button the gold outline is 112 x 52
        // and the dark one, 7 wide, is 115 x 55; both top bars centre at y = 24, covering 22 to 26
        // and 20.5 to 27.5, which leaves 1.5 of dark on each side.
        const Vec2 outer = button.size + Vec2{2 * kRingMargin + (w - kRingWidth), 2 * kRingMargin + (w - kRingWidth)};
        const struct {
            Vec2 at, size;
        } bars[] = {
            {{0, (outer.y - w) / 2}, {outer.x, w}},
            {{0, -(outer.y - w) / 2}, {outer.x, w}},
            {{-(outer.x - w) / 2, 0}, {w, outer.y}},
            {{(outer.x - w) / 2, 0}, {w, outer.y}},
        };
        for (const auto& bar : bars) {
            GameObject* piece = GameObject::Create("Bar", ring);
            piece->layer = target.layer;
            piece->SetLocalPosition({bar.at.x, bar.at.y, 0});
            auto* image = piece->AddComponent<Image>();
            image->size = bar.size;
            image->color = layer.color;
            // Without a renderer on the button there is no order to build on, and the bars keep
            // the sorting an Image starts with.
            if (below) {
                image->SetSortingLayer(below->sortingLayerName());
                image->orderInLayer = below->orderInLayer + kRingOrderAbove + layer.order;
            }
        }
    }
    f.ring = ring;
    f.focused = &button;
}

// Gives buttons.size() when the button is not in the list, which Dispatch reads as no usable
// focus.
std::size_t IndexOf(const std::vector<Button*>& buttons, const Button* button) {
    const auto it = std::find(buttons.begin(), buttons.end(), button);
    return static_cast<std::size_t>(it - buttons.begin());
}

}  // namespace

std::size_t KeyFocus::Neighbour(const std::vector<Vec2>& centres, std::size_t from, FocusMove move) {
    if (from >= centres.size()) return from;
    const Vec2 origin = centres[from];
    std::size_t best = from;
    float bestScore = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        if (i == from) continue;
        const Vec2 d = centres[i] - origin;
        float ahead = 0, aside = 0;
        switch (move) {
            case FocusMove::Left: ahead = -d.x, aside = d.y; break;
            case FocusMove::Right: ahead = d.x, aside = d.y; break;
            case FocusMove::Up: ahead = d.y, aside = d.x; break;
            case FocusMove::Down: ahead = -d.y, aside = d.x; break;
        }
        // Drops buttons behind, at the same centre, or more than 45 degrees off; exactly 45
        // degrees still counts.
        if (ahead <= 0 || std::abs(aside) > ahead) continue;
        // Off to the side counts double: the button straight ahead wins over a nearer one beside.
        const float score = ahead + 2 * std::abs(aside);
        // `best == from` means nothing was found yet, so the initial score of 0 is not compared.
        // Moving right, a button at (100, 0) scores 100 and beats one at (60, 30), which scores
        // 120. On a tie the earlier index stays.
        if (best == from || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void KeyFocus::SetKeyTaker(Component* taker) {
    focus().taker = taker;
}

Button* KeyFocus::focused() {
    FocusState& f = focus();
    return f.ring ? f.focused.Get() : nullptr;
}

void KeyFocus::Dispatch() {
    FocusState& f = focus();
    // Once the button no longer resolves, the ring handle is dropped too, so the rest of the frame
    // sees no focus.
    if (f.ring && !f.focused) f.ring.Reset();
    static constexpr Key kNavigation[] = {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down};
    const bool navigate = std::any_of(std::begin(kNavigation), std::end(kNavigation), Input::GetKeyDown);
    const bool confirm = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return);
    const bool cancel = Input::GetKeyDown(Key::Escape);
    // The taker is asked only when a key came: most frames have none.
    if ((navigate || confirm || cancel || f.ring) && TakerTakesKeys(f)) {
        // A shown ring also makes the taker be asked, so the ring goes as soon as the taker claims
        // the keys, even without a press. The keys stay unused for the taker to read.
        HideRing(f);
        return;
    }
    if (!navigate && !confirm && !cancel) {
        // A focus the player can no longer reach (a popup came over it) loses its ring.
        if (Button* button = focused(); button && !(button->isActiveAndEnabled() &&
                                                    EventSystem::ButtonAt(EventSystem::ScreenCentre(*button)) == button))
            HideRing(f);
        return;
    }
    std::vector<Button*>& buttons = f.reachable;
    EventSystem::ReachableButtons(buttons);

    if (cancel) {
        // The topmost close button: the one of the popup on top.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if ((*it)->cancel) {
                // Taken before the press, so code that the press runs no longer sees this Escape.
                Input::UseKeyDown(Key::Escape);
                EventSystem::Press(**it);
                return;
            }
    }
    if (buttons.empty()) return;
    Button* current = focused();
    // A hidden focus and a button that is no longer reachable both end up as "not found" here, and
    // the next key starts again from the first button.
    const std::size_t at = IndexOf(buttons, current);
    if (at == buttons.size()) {
        // The first key shows the focus on the first button; it presses nothing yet.
        if (navigate || confirm) {
            for (Key k : kNavigation) Input::UseKeyDown(k);
            Input::UseKeyDown(Key::Space);
            Input::UseKeyDown(Key::Return);
            ShowRing(f, *buttons.front());
        }
        return;
    }
    if (confirm) {
        // Both confirm keys are taken, so Space and Return in the same frame make one press.
        Input::UseKeyDown(Key::Space);
        Input::UseKeyDown(Key::Return);
        EventSystem::Press(*current);
        return;
    }
    std::size_t next = at;
    if (Input::GetKeyDown(Key::Tab)) {
        // Tab wins over an arrow in the same frame. With three buttons, index 2 goes to (2 + 1) %
        // 3 = 0; the list is not empty here, so the divisor is not zero.
        next = (at + 1) % buttons.size();
    } else {
        // The centres keep the order of `buttons`, so the index Neighbour returns is valid for
        // both.
        std::vector<Vec2> centres;
        centres.reserve(buttons.size());
        for (const Button* b : buttons) centres.push_back(EventSystem::ScreenCentre(*b));
        const FocusMove move = Input::GetKeyDown(Key::Left)    ? FocusMove::Left
                               : Input::GetKeyDown(Key::Right) ? FocusMove::Right
                               : Input::GetKeyDown(Key::Up)    ? FocusMove::Up
                                                               : FocusMove::Down;
        next = Neighbour(centres, at, move);
    }
    // Taken even when the focus stays where it is, so a move with no button that way does not act
    // elsewhere.
    for (Key k : kNavigation) Input::UseKeyDown(k);
    if (next != at) ShowRing(f, *buttons[next]);
}

}  // namespace Quorvane

