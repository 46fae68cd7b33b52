#pragma once
// The profile of one player: campaign progress, money, unlocks of hex kinds and threats, level
// scores, achievements, help screens, key bindings and two analytics fields. Each player is one file
// "<name>.sav" in the player folder (zGetPlayerSaveFolder), in the binary object format. Hexes,
// ships, runs, the HUD and the windows read and change the profile through its accessors; every
// accessor that takes an index checks it: out of range, reads answer 0 or false and writes do
// nothing.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

// The content library as the profile sees it: it plays one of its sound components by name. The
// run manager hands its library in; the profile plays "eUI_Achievement" through it.
class zIVhSoundLibrary {
 public:
  virtual ~zIVhSoundLibrary() = default;
  virtual void PlaySoundComponent(const zCStringView& name) = 0;
};

// The reputation earned in one mission.
class zCVhLevelScore : public zISerializable {
  Z_REFLECT_OBJECT(zCVhLevelScore, zISerializable, 0x2c5270f, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zUInt32 m_uReputation = 0;
};
Z_DECLARE_RELOCATABLE(zCVhLevelScore);

class zCVhShipHexUnlock : public zISerializable {
  Z_REFLECT_OBJECT(zCVhShipHexUnlock, zISerializable, 0x2c52093, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bUnlocked = false;
  zUInt32 m_uUpgradeLevel = 0;
};

class zCVhThreatUnlock : public zISerializable {
  Z_REFLECT_OBJECT(zCVhThreatUnlock, zISerializable, 0x2cb9bb7, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bUnlocked = false;
  zUInt32 m_uKillCount = 0;
};
Z_DECLARE_RELOCATABLE(zCVhThreatUnlock);

// The 22 key bindings (key ids of the input module) and the mouse-button inversion.
class zCVhControlSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhControlSettings, zISerializable, 0x2cb91e9, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kBindingCount = 22;
  // The menu text key of binding i is the menu key 125 + i.
  static constexpr zUInt32 kFirstActionTextIndex = 125;

  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zCVhControlSettings() { ResetToDefaults(); }

  // No inversion, and the default keys; on a French (AZERTY) keyboard the build-menu and action
  // letters sit where the same fingers find them.
  void ResetToDefaults();
  // 0 for an index out of range.
  zUInt32 GetKey(zUInt32 uIndex) const;
  void SetKey(zUInt32 uIndex, zUInt32 uKey);
  static zUInt32 GetActionTextIndex(zUInt32 uIndex) { return kFirstActionTextIndex + uIndex; }

