#pragma once
// A lobby button that shows a number (the coin counter, the play button's level, the build price).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace Quorvane {

class Button;
class LocalizationText;

class LobbyValueBtn : public Component {
public:
    static constexpr float SLIDE_DISTANCE = 20;
    static constexpr float SLIDE_SECONDS = 0.6f;
    static constexpr float COUNT_SECONDS = 1;

    Handle<Button> btn;
    Handle<LocalizationText> txt;
    int value = 0;

    // Without `ani` the label changes at once; with it the shown number counts to `value` over 1 s.
    void SetValue(int newValue, bool ani);
    // Showing and hiding are immediate whatever `ani` says.
    void Show(bool ani);
    void Hide(bool ani);
    void ShowOrHide(bool show, bool ani);
    void StartScene(bool show, bool ani) { ShowOrHide(show, ani); }
    // Every click plays the lobby's button sound, then runs `action`; listeners add up.
    void AddClickListener(std::function<void()> action);
    // "tb", "lr", "rl", "bt": in from 20 units above, right, left, below over 0.6 s.
    void Slide(const std::string& direction);
    void EndScene();

    bool IsShown() const;
    // The number the label shows now (while counting, the count so far).
    int ShownValue() const;
    const std::string& Label() const;

protected:
    void Awake() override;

private:
    void WriteLabel(int shown);
    Vec3 rest_;
    int shown_ = 0;
    TweenHandle counting_;
    TweenHandle sliding_;
};

// The displacement of a slide-in by its direction; false for a direction that is not one.
bool SlideOffset(const std::string& direction, float distance, Vec3& offset, bool& alongY);

}  // namespace Quorvane
