#pragma once
// The score screen of a won run and the player's identity card beside it. The board tells what the
// run earned (mission, client and tracking number, containers against the capacity, chrono, the
// reputation stars and the space credits by module kind and speed rank); the card shows the pilot,
// the reputation and the credits that the score sequence's states count up. The counts shown follow
// the same rules as the run score's result, so the screen never promises what the profile does not
// get.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCVhRunScore;
class zCVhShip;
class zCVhShipHexSettings;

// The counts of one run's screen.
struct zSVhScoreCounts {
  zUInt32 m_uCargo = 0;
  zUInt32 m_uCapacity = 0;
  // Delivered over capacity; 0 / 0 is not a number and n / 0 is endless, so that 0 / 0 earns no
  // cargo star and n / 0 both.
  zFloat m_fRatio = 0.0f;
  // trunc(ratio x 100), held within the 32-bit range: 0 for not a number, 100 for endless.
  zInt32 m_iPercent = 0;
  zUInt32 m_uCargoStars = 0;
  zUInt32 m_uSpeedStars = 0;
  zUInt32 m_uTotalStars = 0;
  // The speed rank as the tables read it: a run that never got one (3) reads as the slowest, 2.
  zUInt32 m_uRank = 2;
};

zSVhScoreCounts zVhScoreCounts(zUInt32 uCargo, zUInt32 uCapacity, zUInt32 uSpeedRank);

// The container cells built, at most 3 rows of 6, for the larger of the capacity and the cargo; the
// first cargo cells are full.
inline constexpr zUInt32 kVhScoreCellCount = 18;
zUInt32 zVhScoreCells(zUInt32 uCargo, zUInt32 uCapacity);

// The delivery's tracking number: the low 32 bits of the calendar seconds as unsigned decimal text,
// hashed, the first 8 lowercase hex characters of the digest.
zCString zVhTrackingNumber(zInt64 iCalendarSeconds);

// The hexes still holding containers, by kind, in the order of each kind's first hex; kinds that pay
// no space credits are left out.
struct zSVhCreditGroup {
  const zCVhShipHexSettings* m_pKind = nullptr;
  zUInt32 m_uCount = 0;
};
zCTArray<zSVhCreditGroup> zVhCreditGroups(const zCVhShip& ship);
// The groups' count x credit value, summed.
zUInt32 zVhCreditSum(const zCTArray<zSVhCreditGroup>& groups);

// The player panel's x: centred in the space right of the score board, the halving truncated toward
// zero (a panel wider than that space overlaps the board by half the excess).
zInt32 zVhPlayerPanelX(zInt32 iLayerWidth, zInt32 iBoardWidth, zInt32 iPanelWidth);

// The "ScoreBoard" in the HUD's back layer, hidden and closed, with every widget the screen shows;
// the widgets the states animate are kept in the run score. Nothing without a run manager or the
// layer.
void zVhBuildScoreScreen(zCVhRunScore& score);
// The player's identity card beside the score board, hidden and closed, with the figures of the
// profile as they are now (before the result is committed). Nothing without the score board.
void zVhBuildPlayerPanel(zCVhRunScore& score);
