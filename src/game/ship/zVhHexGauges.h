#pragma once
// What a hex shows over itself, as numbers: the spans and colours of its life arc and of the
// second gauge some kinds show, and the figures of the hex menu's buttons. The hex turns them into
// meshes and button fields (zCVhShipHex::UpdateLifeGauge, UpdateSecondaryGauge, UpdatePopup).

#include "common/core/zTypes.h"
#include "common/math/zColor.h"

// One gauge as two arcs of the same colour: the filled one from m_fFrom to m_fSplit and its back
// from m_fSplit to m_fTo (radians, about the hex's centre).
struct zSVhHexArcs {
  zFloat m_fFrom = 0.0f;
  zFloat m_fSplit = 0.0f;
  zFloat m_fTo = 0.0f;
  zCColor m_oColour;
};

// Half the life arc's span, asin(0.6), and half the second gauge's, asin(0.530973494052887).
zFloat zVhHexLifeHalfSpan();
zFloat zVhHexSecondaryHalfSpan();

// The life arc around the yaw for the ratio of life to structure points: green, orange under 0.75,
// under 0.5 red blinking to white by the pulse (0 to 1); yellow whatever the ratio when asked.
zSVhHexArcs zVhHexLifeArcs(zFloat fRatio, zFloat fYaw, zFloat fPulse, bool bYellow);
// The second gauge around its yaw: the colour, under a ratio of 0.5 blinking to black by the pulse
// (each component kept within 0 to 1); the ratio is not limited.
zSVhHexArcs zVhHexSecondaryArcs(const zCColor& colour, zFloat fRatio, zFloat fYaw, zFloat fPulse);

// The seconds a button shows for a time left: one more than its whole seconds, 0 for none.
zInt32 zVhPopupSeconds(zFloat fSeconds);
// The hex nuts recycling gives back now: the recycle value by the life ratio, rounded down.
zInt32 zVhPopupRecycleValue(zFloat fLife, zFloat fStructurePoint, zFloat fRecycleValue);
// The price of repairing to full: half the hex's cost by the life missing, rounded down.
zInt32 zVhPopupRepairPrice(zFloat fLife, zFloat fStructurePoint, zFloat fHexNutCost);
