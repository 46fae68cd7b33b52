/*
 * Loads, registers and runs a ship's freight hex. The settings object writes the ability texts and
 * offers the enabled abilities at registration, then builds the run-time hex, which reads its
 * numbers back through GetCargoSettings. CreateFx binds the abilities to their run-time records,
 * and entering StatePowered hooks up the callbacks that set them off. The powered frames then heal
 * neighbours, pay hex nuts and give warnings from the cool-downs held in those records. Leaving
 * the state clears the callbacks and destroys the particle instances made on entry.
 */
#include "game/ship/zVhShipHexCargo.h"

#include "common/core/zFormatBraces.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zParticle.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhParticleGo.h"

namespace {

constexpr zSz kExpert = "Ability Expert";
constexpr zSz kPlunder = "Ability Plunder";
constexpr zSz kSpawnRandom = "Ability Spawn Random";
constexpr zSz kClearDefense = "Ability Clear Defense";
constexpr zSz kNetwork = "Alien network";
constexpr zSz kFxAndSound = "Fx & Sound";

}  // namespace

// Files hold the values in the order the versions added them; the editor lists them by ability.
Z_MEMBER_LIST(zCVhShipHexCargoSettings,
  zOnlyBefore(1, Z_DROPPED(zUInt32, "")),
  zOnlyBefore(1, Z_DROPPED(zUInt32, "")),
  zSince(2, zVhShownIn(kExpert, 0, Z_FIELD(m_oExpertAbilitySettings, 0, "Expert Ability Settings"))),
  zSince(2, zVhShownIn(kExpert, 1, Z_FIELD(m_fExpertRepairValue, 0, "Repair value"))),
  zSince(2, zVhShownIn(kPlunder, 2, Z_FIELD(m_oPlunderAbilitySettings, 0, "Plunder Ability Settings"))),
  zSince(2, zVhShownIn(kPlunder, 3, Z_FIELD(m_fPlunderValue, 0, "Plunder Value"))),
  zSince(4, zVhShownIn(kSpawnRandom, 4, Z_FIELD(m_oSpawnRandomAbilitySettings, 0, "Spawn Random Ability Settings"))),
  zSince(4, zVhShownIn(kSpawnRandom, 5, Z_FIELD(m_fSpawnRandomPeriod, 0, "Spawn Random Period"))),
  zSince(6, zVhShownIn(kClearDefense, 6, Z_FIELD(m_oClearShieldAbilitySettings, 0, "Clear Defense Ability Settings"))),
  zSince(6, zVhShownIn(kClearDefense, 7, Z_FIELD(m_fClearShieldPeriod, 0, "Clear Defense Period"))),
  zSince(8, zVhShownIn(kClearDefense, 8, Z_FIELD(m_fClearShieldDuration, 0, "Out Of Order Duration"))),
  zSince(5, zVhShownIn(kNetwork, 9, Z_FIELD(m_bAiNetwork, 0, "Is part of the Ai Network"))),
  zSince(5, zVhShownIn(kNetwork, 10, Z_FIXED_ARRAY(m_abAiNetworkConnectionAngle, 0, "Connection Angle"))),
  zSince(3, zVhShownIn(kFxAndSound, 11, Z_FIELD_WITH(m_pPlunderFx, 0, "Plunder Fx", zVhSaveGoPtr<zCVhParticleGoPtr>))),
  zSince(3, zVhShownIn(kFxAndSound, 12, Z_FIELD_WITH(m_pExpertFx, 0, "Expert Fx", zVhSaveGoPtr<zCVhParticleGoPtr>))),
  zSince(7, zVhShownIn(kFxAndSound, 13, Z_FIELD_WITH(m_pClearShieldFx, 0, "Clear Shield Fx", zVhSaveGoPtr<zCFxGoPtr>))),
  zSince(9, zVhShownIn(kFxAndSound, 14,
                       Z_FIELD_WITH(m_pClearShieldWarningFx, 0, "Clear Shield Warning Fx", zVhSaveGoPtr<zCFxGoPtr>))),
  zSince(10, zVhShownIn(kFxAndSound, 15, Z_FIELD_WITH(m_pSpawnRandomFx, 0, "Spawn Random Fx", zVhSaveGoPtr<zCFxGoPtr>))),
  zSince(10, zVhShownIn(kFxAndSound, 16,
                        Z_FIELD_WITH(m_pSpawnRandomWarningFx, 0, "Spawn Random Warning Fx", zVhSaveGoPtr<zCFxGoPtr>))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexCargoSettings, "a cargo hex's settings are damaged or cut short")

void zCVhShipHexCargoSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Cargo"_zl);
  // The 10 equals the highest zSince in the member list above. A new field needs the next number
  // in both places, so that files saved before it are not read as holding it.
  meta->SetVersion(1, 10);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhShipHexCargoSettings::zCVhShipHexCargoSettings() {
  // The name access is inherited, so it is already built when its address is handed out here.
  // PostRegister acquires the same six pointers; a seventh has to join both places.
  zIUniqueNameAccess* access = &m_oNameAccess;
  zCVhParticleGoPtr::MakeAttached(&m_pPlunderFx, access);
  zCVhParticleGoPtr::MakeAttached(&m_pExpertFx, access);
  for (zCFxGoPtr* pointer : {&m_pClearShieldFx, &m_pClearShieldWarningFx, &m_pSpawnRandomFx, &m_pSpawnRandomWarningFx}) {
    zCFxGoPtr::MakeAttached(pointer, access);
  }
}

// The hex keeps a pointer to these settings and reads them while it runs, so they have to outlive
// it. Its constructor accepts only cargo settings, which is what makes the cast in
// GetCargoSettings valid.
zCVhShipHex* zCVhShipHexCargoSettings::CreateHex() { return new zCVhShipHexCargo(this); }

void zCVhShipHexCargoSettings::Register(zCGameObject* owner) {
  const auto abilities = GetCargoAbilities();
  for (zCVhShipHexSpecialAbilitySettings* ability : abilities) ability->Register();
  // Runs parallel to GetCargoAbilities: Expert, Plunder, Spawn Random, Clear Defense. Changing one
  // order without the other puts a wrong number in the texts. With the defaults they show 200,
  // 500, 60 and 120; a period of 59.9 shows 59.
  const zFloat values[] = {m_fExpertRepairValue, m_fPlunderValue, m_fSpawnRandomPeriod, m_fClearShieldPeriod};
  for (size_t i = 0; i < abilities.size(); ++i) {
    zCVhShipHexSpecialAbilitySettings& ability = *abilities[i];
    // The text shows the ability's number cut to a whole one.
    if (!ability.m_lsAbilityDesc.m_oTable.IsNull()) {
      ability.m_sRuntimeText.Clear();
      zFormatBraces(ability.m_lsAbilityDesc.GetText().GetText(), ability.m_sRuntimeText, zInt(values[i]));
    }
    // A disabled ability has been registered and has its text by now; it is just not offered.
    if (!ability.m_bEnable) continue;
    // Without a text table nothing was formatted above, so the plain description stands in when
    // the run-time text is still empty.
    if (ability.m_sRuntimeText.IsEmpty()) ability.m_sRuntimeText = ability.m_lsAbilityDesc.GetText();
    OfferAbility(&ability);
  }
  zCVhShipHexSettings::Register(owner);
}

void zCVhShipHexCargoSettings::PostRegister(zCGameObject* owner) {
  zCVhShipHexSettings::PostRegister(owner);
  m_pPlunderFx.Acquire();
  m_pExpertFx.Acquire();
  for (zCFxGoPtr* pointer : {&m_pClearShieldFx, &m_pClearShieldWarningFx, &m_pSpawnRandomFx, &m_pSpawnRandomWarningFx}) {
    pointer->Acquire();
  }
}

void zCVhShipHexCargoSettings::Unregister(zCGameObject* owner) {
  // All four are let go whether enabled or not, because Register registers them before it looks at
  // m_bEnable.
  for (zCVhShipHexSpecialAbilitySettings* ability : GetCargoAbilities()) ability->Unregister();
  zCVhShipHexSettings::Unregister(owner);
}

void zCVhShipHexCargo::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhShipHexCargo::zCVhShipHexCargo(const zCVhShipHexCargoSettings* settings) : zCVhShipHex(settings) {
  // The hex goes on working while the ship's power is cut, which is why CanRunTimedAbilities tests
  // the cut itself.
  m_bKeepsPowerInCut = true;
}

zCVhShipHexCargo::~zCVhShipHexCargo() {
  // The last of the routes that free the two owned instances; leaving StatePowered and
  // ReleaseVisual do it earlier.
  zVhDestroyParticleInstance(m_pPlunderFx);
  zVhDestroyParticleInstance(m_pExpertFx);
}

bool zCVhShipHexCargo::IsNetworkHex() const { return GetCargoSettings().m_bAiNetwork; }

// A hex outside the network counts in full. With a cargo value of 300, a powered network hex at
// distance 2 or 0 gives 300, while one at distance -1, or one not powered, gives 0.
zUInt zCVhShipHexCargo::GetCargoValue() const {
  if (!IsNetworkHex()) return GetCargoSettings().m_uCargoValue;
  return IsWork(&zCVhShipHex::StatePowered) && IsConnected() ? GetCargoSettings().m_uCargoValue : 0;
}

void zCVhShipHexCargo::CreateFx() {
  // A hex started once is not bound twice (the base's start says the same).
  if (m_bFxStarted) return;
  const zCVhShipHexCargoSettings& settings = GetCargoSettings();
  // The base's own guard runs only after these four lines, so the check for a second start has to
  // stand above them too.
  BindSpecialAbility(settings.m_oExpertAbilitySettings, m_oExpertRt);
  BindSpecialAbility(settings.m_oPlunderAbilitySettings, m_oPlunderRt);
  BindSpecialAbility(settings.m_oSpawnRandomAbilitySettings, m_oSpawnRandomRt);
  BindSpecialAbility(settings.m_oClearShieldAbilitySettings, m_oClearShieldRt);
  zCVhShipHex::CreateFx();
  // The run-time hex has no mesh of its own yet: the locators stand for the hex's node.
  static constexpr zSz kNames[3] = {"fx1", "fx2", "crystal"};
  // The order of the names has to match kFx1Locator, kFx2Locator and kCrystalLocator, since Warn
  // picks its locator by those indices.
  for (zUInt i = 0; i < 3; ++i) m_aoLocators[i].Bind(nullptr, zCStringView::FromSz(kNames[i]));
}

void zCVhShipHexCargo::ReleaseFx() {
  zCVhShipHex::ReleaseFx();
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oExpertRt, &m_oPlunderRt, &m_oSpawnRandomRt, &m_oClearShieldRt}) {
    UnbindSpecialAbility(*rt);
  }
}

