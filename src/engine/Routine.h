#pragma once
// Routines: multi-frame behaviour written as C++20 coroutines with explicit waits.
//
//   Routine Blink(Handle<GameObject> self) {
//       while (self) {
//           co_await Seconds(0.5f);        // game time
//           ...
//       }
//   }
//   object->StartRoutine(Blink(object));
//
// Rules that keep routines safe:
// - Take parameters by value (handles, ids, numbers), never by reference: the caller's
//   frame is gone after the first wait. No coroutine lambdas with captures.
// - Keep every co_await in its own statement.
// - Hold other objects through Handle<T> and check them after each wait.
//
// A routine belongs to the object (or component) that started it: it ends, without
// running further, when that owner is destroyed or leaves the active hierarchy, or when
// stopped through its handle. Routines are resumed from one flat scheduler in the routine
// phase of the frame (see Engine::RunFrame); a routine started during a frame runs at once
// up to its first wait. `co_await otherRoutine` runs the other routine as a child (it ends
// with its parent) and continues in the same frame the child finishes.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/Object.h"

namespace Quorvane {

namespace detail {
enum class WaitKind : uint8_t {
    None,
    NextFrame,
    GameSeconds,
    RealSeconds,
    Until,
    StableFor,
    EndOfFrame,
    Child
};
struct WaitState {
    WaitKind kind = WaitKind::None;
    bool childDone = false;
    double duration = 0;
    double elapsed = 0;
    int64_t frame = 0;    // frame on which the routine began this wait
    uint64_t serial = 0;  // order of suspension, for end-of-frame waits
    std::function<bool()> predicate;
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        uint64_t entryId = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // `co_await child` inside another routine.
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Refers to a started routine; stale once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint64_t id, uint32_t engine) : id_(id), engine_(engine) {}
    bool IsRunning() const;
    void Stop() const;
    uint64_t id() const { return id_; }
    uint32_t engine() const { return engine_; }  // the serial of the engine that runs it
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t id_ = 0;
    uint32_t engine_ = 0;
};

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind, double duration = 0, std::function<bool()> predicate = {});
bool ChildFinishedAtStart(Routine::Handle parent, Routine::Handle child);
}  // namespace detail

// Waits until the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, detail::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by the global time scale). Counting starts on the
// frame after the wait begins: at 60 fps, 0.2 s ends on the 12th frame after.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, detail::WaitKind::GameSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, detail::WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Continues at once when the condition already holds; otherwise tests it in the routine
// phase of each later frame.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h, detail::WaitKind::Until, 0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Ends on the first frame on which the condition has held on every frame for more than
// `seconds` of real time. The frame the wait begins on only resets the count; each later
// frame adds its real duration while the condition holds and resets the count when not.
struct StableFor {
    std::function<bool()> condition;
    float seconds;
    StableFor(std::function<bool()> c, float s) : condition(std::move(c)), seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h, detail::WaitKind::StableFor, seconds, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Waits until the end-of-frame phase of the current frame (after late updates).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// The scheduler behind every routine. Engine-internal apart from StartGlobal.
class Routines {
public:
    // Starts a routine that no object owns: it survives scene switches and ends only when
    // it finishes or is stopped.
    static RoutineHandle StartGlobal(Routine routine);
    static RoutineHandle StartOwned(Routine routine, ObjectId owner);
    static void Stop(RoutineHandle handle);
    static void StopOwnedBy(ObjectId owner);
    static bool IsRunning(RoutineHandle handle);
    static std::size_t Count();

    static void StepFrame();       // the routine phase
    static void StepEndOfFrame();  // the end-of-frame phase
    static void Shutdown();        // ends every routine without resuming it
};

}  // namespace Quorvane
