/*
 * Fixes which settings of a hex kind each file version holds, and binds or lets go of what those
 * settings refer to. One member list serves both the editor's declaration and serialization, with
 * steps in it that discard or reset data from older files. Construction ties the effect pointers
 * to the settings' own name access. Register points that access at the owning game object, binds
 * texts, abilities, sounds and resources, and builds the list of offered abilities. PostRegister
 * then acquires the effects, and Unregister lets go of what Register bound.
 */
#include "game/ship/zVhShipHexSettings.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/kit/zVhMemberRows.h"
#include "game/ship/zVhShip.h"

namespace {

// Files of versions 22 and 23 held three ability entries of the older form, which nothing reads.
bool DropOlderAbilities(zISerializer& serializer, zCVhShipHexSettings&) {
  // The entries go into a local array that dies with the call, but the result of the read is
  // passed on, so a failed read still reaches the caller.
  zCVhShipHexSpecialAbility dropped[3];
  return zSerializeFixedArrayMember(serializer, dropped, "aoSpecialAbilities");
}

// Before 38 the build-hex ids were not hex library indices; whatever such a file holds means none.
bool ForgetOlderBuildHexIds(zISerializer& serializer, zCVhShipHexSettings& settings) {
  // Saving runs through the same member list, and a save must not change the ids held in memory.
  if (serializer.IsSaving()) return true;
  // The list runs this step from version 32 on, right after the array itself. A file of 32 to 37
  // therefore ends with all three ids at -1, the same value as a fresh object, while one of 38
  // keeps what was read.
  if (serializer.GetStoredClassVersion(zCVhShipHexSettings::GetStaticClassId()).m_uMinor > 37) return true;
  for (zInt& id : settings.m_aiBuildHexId) id = -1;
  return true;
}

void ReportHexSettings(zISerializer& loader, zCVhShipHexSettings&) {
  zReportDamagedInput(loader, "a hex kind's settings are damaged or cut short");
}

} // namespace