  bool m_bInvertMouseButton = false;
  zUInt32 m_auKeybinding[kBindingCount] = {};
  // Not saved: set by a load that found the bindings damaged and gave them their defaults.
  bool m_bDefaultKeysStandIn = false;
};

class zCVhPlayer : public zISerializable {
  Z_REFLECT_OBJECT(zCVhPlayer, zISerializable, 0x2c516dc, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kCompanyScreenCount = 12;
  static constexpr zUInt32 kHexKindCount = 42;
  // The game uses the first 20 threat unlocks, one per threat kind.
  static constexpr zUInt32 kThreatEntityCount = 42;
  static constexpr zUInt32 kThreatKindCount = 20;
  static constexpr zUInt32 kHelpScreenCount = 7;
  static constexpr zUInt32 kAchievementCount = 30;
  static constexpr zUInt32 kMaxHexUpgradeLevel = 3;

  static void StaticConstructor(zCMetaClass* meta);
  // The fields in their saved order, each read from files of its version on; files older than
  // 1.10 get the default bindings back after the load.
  bool Serialize(zISerializer& serializer) override;

  // --- Files
  // Takes the player name from the file name (without its last four characters) and reads that
  // file of the player folder, with the binary loader when binary is set, else the text loader; a
  // file whose first bytes show the other format is read with that one. False, touching no file,
  // for a file name or player name that zVhIsValidPlayerFileName refuses.
  // A file that does not load whole costs no progress: damaged key bindings alone get their
  // defaults and the rest is kept; otherwise a whole "<name>.sav.bak" is read in its place, or,
  // without one, the fields read so far stay. The damaged file is then set aside once as
  // "<name>.sav.damaged" (never overwritten), each step told in one line. False unless the file
  // loaded whole.
  bool Load(const zCStringView& fileName, bool binary);
  // The same from a file's bytes (the player name is left as it is); shownName names the file in
  // the lines of a damaged load.
  bool LoadFromMemory(const void* pData, zSize uSize, bool binary, zSz shownName = nullptr);
  // Creates the player folder and replaces "<name>.sav" in it, always in the binary format; false
  // for a refused name or a failed write, the old file then staying as it was. The file it
  // replaces is kept as "<name>.sav.bak" first; a damaged file that could not be set aside at load
  // is set aside now, and while it cannot be nothing is saved over it.
  bool Save();
  // Deletes "<name>.sav" of the player folder when it is a file (never a folder).
  bool DeleteFile();
  const zCString& GetName() const { return m_sName; }
  void SetName(const zCStringView& name) { m_sName = name; }

  // --- Progress
  // Starts the profile over; the level-score array keeps its length.
  void ResetProgress();
  // The sum of the level reputations, summed once and then kept until a level reputation changes.
  zUInt32 GetReputation();
  zUInt32 GetLevelReputation(zUInt32 uLevel) const;
  void SetLevelReputation(zUInt32 uLevel, zUInt32 uReputation);
  void SetSessionId(const zCStringView& id) { m_sSessionId = id; }
  void AddSpaceCredit(zUInt32 uAmount) { m_uSpaceCredit += uAmount; }
  // Subtracts, or leaves 0 when the amount is not below the credit.
  void SpendSpaceCredit(zUInt32 uAmount);

  bool IsHexUnlocked(zUInt32 uHex) const;
  void UnlockHex(zUInt32 uHex);
  zUInt32 GetHexUpgradeLevel(zUInt32 uHex) const;
  // The raised level's place; null for a hex index out of range.
  zUInt32* IncrementHexUpgradeLevel(zUInt32 uHex);
  void SetHexUpgradeLevelMax(zUInt32 uHex);
  // True when the upgrade level is at least level + 1.
  bool HasHexUpgradeAbove(zUInt32 uHex, zUInt32 uLevel) const;

  bool IsThreatUnlocked(zUInt32 uThreat) const;
  // Marks the run-entity kind of that index as met; an index out of range is reported once.
  void UnlockThreat(zUInt32 uThreat);
  bool IsAiShipThreatUnlocked(zUInt32 uShip) const;
  // Marks the AI design of that place in the library's ship list (of uShipCount designs) as met.
  // A profile saved before the library held that many designs has a shorter list: it grows to the
  // library's length first. An index outside the library's list is reported and changes nothing.
  // True when the design was not marked before.
  bool UnlockAiShipThreat(zUInt32 uShip, zUInt32 uShipCount);
  // The first 20 threat unlocks and every AI-ship threat unlock.
  void UnlockAllThreats();

  void UnlockCompanyScreen(zUInt32 uScreen);
  bool IsCompanyScreenUnlocked(zUInt32 uScreen) const;
  void UnlockHelpScreen(zUInt32 uScreen);
  bool IsHelpScreenUnlocked(zUInt32 uScreen) const;

  // --- Achievements
  // Reports the achievement to the store when it is up, the user logged on and its list filled
  // (playing the library's "eUI_Achievement" when the store did not have it yet); without a store
  // the sound plays only when the local flag was clear. The local flag is always set; nothing is
  // saved here.
  void CompleteAchievement(zUInt32 uIndex, zIVhSoundLibrary* pLibrary);
  // Clears the flags and the two totals, and with the store up and the user logged on resets every
  // statistic and achievement on the store.
  void ResetAchievements();
  // Entry i of zVhAchievementIds; empty out of range.
  static zCString GetAchievementStoreId(zUInt32 uIndex);

  bool m_bAnalytic = false;
  zCString m_sSessionId;
  // Not saved: the file name without its extension.
  zCString m_sName;
  // How far the first-start sequence has gone.
  zUInt32 m_uNewGameState = 0;
  zUInt8 m_bReputationValid = 0;
  zUInt32 m_uReputationCache = 0;
  zUInt32 m_uSpaceCredit = 0;
  // One per mission of the library.
  zCTArray<zCVhLevelScore> m_aoLevelScore;
  bool m_abCompanyScreenUnlock[kCompanyScreenCount] = {};
  // By hex library index.
  zCVhShipHexUnlock m_aoShipHexUnlock[kHexKindCount];
  zCVhThreatUnlock m_aoThreatEntityUnlock[kThreatEntityCount];
  // One per AI ship of the library.
  zCTArray<zCVhThreatUnlock> m_aoAiShipThreatUnlock;
  // One per help-book page: view, construction, economy, actions, radar, track, energy.
  bool m_abHelpScreenUnlock[kHelpScreenCount] = {};
  zCVhControlSettings m_oControlSettings;
  bool m_abAchievementComplete[kAchievementCount] = {};
  zUInt32 m_uHexNutLoot = 0;
  zUInt32 m_uDestroyedShip = 0;
  // Not saved: the file of the player is damaged and still in place (its set-aside failed), so no
  // save may replace it or copy it over the backup.
  bool m_bDamagedFileInPlace = false;
};

// The path of the player's file: the player folder, the name and ".sav".
void zVhGetPlayerFilePath(const zCStringView& name, zCString& out);
