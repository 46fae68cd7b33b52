/*
 * Turns the shield's design values into what a run and the tool tips need. The member list reads
 * the values, older layouts included; Register then derives the collision radii and ability texts
 * from them, binds the sphere's geometry and materials and offers the enabled abilities.
 * PostRegister activates the effect and particle pointers, which the constructor has already tied
 * to the settings' name access, and CreateHex makes the hex that runs on these values. The
 * tool-tip code builds one pair of rows and also uses it, without a HUD, to collect pictures. A
 * small game object holds the settings by value.
 */
#include "game/ship/zVhShipHexShieldSettings.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/records/zVhGameCategory.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhShipHexShield.h"

#include <limits>

namespace {

// The number beside a group in the list below is the member's place in the editor and is
// independent of the stored order: the Inflate rows have places 7 and 8 but are stored after the
// Hardened rows with 9 to 11. Moving a row to change the display would change the stored layout
// instead.
constexpr zSz kShData = "Shield Data";
constexpr zSz kShRecharge = "Ability Recharge";
constexpr zSz kShInflate = "Ability Inflate";
constexpr zSz kShHardened = "Ability Hardened";
constexpr zSz kShCollapse = "Ability Collapse";
constexpr zSz kShResilience = "Ability Resilience";
constexpr zSz kShFxAndSound = "Fx & Sound";
constexpr zSz kShVisual = "Shield Visual";

}  // namespace

// The pointer rows differ by member, label and pointer type alone, so the macro lives just for
// this list and is undefined after it.
#define Z_SH_PTR(MEMBER, LABEL, KIND) Z_FIELD_WITH(MEMBER, 0, LABEL, zVhSaveGoPtr<KIND>)

