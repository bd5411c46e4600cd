/*
 * Runs coroutines from one flat list per engine. Starting a routine registers an entry and resumes
 * it at once; at a wait it records in its promise what it waits for, and StepFrame or
 * StepEndOfFrame later tests that and resumes it. A finished child wakes its waiting parent in the
 * same call. Resumed bodies, wait conditions and frame destructors may start or stop routines, so
 * entries are found again by id or index after running one. Ended entries keep their places until
 * a step closes with Compact.
 */
#include "engine/Routine.h"

#include <string>
#include <vector>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Quorvane {
namespace {

// Game-time waits compare with a little slack so that twelve frames of 1/60 s make 0.2 s.
constexpr double kTimeEpsilon = 1e-6;

// One registered routine. Ending sets finished or killed and destroys the frame, while the entry
// itself stays in place until Compact, so that indexes held further up the call stack remain
// valid.
struct Entry {
    uint64_t id = 0;
    uint64_t parentId = 0;
    Routine::Handle handle;
    ObjectId owner;
    bool owned = false;
    bool ownerIsComponent = false;
    // True while the body or its wait condition is on the call stack; the frame must not be
    // destroyed then.
    bool running = false;
    bool finished = false;
    bool killed = false;
};

struct Scheduler {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    // Grows with each wait begun, so StepEndOfFrame can tell waits from before its pass from those
    // made in it.
    uint64_t suspendSerial = 0;
    Scheduler() { entries.reserve(256); }
};

Scheduler& scheduler() {
    return Engine::current().Part<Scheduler>();
}

ObjectRegistry::Slot* OwnerSlot(const Entry& e) {
    return e.owned ? Engine::current().registry().SlotOf(e.owner) : nullptr;
}

// Id 0 stands for no routine, such as the parent of one that was not awaited. The pointer lasts
// until the list grows or is compacted.
Entry* FindEntry(uint64_t id) {
    if (id == 0) return nullptr;
    for (auto& e : scheduler().entries)
        if (e.id == id) return &e;
    return nullptr;
}

std::size_t IndexOf(uint64_t id) {
    auto& entries = scheduler().entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id) return i;
    return entries.size();
}

// An inactive owner counts as dead: its routines are killed at the next step rather than paused.
bool OwnerAlive(const Entry& e) {
    if (!e.owned) return true;
    Object* owner = Object::Resolve(e.owner);
    if (!owner) return false;
    GameObject* go =
        e.ownerIsComponent ? static_cast<Component*>(owner)->gameObject() : static_cast<GameObject*>(owner);
    return go && go->activeInHierarchy();
}

// A routine of a frozen object is not looked at: its wait counts no time until the thaw.
bool OwnerFrozen(const Entry& e) {
    if (!e.owned) return false;
    Object* owner = Object::Resolve(e.owner);
    if (!owner) return false;
    const GameObject* go =
        e.ownerIsComponent ? static_cast<Component*>(owner)->gameObject() : static_cast<GameObject*>(owner);
    return go && go->frozenInHierarchy();
}

void Kill(uint64_t id);

void DestroyFrame(std::size_t index) {
    auto& entries = scheduler().entries;
    Routine::Handle h = entries[index].handle;
    // Cleared first, so code run by the destructors finds no handle here and cannot destroy the
    // frame twice.
    entries[index].handle = {};
    // Destroying the frame runs its locals' destructors, which may start or stop routines.
    if (h) h.destroy();
}

void KillChildren(uint64_t parentId) {
    auto& entries = scheduler().entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].parentId == parentId && !entries[i].killed && !entries[i].finished)
            Kill(entries[i].id);
}

void Kill(uint64_t id) {
    std::size_t i = IndexOf(id);
    auto& entries = scheduler().entries;
    if (i == entries.size() || entries[i].killed || entries[i].finished) return;
    // Marked before the children go, so a destructor that stops this routine again returns early.
    // A running routine keeps its frame here; Resume or StepFrame destroys it once control is
    // back.
    entries[i].killed = true;
    KillChildren(id);
    i = IndexOf(id);
    if (i < scheduler().entries.size() && !scheduler().entries[i].running) DestroyFrame(i);
}

void NotifyParent(uint64_t parentId);

