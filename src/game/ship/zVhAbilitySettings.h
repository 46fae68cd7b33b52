#pragma once
// The design data of abilities: the name and icons every ability's settings carry, the two kinds of
// settings with a value of their own, and the abilities a mission grants at its start.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zSerializable.h"
#include "engine/render/zTexture.h"

class zIVhAbilitySettings : public zISerializable {
  Z_REFLECT_OBJECT(zIVhAbilitySettings, zISerializable, 0x2da4db8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, version 1.12 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  // A load that fails reports the file once.
  bool Serialize(zISerializer& serializer) override;

  // Fetches each icon whose reference names one, in field order.
  virtual void Register();
  virtual void Unregister();
  // The names the ship code's callers use.
  void LoadResources() { Register(); }
  void ReleaseResources() { Unregister(); }

  zCString m_sAbilityName;
  zCTResourceRef<zCTexture> m_rIconEnableTex;
  zCTResourceRef<zCTexture> m_rIconEnableHLTex;
  zCTResourceRef<zCTexture> m_rIconDisableTex;
  zCTResourceRef<zCTexture> m_rIconDisableHLTex;
  zCTResourceRef<zCTexture> m_rOnTex;
  zCTResourceRef<zCTexture> m_rOffTex;
};

class zCVhBuildHexAbilitySettings : public zIVhAbilitySettings {
  Z_REFLECT_OBJECT(zCVhBuildHexAbilitySettings, zIVhAbilitySettings, 0x2b3bea0, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  // The library index of the hex kind to build.
  zInt32 m_iHexSettings = -1;
};

class zCVhRepairAbilitySettings : public zIVhAbilitySettings {
  Z_REFLECT_OBJECT(zCVhRepairAbilitySettings, zIVhAbilitySettings, 0x2b3c0e7, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, version 1.1 and the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  // Structure points restored.
  zFloat m_fRepair = 500.0f;
};

class zCVhMissionStartingAbility;

// The mission data holding starting abilities, as an entry sees it.
class zIVhStartingAbilityOwner {
 public:
  virtual ~zIVhStartingAbilityOwner() = default;
  // Takes the entry out of the list; false when it is not there.
  virtual bool RemoveStartingAbility(zCVhMissionStartingAbility* pAbility) = 0;
};

// Hexes of one kind the player may place for free during a mission's warm-up.
class zCVhMissionStartingAbility : public zISerializable {
  Z_REFLECT_OBJECT(zCVhMissionStartingAbility, zISerializable, 0x19d0c1be, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, version 1.1, the fields and the editor's delete command.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  // Takes the entry out of its mission and frees it: the entry is gone after the call. Nothing
  // without a mission.
  void UiDeleteStartingAbility();

  // The mission data holding the entry; not saved.
  zIVhStartingAbilityOwner* m_pOwner = nullptr;
  zUInt32 m_uCount = 1;
  zInt32 m_iHexIndex = -1;
  // Shown, but gives nothing to place.
  bool m_bFake = false;
};
