#pragma once
// Frame time. Game time is real time scaled by the global time scale; every wait and
// tween runs on game time unless it says otherwise. The engine advances these once per
// frame, at the start of Engine::RunFrame.
#include <cstdint>

namespace Quorvane {

struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int targetFrameRate = 60;
};

namespace detail {
// This thread's current engine's clock (a resting one while there is no engine).
extern thread_local constinit TimeState* g_time;
}  // namespace detail

class Time {
public:
    static float deltaTime() { return s().deltaTime; }                  // game seconds of this frame
    static float unscaledDeltaTime() { return s().unscaledDeltaTime; }  // real seconds of this frame
    static double time() { return s().time; }                           // game seconds since start
    static double unscaledTime() { return s().unscaledTime; }           // real seconds since start
    static int64_t frameCount() { return s().frameCount; }

    static float timeScale() { return s().timeScale; }
    static void SetTimeScale(float scale) { s().timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return s().fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { s().fixedDeltaTime = step; }
    static int targetFrameRate() { return s().targetFrameRate; }  // -1: as fast as the display allows
    static void SetTargetFrameRate(int fps) { s().targetFrameRate = fps; }

    // Engine only: start a new frame that lasted `realSeconds`.
    static void BeginFrame(double realSeconds);
    static void Reset();

private:
    static TimeState& s() { return *detail::g_time; }
};

}  // namespace Quorvane
