#pragma once
// The art review scene: every picture of the content folder's art, each with its name
// under it, in a grid over the design area, with a line of Korean and English text on
// top, so that pictures and fonts can be checked at a glance (`match3 --showcase`).
#include <string>
#include <vector>

namespace Quorvane {
class Scene;
}

namespace Quorvane::App {

inline constexpr const char* kShowcaseSceneName = "Showcase";
inline constexpr const char* kShowcaseTitle = "퀘르베인 매치3 — Quorvane Match-3";

// The names of the pictures in the content folder's art, sorted without regard to case.
std::vector<std::string> ShowcasePictureNames();
// Registers the scene (once) and builds it at once.
Scene* LoadShowcase();

}  // namespace Quorvane::App
