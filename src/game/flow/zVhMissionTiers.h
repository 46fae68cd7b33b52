#pragma once
// The campaign's mission tiers: which missions of the board the player may start, which are shown
// locked and which are not shown yet. Missions come in the library's order.

#include "common/core/zTypes.h"

struct zSVhMissionTierEntry {
  zUInt32 m_uRequirement = 0;  // the reputation the mission asks for
  bool m_bDone = false;        // its level score has reputation
  bool m_bHasCompany = true;   // the intro and the ending have none
  zInt32 m_iMissionType = 1;   // 0 the intro, 3 the ending, others ordinary
  zUInt32 m_uMissionIndex = 0;  // the order of the company missions
};

// The last intro / ending mission, or -1.
zInt32 zVhFindLastMissionOfType(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zInt32 iMissionType);
// The company mission to do next: of those not done, the smallest mission index, the first of
// equals; -1 when every one is done.
zInt32 zVhFindNextMission(const zSVhMissionTierEntry* aMissions, zUInt32 uCount);

// Whether every mission with a company below the threshold is done (true when there is none).
bool zVhAreTierMissionsDone(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zUInt32 uThreshold);

struct zSVhMissionTiers {
  // The greatest requirement within the reputation whose lower tiers are all done (0 when none is).
  zUInt32 m_uCurrent = 0;
  // The smallest requirement above the current tier, when there is one.
  bool m_bHasNext = false;
  zUInt32 m_uNext = 0;
};

zSVhMissionTiers zVhFindMissionTiers(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zUInt32 uReputation);

enum class zEVhMissionLock {
  kOpen,      // at or below the current tier
  kDisabled,  // in the next tier, within the reputation: its lower tiers wait
  kLocked,    // in the next tier, beyond the reputation
  kHidden,    // beyond the next tier
};

zEVhMissionLock zVhMissionLockOf(const zSVhMissionTiers& tiers, zUInt32 uRequirement, zUInt32 uReputation);

// The company screens reached in turn by the campaign: screens 0 to 10 by reputation thresholds,
// the last one when every company mission is done.
inline constexpr zUInt32 kVhCompanyScreenCount = 12;
// Whether every mission with a company is done.
bool zVhAreCompanyMissionsDone(const zSVhMissionTierEntry* aMissions, zUInt32 uCount);
// The first screen not yet unlocked whose rule holds, or -1: screen i < 11 when the reputation is
// at least auThresholds[i] and every company mission below that threshold is done; screen 11 when
// every company mission is done.
zInt32 zVhFindCompanyScreenUnlock(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zUInt32 uReputation,
                                  const zUInt32 (&auThresholds)[kVhCompanyScreenCount - 1],
                                  const bool (&abUnlocked)[kVhCompanyScreenCount]);
