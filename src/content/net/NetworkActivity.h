#pragma once
// Whether the game has a network request out: a level asked of the level server, a content pack
// on its way. Headless runs step frames far faster than real time; while a request is out they
// give the network real time between frames, so a script meets the answer after about as many
// frames as a player would.
//
//   NetworkActivity::Out out;        // held from sending until the answer has been taken
//   ...
//   out.End();                       // or let it go
//
//   if (NetworkActivity::Waiting()) ...   // the headless frame loop
#include <atomic>

namespace Quorvane::NetworkActivity {

class Out {
public:
    Out();
    ~Out() { End(); }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    // The answer has been taken; later calls do nothing.
    void End();

private:
    std::atomic<bool> ended_{false};
};

// Some request is out. Any thread.
bool Waiting();

}  // namespace Quorvane::NetworkActivity
