#pragma once
// A run entity's kind shown as pictograms: the threat tool tip of its group's off-screen icon and
// its card in the logbook's threats. Both take their numbers from the kind's description
// operations, so the tool tip and the card always agree.

class zCUIWindow;
class zCVhRunEntitySettings;
class zCVhRunManager;
class zCVhWindowLayer;

// The kind's tool tip: its name as title, its pictograms, sized to them. The window is the
// caller's.
zCUIWindow* zVhBuildThreatToolTip(zCVhRunEntitySettings& settings, zCVhRunManager& run);
// The kind's logbook card: disabled and enabled pictures, its name, its loot as the reward
// (truncated), its rows and the lines' empty places. The panel is the caller's.
zCVhWindowLayer* zVhBuildRunEntityDescPanel(zCVhRunEntitySettings& settings, zCVhRunManager& run);