void zCVhShipHexCargo::ReleaseVisual() {
  zVhDestroyParticleInstance(m_pPlunderFx);
  zVhDestroyParticleInstance(m_pExpertFx);
  zCVhShipHex::ReleaseVisual();
}

// The hex counts itself in the ship's list: of two cargo hexes one may be plundered, and the one
// that remains may not.
bool zCVhShipHexCargo::CanPlunder() const { return m_pShip && m_pShip->m_apCargoHexes.GetCount() > 1; }

bool zCVhShipHexCargo::CanRunTimedAbilities() const {
  const zIVhShipRun* run = GetShipRun();
  // Having no run does not block the abilities; only a run that reports itself held does.
  return m_pShip && !m_pShip->m_bPowerCut && !(run && run->IsHeld());
}

void zCVhShipHexCargo::RunEffect(zCParticlesEmitter3dObject* pFx, const zSTimePair& time) {
  if (!pFx || !m_pShip) return;
  // The instance has no parent node to carry it, so the hex's matrix is copied in anew on each
  // call. Without a root node it keeps the matrix it had.
  if (m_pRootNode) pFx->m_oEffect.SetWorldMatrix(m_pRootNode->GetWorldMatrix());
  zVhRunParticleInstance(*pFx, time, zVhAddingVelocity(*m_pShip->GetVelocity()));
}