// Resumes one routine and, when it finishes, the parent that waits on it, in the same frame.
void Resume(uint64_t id) {
    while (id != 0) {
        std::size_t i = IndexOf(id);
        auto& entries = scheduler().entries;
        if (i == entries.size() || entries[i].killed || entries[i].finished || !entries[i].handle) return;
        // A copy of the handle, since the entry may move while the body runs.
        Routine::Handle h = entries[i].handle;
        QUORVANE_ASSERT(!h.done(), "a routine is never resumed after its end");
        QUORVANE_ASSERT(!entries[i].running, "a running routine is not resumed from inside itself");
        h.promise().wait.kind = detail::WaitKind::None;
        entries[i].running = true;
        h.resume();
        i = IndexOf(id);  // the list may have grown while it ran
        scheduler().entries[i].running = false;
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                EngineLog::Error(std::string("A routine ended with an exception: ") + ex.what());
            } catch (...) {
                EngineLog::Error("A routine ended with an unknown exception");
            }
            h.promise().error = nullptr;
            scheduler().entries[i].finished = true;
            KillChildren(id);  // may start routines and move the list
        }
        // Entries keep their places until Compact, so `i` still points at this one.
        Entry& ended = scheduler().entries[i];
        if (ended.killed) {
            DestroyFrame(i);
            return;
        }
        if (!h.done() && !ended.finished) return;
        ended.finished = true;
        uint64_t parentId = ended.parentId;
        DestroyFrame(IndexOf(id));
        Entry* parent = FindEntry(parentId);
        // A running parent means the child ended inside its own start, within
        // ChildAwaiter::await_suspend: childDone is set and the parent goes on from there. A
        // parent already suspended on the child is resumed by the next turn of the loop, so a
        // chain of finished routines unwinds without recursion.
        if (!parent || parent->killed || parent->finished || parent->running) {
            if (parent) NotifyParent(parentId);
            return;
        }
        Routine::Handle ph = parent->handle;
        if (!ph || ph.promise().wait.kind != detail::WaitKind::Child) return;
        id = parentId;
    }
}

void NotifyParent(uint64_t parentId) {
    if (Entry* parent = FindEntry(parentId); parent && parent->handle)
        parent->handle.promise().wait.childDone = true;
}

// The owner's slot count goes up here and down in Compact, which lets StopOwnedBy skip owners
// without routines.
uint64_t Register(Routine::Handle h, ObjectId owner, bool owned, uint64_t parentId) {
    QUORVANE_ASSERT(h.promise().entryId == 0, "a routine is handed to the scheduler once");
    Scheduler& s = scheduler();
    Entry e;
    e.id = s.nextId++;
    e.parentId = parentId;
    e.handle = h;
    e.owner = owner;
    e.owned = owned;
    if (owned) e.ownerIsComponent = dynamic_cast<Component*>(Object::Resolve(owner)) != nullptr;
    if (ObjectRegistry::Slot* slot = OwnerSlot(e)) ++slot->ownedRoutines;
    h.promise().entryId = e.id;
    s.entries.push_back(std::move(e));
    return s.entries.back().id;
}

// With frames of 0.25 s, a Seconds(0.5) begun on frame 10 gains nothing then, reaches 0.25 on
// frame 11 and 0.5 on frame 12, and is ready. StableFor with the same length needs strictly more,
// so it ends on frame 13 at the earliest.
bool Ready(Routine::Handle h, int64_t frame) {
    auto& w = h.promise().wait;
    if (w.frame >= frame) return false;  // began waiting during this frame
    switch (w.kind) {
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::GameSeconds:
            w.elapsed += Time::deltaTime();
            return w.elapsed + kTimeEpsilon >= w.duration;
        case detail::WaitKind::RealSeconds:
            w.elapsed += Time::unscaledDeltaTime();
            return w.elapsed + kTimeEpsilon >= w.duration;
        case detail::WaitKind::Until:
            return !w.predicate || w.predicate();
        case detail::WaitKind::StableFor:
            if (w.predicate && w.predicate())
                w.elapsed += Time::unscaledDeltaTime();
            else
                w.elapsed = 0;
            return w.elapsed > w.duration + kTimeEpsilon;
        case detail::WaitKind::Child:
            return w.childDone;
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::None:
            return false;
    }
    return false;
}

// Closes the gaps by moving kept entries down in order: from A, ended B, C, entry C moves to index
// 1 and two remain. It must run outside the index loops of the steps, whose positions it would
// shift.
void Compact() {
    auto& entries = scheduler().entries;
    // Frames still held by ended routines go only once the list is whole again: their locals'
    // destructors are the game's code and may start or stop routines.
    std::vector<Routine::Handle> doomed;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        // A routine still on the call stack stays listed, because Resume looks up its entry when
        // the body returns.
        bool gone = (e.finished || e.killed) && !e.running;
        if (gone) {
            if (ObjectRegistry::Slot* slot = OwnerSlot(e)) {
                QUORVANE_ASSERT(slot->ownedRoutines > 0, "an owner counts every routine it still owns");
                if (slot->ownedRoutines > 0) --slot->ownedRoutines;
            }
            if (e.handle) doomed.push_back(e.handle);
            continue;
        }
        if (out != i) entries[out] = std::move(e);
        ++out;
    }
    entries.resize(out);
    for (Routine::Handle h : doomed) h.destroy();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

// Frees a frame that was not handed over through Release, as when a routine is created and dropped
// without being started.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child takes over the parent's owner, so it ends with it too. BeginWait must come before
// Resume, as it clears childDone, which a child that finishes at once sets. Returning false then
// lets the parent carry on without suspending.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Entry* p = FindEntry(parent.promise().entryId);
    ObjectId owner = p ? p->owner : ObjectId{};
    bool owned = p ? p->owned : false;
    childId = Register(child, owner, owned, parent.promise().entryId);
    detail::BeginWait(parent, detail::WaitKind::Child);
    Resume(childId);
    return !detail::ChildFinishedAtStart(parent, child);
}

