#pragma once
// The immediate-mode GUI pass: drawers that a window backend with a GUI library runs once per
// presented frame, after the game's picture is drawn and before it is shown, so whatever they
// draw lies over the game. The headless backend has no such pass: no drawer ever runs there.
// Drawers belong to the running engine and go with it.
//
//   const uint64_t id = ImmediateGui::Add([] { ImGui::Text("hello"); });
//   ImmediateGui::Remove(id);
//
// Main thread only.
#include <cstdint>
#include <functional>

namespace Quorvane::ImmediateGui {

using Drawer = std::function<void()>;

uint64_t Add(Drawer drawer);
void Remove(uint64_t id);
bool HasDrawers();
// Backends: runs every drawer in the order added. A drawer may add or remove drawers; those
// take effect from the next pass.
void RunDrawers();

}  // namespace Quorvane::ImmediateGui
