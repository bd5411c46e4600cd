/*
 * Keeps a pool of tweens for each engine and moves the live ones along in Tweens::Step. The
 * functions in Tweens take a slot through Make, fill in the end value and return a handle of
 * index, generation and engine serial; the handle's setters look the slot up again and do nothing
 * once the tween is gone. Step calls Advance, which counts down the delay, captures the start
 * value, works out the progress, applies it and calls back. Callbacks may start or kill tweens, so
 * slots are found again by index after a call out.
 */
#include "engine/Tween.h"

#include <cmath>
#include <vector>

#include "engine/Colorable.h"
#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Quorvane {
namespace {

// Tells CaptureStart and Apply what to read and write. The rotations, Alpha and Value keep their
// single number in the x of from and to; the one-axis moves use the matching component.
enum class Property : uint8_t {
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    Scale,
    RotateZ,
    RotateY,
    Color,
    Alpha,
    Value,
    Shake
};

struct TweenData {
    // Raised by Release, so that handles to the slot's earlier tweens stop matching. It starts at
    // 1, while a default handle holds 0.
    uint32_t generation = 1;
    bool alive = false;
    // False until the delay is over; the start value is read from the object at that moment, not
    // when the tween is made.
    bool started = false;
    // Tells a tween made without a target from one whose target has died, since target.Get() gives
    // null for both.
    bool hasTarget = false;
    bool unscaled = false;
    Property property = Property::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int completedLoops = 0;
    float overshoot = 1.70158f, period = 0;
    float duration = 0, delay = 0, elapsed = 0;
    Handle<GameObject> target;
    Vec3 from, to;
    Color colorFrom, colorTo;
    // shake
    float strength = 0, randomness = 90;
    Vec3 shakeAxes{1, 1, 0};  // what each axis takes of the offset
    int vibrato = 10;
    bool snapping = false, fadeOut = true;
    // The stretch whose end point was drawn last; -1 before the first.
    int shakeSegment = -1;
    Vec3 shakeFrom, shakeTo;
    float shakeAngle = 0;
    std::function<void(float)> setter;
    std::function<void()> onComplete, onUpdate;
};

struct Manager {
    std::vector<TweenData> slots{TweenData{}};  // slot 0 unused: a default handle is null
    std::vector<uint32_t> freeSlots;
    // A slot freed and reused before Step cleans up can appear twice in the list; only the entry
    // with the current generation counts.
    struct Ref {
        uint32_t index, generation;
    };
    std::vector<Ref> active;  // in the order made
    Manager() {
        slots.reserve(256);
        active.reserve(256);
    }
};

Manager& manager() {
    return Engine::current().Part<Manager>();
}

// Null for slot 0, an index out of range or a tween that has ended. The pointer holds only until
// the slot list grows, which Make can cause.
TweenData* Resolve(uint32_t index, uint32_t generation) {
    Manager& m = manager();
    if (index == 0 || index >= m.slots.size()) return nullptr;
    TweenData& t = m.slots[index];
    return (t.alive && t.generation == generation) ? &t : nullptr;
}

// A handle's tween in the engine that runs it.
TweenData* ResolveIn(uint32_t engine, uint32_t index, uint32_t generation) {
    EngineInstance* instance = Engine::Find(engine);
    if (!instance) return nullptr;
    if (!instance->isCurrent()) {
        // Resolve looks in the current engine's pool, so the tween's own engine is made current
        // for the lookup.
        EngineScope scope(*instance);
        return Resolve(index, generation);
    }
    return Resolve(index, generation);
}

// The first component that can take a colour, or null. Colour tweens ask on each step; without
// such a component they still run their time and callbacks but change nothing.
Colorable* ColorTarget(GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (auto* colorable = dynamic_cast<Colorable*>(c.get())) return colorable;
    return nullptr;
}

// Takes a free slot or appends one, and puts the tween last in the active list. The functions in
// Tweens rely on that: right after Make, active.back() is the new tween.
TweenHandle Make(GameObject* target, Property property, float duration) {
    QUORVANE_ASSERT(target || property == Property::Value, "a tween of an object's property is made on a live object");
    Manager& m = manager();
    uint32_t index;
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m.slots.size());
        m.slots.emplace_back();
    }
    TweenData& t = m.slots[index];
    // The reset below would set the generation back to 1 and let old handles match again, so it is
    // carried across.
    uint32_t generation = t.generation;
    t = TweenData{};
    t.generation = generation;
    t.alive = true;
    t.property = property;
    t.duration = duration < 0 ? 0 : duration;
    t.target = target;
    t.hasTarget = target != nullptr;
    m.active.push_back({index, generation});
    return TweenHandle(index, generation, Engine::current().serial());
}