// The rows stand in the order the files hold them; the editor lists the members by group.
Z_MEMBER_LIST(zCVhShipHexShieldSettings,
  zVhShownIn(kShData, 0, Z_FIELD(m_fShieldRadius, 0, "Shield Radius")),
  zVhShownIn(kShData, 1, Z_FIELD(m_fShieldHp, 0, "Shield Hp")),
  zVhShownIn(kShData, 2, Z_FIELD(m_fShieldReloadSpeed, 0, "Shield Reload Speed")),
  zVhShownIn(kShData, 3, Z_FIELD(m_fTimeBeforeReload, 0, "Time before reload")),
  zSince(18, zVhShownIn(kShData, 4, Z_FIELD(m_fShieldStartingDuration, 0, "Starting Duration"))),
  // Before 1.3 a number stood where the Recharge ability now stands; 1.3 held a flag before it.
  zVhBetween(0, 2, Z_DROPPED(zFloat, "")),
  zVhBetween(3, 3, Z_DROPPED(bool, "")),
  zSince(3, zVhShownIn(kShRecharge, 5, Z_FIELD(m_oRechargeAbilitySettings, 0, "Recharge Ability Settings"))),
  zVhBetween(0, 4, Z_DROPPED(zFloat, "")),
  zVhShownIn(kShRecharge, 6, Z_FIELD(m_fRechargeSpeed, 0, "Overload reload speed")),
  zSince(6, zVhShownIn(kShHardened, 9, Z_FIELD(m_oHardenedAbilitySettings, 0, "Hardened Ability Settings"))),
  zSince(8, zVhShownIn(kShHardened, 10, Z_FIELD(m_fHardenedDmgReduction, 0, "Hardened Dmg Reduction"), &zUnitRatio)),
  zSince(20, zVhShownIn(kShHardened, 11, Z_FIELD(m_fHardenedChargeDuration, 0, "Hardened Charge Duration"), &zUnitSecond)),
  zSince(7, zVhShownIn(kShInflate, 7, Z_FIELD(m_oInflateAbilitySettings, 0, "Inflate Ability Settings"))),
  zSince(7, zVhShownIn(kShInflate, 8, Z_FIELD(m_fInflateRadius, 0, "Inflate Radius"))),
  zSince(13, zVhShownIn(kShCollapse, 12, Z_FIELD(m_oCollapseAbilitySettings, 0, "Collapse Ability Settings"))),
  zSince(11, zVhShownIn(kShResilience, 13, Z_FIELD(m_oResilienceAbilitySettings, 0, "Resilience Ability Settings"))),
  zSince(11, zVhShownIn(kShResilience, 14, Z_FIELD(m_fResilienceDmgReduction, 0, "Resilience Dmg Reduction"), &zUnitRatio)),
  Z_SAVED_WITH(m_oShieldCollisionSettings, zSerializeObjectMember<zCVhCollisionSettings>),
  zSince(2, zVhShownIn(kShVisual, 23, Z_FIELD(m_rShieldGeometryRef, 0, "Shield Geometry"))),
  zSince(2, zVhShownIn(kShVisual, 24, Z_FIELD(m_rShieldMaterialRef, 0, "Shield Material"))),
  zSince(9, zVhShownIn(kShVisual, 25, Z_FIELD(m_rShieldHardMaterialRef, 0, "Shield Hard Material"))),
  zSince(10, zVhShownIn(kShVisual, 26, Z_FIELD(m_fMeshRadiusBrakingDist, 0, "MeshRadiusBrakingDist"))),
  zSince(10, zVhShownIn(kShVisual, 27, Z_FIELD(m_fMeshRadiusMaxSpeed, 0, "MeshRadiusMaxSpeed"))),
  zSince(10, zVhShownIn(kShVisual, 28, Z_FIELD(m_fMeshRadiusMaxAcc, 0, "MeshRadiusMaxAcc"))),
  zSince(10, zVhShownIn(kShVisual, 29, Z_FIELD(m_fMeshRadiusSteeringRatio, 0, "MeshRadiusSteeringRatio"))),
  zSince(14, zVhShownIn(kShFxAndSound, 17, Z_SH_PTR(m_pImpactShielFx, "Shield Impact Fx", zCFxGoPtr))),
  zSince(14, zVhShownIn(kShFxAndSound, 18, Z_SH_PTR(m_pShieldEmptyFx, "Shield Empty Fx", zCFxGoPtr))),
  zSince(15, zVhShownIn(kShFxAndSound, 19, Z_SH_PTR(m_pShieldRechargeFx, "Shield Recharge Fx", zCFxGoPtr))),
  zSince(16, zVhShownIn(kShFxAndSound, 21, Z_SH_PTR(m_pInflateFx, "Shield Inflate Fx", zCFxGoPtr))),
  zSince(19, zVhShownIn(kShFxAndSound, 20, Z_SH_PTR(m_pCollapseFx, "Collapse Fx", zCFxGoPtr))),
  zSince(17, zVhShownIn(kShFxAndSound, 22, Z_SH_PTR(m_pHardenedFx, "Shield Hardened Fx", zCFxGoPtr))),
  zSince(12, zVhShownIn(kShFxAndSound, 15, Z_SH_PTR(m_pShielOnFx, "Shield On Fx", zCVhParticleGoPtr))),
  zSince(12, zVhShownIn(kShFxAndSound, 16, Z_SH_PTR(m_pShielOnBoostFx, "Shield On Boost Fx", zCVhParticleGoPtr))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexShieldSettings, "a shield's settings are damaged or cut short")

#undef Z_SH_PTR

void zCVhShipHexShieldSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Shield"_zl);
  // The minor number matches the newest row of the list, the Hardened charge duration with
  // zSince(20). A further row needs a higher zSince and the same rise here, or older data would be
  // read with the wrong layout.
  meta->SetVersion(1, 20);
  zDeclareMemberList(meta, GetMemberList());
  using zCSelf = zCVhShipHexShieldSettings;
  // The largest float serves as an open upper end, so the limits below act as minimums.
  constexpr zFloat kNoLimit = std::numeric_limits<zFloat>::max();
  // Radius and points must stay above zero, while the values in the loop below may be zero.
  zVhClampField(meta, &zCSelf::m_fShieldRadius, 0.01f, kNoLimit);
  zVhClampField(meta, &zCSelf::m_fShieldHp, 0.01f, kNoLimit);
  zVhClampField(meta, &zCSelf::m_fHardenedChargeDuration, 0.1f, kNoLimit);
  // The two damage reductions get no upper limit of 1 here; the hex caps them with its
  // kMaxReduction.
  for (zFloat zCSelf::*member : {&zCSelf::m_fShieldReloadSpeed, &zCSelf::m_fTimeBeforeReload,
                                 &zCSelf::m_fShieldStartingDuration, &zCSelf::m_fRechargeSpeed,
                                 &zCSelf::m_fHardenedDmgReduction, &zCSelf::m_fInflateRadius,
                                 &zCSelf::m_fResilienceDmgReduction}) {
    zVhClampField(meta, member, 0.0f, kNoLimit);
  }
}