void zCVhShipHexCargo::UpdateExpert(const zSTimePair& time) {
  const zCVhShipHexCargoSettings& settings = GetCargoSettings();
  const zFloat duration = settings.m_oExpertAbilitySettings.m_fDuration;
  // Spreads the repair value over the ability's duration: 200 over 10 seconds is 20 a second, or 1
  // for a frame of 0.05 s. A duration of zero repairs nothing but still runs the effect.
  const zFloat rate = duration > 0.0f ? settings.m_fExpertRepairValue / duration : 0.0f;
  zCTArray<zCVhShipHex*> neighbours;
  CollectNeighbourHexes(neighbours);
  for (zCVhShipHex* hex : neighbours) {
    // TakeDamage subtracts its argument from the life, so a negative amount heals. Each neighbour
    // of the same company gets the full rate; it is not shared out among them.
    if (hex->m_pSettings && hex->m_pSettings->m_iCompanyIndex == settings.m_iCompanyIndex) hex->TakeDamage(-(rate * time.m_fDt));
  }
  RunEffect(m_pExpertFx, time);
}

void zCVhShipHexCargo::UpdatePlunder(const zSTimePair& time) {
  const zCVhShipHexCargoSettings& settings = GetCargoSettings();
  const zFloat duration = settings.m_oPlunderAbilitySettings.m_fDuration;
  // Paid in slices that add up to the plunder value over the duration: 500 over 10 seconds gives 5
  // for a frame of 0.1 s. The ship is used untested here, so the caller has to check m_pShip
  // first.
  if (duration > 0.0f) m_pShip->m_fHexNuts += settings.m_fPlunderValue / duration * time.m_fDt;
  RunEffect(m_pPlunderFx, time);
}

