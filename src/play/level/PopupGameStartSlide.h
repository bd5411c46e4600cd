#pragma once
// The start slide: a panel with the level's goals slides in from the right, stays, slides out to
// the left, and the popup closes after 3.2 s. The level holds input for 4.4 s meanwhile.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/AbstractPopup.h"
#include "play/level/ClearCondition.h"

namespace Quorvane {

class PopupGameStartSlide : public AbstractPopup {
public:
    static constexpr float slideInDelaySeconds = 0.5f;
    static constexpr float slideSeconds = 0.6f;
    static constexpr float holdSeconds = 1.6f;
    static constexpr float closeDelaySeconds = 1.1f;

    Handle<GameObject> slidePanel;
    Handle<GameObject> trfmLayoutGroup;
    std::string templateClearCondition = ClearCondition::templateName;

protected:
    // Fills in the goals and starts the slide.
    void Start() override;

private:
    Routine ProcessSlide();
};

}  // namespace Quorvane
