#pragma once
// The engine: one per process, driven by one backend, one frame at a time.
//
// Frame order (RunFrame), the one place it is written down:
//   1. time       — real seconds from the backend; game time = real time × time scale
//   2. input      — pointer events become this frame's touch / mouse state; UI buttons
//   3. scenes     — background scene loads advance
//   4. updates    — Start (first frame only), then Update of every active component
//   5. routines   — every routine whose wait is over resumes
//   6. tweens     — every tween steps
//   7. late       — LateUpdate of every active component
//   8. frame end  — routines waiting for the end of the frame resume
//   9. destroy    — objects queued with Destroy are destroyed
//  10. render     — the backend draws the scene through every camera
// Objects and routines made during a phase take part from the next frame (routines run
// at once up to their first wait), so a cell emptied in one frame is seen by the
// generators of the next.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "platform/Backend.h"

namespace Quorvane {

class GameObject;
class Component;
class Random;
class Scene;

// Engine-internal access to private parts of objects, components and scenes.
struct EngineAccess {
    static GameObject* Root(Scene& scene, std::size_t index);
    static void Update(Component& component);
    static void LateUpdate(Component& component);
};

struct EngineSettings {
    uint64_t seed = 20261223;  // the game's random generator
};

class Engine {
public:
    static void Start(std::unique_ptr<Backend> backend, EngineSettings settings = {});
    // Destroys every scene, routine and tween; the engine can be started again.
    static void Shutdown();
    static bool IsStarted();

    static void RunFrame();
    static bool quitRequested();
    static void RequestQuit();

    static Backend& backend();
    static Random& random();
    static Size2i screenSize();

    static void QueueDestroy(GameObject* object);
    static void QueueDestroy(Component* component);
};

}  // namespace Quorvane
