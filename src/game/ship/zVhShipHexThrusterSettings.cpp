/*
 * Holds the tunable data of the thruster hex and of the game object that carries it. The member
 * list gives each saved value its file version, editor group and place; rows for dropped values
 * keep older files readable. Register attaches the particle component and the abilities, writes
 * the ability texts and offers the enabled ones, PostRegister activates the effect pointers, and
 * Unregister undoes the component and the abilities. CreateHex builds the running hex, which reads
 * its values from these settings.
 */
#include "game/ship/zVhShipHexThrusterSettings.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhShipHexThruster.h"

#include <cmath>
#include <limits>

namespace {

// Rows of one group are scattered through the member list, so they share these constants: a title
// spelled in two ways would make two groups.
constexpr zSz kThThrust = "Thrust Data";
constexpr zSz kThBoost = "Ability Boost";
constexpr zSz kThBreak = "Ability Break";
constexpr zSz kThBurn = "Ability Burn";
constexpr zSz kThTimeStretch = "Ability TimeStretch";
constexpr zSz kThHyperSpace = "Ability HyperSpace";
constexpr zSz kThOptim = "Ability Optimization";
constexpr zSz kThSteering = "Thrust Power Steering";
constexpr zSz kThFxAndSound = "Fx & Sound";

}  // namespace

// KIND is the pointer type of the member and picks the matching save function, so it must agree
// with the member's declaration.
#define Z_TH_PTR(MEMBER, LABEL, KIND) Z_FIELD_WITH(MEMBER, 0, LABEL, zVhSaveGoPtr<KIND>)

