#pragma once
// Keeping the display from blanking, and whether it may blank.

// Keeps the display from blanking / lets it blank again; each acts once, tracked by one flag that
// the game and the render window also read.
void zKeepDisplayAwake();
void zAllowDisplaySleep();
bool zIsDisplayKeptAwake();

// True when the display may blank (its screen saver is enabled); false while it is kept awake.
bool zIsScreenSaverActive();
