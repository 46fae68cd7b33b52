#pragma once
// The campaign state's rules on the profile it opens with.

class zCVhPlayer;

// Opening the campaign: a profile that has not finished the intro (new-game state below 2) starts
// over, one step on, and is saved. Answers whether the intro loads at once (new-game state 1).
bool zVhOpenCampaignProgress(zCVhPlayer& player);
// Uncovered (the run above it closed), the campaign goes back to the main menu while the profile
// has not finished the intro.
bool zVhCampaignClosesWhenUncovered(const zCVhPlayer& player);