// Attaching has to come before PostRegister, which activates these same eight pointers. Two loops
// are needed because effects and particles have different pointer types.
zCVhShipHexShieldSettings::zCVhShipHexShieldSettings() {
  zIUniqueNameAccess* access = &m_oNameAccess;
  for (zCFxGoPtr* pointer : {&m_pHardenedFx, &m_pInflateFx, &m_pCollapseFx, &m_pImpactShielFx, &m_pShieldEmptyFx,
                             &m_pShieldRechargeFx}) {
    zCFxGoPtr::MakeAttached(pointer, access);
  }
  for (zCVhParticleGoPtr* pointer : {&m_pShielOnFx, &m_pShielOnBoostFx}) zCVhParticleGoPtr::MakeAttached(pointer, access);
}

// The hex reads its values through the pointer passed here, so these settings must outlive it.
zCVhShipHex* zCVhShipHexShieldSettings::CreateHex() { return new zCVhShipHexShield(this); }

// The tests run from the largest bound down and are strict, so a radius exactly on a bound falls
// into the lower class. The default radius 2.4 gives 1, the default inflated radius 6.0 gives 2,
// and exactly 4.7 gives 1.
zInt32 zCVhShipHexShieldSettings::SizeClass(zFloat fRadius) {
  if (fRadius > 7.1f) return 3;
  if (fRadius > 4.7f) return 2;
  return fRadius > 2.3f ? 1 : 0;
}

zSz zCVhShipHexShieldSettings::RangePicto(zFloat fRadius) {
  switch (SizeClass(fRadius)) {
    case 3:
      return "UI\\Pictos80x80\\shield_range_4.png";
    case 2:
      return "UI\\Pictos80x80\\shield_range_3.png";
    // Class 0 has no picture of its own and shares that of class 1.
    default:
      return "UI\\Pictos80x80\\shield_range_2.png";
  }
}

void zCVhShipHexShieldSettings::Register(zCGameObject* owner) {
  zCVhShipHexSettings::Register(owner);
  const auto abilities = GetShieldAbilities();
  // Disabled abilities are registered too; m_bEnable matters only for the offer at the end, and
  // Unregister likewise goes through all five.
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) ability->Register();
  // The collision spheres follow the shield's radii whatever a file saved.
  m_oShieldCollisionSettings.m_fRadius = m_fShieldRadius;
  m_oShieldCollisionSettings.m_bStatic = true;
  // This sphere is absent from the member list, so its radius has to be set here after the values
  // are loaded.
  m_oInflateCollisionSettings.m_fRadius = m_fInflateRadius;
  m_oInflateCollisionSettings.m_bStatic = true;
  for (zCTResourceRef<zCMaterial>* material : {&m_rShieldMaterialRef, &m_rShieldHardMaterialRef}) {
    // An empty reference is skipped, and one already bound is not bound again.
    if (!material->IsNull() && !material->IsBound()) material->Bind();
  }
  if (!m_rShieldGeometryRef.IsNull() && !m_rShieldGeometryRef.IsBound()) m_rShieldGeometryRef.Bind();
  // The text shows the points reloaded over the whole ability: a speed of 100 for a duration of 5
  // gives 500. The cast drops any fraction.
  zVhFormatAbilityText(m_oRechargeAbilitySettings, zInt32(m_fRechargeSpeed * m_oRechargeAbilitySettings.m_fDuration));
  // The text gets the size class, not the radius: 6.0 gives 2.
  zVhFormatAbilityText(m_oInflateAbilitySettings, SizeClass(m_fInflateRadius));
  // The ratio becomes a whole percentage, so 0.5 gives 50.
  zVhFormatAbilityText(m_oHardenedAbilitySettings, zInt32(m_fHardenedDmgReduction * 100.0f));
  zVhFormatAbilityText(m_oCollapseAbilitySettings);
  zVhFormatAbilityText(m_oResilienceAbilitySettings, zInt32(m_fResilienceDmgReduction * 100.0f));
  // This pass follows the formatting because it tests the runtime text.
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) {
    if (!ability->m_bEnable) continue;
    // An ability whose runtime text is still empty falls back to its plain description.
    if (ability->m_sRuntimeText.IsEmpty()) ability->m_sRuntimeText = ability->m_lsAbilityDesc.GetText();
    OfferAbility(ability);
  }
}

