/*
 * Keeps the running engine's list of drawers under ids that count up from 1 and are not reused
 * within that engine, and calls them in the order added.
 */
#include "engine/ImmediateGui.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace Quorvane::ImmediateGui {
namespace {

struct Drawers {
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, Drawer>> list;
};

Drawers& drawers() {
    return Engine::current().Part<Drawers>();
}

}  // namespace

uint64_t Add(Drawer drawer) {
    Drawers& d = drawers();
    const uint64_t id = d.nextId++;
    d.list.emplace_back(id, std::move(drawer));
    return id;
}

// Without an engine the list is gone too, so a late Remove has nothing to do.
void Remove(uint64_t id) {
    if (!Engine::IsStarted()) return;
    std::erase_if(drawers().list, [id](const auto& entry) { return entry.first == id; });
}

bool HasDrawers() {
    return Engine::IsStarted() && !drawers().list.empty();
}

void RunDrawers() {
    // A snapshot: drawers added or removed meanwhile count from the next pass.
    const std::vector<std::pair<uint64_t, Drawer>> pass = drawers().list;
    // A drawer removed during the pass may still run in it, so what it refers to must outlive the
    // pass.
    for (const auto& [id, drawer] : pass)
        if (drawer) drawer();
}

}  // namespace Quorvane::ImmediateGui
