#pragma once
// Pieces the shell's scenes are built from: pictures, labels and buttons in the "UI" layer, a
// camera that keeps the design area on screen, and texts from the string table.
#include <string>

#include "engine/Math.h"
#include "framework/ScreenLayout.h"

namespace Quorvane {

class Button;
class Camera;
class GameObject;
class Image;
class LocalizationText;

namespace ShellUi {

inline constexpr const char* LAYER = "UI";
inline constexpr Color INK{0.24f, 0.17f, 0.11f, 1};

// The text of a string-table row in the current language (empty when there is none).
std::string Local(int stringId);

GameObject* AddObject(GameObject& parent, const std::string& name, Vec3 at);
// A picture of the art set at its size, centred on `at`.
Image* AddPicture(GameObject& parent, const std::string& name, const std::string& picture, Vec2 size, Vec3 at,
                  int order);
LocalizationText* AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                           Vec3 at, int order, Color color = INK);
// A pressable picture: the button covers the picture.
Button* AddButton(GameObject& parent, const std::string& name, const std::string& picture, Vec2 size, Vec3 at,
                  int order);
// A background picture of this size, scaled to cover the whole screen whatever its shape.
Image* AddBackground(GameObject& parent, const std::string& name, const std::string& picture, Vec2 size, int order);
// An empty holder placed at a point of the screen's safe area (per orientation); what goes in it
// keeps its own local position.
GameObject* AddAnchored(GameObject& parent, const std::string& name, ScreenAnchor::Placement landscape,
                        ScreenAnchor::Placement portrait);
// The scene's camera, fitted to the design area and refitted when the window changes size.
Camera* AddCamera(GameObject& parent, const std::string& name, float depth);

}  // namespace ShellUi
}  // namespace Quorvane
