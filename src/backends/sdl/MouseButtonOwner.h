#pragma once
// The left mouse button between the game and the development tools' panel drawn over it.
//
// The tools take a press made over their panel, and the game must never see half a click: a press
// it saw ends with a release it sees, wherever the release happens (a quick move onto the panel
// and a click there hands the tools the release only), or the game would go on holding that
// press and read the player's next click as its release. A release of a press the game never saw
// is not the game's either.
namespace Quorvane {

// True when the game gets this press (or release), given whether it holds the button now and
// whether the tools want the mouse for this event.
constexpr bool GameTakesMouseButton(bool press, bool gameHolds, bool toolsWantMouse) {
    return press ? !gameHolds && !toolsWantMouse : gameHolds;
}

}  // namespace Quorvane
