#pragma once
// A speech bubble of the lobby: up to three lines of text, faded in and out, optionally hiding
// itself a moment after it has faded in.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Quorvane {

class CanvasGroup;
class GameObject;
class LocalizationText;

class LobbyTooltip : public Component {
public:
    Handle<GameObject> container;
    Handle<LocalizationText> txt1, txt2, txt3;
    bool autoHide = false;
    float delay = 1;       // real seconds shown before an automatic hide
    float playTime = 0.2f; // fade seconds
    Handle<CanvasGroup> canvasGroup;

    void StartScene();
    // A text that is none keeps the line as it was; the fourth is not shown.
    void Show(bool ani, std::optional<std::string> text1, std::optional<std::string> text2 = std::nullopt,
              std::optional<std::string> text3 = std::nullopt, std::optional<std::string> text4 = std::nullopt);
    void Hide(bool ani);
    // The lobby is leaving: a bubble that was to hide itself is hidden now, as its time would have
    // done (the lobby's deactivation ends the wait and the fade that would have hidden it).
    void Settle();

    bool IsShown() const;
    // The three lines as shown.
    std::string Text(int line) const;

private:
    TweenHandle fade_;
    RoutineHandle autoHiding_;
};

}  // namespace Quorvane