// Frees the slot for a later Make. Its entry in the active list stays behind, recognised by the
// outdated generation, until Step drops it. Clearing the callbacks also lets go of what they
// captured.
void Release(uint32_t index) {
    TweenData& t = manager().slots[index];
    QUORVANE_ASSERT(t.alive, "a tween's slot is given back once");
    t.alive = false;
    ++t.generation;
    t.setter = nullptr;
    t.onComplete = nullptr;
    t.onUpdate = nullptr;
    manager().freeSlots.push_back(index);
}

void CaptureStart(TweenData& t, GameObject* go) {
    switch (t.property) {
        case Property::Position:
        case Property::PositionX:
        case Property::PositionY:
            t.from = go->position();
            if (t.property == Property::PositionX) t.to = {t.to.x, t.from.y, t.from.z};
            if (t.property == Property::PositionY) t.to = {t.from.x, t.to.y, t.from.z};
            break;
        case Property::LocalPosition:
        case Property::LocalPositionX:
        case Property::LocalPositionY:
        case Property::Shake:
            t.from = go->localPosition();
            if (t.property == Property::LocalPositionX) t.to = {t.to.x, t.from.y, t.from.z};
            if (t.property == Property::LocalPositionY) t.to = {t.from.x, t.to.y, t.from.z};
            break;
        case Property::Scale:
            t.from = go->localScale();
            break;
        case Property::RotateZ:
            t.from.x = go->localRotationZ();
            break;
        case Property::RotateY:
            t.from.x = go->localRotationY();
            break;
        case Property::Color:
        case Property::Alpha:
            if (Colorable* c = ColorTarget(go)) {
                t.colorFrom = c->GetColor();
                // A fade stores only the wanted opacity, in to.x; its end colour is the object's
                // colour at this moment with that alpha.
                if (t.property == Property::Alpha) t.colorTo = t.colorFrom.WithAlpha(t.to.x);
            }
            break;
        case Property::Value:
            break;
    }
}

// A shake is a chain of straight stretches between random points. With vibrato 10 over 0.5 seconds
// there are 5; progress 0.5 lies halfway along stretch 2, and with fadeOut and strength 30 that
// stretch heads for a point 30 * (1 - 2/5) = 18 away.
Vec3 ShakeOffset(TweenData& t, float progress) {
    const int segments = std::max(2, static_cast<int>(std::lround(t.vibrato * t.duration)));
    // Progress 1 would give a stretch past the end, so it is held to the last one.
    int segment = std::min(segments - 1, static_cast<int>(progress * static_cast<float>(segments)));
    Random& rng = Engine::cosmeticRandom();
    // A long frame can skip stretches; their points are still drawn in turn, so that each stretch
    // starts where the one before it ended.
    while (t.shakeSegment < segment) {
        ++t.shakeSegment;
        t.shakeFrom = t.shakeTo;
        if (t.shakeSegment == segments - 1) {
            t.shakeTo = {};  // the last stretch returns to the start
        } else {
            // The first direction is free; each later one points to the opposite side, turned by
            // up to randomness degrees either way.
            t.shakeAngle = t.shakeSegment == 0 ? rng.Range(0.0f, 360.0f)
                                               : t.shakeAngle - 180 + rng.Range(-t.randomness, t.randomness);
            float magnitude = t.strength;
            if (t.fadeOut)
                magnitude *= 1.0f - static_cast<float>(t.shakeSegment) / static_cast<float>(segments);
            t.shakeTo = {std::cos(t.shakeAngle * kDegToRad) * magnitude * t.shakeAxes.x,
                         std::sin(t.shakeAngle * kDegToRad) * magnitude * t.shakeAxes.y, 0};
        }
    }
    const float local = progress * static_cast<float>(segments) - static_cast<float>(segment);
    Vec3 offset = Vec3::Lerp(t.shakeFrom, t.shakeTo, std::clamp(local, 0.0f, 1.0f));
    if (progress >= 1) offset = {};
    return offset;
}

