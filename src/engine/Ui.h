#pragma once
// UI input: buttons with click listeners and opacity groups. A press on a button and a
// release over the same button is a click. Only the topmost button under the pointer is
// pressed (topmost by sorting layer, order in layer, then tree order, as drawn), and a
// button under a group that is not interactable, or has no raycasts, never is.
#include <functional>
#include <vector>

#include "engine/Colorable.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

class EngineInstance;

class Button : public Component {
public:
    Button();
    ~Button() override;
    Vec2 size{100, 40};  // the pressable rectangle, centred on the object, design units
    bool interactable = true;
    // Escape presses it while it can be reached (a popup's close button).
    bool cancel = false;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs the listeners as a click would (tests, keyboard shortcuts).
    void Click();
    // A button without listeners (a popup's dim) only keeps touches from what lies below.
    bool HasListeners() const { return !listeners_.empty(); }
    bool ContainsWorldPoint(Vec2 world) const;
    // Interactable itself and under interactable, raycast-blocking groups.
    bool IsInteractableInHierarchy() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::function<void()>> listeners_;
    EngineInstance* engine_;  // whose list of buttons this one is in; the engine outlives it
};

class Image;

// A horizontal slider: a value from 0 to 1, set by pressing its track and dragging along it.
// It needs a Button on its object, whose pressable rectangle is the track (its width is the
// slider's length), so it is pressed by the same rules as any button: only when topmost and
// interactable. A press sets the value where it lands and, while held, the value follows the
// pointer. Listeners hear every change of the value, never the same value twice.
class Slider : public Component {
public:
    // Optional: a fill whose fillAmount shows the value, and a knob moved along the track.
    Handle<Image> fill;
    Handle<GameObject> knob;

    float value() const { return value_; }
    // Clamped to 0..1; listeners hear it when the value changes.
    void SetValue(float value);
    // Sets the value without telling the listeners (showing a stored value).
    void SetValueWithoutNotify(float value);
    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    // The value a press at this world point gives: where it lies along the track.
    float ValueAt(Vec2 world) const;

protected:
    void Update() override;

private:
    void Show();
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

// Multiplies the opacity of everything drawn below it.
class CanvasGroup : public Component, public Colorable {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    Color GetColor() const override { return Color{1, 1, 1, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }
};

class EventSystem {
public:
    // Engine: runs in the input phase.
    static void DispatchPointer();
    // True while the pointer pressed a button this touch; the board ignores such touches.
    static bool IsPointerOverButton();
    static Button* ButtonAt(Vec2 screen);
    // The button the pointer pressed and still holds, or null; where the pointer is (screen).
    static Button* PressedButton();
    static Vec2 PointerPosition();
    // Hears every click the pointer makes, before the button's listeners run (recordings of
    // play). One observer per engine; an empty function removes it.
    static void SetClickObserver(std::function<void(Button&)> observer);

    // --- for the keys' focus
    // The buttons a tap on their centre would press (so the scene's buttons behind a popup's dim
    // are out), that do something when pressed, in the order the renderer draws them.
    static void ReachableButtons(std::vector<Button*>& out);
    // The button's centre on the screen (pixels, origin lower-left), through its camera.
    static Vec2 ScreenCentre(const Button& button);
    // A press as the pointer's click makes it: the click observer hears it, then the listeners.
    static void Press(Button& button);
};

}  // namespace Quorvane
