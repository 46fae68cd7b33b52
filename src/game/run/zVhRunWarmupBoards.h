#pragma once
// The four boards around the warm-up: the mission board at the top (mission name, best score in
// stars, company logo, back button), the setup board at the bottom (one button per starting hex
// and a reset button), the start board at the bottom right (placed and total counts, status, start
// button) and the description board on the left (the card of a starting hex). All are built closed
// and named; the warm-up opens and closes them.

class zCVhRunWarmup;

// The entries from the run's mission, then the mission, setup, description and start boards in
// that order, then the level's message screens of the warm-up (places "Warmup" and "Warmup
// Ready") in the scene's order. Needs the warm-up's run manager with its HUD layers; nothing
// without them.
void zVhBuildWarmupBoards(zCVhRunWarmup& warmup);
// In "BackLayer": the mission's name and best score, its company's logo (none outside the five
// companies) and the back button, which gets no listener here.
void zVhBuildMissionDescBoard(zCVhRunWarmup& warmup);
// In "BackLayer": one button per entry that names a hex kind of the library, side by side; an
// entry without one takes no room and keeps a null slot in the button arrays, so that an entry's
// index still finds its widgets.
void zVhBuildSetupBoard(zCVhRunWarmup& warmup);
// In "MidLayer", 152 units above the bottom on the left; empty until a card is shown.
void zVhBuildWarmupDescBoard(zCVhRunWarmup& warmup);
// In "MidLayer" at the bottom right; the start button is Disabled until the counter finds nothing
// left to place. Ends with the counter.
void zVhBuildStartMissionBoard(zCVhRunWarmup& warmup);
// The starting abilities cleared, the card and the four boards deleted with what they hold.
void zVhDestroyWarmupBoards(zCVhRunWarmup& warmup);
