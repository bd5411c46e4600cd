#pragma once
// A paged tutorial over the level. The popup's first child holds one child per page; a page's
// children are its phases, shown one at a time. Showing a page pauses the level (no input, no
// gravity); a phase's "Next" steps to the next phase, the step past the last phase resumes the
// level and closes the popup, and its Skip (`btnSkip`) does both at once.
//
// The pages themselves are content: TutorialPages.h builds them and names them, and a level
// document asks for one by name (its "tutorial" key).
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/AbstractPopup.h"

namespace Quorvane {

class PopupTutorial : public AbstractPopup {
public:
    static constexpr const char* templateName = "PopupTutorial";
    static constexpr const char* nextButtonName = "BtnNext";
    static constexpr const char* skipButtonName = "btnSkip";

    // The phase objects of the page shown.
    std::vector<Handle<GameObject>> _arrPhaseObj;
    int32_t _curPhase = 0;

    // Pauses the level and shows page `index` at its first phase. An index without a page shows
    // no page (the popup still waits for nothing and can be hidden).
    PopupTutorial* Set(int32_t index);
    // The step to the next phase; past the last the level resumes and the popup closes.
    void OnClickNext();
    // Closes the page whatever its phase, and the level resumes.
    void OnClickSkip();

    // Makes the popup from its template on top of the other popups, shows it and sets page
    // `index`. Null when there is no template.
    static PopupTutorial* Open(int32_t index);

    // The page holder (the first child), or null.
    GameObject* Pages() const;

private:
    void ShowOnlyPhase(int32_t phase);
};

}  // namespace Quorvane
