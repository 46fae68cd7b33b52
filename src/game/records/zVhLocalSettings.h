#pragma once
// The settings of this machine, shared by every player: the last player's name, the three volumes,
// vertical sync, shadows, the display resolution and adapter, and the format in which player files
// are read. They live in the file "LocalSettings.sav" of the save folder, in the text object format.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"

struct zSSoundHandle;

// The game's speech sound group as the settings see it: the game installs itself while it has one.
class zIVhSpeechGroup {
 public:
  virtual ~zIVhSpeechGroup() = default;
  virtual void SetSpeechGroupVolume(zFloat fVolume) = 0;
  // Plays the sound in the group, so that its volume follows the speech setting.
  virtual void AddSoundToSpeechGroup(zSSoundHandle& handle) = 0;
};
// Installs the group (null removes it); answers the one installed before.
zIVhSpeechGroup* zVhSetSpeechGroup(zIVhSpeechGroup* pGroup);

class zCVhLocalSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhLocalSettings, zISerializable, 0x2636edc, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Declares the display name, the class version 1.6 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  // Player files are read in the binary object format when set, in the text format when clear.
  bool m_bPlayerSaveBinary = true;
  zCString m_sLastPlayer;
  zFloat m_fSfxVolume = 0.8f;
  zFloat m_fMusicVolume = 0.5f;
  zFloat m_fSpeechVolume = 0.8f;
  bool m_bVSync = true;
  bool m_bShadow = true;
  // 0 x 0: the resolution is chosen automatically.
  zCUInt2 m_u2Resolution;
  // Empty: the primary adapter.
  zCString m_sDisplayAdapterName;

  // Every field read from files of its version on, in the saved order; an unnamed bool that only
  // version 3 stored is read and dropped, and files older than 6 read player files as text.
  bool Serialize(zISerializer& serializer) override;

  // The defaults, except m_bPlayerSaveBinary, which keeps its value.
  void ResetToDefaults();

  // Reads "LocalSettings.sav" of the save folder; false when it is missing or unreadable, the
  // fields read before a failure keeping their new values.
  bool Load();
  // The same from the bytes of such a file.
  bool LoadFromMemory(const void* pData, zSize uSize, zSz shownName = nullptr);
  // Creates the save folder with its parents and replaces the file; false when it cannot be
  // written, the old file then staying as it was.
  bool Save();

  // Each stores its value and applies it at once; none of them saves.
  void SetSpeechVolume(zFloat fVolume);
  void SetSfxVolume(zFloat fVolume);
  void SetMusicVolume(zFloat fVolume);
  void SetShadow(bool bShadow);
  void SetVSync(bool bVSync);
  void SetLastPlayer(const zCStringView& name) { m_sLastPlayer = name; }
};

// The path of "LocalSettings.sav" in the save folder.
void zVhGetLocalSettingsPath(zCString& out);