// Both ends of a range count: bTemp with 41, 41 belongs to version 41 alone. A dropped entry keeps
// its type and place for the files that hold it although no member takes the value, so it must
// stay. A file of version 8 meets both floats named fTemp, one of version 9 or 10 only the second.
// A new field needs its own zSince entry.
Z_MEMBER_LIST(zCVhShipHexSettings,
  zSince(39, Z_FIELD(m_sDebugName, 0, nullptr)),
  zSince(37, Z_FIELD(m_lsShipHexName, 0, nullptr)),
  zSince(37, Z_FIELD(m_lsShipHexDesc, 0, nullptr)),
  zVhBetween(39, 43, Z_DROPPED(zCLocalSentence, "m_lsShipHexTitle")),
  zVhBetween(15, 36, Z_DROPPED(zCString, "m_sShipHexName")),
  zSince(22, Z_FIELD(m_rEnableTex, 0, nullptr)),
  zSince(22, Z_FIELD(m_rDisableTex, 0, nullptr)),
  zVhBetween(25, 26, Z_DROPPED(zCResourceRef, "m_rOldPicture")),
  zVhBetween(25, 26, Z_DROPPED(zCResourceRef, "m_rOldPicture2")),
  zSince(22, Z_FIELD(m_bLogbook, 0, nullptr)),
  zSince(22, Z_FIELD(m_uReputation, 0, nullptr)),
  zSince(22, Z_FIELD(m_fSpaceCredit, 0, nullptr)),
  zVhBetween(22, 23, Z_DROPPED(zUInt32, "uSpecialAbilityCount")),
  zVhBetween(22, 23, zNamed("aoSpecialAbilities", Z_STEP(DropOlderAbilities))),
  zSince(28, Z_FIELD(m_iCompanyIndex, 0, nullptr)),
  zSince(28, Z_FIELD(m_uCargoValue, 0, nullptr)),
  zSince(28, Z_FIELD(m_uSpaceCreditValue, 0, nullptr)),
  zVhBetween(41, 41, Z_DROPPED(bool, "bTemp")),
  zSince(28, Z_FIELD(m_rShapePicto, 0, nullptr)),
  zSince(28, Z_FIELD(m_rBuildRestrictionPicto, 0, nullptr)),
  zSince(28, Z_FIELD(m_bCanBeRepaired, 0, nullptr)),
  zSince(34, Z_FIELD(m_bCanBeRecycled, 0, nullptr)),
  zSince(33, Z_FIELD(m_uBuildIndex, 0, nullptr)),
  zSince(31, Z_FIELD(m_oReorientAbilitySettings, 0, nullptr)),
  zSince(32, Z_FIXED_ARRAY(m_aoBuildAbilitySettings, 0, nullptr)),
  zSince(32, Z_FIXED_ARRAY(m_aiBuildHexId, 0, nullptr)),
  zSince(32, zNamed("m_aiBuildHexId", Z_STEP(ForgetOlderBuildHexIds))),
  zSince(36, Z_FIXED_ARRAY(m_abBuildHexDestroy, 0, nullptr)),
  zSince(43, Z_FIXED_ARRAY(m_abBuildHexHighlight, 0, nullptr)),
  zSince(35, Z_FIELD(m_oReinforcedAbilitySettings, 0, nullptr)),
  zSince(35, Z_FIELD(m_fReinforcedLifeFactor, 0, nullptr)),
  Z_FIELD(m_rGeometryRef, 0, nullptr),
  zSince(7, Z_FIELD(m_rMaterialRef, 0, nullptr)),
  zVhBetween(10, 20, Z_DROPPED(zCResourceRef, "m_rOldMaterial")),
  zSince(5, Z_FIELD(m_oAnimDictionary, 0, nullptr)),
  Z_FIELD(m_fStructurePoint, 0, nullptr),
  zSince(6, Z_FIELD(m_fBonusNut, 0, nullptr)),
  zSince(16, Z_FIELD(m_fDamageOnDestruction, 0, nullptr)),
  zSince(23, Z_FIELD(m_iCategory, 0, nullptr)),
  zSince(17, Z_FIELD(m_fHexNutCost, 0, nullptr)),
  zSince(17, Z_FIELD(m_fBuildTime, 0, nullptr)),
  zSince(3, Z_FIELD(m_uPowerNeeded, 0, nullptr)),
  zSince(29, Z_FIELD(m_fDamageUnpowered, 0, nullptr)),
  zSince(18, Z_FIXED_ARRAY(m_abShipHexExt, 0, nullptr)),
  zSince(19, Z_FIELD(m_bNeedAnglePositioning, 0, nullptr)),
  zSince(43, Z_FIELD(m_bBuildAroundBuilder, 0, nullptr)),
  zSince(30, Z_FIXED_ARRAY(m_abValidAngle, 0, nullptr)),
  zSince(20, Z_FIELD(m_vi2ShipHexExtFreeSpace, 0, nullptr)),
  zVhBetween(3, 16, Z_DROPPED(zUInt32, "uTemp")),
  zVhBetween(3, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(3, 10, Z_DROPPED(zFloat, "fTemp")),
  zSince(8, Z_FIELD(m_fAlimIntensityTarget, 0, nullptr)),
  zVhBetween(13, 13, Z_DROPPED(bool, "bTemp")),
  zSince(2, Z_FIELD(m_oCollisionSettings, 0, nullptr)),
  zVhBetween(4, 21, Z_SAVED(m_oImpactParticles)),
  zVhBetween(4, 21, Z_SAVED(m_oDestructionParticles)),
  zSince(12, Z_FIELD(m_oSoundOn, 0, nullptr)),
  zSince(12, Z_FIELD(m_oSoundOnLoop, 0, nullptr)),
  zSince(12, Z_FIELD(m_oSoundOff, 0, nullptr)),
  zSince(26, Z_FIXED_ARRAY(m_aoBuildSoundCpts, 0, nullptr)),
  zSince(40, Z_SAVED_WITH(m_pImpactFx, zVhSaveGoPtr<zCFxGoPtr>)),
  zSince(40, Z_SAVED_WITH(m_pDestructionFx, zVhSaveGoPtr<zCFxGoPtr>)),
  zSince(45, Z_SAVED_WITH(m_pExplosiveHexFx, zVhSaveGoPtr<zCFxGoPtr>)))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCVhShipHexSettings, ReportHexSettings)

void zCVhShipHexSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Settings"_zl);
  // The minor number equals the highest version named in the member list, now that of
  // m_pExplosiveHexFx. Raise it together with a new entry, or saved files would claim a version
  // that does not have the field.
  meta->SetVersion(1, 45);
  zDeclareMemberList(meta, GetMemberList());
}

// No owner is known yet, so the pointers are attached to the member access, whose parent Register
// fills in later. They keep its address, which is one reason why the settings must not be copied.
zCVhShipHexSettings::zCVhShipHexSettings() {
  zIUniqueNameAccess* access = &m_oNameAccess;
  zCFxGoPtr::MakeAttached(&m_pImpactFx, access);
  zCFxGoPtr::MakeAttached(&m_pDestructionFx, access);
  zCFxGoPtr::MakeAttached(&m_pExplosiveHexFx, access);
}

zCVhShipHexSettings::~zCVhShipHexSettings() = default;

