#pragma once

namespace app {

// What the desktop's keys do to the running scene.

// Esc (the phone's back button): in a level it opens or closes the pause
// window, leaves a result window for the level select and closes the
// choose-controls and tip windows; in the level select, the options and the
// credits, back to the main menu; the main menu asks whether to quit (where
// the program can); the story goes on once it is told; elsewhere nothing. Returns whether a scene took it.
bool pressBack();
// F5: the running level again, its scene file read afresh from disk.
// Returns whether a level was running.
bool reloadLevel();
// The window lost the keyboard: a level being played opens its pause window
// (one already open stays); elsewhere nothing. Returns whether it opened.
bool pauseForLostFocus();
// P: opens or closes the running level's pause window (a level without its
// interface pauses or resumes). Returns whether a level was running.
bool togglePause();

} // namespace app
