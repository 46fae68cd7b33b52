/*
 * Works out from an array of mission entries and a reputation which missions are open, and which
 * mission or company screen comes next. The functions keep no state and only read the array.
 * zVhFindMissionTiers tests each requirement with zVhAreTierMissionsDone, and its result goes with
 * a single mission's requirement to zVhMissionLockOf. The same test guards the threshold screens
 * in zVhFindCompanyScreenUnlock.
 */
#include "game/flow/zVhMissionTiers.h"

bool zVhAreTierMissionsDone(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zUInt32 uThreshold) {
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zSVhMissionTierEntry& m = aMissions[i];
    if (m.m_bHasCompany && m.m_uRequirement < uThreshold && !m.m_bDone) return false;
  }
  return true;
}

zSVhMissionTiers zVhFindMissionTiers(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zUInt32 uReputation) {
  zSVhMissionTiers tiers;
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zUInt32 uRequirement = aMissions[i].m_uRequirement;
    // With requirements 0, 10 and 20, reputation 25 and only the first mission done, 10 becomes
    // current, as nothing undone lies below it. 20 fails because of the mission at 10, becomes the
    // next tier and is reported as kDisabled.
    if (uRequirement <= uReputation && uRequirement > tiers.m_uCurrent &&
        zVhAreTierMissionsDone(aMissions, uCount, uRequirement))
      tiers.m_uCurrent = uRequirement;
  }
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zUInt32 uRequirement = aMissions[i].m_uRequirement;
    if (uRequirement > tiers.m_uCurrent && (!tiers.m_bHasNext || uRequirement < tiers.m_uNext)) {
      tiers.m_bHasNext = true;
      tiers.m_uNext = uRequirement;
    }
  }
  return tiers;
}

zEVhMissionLock zVhMissionLockOf(const zSVhMissionTiers& tiers, zUInt32 uRequirement, zUInt32 uReputation) {
  if (uRequirement <= tiers.m_uCurrent) return zEVhMissionLock::kOpen;
  if (tiers.m_bHasNext && uRequirement > tiers.m_uNext) return zEVhMissionLock::kHidden;
  return uRequirement > uReputation ? zEVhMissionLock::kLocked : zEVhMissionLock::kDisabled;
}

zInt32 zVhFindLastMissionOfType(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zInt32 iMissionType) {
  // Testing before decrementing lets the unsigned index reach 0 and handles an empty array.
  for (zUInt32 i = uCount; i-- > 0;) {
    if (aMissions[i].m_iMissionType == iMissionType) return zInt32(i);
  }
  return -1;
}

zInt32 zVhFindNextMission(const zSVhMissionTierEntry* aMissions, zUInt32 uCount) {
  zInt32 iNext = -1;
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zSVhMissionTierEntry& m = aMissions[i];
    if (!m.m_bHasCompany || m.m_bDone) continue;
    if (iNext < 0 || m.m_uMissionIndex < aMissions[iNext].m_uMissionIndex) iNext = zInt32(i);
  }
  return iNext;
}

bool zVhAreCompanyMissionsDone(const zSVhMissionTierEntry* aMissions, zUInt32 uCount) {
  for (zUInt32 i = 0; i < uCount; ++i)
    if (aMissions[i].m_bHasCompany && !aMissions[i].m_bDone) return false;
  return true;
}

zInt32 zVhFindCompanyScreenUnlock(const zSVhMissionTierEntry* aMissions, zUInt32 uCount, zUInt32 uReputation,
                                  const zUInt32 (&auThresholds)[kVhCompanyScreenCount - 1],
                                  const bool (&abUnlocked)[kVhCompanyScreenCount]) {
  for (zUInt32 i = 0; i < kVhCompanyScreenCount; ++i) {
    // A screen whose rule fails is passed over too, so a later screen can still be returned.
    if (abUnlocked[i]) continue;
    // The last screen has no threshold; this test keeps the index inside the shorter array.
    const bool bReached = i + 1 < kVhCompanyScreenCount
                              ? uReputation >= auThresholds[i] && zVhAreTierMissionsDone(aMissions, uCount, auThresholds[i])
                              : zVhAreCompanyMissionsDone(aMissions, uCount);
    if (bReached) return zInt32(i);
  }
  return -1;
}
