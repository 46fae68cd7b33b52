#pragma once
// User profiles: the people who use the program on this computer, kept in one container (the local
// game information) that the engine hands to the game, and saved as "zProject/UserProfiles.zb" in
// the user's data folder in the binary object format.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/reflection/zSerializable.h"

class zIGame;

class zCUserProfile : public zISerializable {
  Z_REFLECT_OBJECT(zCUserProfile, zISerializable, 0x1696, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Class version 1.4.
  static void StaticConstructor(zCMetaClass* meta);

  // GUID, name, password, first and last names, sound and music volumes; a file of an older minor
  // version holds only the fields that version had, the others keep their defaults.
  bool Serialize(zISerializer& serializer) override;

  zCString m_sGUID;
  zCString m_sName;
  // Kept as plain text, as the file format has it; never written to a log.
  zCString m_sPassword;
  zUInt32 m_uGlobalSoundVolume = 100;
  zUInt32 m_uGlobalMusicVolume = 50;
  zCString m_sFirstName;
  zCString m_sLastName;
};
Z_DECLARE_RELOCATABLE(zCUserProfile);

class zCLocalGameInfo : public zISerializable {
  Z_REFLECT_OBJECT(zCLocalGameInfo, zISerializable, 0x1699, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The profiles as a vector of nested objects.
  bool Serialize(zISerializer& serializer) override;

  // The current profile, null when there is none. Kept as a position: appending may move the array.
  zCUserProfile* GetCurrentProfile();
  zInt32 GetCurrentProfileIndex() const { return m_iCurrentProfile; }

  zCTArray<zCUserProfile> m_aProfiles;
  zUInt32 m_uReserved = 0;
  zInt32 m_iCurrentProfile = -1;
};

// The one container, built on first use and kept until exit.
zCLocalGameInfo* zGetLocalGameInfo();

// A new GUID in registry form, lower-case: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
void zNewGuidString(zCString& out);

namespace zUserProfiles {

// "<user data folder>/zProject/" (empty when the user has no data folder).
zCString GetFolder();
// Reads the file into the container, which changes only when the whole file was read; the last
// profile becomes current.
bool Load(zCLocalGameInfo& container);
// Writes the file whole (a temporary file renamed over it), readable by the user only.
bool Save(zCLocalGameInfo& container);
// Appends a profile with a new GUID and the user's login name and makes it current.
void AddNew(zCLocalGameInfo& container);
// Loads the game's container; when it then holds no profile, adds one and saves. A file that could
// not be read is kept beside as "UserProfiles.zb.bad" rather than overwritten.
void EnsureLoaded(zIGame& game);
void EnsureLoaded(zCLocalGameInfo& container);

}  // namespace zUserProfiles
