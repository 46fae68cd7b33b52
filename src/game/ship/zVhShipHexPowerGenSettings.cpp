/*
 * Describes a power generator's design to the save format and the editor, and prepares it for use
 * in a run. The constructor ties the effect pointers to the settings' name access, and the member
 * list drives loading, saving and the editor's rows. Register then binds the lighting resources,
 * hands the particle component to the owner, fills in the ability texts and puts the enabled
 * abilities at the front of the shared list; PostRegister follows and activates the effect
 * pointers. Unregister undoes the registration through the owner remembered in Register. CreateHex
 * makes the run-time hex that reads these settings, and the tool-tip methods turn the power into a
 * row and its picture.
 */
#include "game/ship/zVhShipHexPowerGenSettings.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhShipHexPowerGen.h"

#include <cmath>
#include <limits>

namespace {

// Rows of the member list below land in the same editor group by naming the same constant, so a
// group is renamed here in one place.
constexpr zSz kPgVisual = "Visual";
constexpr zSz kPgPowerGenerator = "Power Generator";
constexpr zSz kPgOverHeat = "Ability OverHeat";
constexpr zSz kPgBuildFrenzy = "Ability Build Frenzy";
constexpr zSz kPgRepairAdj = "Ability Repair Adj";
constexpr zSz kPgInfusePower = "Ability InfusePower";
constexpr zSz kPgFxAndSound = "Fx & Sound";

}  // namespace

// A row for an effect pointer, saved through zVhSaveGoPtr for its own pointer kind. The macro
// serves this one list and is undefined right after it.
#define Z_PG_PTR(MEMBER, LABEL, KIND) Z_FIELD_WITH(MEMBER, 0, LABEL, zVhSaveGoPtr<KIND>)