void Apply(TweenData& t, GameObject* go, float progress) {
    QUORVANE_ASSERT(go || t.property == Property::Value, "a tween steps its object only while the object is alive");
    const float e = Evaluate(t.ease, progress, t.overshoot, t.period);
    switch (t.property) {
        case Property::Position:
            go->SetPosition(Vec3::Lerp(t.from, t.to, e));
            break;
        case Property::LocalPosition:
            go->SetLocalPosition(Vec3::Lerp(t.from, t.to, e));
            break;
        // One axis only, so that an x tween and a y tween can run on one object together.
        case Property::PositionX:
        case Property::PositionY: {
            const Vec3 v = Vec3::Lerp(t.from, t.to, e);
            Vec3 p = go->position();
            if (t.property == Property::PositionX)
                p.x = v.x;
            else
                p.y = v.y;
            go->SetPosition(p);
            break;
        }
        case Property::LocalPositionX:
        case Property::LocalPositionY: {
            const Vec3 v = Vec3::Lerp(t.from, t.to, e);
            Vec3 p = go->localPosition();
            if (t.property == Property::LocalPositionX)
                p.x = v.x;
            else
                p.y = v.y;
            go->SetLocalPosition(p);
            break;
        }
        // Works from the plain progress, not the eased value, and around the position captured at
        // the start. Snapping rounds the resulting position, not the offset.
        case Property::Shake: {
            Vec3 p = t.from + ShakeOffset(t, progress);
            if (t.snapping) p = {std::round(p.x), std::round(p.y), p.z};
            go->SetLocalPosition(p);
            break;
        }
        case Property::Scale:
            go->SetLocalScale(Vec3::Lerp(t.from, t.to, e));
            break;
        case Property::RotateZ:
            go->SetLocalRotationZ(t.from.x + (t.to.x - t.from.x) * e);
            break;
        case Property::RotateY:
            go->SetLocalRotationY(t.from.x + (t.to.x - t.from.x) * e);
            break;
        case Property::Color:
        case Property::Alpha:
            if (Colorable* c = ColorTarget(go)) c->SetColor(Color::Lerp(t.colorFrom, t.colorTo, e));
            break;
        case Property::Value:
            break;  // the setter is a call out: see CallSetter
    }
}

// Runs one of the tween's callbacks without holding on to its slot: the callback may start
// tweens (the slot list grows and moves) or kill its own tween (the slot is cleared or reused).
// The callback is moved out for the call and put back while the tween lives on and nobody
// gave it another one meanwhile. False once the tween is gone.
template <class Callback, class... Args>
bool CallOut(uint32_t index, uint32_t generation, Callback TweenData::*member, Args... args) {
    Callback callback = std::move(manager().slots[index].*member);
    // A moved-from std::function is in an unspecified state, so it is emptied here; the check
    // after the call depends on it.
    manager().slots[index].*member = nullptr;
    if (callback) callback(args...);
    TweenData* t = Resolve(index, generation);
    if (!t) return false;
    if (!(t->*member)) t->*member = std::move(callback);
    return true;
}

// True means the tween is still alive, also when there was nothing to call. For a tween from 10 to
// 20 at an eased 0.25 the setter gets 12.5.
bool CallSetter(uint32_t index, uint32_t generation, float progress) {
    const TweenData& t = manager().slots[index];
    if (t.property != Property::Value || !t.setter) return true;
    const float e = Evaluate(t.ease, progress, t.overshoot, t.period);
    return CallOut(index, generation, &TweenData::setter, t.from.x + (t.to.x - t.from.x) * e);
}