// The rows stand in the order the files hold them; the editor lists the members by group.
Z_MEMBER_LIST(zCVhShipHexThrusterSettings,
  zSince(3, zVhShownIn(kThThrust, 0, Z_FIELD(m_fThrustForce, 0, "Thrust Force"))),
  zSince(16, zVhShownIn(kThThrust, 1, Z_FIELD(m_fThrustChargeDuration, 0, "Charge Duration"))),
  zVhBetween(6, 6, Z_DROPPED(bool, "")),
  zSince(6, zVhShownIn(kThBoost, 2, Z_FIELD(m_oBoostAbilitySettings, 0, "Boost Ability Settings"))),
  zSince(5, zVhShownIn(kThBoost, 3, Z_FIELD(m_fThrustBoostForce, 0, "Thrust Boost Force"))),
  zVhBetween(5, 7, Z_DROPPED(zFloat, "")),
  zVhBetween(5, 5, Z_DROPPED(zFloat, "")),
  zVhBetween(3, 3, Z_DROPPED(zFloat, "m_fBackwardThrustForce")),
  zSince(3, zVhShownIn(kThSteering, 20, Z_FIELD(m_fThrustRatioBrakingDist, 0, "ThrustRatio Braking Dist"))),
  zSince(3, zVhShownIn(kThSteering, 18, Z_FIELD(m_fThrustRatioMaxSpeed, 0, "ThrustRatio Max Speed"))),
  zSince(3, zVhShownIn(kThSteering, 19, Z_FIELD(m_fThrustRatioMaxAcc, 0, "ThrustRatio Max Acc"))),
  zSince(3, zVhShownIn(kThSteering, 21, Z_FIELD(m_fThrustRatioSteeringRatio, 0, "ThrustRatio Steering Ratio"))),
  zSince(2, Z_SAVED_WITH(m_oThrusterParticles, zSerializeObjectMember<zCGoCptParticle>)),
  zSince(9, zVhShownIn(kThBreak, 4, Z_FIELD(m_oBreakAbilitySettings, 0, "Break Ability Settings"))),
  zSince(9, zVhShownIn(kThBreak, 5, Z_FIELD(m_fTotalHexnut, 0, "Total Hexnut"))),
  zSince(9, zVhShownIn(kThBurn, 6, Z_FIELD(m_oBurnAbilitySettings, 0, "Burn Ability Settings"))),
  zSince(9, zVhShownIn(kThBurn, 9, Z_FIELD(m_iFlameProjectileIndex, 0, "Flame Projectile"))),
  zSince(9, zVhShownIn(kThBurn, 7, Z_FIELD(m_fFlameConeAngle, 0, "Flame Cone Angle"))),
  zSince(9, zVhShownIn(kThBurn, 8, Z_FIELD(m_fFlameShootFreq, 0, "Flame Freq"))),
  zSince(9, zVhShownIn(kThFxAndSound, 22, Z_TH_PTR(m_pThrustStartFx, "Thrust Start Fx", zCFxGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 23, Z_TH_PTR(m_pThrustOnFx, "Thrust Fx", zCVhParticleGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 24, Z_TH_PTR(m_pRetroThrustOnFx, "Retrothrust Fx", zCVhParticleGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 31, Z_TH_PTR(m_pBoostStartFx, "Boost Start Fx", zCFxGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 32, Z_TH_PTR(m_pBoostOnFx, "Boost Fx", zCVhParticleGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 27, Z_TH_PTR(m_pBreakSpawnFx, "Break Spawn Fx", zCFxGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 29, Z_TH_PTR(m_pBreakOnFx, "Break Fx", zCVhParticleGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 25, Z_TH_PTR(m_pBurnStartFx, "Burn Start Fx", zCFxGoPtr))),
  zSince(9, zVhShownIn(kThFxAndSound, 26, Z_TH_PTR(m_pBurnOnFx, "Burn Fx", zCVhParticleGoPtr))),
  zSince(13, zVhShownIn(kThFxAndSound, 33, Z_TH_PTR(m_pTimeStretchOnFx, "Time Stretch On Fx", zCVhParticleGoPtr))),
  zSince(12, zVhShownIn(kThTimeStretch, 10, Z_FIELD(m_oTimeStretchAbilitySettings, 0, "TimeStretch Ability Settings"))),
  zSince(12, zVhShownIn(kThTimeStretch, 11, Z_FIELD(m_fTimeStretchRatio, 0, "TimeStretch Ratio"))),
  zSince(12, zVhShownIn(kThHyperSpace, 12, Z_FIELD(m_oHyperSpaceAbilitySettings, 0, "Hyperspace Ability Settings"))),
  zSince(12, zVhShownIn(kThHyperSpace, 13, Z_FIELD(m_fHyperSpaceRatio, 0, "HyperSpace Ratio"))),
  zSince(14, zVhShownIn(kThHyperSpace, 14, Z_FIELD(m_fHyperSpaceThrust, 0, "HyperSpace Thrust"))),
  zSince(15, zVhShownIn(kThHyperSpace, 15, Z_FIELD(m_fHyperSpaceDuration, 0, "HyperSpace Duration"))),
  zSince(18, zVhShownIn(kThFxAndSound, 34, Z_TH_PTR(m_pHyperSpaceOnFx, "Hyperspace Fx", zCVhParticleGoPtr))),
  zSince(11, zVhShownIn(kThOptim, 16, Z_FIELD(m_oOptimAbilitySettings, 0, "Optimization Ability Settings"))),
  zSince(11, zVhShownIn(kThOptim, 17, Z_FIELD(m_fOptimThrustRatio, 0, "Thrust Ratio"))),
  zSince(10, zVhShownIn(kThFxAndSound, 30, Z_TH_PTR(m_pBreakOn2Fx, "Break 2 Fx", zCVhParticleGoPtr))),
  zSince(17, zVhShownIn(kThFxAndSound, 28, Z_TH_PTR(m_pBreakOnStartFx, "Break Start Fx", zCFxGoPtr))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexThrusterSettings, "a thruster's settings are damaged or cut short")

#undef Z_TH_PTR

void zCVhShipHexThrusterSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Thruster"_zl);
  // 18 is the highest version in the member list, that of the HyperSpace exhaust. A row added
  // later needs a higher number, and this one has to rise with it.
  meta->SetVersion(1, 18);
  zDeclareMemberList(meta, GetMemberList());
  using zCSelf = zCVhShipHexThrusterSettings;
  // The largest float as upper bound, so only the lower bound has an effect.
  constexpr zFloat kNoLimit = std::numeric_limits<zFloat>::max();
  // These have to stay above 0. The flame rate, for one, is a divisor in the hex's shot timer,
  // though the hex also checks it for itself.
  for (zFloat zCSelf::*member : {&zCSelf::m_fThrustForce, &zCSelf::m_fThrustChargeDuration, &zCSelf::m_fThrustBoostForce,
                                 &zCSelf::m_fFlameConeAngle, &zCSelf::m_fFlameShootFreq, &zCSelf::m_fThrustRatioMaxSpeed,
                                 &zCSelf::m_fThrustRatioMaxAcc, &zCSelf::m_fThrustRatioBrakingDist,
                                 &zCSelf::m_fThrustRatioSteeringRatio}) {
    zVhClampField(meta, member, 0.01f, kNoLimit);
  }
  // For these 0 is a usable value: a hex nut total of 0 ejects nothing, and a thrust ratio of 0
  // takes away the thrust while Optimization is in effect.
  for (zFloat zCSelf::*member : {&zCSelf::m_fTotalHexnut, &zCSelf::m_fTimeStretchRatio, &zCSelf::m_fHyperSpaceRatio,
                                 &zCSelf::m_fHyperSpaceThrust, &zCSelf::m_fHyperSpaceDuration, &zCSelf::m_fOptimThrustRatio}) {
    zVhClampField(meta, member, 0.0f, kNoLimit);
  }
}

// Each of the thirteen effect pointers is attached here, to one shared name access. A new one has
// to be added here, in the member list and in PostRegister, or it would be left unattached,
// unsaved or inactive.
zCVhShipHexThrusterSettings::zCVhShipHexThrusterSettings() {
  zIUniqueNameAccess* access = &m_oNameAccess;
  for (zCVhParticleGoPtr* pointer : {&m_pThrustOnFx, &m_pRetroThrustOnFx, &m_pBurnOnFx, &m_pBreakOnFx, &m_pBreakOn2Fx,
                                     &m_pBoostOnFx, &m_pTimeStretchOnFx, &m_pHyperSpaceOnFx}) {
    zCVhParticleGoPtr::MakeAttached(pointer, access);
  }
  for (zCFxGoPtr* pointer : {&m_pThrustStartFx, &m_pBurnStartFx, &m_pBreakSpawnFx, &m_pBreakOnStartFx, &m_pBoostStartFx}) {
    zCFxGoPtr::MakeAttached(pointer, access);
  }
}

// Nothing here keeps the new hex, so it is the caller's to hold. It works on these very settings,
// which must outlive it.
zCVhShipHex* zCVhShipHexThrusterSettings::CreateHex() { return new zCVhShipHexThruster(this); }

// Turns a ratio into the percentage gained over 1, for the ability's text. Above 1 it rounds to
// the nearest whole number: 1.256 gives 26 and 1.254 gives 25, while an exact half goes down,
// 1.125 giving 12. A plain cast would turn a value just under 15, as float arithmetic yields for
// 1.15, into 14.
zInt32 zCVhShipHexThrusterSettings::OptimizationPercent(zFloat fRatio) {
  const zFloat x = (fRatio - 1.0f) * 100.0f;
  return x - std::trunc(x) > 0.5f ? zInt32(std::ceil(x)) : zInt32(std::floor(x));
}

void zCVhShipHexThrusterSettings::Register(zCGameObject* owner) {
  zCVhShipHexSettings::Register(owner);
  // Kept for Unregister, which takes the component off this owner.
  m_pOwner = owner;
  // A registered owner registers the component at once; registering again adds it once.
  if (owner && !owner->m_vpComponents.Find(&m_oThrusterParticles, nullptr)) owner->AddComponent("Thruster Particles"_zl, &m_oThrusterParticles);
  const auto abilities = GetThrusterAbilities();
  // All abilities are registered before their texts are written and before the first is offered.
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) ability->Register();
  zVhFormatAbilityText(m_oBreakAbilitySettings, zInt32(m_fTotalHexnut));
  // Shows the gain over normal thrust, on the same scale of 100 as the tooltip's thrust row:
  // forces of 1 and 1.5 give 50. The cast cuts off any fraction.
  zVhFormatAbilityText(m_oBoostAbilitySettings, zInt32((m_fThrustBoostForce - m_fThrustForce) * 100.0f));
  zVhFormatAbilityText(m_oBurnAbilitySettings);
  zVhFormatAbilityText(m_oTimeStretchAbilitySettings);
  zVhFormatAbilityText(m_oHyperSpaceAbilitySettings);
  zVhFormatAbilityText(m_oOptimAbilitySettings, OptimizationPercent(m_fOptimThrustRatio));
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) {
    // A disabled ability is still registered and gets its text, but is not offered.
    if (!ability->m_bEnable) continue;
    // Falls back to the plain description when formatting left no text.
    if (ability->m_sRuntimeText.IsEmpty()) ability->m_sRuntimeText = ability->m_lsAbilityDesc.GetText();
    OfferAbility(ability);
  }
}

void zCVhShipHexThrusterSettings::PostRegister(zCGameObject* owner) {
  zCVhShipHexSettings::PostRegister(owner);
  // The list goes through the common base type because it mixes two kinds of pointer.
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{
           &m_pThrustStartFx, &m_pThrustOnFx, &m_pRetroThrustOnFx, &m_pBoostStartFx, &m_pBoostOnFx, &m_pBreakSpawnFx,
           &m_pBreakOnStartFx, &m_pBreakOnFx, &m_pBreakOn2Fx, &m_pBurnStartFx, &m_pBurnOnFx, &m_pTimeStretchOnFx,
           &m_pHyperSpaceOnFx}) {
    pointer->Activate(zGOPTR_ACTIVATION);
  }
}

void zCVhShipHexThrusterSettings::Unregister(zCGameObject* owner) {
  // Uses the stored owner, not the argument: it is the one that was given the component. Clearing
  // it afterwards makes a second call skip the removal.
  if (m_pOwner) m_pOwner->RemoveComponent(&m_oThrusterParticles);
  m_pOwner = nullptr;
  zCVhShipHexSettings::Unregister(owner);
  for (zCVhShipHexSpecialAbilitySettings* ability : GetThrusterAbilities()) ability->Unregister();
}

void zCVhShipHexThrusterSettings::BuildToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const {
  // Force times 100, cut to a whole number: 2.5 shows as 250. The same value fills both number
  // arguments of the row.
  const zInt32 thrust = zInt32(m_fThrustForce * 100.0f);
  zVhAddCardPictoRow(rows, pHud, "UI\\Pictos80x80\\thruster.png", kThrustRow, thrust, thrust);
}

void zCVhShipHexThrusterSettings::BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const {
  zCVhShipHexSettings::BuildToolTipPictos(pictos);
  zCTArray<zSVhToolTipRow> rows;
  // The rows are built just to collect their pictures and are then thrown away. There is no HUD at
  // this point, so whatever BuildToolTipRows adds must cope with a null one.
  BuildToolTipRows(nullptr, rows);
  zVhAppendRowPictos(rows, pictos);
}

// The game object saves a single member, the settings, as a nested object with a member list of
// its own.
Z_MEMBER_LIST(zCVhShipHexThrusterGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexThrusterSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexThrusterGo, "a thruster's game object is damaged or cut short")

void zCVhShipHexThrusterGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Thruster"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  // Counts the layout of the game object alone. A new thruster setting raises the version of the
  // settings class, not this one.
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