// The rows stand in the order the files hold them; the editor lists the members by group.
Z_MEMBER_LIST(zCVhShipHexPowerGenSettings,
  zSince(9, zVhShownIn(kPgVisual, 0, Z_FIELD(m_rLightingGeometryRef, 0, "Lighting Geometry"))),
  zSince(9, zVhShownIn(kPgVisual, 1, Z_FIELD(m_rLightingMaterialRef, 0, "Lighting Material"))),
  zSince(2, zVhShownIn(kPgPowerGenerator, 3, Z_FIELD(m_uPowerGenerated, 0, "Power Generated"))),
  zSince(6, zVhShownIn(kPgPowerGenerator, 2, Z_FIELD(m_bNegativePower, 0, "Negative Power"))),
  zSince(3, Z_SAVED_WITH(m_oPowerParticles, zSerializeObjectMember<zCGoCptParticle>)),
  zSince(4, zVhShownIn(kPgOverHeat, 4, Z_FIELD(m_oOverHeatAbilitySettings, 0, "OverHeat Ability Settings"))),
  zSince(4, zVhShownIn(kPgOverHeat, 5, Z_FIELD(m_uOverHeatPowerGenerated, 0, "OverHeat Power Generated"))),
  zSince(14, zVhShownIn(kPgBuildFrenzy, 6, Z_FIELD(m_oBuildFrenzyPowerAbility, 0, "Build Frenzy Settings"))),
  zSince(14, zVhShownIn(kPgBuildFrenzy, 7, Z_FIELD(m_fBuildFrenzyHextNutRatio, 0, "HextNutRatio"))),
  // The files hold the hex-nut ratio a second time where the build-time ratio would stand.
  zSince(14, Z_SAVED(m_fBuildFrenzyHextNutRatio)),
  zVhShownIn(kPgBuildFrenzy, 8, Z_SHOWN(m_fBuildFrenzyBuildTimeRatio, 0, "BuildTimeRatio")),
  zSince(4, zVhShownIn(kPgRepairAdj, 9, Z_FIELD(m_oRepairAdjAbilitySettings, 0, "Repair Adj Ability Settings"))),
  zSince(4, zVhShownIn(kPgRepairAdj, 10, Z_FIELD(m_fTotalRepairAdj, 0, "Repair Adj Hp"))),
  zSince(8, zVhShownIn(kPgRepairAdj, 11, Z_FIELD(m_bMassRepair, 0, "Mass Repair"))),
  zSince(13, zVhShownIn(kPgRepairAdj, 12, Z_FIELD(m_bInstantRepairAll, 0, "Instant Repair All"))),
  zSince(4, zVhShownIn(kPgInfusePower, 13, Z_FIELD(m_oInfusePowerAbilitySettings, 0, "InfusePower Ability Settings"))),
  zVhBetween(4, 5, Z_DROPPED(zUInt32, "")),
  zSince(7, zVhShownIn(kPgInfusePower, 14, Z_FIELD(m_uInfusePowerGenerated, 0, "Infuse Power Generated"))),
  zSince(10, zVhShownIn(kPgFxAndSound, 15, Z_PG_PTR(m_pRepairFx, "Repair Fx", zCVhParticleGoPtr))),
  zSince(17, zVhShownIn(kPgFxAndSound, 16, Z_PG_PTR(m_pOverHeatFx, "OverHeat Fx", zCVhParticleGoPtr))),
  zSince(11, zVhShownIn(kPgFxAndSound, 17, Z_PG_PTR(m_pMassRepairFx, "Mass Repair Fx", zCFxGoPtr))),
  zSince(11, zVhShownIn(kPgFxAndSound, 21, Z_PG_PTR(m_pInfusePowerFx, "Infuse Power Fx", zCFxGoPtr))),
  zSince(15, zVhShownIn(kPgFxAndSound, 18, Z_PG_PTR(m_pMassRepairWaveStartFx, "Mass Repair Wave Start Fx", zCFxGoPtr))),
  zSince(15, zVhShownIn(kPgFxAndSound, 22, Z_PG_PTR(m_pInfusePowerWaveStartFx, "Infuse Power Wave Start Fx", zCFxGoPtr))),
  zSince(12, zVhShownIn(kPgFxAndSound, 19, Z_FIELD(m_fMassRepairWaveSpeed, 0, nullptr))),
  zSince(12, zVhShownIn(kPgFxAndSound, 20, Z_FIELD(m_fMassRepairWavePeriod, 0, nullptr))),
  zSince(12, zVhShownIn(kPgFxAndSound, 23, Z_FIELD(m_fInfusePowerWaveSpeed, 0, nullptr))),
  zSince(12, zVhShownIn(kPgFxAndSound, 24, Z_FIELD(m_fInfusePowerWavePeriod, 0, nullptr))),
  zSince(16, zVhShownIn(kPgFxAndSound, 25, Z_PG_PTR(m_pBuildFrenzyStartFx, "Build Frenzy Start Fx", zCFxGoPtr))),
  zSince(18, zVhShownIn(kPgFxAndSound, 26, Z_PG_PTR(m_pBuildFrenzyActiveFx, "Build Frenzy Active Fx", zCVhParticleGoPtr))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexPowerGenSettings, "a power generator's settings are damaged or cut short")

#undef Z_PG_PTR

void zCVhShipHexPowerGenSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Power Generator"_zl);
  meta->SetVersion(1, 18);
  zDeclareMemberList(meta, GetMemberList());
  // The field is unsigned, so a drain is not entered as a negative number: the amount stays within
  // 0 to 100 and the Negative Power flag gives the direction.
  zVhClampField(meta, &zCVhShipHexPowerGenSettings::m_uPowerGenerated, 0u, 100u);
  constexpr zFloat kNoLimit = std::numeric_limits<zFloat>::max();
  // The lower bound keeps both ratios above zero. At 0.01 the text shows a saving of 99 percent;
  // there is no upper bound, and a ratio above 1 shows as a negative saving.
  zVhClampField(meta, &zCVhShipHexPowerGenSettings::m_fBuildFrenzyHextNutRatio, 0.01f, kNoLimit);
  zVhClampField(meta, &zCVhShipHexPowerGenSettings::m_fBuildFrenzyBuildTimeRatio, 0.01f, kNoLimit);
}

zCVhShipHexPowerGenSettings::zCVhShipHexPowerGenSettings() {
  zIUniqueNameAccess* access = &m_oNameAccess;
  // The two pointer kinds have separate MakeAttached functions, hence two loops. An effect pointer
  // added to the settings belongs in one of them, and in PostRegister's list as well.
  for (zCVhParticleGoPtr* pointer : {&m_pRepairFx, &m_pOverHeatFx, &m_pBuildFrenzyActiveFx}) {
    zCVhParticleGoPtr::MakeAttached(pointer, access);
  }
  for (zCFxGoPtr* pointer : {&m_pMassRepairFx, &m_pMassRepairWaveStartFx, &m_pInfusePowerFx, &m_pInfusePowerWaveStartFx,
                             &m_pBuildFrenzyStartFx}) {
    zCFxGoPtr::MakeAttached(pointer, access);
  }
}

// The caller receives a newly allocated hex that keeps a pointer to these settings, so the
// settings have to outlive it.
zCVhShipHex* zCVhShipHexPowerGenSettings::CreateHex() { return new zCVhShipHexPowerGen(this); }

zInt32 zCVhShipHexPowerGenSettings::SavingPercent(zFloat fRatio) {
  // The ratio is the part still to be paid: 0.2 gives 80 and 0.5 gives 50. A fraction is rounded
  // up, so 0.335 is 66.5 percent and reads as 67.
  return zInt32(std::ceil((1.0f - fRatio) * 100.0f));
}