// Advances one tween; returns false once it has finished or lost its target.
bool Advance(uint32_t index, float dt) {
    TweenData* t = &manager().slots[index];
    GameObject* go = t->target.Get();
    // The target died: nothing is applied and onComplete does not run. The slot is still taken at
    // this point, and Step releases it.
    if (t->hasTarget && !go) return false;
    if (t->delay > 0) {
        t->delay -= dt;
        if (t->delay > 0) return true;
        // Time left over when the delay ends counts for the tween: a delay of 0.25 and a step of
        // 0.375 leave 0.125.
        dt = -t->delay;
        t->delay = 0;
    }
    if (!t->started) {
        t->started = true;
        if (go) CaptureStart(*t, go);
    }
    t->elapsed += dt;
    bool finished = false;
    float progress;
    // A long step may finish several plays. With duration 0.25, three loops and elapsed 0.625, two
    // plays are counted off, 0.125 is left and local is 0.5.
    for (;;) {
        if (t->duration <= 0 || t->elapsed >= t->duration) {
            ++t->completedLoops;
            if (t->loops >= 0 && t->completedLoops >= t->loops) {
                finished = true;
                // completedLoops already includes the play just finished, so an even count means
                // that play ran backwards and ended at the start.
                const bool reversed = t->loopType == LoopType::Yoyo && (t->completedLoops % 2 == 0);
                progress = reversed ? 0.0f : 1.0f;
                break;
            }
            t->elapsed = t->duration <= 0 ? 0 : t->elapsed - t->duration;
            // A restarted shake draws new points and sets out from no offset again.
            if (t->loopType == LoopType::Restart) t->shakeSegment = -1, t->shakeTo = {};
            // A play of no length counts one loop per step; going round again would not end when
            // the loops are endless.
            if (t->duration <= 0) {
                progress = 1;
                break;
            }
            continue;
        }
        const float local = t->elapsed / t->duration;
        const bool reversed = t->loopType == LoopType::Yoyo && (t->completedLoops % 2 == 1);
        progress = reversed ? 1.0f - local : local;
        break;
    }
    // Read before calling out, because t may point at a moved or reused slot afterwards.
    const uint32_t generation = t->generation;
    if (go || !t->hasTarget) {
        Apply(*t, go, progress);
        if (!CallSetter(index, generation, progress)) return false;
    }
    if (!CallOut(index, generation, &TweenData::onUpdate)) return false;
    if (finished) {
        // The slot is given back before onComplete runs, so the callback finds the tween inactive
        // and may start another in the same slot.
        auto callback = std::move(manager().slots[index].onComplete);
        Release(index);
        if (callback) callback();
        return false;
    }
    return true;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot, float period) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) {
        t->ease = ease;
        t->overshoot = overshoot;
        t->period = period;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) t->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) {
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) t->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) t->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenData* t = ResolveIn(engine_, index_, generation_)) t->onUpdate = std::move(callback);
    return *this;
}
bool TweenHandle::IsActive() const {
    return ResolveIn(engine_, index_, generation_) != nullptr;
}

void TweenHandle::Kill(bool complete) const {
    EngineInstance* instance = Engine::Find(engine_);
    if (!instance) return;
    // Held to the end, so that the setter and onComplete run with the tween's own engine current
    // and Release reaches its pool.
    EngineScope scope(*instance);
    TweenData* t = Resolve(index_, generation_);
    if (!t) return;
    if (complete) {
        GameObject* go = t->target.Get();
        if (go || !t->hasTarget) {
            // A tween killed during its delay has not captured its start yet, and a fade gets its
            // end colour only there.
            if (!t->started && go) CaptureStart(*t, go);
            // A Yoyo with an even number of plays ends where it began; an endless one goes to its
            // end value.
            const bool endsReversed = t->loopType == LoopType::Yoyo && t->loops > 0 && t->loops % 2 == 0;
            Apply(*t, go, endsReversed ? 0.0f : 1.0f);
            if (!CallSetter(index_, generation_, endsReversed ? 0.0f : 1.0f)) return;
            // The setter may have started tweens and so moved the slots.
            t = Resolve(index_, generation_);
        }
        auto callback = std::move(t->onComplete);
        Release(index_);
        if (callback) callback();
        return;
    }
    Release(index_);
}

namespace Tweens {

TweenHandle Move(GameObject* target, Vec3 to, float duration) {
    TweenHandle h = Make(target, Property::Position, duration);
    manager().slots[manager().active.back().index].to = to;
    return h;
}

#define QUORVANE_SIMPLE_TWEEN(Name, Prop, Type, Assign)                \
    TweenHandle Name(GameObject* target, Type to, float duration) {    \
        TweenHandle h = Make(target, Property::Prop, duration);        \
        TweenData& t = manager().slots[manager().active.back().index]; \
        Assign;                                                        \
        return h;                                                      \
    }

// Only the named axis is set; CaptureStart fills in the others when the tween begins.
QUORVANE_SIMPLE_TWEEN(MoveX, PositionX, float, t.to.x = to)
QUORVANE_SIMPLE_TWEEN(MoveY, PositionY, float, t.to.y = to)
QUORVANE_SIMPLE_TWEEN(LocalMove, LocalPosition, Vec3, t.to = to)
QUORVANE_SIMPLE_TWEEN(LocalMoveX, LocalPositionX, float, t.to.x = to)
QUORVANE_SIMPLE_TWEEN(LocalMoveY, LocalPositionY, float, t.to.y = to)
QUORVANE_SIMPLE_TWEEN(Scale, Scale, Vec3, t.to = to)
QUORVANE_SIMPLE_TWEEN(RotateZ, RotateZ, float, t.to.x = to)
QUORVANE_SIMPLE_TWEEN(RotateY, RotateY, float, t.to.x = to)
QUORVANE_SIMPLE_TWEEN(ColorTo, Color, Color, t.colorTo = to)
QUORVANE_SIMPLE_TWEEN(Fade, Alpha, float, t.to.x = to)
#undef QUORVANE_SIMPLE_TWEEN

TweenHandle Scale(GameObject* target, float uniform, float duration) {
    return Scale(target, Vec3{uniform, uniform, uniform}, duration);
}

// Without a target the tween does not end when an object goes, so whatever the setter refers to
// must outlive it.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                  GameObject* target) {
    TweenHandle h = Make(target, Property::Value, duration);
    TweenData& t = manager().slots[manager().active.back().index];
    t.from.x = from;
    t.to.x = to;
    t.setter = std::move(setter);
    return h;
}

