#pragma once
// A window whose display goes away (the desktop session ends, the X server dies) ends its run
// at once, keeping what the run asked to keep.
//
// Xlib reports a lost connection from inside whatever call found it gone and then ends the
// process with exit(), which runs the destructors; destroying the window then waits on the dead
// connection for an answer that never comes, at full speed, for ever. So the window ends the run
// itself before Xlib would: the run's last words (a recording saved, unsaved edits kept), a line
// on standard error and in the log, and exit status 1 without destructors. The player's record
// needs nothing: every write to the store is its own transaction.
#include <functional>

namespace Quorvane::LostDisplay {

// Takes over Xlib's report of a lost connection when SDL drives an X display; nothing otherwise.
// Call once SDL's video has started.
void Watch();

// What to keep should the display go away; an empty function keeps nothing. The run sets it
// while the things it names live and clears it before they go.
void SetLastWords(std::function<void()> lastWords);

}  // namespace Quorvane::LostDisplay