void zCVhShipHexPowerGenSettings::Register(zCGameObject* owner) {
  zCVhShipHexSettings::Register(owner);
  // A reference left empty in the design is skipped, and one that is bound already is not bound
  // again when the owner registers twice.
  if (!m_rLightingGeometryRef.IsNull() && !m_rLightingGeometryRef.IsBound()) m_rLightingGeometryRef.Bind();
  if (!m_rLightingMaterialRef.IsNull() && !m_rLightingMaterialRef.IsBound()) m_rLightingMaterialRef.Bind();
  // Kept because Unregister takes the particle component from this object, not from the owner
  // passed to it.
  m_pOwner = owner;
  // A registered owner registers the component at once; registering again adds it once.
  if (owner && !owner->m_vpComponents.Find(&m_oPowerParticles, nullptr)) owner->AddComponent("Power Particles"_zl, &m_oPowerParticles);
  for (zCVhShipHexSpecialAbilitySettings* ability : GetPowerAbilities()) ability->Register();
  // The texts are filled in before the list is built, since the fallback below looks for the ones
  // still empty. The repair amount loses its fraction here: 2.75 is passed as 2.
  zVhFormatAbilityText(m_oOverHeatAbilitySettings, m_uOverHeatPowerGenerated);
  zVhFormatAbilityText(m_oRepairAdjAbilitySettings, zInt32(m_fTotalRepairAdj));
  zVhFormatAbilityText(m_oInfusePowerAbilitySettings, m_uInfusePowerGenerated);
  zVhFormatAbilityText(m_oBuildFrenzyPowerAbility, SavingPercent(m_fBuildFrenzyHextNutRatio),
                    SavingPercent(m_fBuildFrenzyBuildTimeRatio));
  // Each at the front in turn: the list reads Build Frenzy, Infuse Power, Repair Adj, OverHeat, then
  // the base's.
  for (zCVhShipHexSpecialAbilitySettings* ability : {&m_oOverHeatAbilitySettings, &m_oRepairAdjAbilitySettings,
                                                      &m_oInfusePowerAbilitySettings, &m_oBuildFrenzyPowerAbility}) {
    // A disabled ability has been registered and has its text, but is not put into the list.
    if (!ability->m_bEnable) continue;
    // An ability whose formatting left no text shows its plain description instead.
    if (ability->m_sRuntimeText.IsEmpty()) ability->m_sRuntimeText = ability->m_lsAbilityDesc.GetText();
    // Registering again lists nothing twice.
    m_apActiveAbilities.RemoveValue(ability);
    m_apActiveAbilities.InsertFront(ability);
  }
}

void zCVhShipHexPowerGenSettings::PostRegister(zCGameObject* owner) {
  zCVhShipHexSettings::PostRegister(owner);
  // The element type is spelled out because the list mixes particle and effect pointers, which
  // share just the base zIGoPtr.
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{&m_pRepairFx, &m_pOverHeatFx, &m_pMassRepairFx, &m_pInfusePowerFx,
                                                         &m_pMassRepairWaveStartFx, &m_pInfusePowerWaveStartFx,
                                                         &m_pBuildFrenzyStartFx, &m_pBuildFrenzyActiveFx}) {
    pointer->Activate(zGOPTR_ACTIVATION);
  }
}

void zCVhShipHexPowerGenSettings::Unregister(zCGameObject* owner) {
  // Has to come before m_pOwner is cleared. Settings that were not registered have no owner, and
  // then nothing is removed.
  if (m_pOwner) m_pOwner->RemoveComponent(&m_oPowerParticles);
  m_pOwner = nullptr;
  zCVhShipHexSettings::Unregister(owner);
  for (zCVhShipHexSpecialAbilitySettings* ability : GetPowerAbilities()) ability->Unregister();
  m_rLightingGeometryRef.Release();
  m_rLightingMaterialRef.Release();
}

void zCVhShipHexPowerGenSettings::BuildToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const {
  // The unsigned power is made signed first, so that it can be negated: a drain of 3 passes 3 for
  // the text and -3 as the count.
  const zInt32 power = zInt32(m_uPowerGenerated);
  if (m_bNegativePower) {
    zVhAddCardPictoRow(rows, pHud, "UI\\Pictos80x80\\powerdrain.png", kDrainRow, power, -power);
  } else {
    zVhAddCardPictoRow(rows, pHud, "UI\\Pictos80x80\\generator.png", kGeneratorRow, power, power);
  }
}

void zCVhShipHexPowerGenSettings::BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const {
  zCVhShipHexSettings::BuildToolTipPictos(pictos);
  zCTArray<zSVhToolTipRow> rows;
  // Built without a HUD because just the pictures are wanted. Going through the same row builder
  // keeps the picture list in step with the tool tip's choice of drain or generator.
  BuildToolTipRows(nullptr, rows);
  zVhAppendRowPictos(rows, pictos);
}

Z_MEMBER_LIST(zCVhShipHexPowerGenGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexPowerGenSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexPowerGenGo, "a power generator's game object is damaged or cut short")

void zCVhShipHexPowerGenGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Power Generator"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