TweenHandle ShakePosition(GameObject* target, float duration, float strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
    TweenHandle h = Make(target, Property::Shake, duration);
    TweenData& t = manager().slots[manager().active.back().index];
    t.ease = Ease::Linear;
    t.strength = strength;
    t.vibrato = vibrato < 1 ? 1 : vibrato;
    t.randomness = std::clamp(randomness, 0.0f, 180.0f);
    t.snapping = snapping;
    t.fadeOut = fadeOut;
    return h;
}

// Splits the strength into one magnitude and a share per axis: (30, -15, 0) becomes 30 with shares
// 1 and -0.5. The z part is not used.
TweenHandle ShakePosition(GameObject* target, float duration, Vec3 strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
    const float largest = std::max(std::abs(strength.x), std::abs(strength.y));
    TweenHandle h = ShakePosition(target, duration, largest, vibrato, randomness, snapping, fadeOut);
    TweenData& t = manager().slots[manager().active.back().index];
    // With no strength at all the default shares stay, which avoids dividing by zero.
    if (largest > 0) t.shakeAxes = {strength.x / largest, strength.y / largest, 0};
    return h;
}

// Returns how many tweens it ended. With complete, a callback may start further tweens on the same
// object; the size is read anew each round, so these are ended too.
int Kill(GameObject* target, bool complete) {
    Manager& m = manager();
    Handle<GameObject> h(target);
    int killed = 0;
    for (std::size_t i = 0; i < m.active.size(); ++i) {
        auto ref = m.active[i];
        TweenData* t = Resolve(ref.index, ref.generation);
        if (t && t->hasTarget && t->target == h) {
            TweenHandle(ref.index, ref.generation, Engine::current().serial()).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Counts by lookup, since ended tweens stay in the list until Step cleans up.
std::size_t ActiveCount() {
    std::size_t n = 0;
    for (auto ref : manager().active)
        if (Resolve(ref.index, ref.generation)) ++n;
    return n;
}

// Goes through the tweens in the order they were made, so when two write the same property in one
// frame, the later one wins.
void Step() {
    Manager& m = manager();
    // Tweens started during this pass (from a callback) sit past `count`: they take their
    // first step next frame, as one started between frames does.
    const std::size_t count = m.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto ref = m.active[i];
        TweenData* t = Resolve(ref.index, ref.generation);
        if (!t) continue;
        // A frozen target holds its tweens where they are, delay included. A dead target gives
        // null and goes on to Advance, which ends the tween.
        if (const GameObject* target = t->hasTarget ? t->target.Get() : nullptr; target && target->frozenInHierarchy())
            continue;
        const float dt = t->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        // Finished and killed tweens have released their slot already; the lookup leaves only
        // those that lost their target.
        if (!Advance(ref.index, dt) && Resolve(ref.index, ref.generation)) Release(ref.index);
    }
    // drop the finished ones, keeping the order of the rest
    std::size_t out = 0;
    // Packs the list in place: out never passes i, so no entry is overwritten before it is read.
    // Tweens started during the pass are kept too.
    for (std::size_t i = 0; i < m.active.size(); ++i) {
        const auto ref = m.active[i];
        if (Resolve(ref.index, ref.generation)) m.active[out++] = ref;
    }
    m.active.resize(out);
}

void Shutdown() {
    Manager& m = manager();
    for (auto ref : m.active)
        if (Resolve(ref.index, ref.generation)) Release(ref.index);
    m.active.clear();
}

}  // namespace Tweens
}  // namespace Quorvane