void zCVhShipHexCargo::SpawnRandom() {
  if (!m_pShip) return;
  zCTArray<zSVhShipGridCell*> cells;
  m_pShip->CollectOccupiedCells(cells);
  if (cells.GetCount() > 0) {
    // The draw is over cells, not hexes: a hex covering three of ten occupied cells is picked
    // three times in ten. The new hex is then placed by the occupant's own cell, which may differ
    // from the one drawn. The count test above keeps the modulo from dividing by zero.
    const zCVhShipHex* occupant = cells[zUInt(zRand()) % cells.GetCount()]->m_pHex;
    m_pShip->AddHex(kSpawnKind, 0, occupant->GetCell(), true);
  }
  // Plays even when no occupied cell was found.
  if (zCFxGo* fx = GetCargoSettings().m_pSpawnRandomFx.Get()) fx->PlayAt(GetWorldCentre(), zCQuaternion());
}

void zCVhShipHexCargo::ClearDefense() {
  zIVhShipRun* run = GetShipRun();
  if (run) {
    zCVhGlobalPositioningNode::zCNodeArray nodes;
    zCVhGlobalPositioningNode::CollectByKind(&run->GetShipWorldRoot(), nodes, nullptr, 1);
    for (zCVhGlobalPositioningNode* node : nodes) {
      // The owner comes without its type, so the class test has to pass before the cast below.
      if (node->m_pOwnerMetaClass != zCVhShipHex::GetStaticMetaClass() || !node->m_pOwner) continue;
      auto* hex = static_cast<zCVhShipHex*>(node->m_pOwner);
      if (hex->m_pSettings && hex->m_pSettings->m_iCategory == 1) {
        // This is the same call an ion projectile posts in OnProjectileHit, here with the duration
        // from the settings, 10 seconds by default.
        PostTo(hex->m_aoReceivers[kDisableCall], GetCargoSettings().m_fClearShieldDuration);
      }
    }
  }
  if (zCFxGo* fx = GetCargoSettings().m_pClearShieldFx.Get()) fx->PlayAt(GetWorldCentre(), zCQuaternion());
}

void zCVhShipHexCargo::Warn(const zCVhShipHexSpecialAbilityRt& rt, zFloat& fPrevious, zUInt& uWarnings, zCFxGo* pFx,
                            zUInt uLocator) {
  // fPrevious stays as it was while the ability is not active, so a crossing that happened
  // meanwhile is still noticed on the first active frame.
  if (!IsSpecialAbilityActive(rt)) return;
  // True for the one frame that crosses the line: from 5.02 to 4.98 it warns, and from 4.98 to
  // 4.96 it does not. A cool-down that starts at 5 seconds or less passes without a warning, and a
  // refill above 5 makes the next one possible.
  if (fPrevious > kWarningLead && rt.m_fCoolDownLeft <= kWarningLead) {
    ++uWarnings;
    if (pFx) {
      const zCVhLocator& locator = m_aoLocators[uLocator];
      if (locator.IsBound()) locator.PlayFx(pFx, false);
      else pFx->PlayAt(GetWorldCentre(), zCQuaternion());
    }
  }
  fPrevious = rt.m_fCoolDownLeft;
}

void zCVhShipHexCargo::PostNetworkUpdate() {
  // Sent on entering and on leaving the powered state, the two moments when this hex's part in the
  // network changes.
  if (IsNetworkHex() && m_pShip) PostTo(m_pShip->m_aoReceivers[zCVhShip::kNetworkCall], true);
}

