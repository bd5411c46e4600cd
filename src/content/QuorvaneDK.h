#pragma once
// The services the first scene starts for the whole run: the fixed time step, localisation and
// fonts, the content-server address and the content-pack manager, the data tables and the
// target frame rate. Also the runner of routines that must outlive scene switches (pack loading,
// the animation player): its object lives in the first scene, which is never unloaded.
#include <functional>

#include "engine/Routine.h"
#include "framework/Singleton.h"

namespace Quorvane {

class QuorvaneDK : public SingletonForSceneObject<QuorvaneDK> {
public:
    // Runs the start-up in order. Without a content server the tables load synchronously, so
    // `onComplete` has run before this returns, unless a table failed to load (logged), in which
    // case it never runs. With one, they load once the packs are up to date or given up on.
    void Initialize(std::function<void()> onComplete);
    void SetCDNServer();
    void OnLoadTable();
    void Reconnect() {}
    RoutineHandle StartRoutine(Routine routine);

private:
    std::function<void()> _onComplete;
};

}  // namespace Quorvane
