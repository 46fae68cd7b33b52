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

// What a running hex keeps per ability: reorient, the three slots, reinforced.
class zCVhShipHexSpecialAbilityRt {
  Z_REFLECT(zCVhShipHexSpecialAbilityRt, zCNullClass, 0x2E98AE4, concrete)

public:
  static void StaticConstructor(zCMetaClass* meta);

  // Null until the hex starts.
  const zCVhShipHexSpecialAbilitySettings* m_pSettings = nullptr;
  bool m_bEnabled = true;
  bool m_bActive = false;
  // The enable and disable pictures once loaded.
  zCResourceHandle m_hEnableTex;
  zCResourceHandle m_hDisableTex;
  // The activation timers and counters of the running hex; it defines their use.
  zFloat m_afValues[8] = {};
  // Using the ability: armed by the hex's states while it may be used.
  zCMemberCallback m_oUseCall;

  // What the hex's ability update keeps for an ability its kind bound (zCVhShipHex::BindSpecialAbility).
  // The kind's own condition: an ability that is not available is not usable.
  bool m_bAvailable = true;
  // Whether the last update found it usable.
  bool m_bUsable = false;
  zFloat m_fDurationLeft = 0.0f;
  zFloat m_fCoolDownLeft = 0.0f;
  // Fired with the state's address when the ability starts, and each period of a passive one.
  zCMemberCallback m_oActivate;
  // Fired with a bool: set when the duration ran out or the ability stopped being usable, clear
  // when it was cancelled.
  zCMemberCallback m_oEnd;

  // A passive ability while usable, another while its duration runs.
  bool IsInEffect() const {
    return m_pSettings && (m_pSettings->m_bPassive ? m_bUsable : m_fDurationLeft > 0.0f);
  }
};

Z_DECLARE_RELOCATABLE(zCVhShipHexSpecialAbilityRt);
