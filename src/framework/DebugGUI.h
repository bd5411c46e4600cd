#pragma once
// The starter of the development overlay: placed on an object of a development run, it adds the
// overlay's settings beside itself, sets the help text and supplies the cheat commands.
//
//   "0"     hides the whole overlay and switches off information and warning logging
//   "1,n"   sets the game's time scale to n, a whole number above 0: "게임속도 : n"
//   "2"     does nothing
//   other   "해당 치트 없음" (so is "1" without a usable n: a time scale of 0 would freeze
//           the game, and a negative one means nothing)
#include <string>

#include "engine/Component.h"

namespace Quorvane {

class DebugGUI : public Component {
public:
    static constexpr const char* HELP_TEXT =
        "●치트버튼 없애기 : 0\n●게임속도 : 1,n \n(n:배속. 디폴트값 1. 소수점 설정 가능)\n";
    static constexpr const char* RESULT_SPEED = "게임속도 : ";
    static constexpr const char* RESULT_UNKNOWN = "해당 치트 없음";

    void OnClickCheat(const std::string& strCheat_);

    // Makes an object that lives across scene switches with the overlay on it (once per run);
    // returns the settings.
    static class DebugGUISetting* Install();

protected:
    void Awake() override;
};

}  // namespace Quorvane