// The list holds plain pointers compared by address. The first call decides an ability's place,
// and a repeated call leaves the order as it was.
void zCVhShipHexSettings::OfferAbility(zCVhShipHexSpecialAbilitySettings* ability) {
  zUInt at = 0;
  if (!m_apActiveAbilities.Find(ability, &at)) m_apActiveAbilities.Append(ability);
}

// The hex gets this very object and not a copy, so the settings must outlive the hexes made from
// them.
zCVhShipHex* zCVhShipHexSettings::CreateHex() { return new zCVhShipHex(this); }

void zCVhShipHexSettings::Register(zCGameObject* owner) {
  // Set before anything is bound, because names resolve through this parent. A null owner leaves
  // an earlier parent in place.
  if (owner) m_oNameAccess.m_pParentAccess = owner;
  m_lsShipHexName.Attach(zRESOURCE_DEFAULT_FLAGS);
  m_lsShipHexDesc.Attach(zRESOURCE_DEFAULT_FLAGS);
  // All five register first, enabled or not, because the code below reads their description texts.
  const auto abilities = GetAbilitySlots();
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) ability->Register();
  // The reinforced ability tells by how much it divides damage.
  if (!m_oReinforcedAbilitySettings.m_lsAbilityDesc.m_oTable.IsNull()) {
    // Emptied first so that registering again starts from a blank text.
    m_oReinforcedAbilitySettings.m_sRuntimeText.Clear();
    zFormatBraces(m_oReinforcedAbilitySettings.m_lsAbilityDesc.GetText().GetText(),
                  m_oReinforcedAbilitySettings.m_sRuntimeText, m_fReinforcedLifeFactor);
  }
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) {
    // A disabled slot is not offered but has been registered all the same, which is why Unregister
    // goes over the slots and not over the active list.
    if (!ability->m_bEnable) continue;
    // Only an empty text takes the plain description, so the reinforced text formatted above
    // survives.
    if (ability->m_sRuntimeText.IsEmpty()) ability->m_sRuntimeText = ability->m_lsAbilityDesc.GetText();
    OfferAbility(ability);
  }
  // Set outside the owner check, so the loop flag holds even when no component is added.
  m_oSoundOnLoop.SetCanLoop(true);
  if (owner) {
    // The sounds are members of the settings and the owner only receives pointers to them, so
    // Unregister has to take them out again before the settings go.
    owner->AddComponent("Sound On"_zl, &m_oSoundOn);
    owner->AddComponent("Sound On Loop"_zl, &m_oSoundOnLoop);
    owner->AddComponent("Sound Off"_zl, &m_oSoundOff);
    owner->AddComponent("eDone1"_zl, &m_aoBuildSoundCpts[0]);
    owner->AddComponent("eDone2"_zl, &m_aoBuildSoundCpts[1]);
  }
  m_rGeometryRef.Bind();
  m_rMaterialRef.Bind();
  m_rEnableTex.Bind();
  m_rDisableTex.Bind();
  m_rShapePicto.Bind();
  m_rBuildRestrictionPicto.Bind();
  m_oAnimDictionary.LoadAll();
}

// Register must have run with an owner first: the pointers find their effects through
// m_oNameAccess, whose parent is set there. That is also why the argument is not needed.
void zCVhShipHexSettings::PostRegister(zCGameObject*) {
  for (zCFxGoPtr* pointer : {&m_pImpactFx, &m_pDestructionFx, &m_pExplosiveHexFx}) pointer->Acquire();
}

void zCVhShipHexSettings::Unregister(zCGameObject* owner) {
  // The sounds leave while their owner still stands.
  if (owner) {
    for (zCGoComponent* sound : {static_cast<zCGoComponent*>(&m_oSoundOn), static_cast<zCGoComponent*>(&m_oSoundOnLoop),
                                 static_cast<zCGoComponent*>(&m_oSoundOff), static_cast<zCGoComponent*>(&m_aoBuildSoundCpts[0]),
                                 static_cast<zCGoComponent*>(&m_aoBuildSoundCpts[1])}) {
      // A sound that never joined, as after a Register without an owner, or that belongs to
      // another object is left alone.
      if (sound->m_pOwner == owner) owner->RemoveComponent(sound);
    }
  }
  m_rGeometryRef.Release();
  m_rMaterialRef.Release();
  m_rEnableTex.Release();
  m_rDisableTex.Release();
  m_rShapePicto.Release();
  m_rBuildRestrictionPicto.Release();
  m_oAnimDictionary.ReleaseAll();
  // Emptied before the abilities unregister, so the list never offers one that has already let go
  // of its text. The next Register fills it anew.
  m_apActiveAbilities.Clear();
  for (zCVhShipHexSpecialAbilitySettings* ability : GetAbilitySlots()) ability->Unregister();
  m_lsShipHexName.Detach();
  m_lsShipHexDesc.Detach();
}

