#pragma once
// The lobby is never quite still: the girl breathes and blinks, the bunting sways, the lamp
// swings a little and its bulb glints, and now and then a finished part of the car sparkles.
// Look only: it reads what the lobby shows and changes no stored value; its random timing comes
// from the cosmetic stream. It starts whenever the lobby shows and stops when it leaves.
// Reduced motion keeps the blinks and glints and stills the breathing and swaying.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Quorvane {

class GameObject;
class LobbyCarList;
class LobbyGirlList;

class LobbyLife : public Component {
public:
    static constexpr float BREATH_SECONDS = 1.7f;  // in, and as long out
    static constexpr float BLINK_SECONDS = 0.12f;
    static constexpr const char* BLINK_NAME = "blink";

    Handle<LobbyGirlList> girls;
    Handle<GameObject> breathing;  // the girl's holder
    Handle<GameObject> bunting;    // pivots at the string's ends' height
    Handle<GameObject> lamp;       // pivots at the ceiling
    Handle<GameObject> glint;      // on the lamp's bulb
    Handle<LobbyCarList> cars;
    Handle<GameObject> partSparkle;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Routine Blink(Handle<LobbyLife> self);
    static Routine Glint(Handle<LobbyLife> self);
    static Routine SparkleParts(Handle<LobbyLife> self);
    void Still();

    TweenHandle breath_, sway_, sag_, swing_;
};

}  // namespace Quorvane