void zCVhShipHexShieldSettings::PostRegister(zCGameObject* owner) {
  zCVhShipHexSettings::PostRegister(owner);
  // The list type is spelled out because the pointers have two different types, which meet in
  // their common base zIGoPtr.
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{&m_pHardenedFx, &m_pInflateFx, &m_pCollapseFx, &m_pImpactShielFx,
                                                         &m_pShieldEmptyFx, &m_pShieldRechargeFx, &m_pShielOnFx,
                                                         &m_pShielOnBoostFx}) {
    pointer->Activate(zGOPTR_ACTIVATION);
  }
}

void zCVhShipHexShieldSettings::Unregister(zCGameObject* owner) {
  zCVhShipHexSettings::Unregister(owner);
  for (zCVhShipHexSpecialAbilitySettings* ability : GetShieldAbilities()) ability->Unregister();
  m_rShieldGeometryRef.Release();
  m_rShieldMaterialRef.Release();
  m_rShieldHardMaterialRef.Release();
}

// Appends two rows to whatever the array already holds. Without a HUD they carry pictures and the
// point count but no titles or texts.
void zCVhShipHexShieldSettings::BuildToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const {
  const zInt32 points = zInt32(m_fShieldHp);
  zSVhToolTipRow& generator = rows.AppendDefault();
  generator.m_oPicto = zVhToolTipPicto("UI\\Pictos80x80\\shield.png");
  generator.m_iValue = points;
  zSVhToolTipRow& range = rows.AppendDefault();
  range.m_oPicto = zVhToolTipPicto(RangePicto(m_fShieldRadius));
  if (!pHud) return;
  // Puts one value into the card text of a key. It uses the HUD, so it stands after the null
  // check.
  const auto format = [pHud](zUInt32 key, const auto& value) {
    zCString text;
    zFormatBraces(pHud->GetCardDescText(key).GetText(), text, value);
    return text;
  };
  zCTArray<zSVhToolTipRow>& all = rows;
  // The rows are fetched again from the end, since the second append may have moved the first row
  // in memory and the caller may have passed earlier rows. With three rows already there, the new
  // ones are at 3 and 4.
  zSVhToolTipRow& first = all[all.GetCount() - 2];
  first.m_sTitle = pHud->GetCardDescText(kGeneratorRow.m_uName);
  zCString bullets;
  zVhFormatInfoBulletList(bullets, *pHud, format(kGeneratorRow.m_uDetail, points),
                          format(kGeneratorDetail2, m_fTimeBeforeReload), format(kGeneratorDetail3, m_fShieldReloadSpeed),
                          pHud->GetCardDescText(kGeneratorRow.m_uNote));
  first.m_asTexts.Append(bullets);
  zSVhToolTipRow& second = all[all.GetCount() - 1];
  second.m_sTitle = pHud->GetCardDescText(kRangeRow.m_uName);
  // The string is reused, so the generator's bullets are emptied first.
  bullets.Clear();
  // The range row has a single detail, so empty views fill the other two places. The class shown
  // agrees with the picture, as both come from SizeClass.
  zVhFormatInfoBulletList(bullets, *pHud, format(kRangeRow.m_uDetail, SizeClass(m_fShieldRadius)), zCStringView(),
                          zCStringView(), pHud->GetCardDescText(kRangeRow.m_uNote));
  second.m_asTexts.Append(bullets);
}

void zCVhShipHexShieldSettings::BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const {
  zCVhShipHexSettings::BuildToolTipPictos(pictos);
  zCTArray<zSVhToolTipRow> rows;
  // Passing no HUD skips the texts, and sharing the row builder keeps the collected pictures the
  // same as those the tool tip shows.
  BuildToolTipRows(nullptr, rows);
  zVhAppendRowPictos(rows, pictos);
}

Z_MEMBER_LIST(zCVhShipHexShieldGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexShieldSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexShieldGo, "a shield's game object is damaged or cut short")

void zCVhShipHexShieldGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Shield"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  // This version belongs to the holder alone; the shield's own rows go by the settings' version.
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
