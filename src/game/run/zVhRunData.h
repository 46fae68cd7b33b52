#pragma once
// The run's statistics: counters the run's objects add to while it runs, which the score reads at
// its end. The run state clears it when a run starts. Its class record has no class-id operation:
// the registry finds it by its id, nothing saves it.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"

class zCVhRunData {
  Z_REFLECT(zCVhRunData, zCNullClass, 0x88c258, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  // Counter families: built hexes from kBuiltHexes + the hex's library index.
  static constexpr zUInt32 kBuiltHexes = 135;
  static constexpr zUInt32 kCounterCount = 355;
  static constexpr zUInt32 kHexKindCount = 42;
  // Run entities that became alive and that were destroyed, from these + the kind's library index;
  // and the destroyed entities of the hostile faction, all kinds together.
  static constexpr zUInt32 kEntitiesAlive = 313;
  static constexpr zUInt32 kEntitiesDestroyed = 333;
  static constexpr zUInt32 kEntityKindCount = 20;
  static constexpr zUInt32 kHostileEntitiesDestroyed = 354;
  // AI ships of the hostile faction destroyed.
  static constexpr zUInt32 kPiratesDestroyed = 353;

  // Adds one to counter i; an index past the table is dropped.
  void Count(zUInt32 i) {
    if (i < kCounterCount) ++m_auCounters[i];
  }
  // Adds one to the library index's entry of a per-kind table; indexes outside it are dropped.
  static void CountKind(zUInt32 (&table)[kHexKindCount], zInt32 iLibraryIndex) {
    if (iLibraryIndex >= 0 && zUInt32(iLibraryIndex) < kHexKindCount) ++table[iLibraryIndex];
  }

  // Adds one to the kind's counter of the family; a kind outside the family is dropped, so that it
  // never reaches into the next family.
  void CountEntityKind(zUInt32 uFamily, zInt32 iLibraryIndex) {
    if (iLibraryIndex >= 0 && zUInt32(iLibraryIndex) < kEntityKindCount) Count(uFamily + zUInt32(iLibraryIndex));
  }

  // Special-ability uses by hex library index and the ability's place in the hex's list (only the
  // first three places carry ability indices); uses outside the table are dropped and read as 0.
  static constexpr zUInt32 kAbilityPlaces = 3;
  void CountAbilityUse(zInt32 iLibraryIndex, zUInt32 uPlace) {
    if (iLibraryIndex >= 0 && zUInt32(iLibraryIndex) < kHexKindCount && uPlace < kAbilityPlaces) ++m_auAbilityUses[iLibraryIndex][uPlace];
  }
  zUInt32 GetAbilityUses(zInt32 iLibraryIndex, zUInt32 uPlace) const {
    return iLibraryIndex >= 0 && zUInt32(iLibraryIndex) < kHexKindCount && uPlace < kAbilityPlaces
               ? m_auAbilityUses[iLibraryIndex][uPlace]
               : 0;
  }

  // The race's speed rank, recorded when the ship reaches the end of the track: the first rank
  // marker (0 fastest) the ship was level with or ahead of. A run that passed none, or never got a
  // rank, ends with 3.
  zUInt32 m_uSpeedClass = 3;
  // The play's time in seconds at the end of the track (real time under slow motion).
  zFloat m_fRunTime = 0.0f;
  // The player ship's container capacity, recorded when the play starts (raised at the end of the
  // track when the ship holds more, never lowered): the nominal cargo value (the cargo hexes'
  // settings' values) that the score weighs the delivered cargo against.
  zUInt32 m_uContainerCapacity = 0;
  // The run's space credits and rank, written by the score at the end of the run.
  zUInt32 m_uCredits = 0;
  zUInt32 m_uRank = 0;
  zUInt32 m_uRecycleCount = 0;
  zUInt32 m_uRepairCount = 0;
  zUInt32 m_auCounters[kCounterCount] = {};
  // Hexes of other ships that became active, by library index.
  zUInt32 m_auEnemyHexes[kHexKindCount] = {};
  zUInt32 m_auAbilityUses[kHexKindCount][kAbilityPlaces] = {};
  // The player's hexes destroyed, by library index and by tenth of the track run when they went;
  // the other ships' hexes destroyed, by library index.
  zUInt32 m_auLostHexes[kHexKindCount] = {};
  zUInt32 m_auLostHexesByTenth[10] = {};
  zUInt32 m_auKilledHexes[kHexKindCount] = {};
};
