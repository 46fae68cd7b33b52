#pragma once
// The abilities a hex kind offers: their design data (zCVhShipHexSpecialAbilitySettings, five per
// hex kind), the older saved entry that settings files of versions 22 and 23 still hold, and the
// state of one ability of one running hex.

#include "common/core/zString.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zTexture.h"

class zCVhShipHexSpecialAbilitySettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhShipHexSpecialAbilitySettings, zISerializable, 0x2BBC424, concrete)
  Z_REFLECT_MEMBERS

public:
  // The display name, version 1.31 and the members in the editor's groups.
  static void StaticConstructor(zCMetaClass* meta);

  // A load that fails leaves the settings as they were and reports the file once.
  bool Serialize(zISerializer& serializer) override;

  // Binds the two texts to their tables and loads the two pictures.
  void Register();
  // Lets go of what Register took.
  void Unregister();

  bool m_bEnable = false;
  zCString m_sDebugName;
  zCLocalSentence m_lsAbilityName;
  zCLocalSentence m_lsAbilityDesc;
  // Formatted at registration by the hex settings that hold the ability; never saved.
  zCString m_sRuntimeText;
  zFloat m_fHexNut = 10.0f;
  zFloat m_fCoolDown = 30.0f;
  zUInt m_uPower = 1;
  bool m_bPassive = false;
  zFloat m_fDuration = 5.0f;
  bool m_bPeriodicPassive = false;
  bool m_bOneTimeActivation = false;
  zCTResourceRef<zCTexture> m_rEnableTex;
  zCTResourceRef<zCTexture> m_rDisableTex;
  bool m_bLogbook = false;
  zUInt m_uReputation = 0;
  bool m_bPassiveBlink = false;
  zFloat m_fSpaceCredit = 10.0f;
};

// Only read: settings of versions 22 and 23 held three of these, which nothing uses any more.
class zCVhShipHexSpecialAbility : public zISerializable {
  Z_REFLECT_OBJECT(zCVhShipHexSpecialAbility, zISerializable, 0x2B73044, concrete)
  Z_REFLECT_MEMBERS

public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zCString m_sAbilityName;
  zUInt8 m_uFlags = 0;
  zCTResourceRef<zCTexture> m_rEnableTex;
  zCTResourceRef<zCTexture> m_rDisableTex;
  bool m_bLogbook = false;
  zUInt m_uReputation = 0;
  zFloat m_fSpaceCredit = 10.0f;
};

class zCVhHexButton;
class zCVhToolTipPictoDesc;

// What a running hex keeps per ability: reorient, the three slots, reinforced, and those its kind
// binds. The hex's ability machinery (zCVhShipHex::BindSpecialAbility and the operations beside it)
// counts its duration and cool-down and decides whether it can be used.
class zCVhShipHexSpecialAbilityRt {
  Z_REFLECT(zCVhShipHexSpecialAbilityRt, zCNullClass, 0x2E98AE4, concrete)

public:
  static void StaticConstructor(zCMetaClass* meta);

  // Null until bound.
  const zCVhShipHexSpecialAbilitySettings* m_pAbilitySettings = nullptr;
  // The kind's own condition: an ability that is not enabled is never usable.
  bool m_bEnabled = true;
  // Whether the last update found it usable.
  bool m_bUsable = false;
  // Using the ability: armed by the hex's states (or its kind's) while it may be used; a passive
  // ability gets an empty call here each period.
  zCMemberCallback m_oUseCall;
  // The ability's effect, armed by the kind: true when an instant ability fires or a timed one
  // ends; an empty call when the run cancels it.
  zCMemberCallback m_oEffectCall;
  // The ability's button and the tool tip filled for it while the hex menu is open on the hex.
  zCVhHexButton* m_pButton = nullptr;
  zCVhToolTipPictoDesc* m_pToolTip = nullptr;
  // Another timed ability, recycling or repairing holds it back.
  bool m_bBlocked = false;
  // Seconds left of a running timed ability.
  zFloat m_fRemaining = 0.0f;
  // Seconds of cool-down left; for a passive ability, the time to its next periodic use.
  zFloat m_fCoolDownLeft = 0.0f;

  // The ability's toggle: set when a kind's activation uses it (the standard gun's zone strike is
  // worth nothing to take until then), cleared by the resets. The values are kept for the record's
  // layout; nothing reads them.
  bool m_bActive = false;
  zFloat m_afValues[8] = {};
};

Z_DECLARE_RELOCATABLE(zCVhShipHexSpecialAbilityRt);