void zCVhShipHexCargo::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  const zCVhShipHexCargoSettings& settings = GetCargoSettings();
  if (event == kEnter) {
    m_oExpertRt.m_oUseCall = zCMemberCallback::Make<zCVhShipHexCargo, &zCVhShipHexCargo::OnActivateExpert>(this);
    m_oPlunderRt.m_oUseCall = zCMemberCallback::Make<zCVhShipHexCargo, &zCVhShipHexCargo::OnActivatePlunder>(this);
    m_oSpawnRandomRt.m_oUseCall = zCMemberCallback::Make<zCVhShipHexCargo, &zCVhShipHexCargo::OnSpawnRandom>(this);
    m_oClearShieldRt.m_oUseCall = zCMemberCallback::Make<zCVhShipHexCargo, &zCVhShipHexCargo::OnClearDefense>(this);
    m_oPlunderRt.m_oEffectCall = zCMemberCallback::Make<zCVhShipHexCargo, &zCVhShipHexCargo::OnPlunderEnd>(this);
    // Frees what an earlier entry may have left before the pointers are overwritten below.
    zVhDestroyParticleInstance(m_pPlunderFx);
    zVhDestroyParticleInstance(m_pExpertFx);
    // In world space, where their particles are born at the hex node's world matrix: hung under
    // the node they would be carried by its transform a second time.
    if (zCVhParticleGo* plunder = settings.m_pPlunderFx.Get()) m_pPlunderFx = plunder->CreateInstance(nullptr);
    if (zCVhParticleGo* expert = settings.m_pExpertFx.Get()) m_pExpertFx = expert->CreateInstance(nullptr);
    // Cargo hexes of one ship do not all fire together.
    m_oSpawnRandomRt.m_fCoolDownLeft = m_fPrevSpawnRandomCoolDown =
        zFloat(zRand() % 1000) * 0.001f * settings.m_oSpawnRandomAbilitySettings.m_fCoolDown;
    // The roll gives 0 to 0.999 of the full cool-down: 250 with a cool-down of 120 seconds starts
    // at 30. The previous value is set to the same number, so the first frame compares against
    // this start and not against a stale value.
    m_oClearShieldRt.m_fCoolDownLeft = m_fPrevClearShieldCoolDown =
        zFloat(zRand() % 1000) * 0.001f * settings.m_oClearShieldAbilitySettings.m_fCoolDown;
    PostNetworkUpdate();
    return;
  }
  if (event == kLeave) {
    PostNetworkUpdate();
    zVhDestroyParticleInstance(m_pPlunderFx);
    zVhDestroyParticleInstance(m_pExpertFx);
    // The callbacks are cleared after the base has handled the leave event at the top, so whatever
    // it reports through them still arrives.
    for (zCVhShipHexSpecialAbilityRt* rt : {&m_oExpertRt, &m_oPlunderRt, &m_oSpawnRandomRt, &m_oClearShieldRt}) {
      rt->m_oUseCall.Clear();
    }
    m_oPlunderRt.m_oEffectCall.Clear();
    return;
  }
  // Events without a time are not frames, and the steps below need the frame time.
  if (!time) return;
  // Asked again each frame, because the ship's other cargo hexes may come and go while this one
  // works.
  m_oPlunderRt.m_bEnabled = CanPlunder();
  if (IsSpecialAbilityActive(m_oExpertRt)) UpdateExpert(*time);
  if (IsSpecialAbilityActive(m_oPlunderRt) && m_pShip) UpdatePlunder(*time);
  m_oSpawnRandomRt.m_bEnabled = m_oClearShieldRt.m_bEnabled = CanRunTimedAbilities();
  Warn(m_oSpawnRandomRt, m_fPrevSpawnRandomCoolDown, m_uSpawnRandomWarnings, settings.m_pSpawnRandomWarningFx.Get(),
       kCrystalLocator);
  Warn(m_oClearShieldRt, m_fPrevClearShieldCoolDown, m_uClearShieldWarnings, settings.m_pClearShieldWarningFx.Get(),
       kFx2Locator);
  // Comes after the base's step so that its value is the one that stands. A network hex goes dark
  // when it is cut off; other hexes keep the target they have.
  if (IsNetworkHex()) m_fAlimTarget = IsConnected() ? settings.m_fAlimIntensityTarget : 0.0f;
}

Z_MEMBER_LIST(zCVhShipHexCargoGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexCargoSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexCargoGo, "a cargo hex game object is damaged or cut short")

void zCVhShipHexCargoGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Cargo"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  // Counts the outer object's members only. The nested settings have their own version, so a new
  // setting raises that one.
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