namespace detail {

void BeginWait(Routine::Handle h, WaitKind kind, double duration, std::function<bool()> predicate) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.childDone = false;
    w.duration = duration;
    w.elapsed = 0;
    w.frame = Time::frameCount();
    w.serial = ++scheduler().suspendSerial;
    w.predicate = std::move(predicate);
}

bool ChildFinishedAtStart(Routine::Handle parent, Routine::Handle) {
    auto& w = parent.promise().wait;
    if (!w.childDone) return false;
    w.kind = WaitKind::None;
    return true;
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    return Routines::IsRunning(*this);
}
void RoutineHandle::Stop() const {
    Routines::Stop(*this);
}

namespace {
// Each engine counts ids from 1, so an id needs the engine's serial to be unique.
RoutineHandle HandleFor(uint64_t id) {
    return RoutineHandle(id, Engine::current().serial());
}
}  // namespace

RoutineHandle Routines::StartGlobal(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = Register(h, {}, false, 0);
    Resume(id);
    return HandleFor(id);
}

RoutineHandle Routines::StartOwned(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = Register(h, owner, true, 0);
    // Checked after registering, so Kill can destroy the frame; the entry and the owner's count
    // are cleared up by Compact.
    if (!OwnerAlive(scheduler().entries.back())) {
        EngineLog::Error("A routine cannot start on an object that is not active");
        Kill(id);
        return {};
    }
    Resume(id);
    return HandleFor(id);
}

void Routines::Stop(RoutineHandle handle) {
    EngineInstance* engine = Engine::Find(handle.engine());
    if (!engine) return;
    EngineScope scope(*engine);
    Kill(handle.id());
}

void Routines::StopOwnedBy(ObjectId owner) {
    // Most objects own no routine: their slot says so without a search.
    const ObjectRegistry::Slot* slot = Engine::current().registry().SlotOf(owner);
    if (!slot || slot->ownedRoutines == 0) return;
    auto& entries = scheduler().entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].owned && entries[i].owner == owner && !entries[i].killed && !entries[i].finished)
            Kill(entries[i].id);
    }
}

// Says true for a suspended routine as well; ids are not reused, so a removed entry reads as
// ended.
bool Routines::IsRunning(RoutineHandle handle) {
    EngineInstance* engine = Engine::Find(handle.engine());
    if (!engine) return false;
    EngineScope scope(*engine);
    Entry* e = FindEntry(handle.id());
    return e && !e->killed && !e->finished;
}

std::size_t Routines::Count() {
    std::size_t n = 0;
    for (auto& e : scheduler().entries)
        if (!e.killed && !e.finished) ++n;
    return n;
}

void Routines::StepFrame() {
    const int64_t frame = Time::frameCount();
    // Fixed before the loop: routines started during it have already run to their first wait and
    // are left for the next step.
    const std::size_t count = scheduler().entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = scheduler().entries[i];
        if (e.killed || e.finished || !e.handle || e.running) continue;
        const uint64_t id = e.id;
        // Comes before the frozen test, so a frozen routine still ends when its owner goes
        // inactive.
        if (!OwnerAlive(e)) {
            Kill(id);
            continue;
        }
        if (OwnerFrozen(e)) continue;
        // A wait's condition may start routines (moving the list; entries keep their places
        // until Compact) or stop this one: its frame stays until the condition has answered.
        e.running = true;
        const bool ready = Ready(e.handle, frame);
        Entry& after = scheduler().entries[i];
        after.running = false;
        if (after.killed) {
            DestroyFrame(i);
            continue;
        }
        if (ready) Resume(id);
    }
    Compact();
}

void Routines::StepEndOfFrame() {
    // Waits begun in this pass get a higher serial. With a start of 7, a routine that waits for
    // the end of frame again gets at least 8 and is left for the next pass.
    const uint64_t passStart = scheduler().suspendSerial;
    const std::size_t count = scheduler().entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = scheduler().entries[i];
        if (e.killed || e.finished || !e.handle || e.running) continue;
        auto& w = e.handle.promise().wait;
        if (w.kind != detail::WaitKind::EndOfFrame || w.serial > passStart) continue;
        if (!OwnerAlive(e)) {
            Kill(e.id);
            continue;
        }
        if (OwnerFrozen(e)) continue;
        Resume(e.id);
    }
    Compact();
}

void Routines::Shutdown() {
    auto& entries = scheduler().entries;
    for (auto& e : entries) e.killed = true;
    // Destroying frames can start new routines from destructors; those end too.
    while (!entries.empty()) {
        // The batch is moved out first, so routines started by destructors collect in the emptied
        // list and are taken by the next round.
        std::vector<Entry> doomed;
        doomed.swap(entries);
        entries.reserve(256);
        for (auto& e : doomed)
            if (e.handle) e.handle.destroy();
    }
}

}  // namespace Quorvane
