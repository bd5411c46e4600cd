#pragma once
// The girl of the lobby: one of the girl templates, in her normal pose ("char") or her happy
// one ("charLove").
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Quorvane {

class GameObject;

class LobbyGirlList : public Component {
public:
    static constexpr float FUN_SECONDS = 1;

    Handle<GameObject> container;
    std::vector<std::string> list;  // girl id n is the template at n - 1
    Handle<GameObject> current;

    void StartScene();
    void Change(int id);
    // In from the side like the buttons, with a little overshoot.
    void Slide(const std::string& direction);
    // Happy for a second of real time, then normal again.
    void Fun();
    void Normal();
    // The lobby is leaving: a happy pose that was to end ends now, as its time would have done.
    void Settle();
    void EndScene() { current.Reset(); }

    // "normal", "happy", or "none" while no girl is shown.
    std::string Pose() const;

protected:
    void Awake() override;

private:
    Vec3 rest_;
    TweenHandle sliding_;
    RoutineHandle fun_;
};

}  // namespace Quorvane
