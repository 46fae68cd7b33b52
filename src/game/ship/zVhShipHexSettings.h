#pragma once
// The design data every hex kind shares: texts, pictures, costs, power, life, placement rules, the
// five ability slots, visuals, collision, sounds and effects. Each kind's settings derive from it
// and create that kind's run-time hex.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zGeometry.h"
#include "game/kit/zVhGoPtrKinds.h"
#include "game/run/zVhRunCollision.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhToolTipRow.h"

#include <array>

class zCGameObject;
class zCVhGameUiManager;
class zCVhShipHex;

class zCVhShipHexSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhShipHexSettings, zISerializable, 0x2B93128, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name and version 1.45; the editor names the fields after their members.
  static void StaticConstructor(zCMetaClass* meta);

  // The effect pointers resolve through the settings' own access; the dictionary's idle entry.
  zCVhShipHexSettings();
  zCVhShipHexSettings(const zCVhShipHexSettings&) = delete;
  zCVhShipHexSettings& operator=(const zCVhShipHexSettings&) = delete;
  ~zCVhShipHexSettings() override;

  // Every layout the class has had; a load that fails reports the file once, and the fields from
  // the failing one on keep what they held.
  bool Serialize(zISerializer& serializer) override;

  // The kind's run-time hex, made for these settings; the caller owns it.
  virtual zCVhShipHex* CreateHex();
  // The owning game object registers the settings: names resolve through it, the texts and the
  // five abilities bind, the enabled abilities are listed (reorient, build slots in order,
  // reinforced), the sounds join the owner as its components and the pictures, mesh and
  // animations load. A null owner takes no sounds.
  virtual void Register(zCGameObject* owner);
  // The effect pointers are wanted from now on and bind by name.
  virtual void PostRegister(zCGameObject* owner);
  // Lets go of everything Register loaded and empties the ability list.
  virtual void Unregister(zCGameObject* owner);
  // The pictures of the hex's tool-tip rows, in row order; kinds add theirs after the base's.
  virtual void BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const;
  // The rows every kind shows first, each only when it holds: life, shape (a loaded shape picture),
  // orientable, build restriction (cells and a loaded picture), no repair, radioactive (damage on
  // destruction above 0), company (cargo). Without a HUD the rows have their pictures and values.
  void BuildBaseToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const;
  // The HUD's name for the same slot.
  void BuildToolTip(zCTArray<zCResourceRef>& pictos) const { BuildToolTipPictos(pictos); }
  // The five ability settings in list order: reorient, the three build slots, reinforced.
  std::array<zCVhShipHexSpecialAbilitySettings*, 5> GetAbilitySlots() {
    return {&m_oReorientAbilitySettings, &m_aoBuildAbilitySettings[0], &m_aoBuildAbilitySettings[1],
            &m_aoBuildAbilitySettings[2], &m_oReinforcedAbilitySettings};
  }
  // Only the cargo kind links its hexes into the AI network.
  virtual bool HasAiNetwork() const { return false; }

  zCString m_sDebugName;
  zCLocalSentence m_lsShipHexName;
  zCLocalSentence m_lsShipHexDesc;
  zCTResourceRef<zCTexture> m_rEnableTex;
  zCTResourceRef<zCTexture> m_rDisableTex;
  bool m_bLogbook = false;
  zUInt m_uReputation = 0;
  zFloat m_fSpaceCredit = 10.0f;
  // Filled at registration: reorient, the enabled build slots in order, reinforced.
  zCTArray<zCVhShipHexSpecialAbilitySettings*> m_apActiveAbilities;
  // Appends an ability to the offered list unless it is listed: a kind may offer its own abilities
  // before the base's Register runs, and registering again must not list any twice.
  void OfferAbility(zCVhShipHexSpecialAbilitySettings* ability);
  zInt m_iCategory = -1;
  zFloat m_fHexNutCost = 100.0f;
  zFloat m_fBuildTime = 2.0f;
  zUInt m_uPowerNeeded = 0;
  zFloat m_fDamageUnpowered = 0.0f;
  zUInt m_uBuildIndex = 0;
  zInt m_iCompanyIndex = -1;
  zUInt m_uCargoValue = 0;
  zUInt m_uSpaceCreditValue = 0;
  zCTResourceRef<zCTexture> m_rShapePicto;
  zCTResourceRef<zCTexture> m_rBuildRestrictionPicto;
  bool m_bNeedAnglePositioning = false;
  bool m_abValidAngle[6] = {true, true, true, true, true, true};
  bool m_abShipHexExt[6] = {};
  // Cells, in the hex's own frame, that its extension parts cover.
  zCTArray<zCInt2> m_vi2ShipHexExtFreeSpace;
  bool m_bBuildAroundBuilder = false;
  bool m_bCanBeRepaired = true;
  bool m_bCanBeRecycled = true;
  zFloat m_fStructurePoint = 100.0f;
  zFloat m_fBonusNut = 10.0f;
  zFloat m_fDamageOnDestruction = 0.0f;
  zCVhShipHexSpecialAbilitySettings m_oReorientAbilitySettings;
  zCVhShipHexSpecialAbilitySettings m_aoBuildAbilitySettings[3];
  zInt m_aiBuildHexId[3] = {-1, -1, -1};
  bool m_abBuildHexDestroy[3] = {};
  bool m_abBuildHexHighlight[3] = {};
  zCVhShipHexSpecialAbilitySettings m_oReinforcedAbilitySettings;
  zFloat m_fReinforcedLifeFactor = 2.0f;
  zCTResourceRef<zCGeometry> m_rGeometryRef;
  zCTResourceRef<zCMaterial> m_rMaterialRef;
  zCAnimDictionnary m_oAnimDictionary;
  zFloat m_fAlimIntensityTarget = 1.0f;
  zCVhCollisionSettings m_oCollisionSettings;
  zCGoCptSound m_oSoundOn;
  zCGoCptSound m_oSoundOnLoop;
  zCGoCptSound m_oSoundOff;
  zCGoCptSound m_aoBuildSoundCpts[2];
  // Names resolve through the game object that registered the settings (null before).
  zCForwardingNameAccess m_oNameAccess;
  zCFxGoPtr m_pImpactFx;
  zCFxGoPtr m_pDestructionFx;
  zCFxGoPtr m_pExplosiveHexFx;
  // The settings' place in the content library's hex table, written when the library binds the
  // game object holding them; -1 until then. Never saved.
  zInt32 m_iLibraryIndex = -1;
  // The library's entries 4 to 9 are the weapon kinds (lasers and missiles): what disables weapons
  // and the arsenal achievement count.
  bool IsWeaponKind() const { return m_iLibraryIndex >= 4 && m_iLibraryIndex <= 9; }
  // Only files of versions 4 to 21 fill these; the effect pointers replaced them.
  zC3dParticleEffectSetting m_oImpactParticles;
  zC3dParticleEffectSetting m_oDestructionParticles;
};
