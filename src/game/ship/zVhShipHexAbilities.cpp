// The hex's special abilities: binding by side and upgrade, usability, payment, durations and
// cool-downs, the passives' periods, the ability machine's two states with the free builds of the
// three slots, and the turn of the reorient ability.

#include "game/records/zVhPlayer.h"
#include "game/run/zVhRunData.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>

namespace {

// The library's "Hex Build End" effect, played where a turned hex settles.
constexpr zInt32 kHexBuildEndFx = 3;
const zCColor kTurnHighlight(0.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

// The entry keeps its settings pointer even when binding is refused; what a refusal withholds is
// the place in m_apAbilityRt. The call refuses disabled settings, a hex off the player's ship, an
// entry already listed and a logbook ability whose upgrade level is too low. Inserting at the
// front shifts the later entries, and only the first kTimedAbilities places are aged by
// UpdateSpecialAbilities.
bool zCVhShipHex::BindSpecialAbility(const zCVhShipHexSpecialAbilitySettings& settings, zCVhShipHexSpecialAbilityRt& rt,
                                     bool bFront) {
  rt.m_pAbilitySettings = &settings;
  zUInt listed = 0;
  if (!settings.m_bEnable || !IsOnPlayerShip() || m_apAbilityRt.Find(&rt, &listed)) return false;
  const zIVhShipRun* run = GetShipRun();
  const zCVhPlayer* player = run ? run->GetHudPlayer() : nullptr;
  if (player && m_pSettings) {
    // A logbook ability comes with the upgrades: the record at place i needs upgrade level i + 1.
    zUInt place = 0;
    // Settings that are not among the active records leave place at 0, so as a logbook ability
    // they need level 1. The second record has place 1: level 1 is refused because 1 < 2, level 2
    // passes. Without a player or hex settings the level test is skipped altogether.
    const zCTArray<zCVhShipHexSpecialAbilitySettings*>& records = m_pSettings->m_apActiveAbilities;
    for (zUInt i = 0; i < records.GetCount(); ++i) {
      if (records[i] == &settings) place = i;
    }
    const zInt32 index = m_pSettings->m_iLibraryIndex;
    const zUInt level = index >= 0 ? player->GetHexUpgradeLevel(zUInt32(index)) : 0;
    if (settings.m_bLogbook && level < place + 1) return false;
  }
  if (bFront) m_apAbilityRt.Insert(0, &rt);
  else m_apAbilityRt.Append(&rt);
  return true;
}

// Clearing the settings pointer makes the entry inactive and unusable to the tests below. Queued
// use and effect calls are dropped as well, otherwise they could still arrive for an ability that
// is no longer bound.
void zCVhShipHex::UnbindSpecialAbility(zCVhShipHexSpecialAbilityRt& rt) {
  m_apAbilityRt.RemoveValue(&rt);
  rt.m_pAbilitySettings = nullptr;
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) {
    zDropMemberCalls(*calls, rt.m_oUseCall);
    zDropMemberCalls(*calls, rt.m_oEffectCall);
  }
}

bool zCVhShipHex::IsSpecialAbilityActive(const zCVhShipHexSpecialAbilityRt& rt) {
  const zCVhShipHexSpecialAbilitySettings* settings = rt.m_pAbilitySettings;
  // A passive has no running time, so its activity is the usable flag left by the last
  // UpdateSpecialAbilities pass. Other abilities are active exactly while time remains.
  return settings && (settings->m_bPassive ? rt.m_bUsable : rt.m_fRemaining > 0.0f);
}

bool zCVhShipHex::CanUseSpecialAbility(const zCVhShipHexSpecialAbilityRt& rt) const {
  const zCVhShipHexSpecialAbilitySettings* settings = rt.m_pAbilitySettings;
  if (!settings || !rt.m_bEnabled || !IsWork(&zCVhShipHex::StatePowered) || m_uPowerReceived < settings->m_uPower) {
    return false;
  }
  // A running ability skips the block, cool-down and cost tests: its cost was taken at activation
  // and its own cool-down is already set, so those tests could end it at once. Losing power or
  // being disabled still fails above, which is how UpdateSpecialAbilities cuts it short.
  if (settings->m_bPassive || rt.m_fRemaining > 0.0f) return true;
  return !rt.m_bBlocked && rt.m_fCoolDownLeft <= 0.0f && m_pShip && settings->m_fHexNut <= m_pShip->m_fHexNuts;
}

// Nothing here tests whether the ability may be used; the caller decides that, and the cost is
// subtracted regardless. Cool-down and duration start together, so a repeatable ability lasting 5
// with a cool-down of 20 has about 15 left to wait when it ends.
void zCVhShipHex::ActivateSpecialAbility(zCVhShipHexSpecialAbilityRt& rt) {
  const zCVhShipHexSpecialAbilitySettings* settings = rt.m_pAbilitySettings;
  if (!settings) return;
  if (m_pShip) m_pShip->m_fHexNuts -= settings->m_fHexNut;
  rt.m_fCoolDownLeft = settings->m_fCoolDown;
  rt.m_fRemaining = settings->m_fDuration;
  // The hex-wide cool-down keeps the longest wait: with 8 left, a new cool-down of 5 leaves it at
  // 8.
  m_fAbilityCoolDown = std::max(m_fAbilityCoolDown, settings->m_fCoolDown);
  zUInt place = 0;
  const bool listed = m_apAbilityRt.Find(&rt, &place);
  // Without a duration the effect call goes out at once. A timed ability gets it later, from
  // UpdateSpecialAbilities, when its time runs out.
  if (settings->m_fDuration > 0.0f) {
    // Only a timed entry ends and lifts the blocks: one past them would hold the hex for ever.
    if (listed && place < kTimedAbilities) {
      for (zUInt i = 0; i < kTimedAbilities && i < m_apAbilityRt.GetCount(); ++i) {
        if (m_apAbilityRt[i] != &rt) m_apAbilityRt[i]->m_bBlocked = true;
      }
      m_bRecycleBlocked = true;
      m_bRepairBlocked = true;
    }
  } else {
    PostTo(rt.m_oEffectCall, true);
  }
  zIVhShipRun* run = GetShipRun();
  // An unlisted entry still pays and starts its timers, but it has no place to count the use
  // under.
  if (run && m_pSettings && listed) {
    run->GetShipRunData().CountAbilityUse(m_pSettings->m_iLibraryIndex, place);
  }
}

void zCVhShipHex::UpdateSpecialAbilities(zFloat fDt) {
  // A time-stretch boost slows the world, not the player's abilities.
  const zIVhShipRun* run = GetShipRun();
  // Dividing by the time factor undoes the slowdown: at a factor of 0.5, a step of 0.01 ages the
  // abilities by 0.02.
  const zFloat s = run && run->IsBoosting() ? fDt / GetTimeFactor() : fDt;
  const zUInt count = std::min(kTimedAbilities, m_apAbilityRt.GetCount());
  bool ended = false;
  for (zUInt i = 0; i < count; ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityRt[i];
    const zCVhShipHexSpecialAbilitySettings* settings = rt.m_pAbilitySettings;
    if (!settings) continue;
    if (rt.m_fRemaining > 0.0f) {
      rt.m_fRemaining -= s;
      // The expiry test must come first. CanUseSpecialAbility is then asked only while time
      // remains, so just the enabled flag and the power can end the ability early.
      if (rt.m_fRemaining <= 0.0f || !CanUseSpecialAbility(rt)) {
        rt.m_fRemaining = 0.0f;
        PostTo(rt.m_oEffectCall, true);
        m_iActionState = kActionNone;
        ended = true;
      } else {
        m_iActionState = kActionAbility;
        // Progress runs down from 1 to 0: a duration of 10 with 4 left gives 0.4.
        m_fActionProgress = settings->m_fDuration > 0.0f ? rt.m_fRemaining / settings->m_fDuration : 0.0f;
      }
    }
    if (!settings->m_bPassive) {
      // A one-time ability keeps its whole cool-down: it is used once a run.
      if (rt.m_fCoolDownLeft > 0.0f && !settings->m_bOneTimeActivation) {
        rt.m_fCoolDownLeft = std::max(0.0f, rt.m_fCoolDownLeft - s);
      }
    } else if (rt.m_bUsable) {
      // The period advances only while the passive was usable in the previous pass, so a loss of
      // power pauses it rather than resetting it. With a period of 3, 0.02 left and a step of
      // 0.05, the timer reaches -0.03 and restarts at 2.97. One pass posts at most one use call
      // per passive.
      rt.m_fCoolDownLeft -= s;
      if (rt.m_fCoolDownLeft <= 0.0f) {
        // The overshoot carries into the next period.
        rt.m_fCoolDownLeft += settings->m_fCoolDown;
        PostTo(rt.m_oUseCall, static_cast<void*>(nullptr));
      }
    }
  }
  // Usability needs a second pass because an ability ending late in the list also unblocks the
  // earlier entries. Computed in the first loop, their flags would still reflect the old blocks.
  for (zUInt i = 0; i < count; ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityRt[i];
    if (ended) rt.m_bBlocked = false;
    rt.m_bUsable = CanUseSpecialAbility(rt);
  }
  m_fAbilityCoolDown = std::max(0.0f, m_fAbilityCoolDown - s);
  m_fImpactTimer = std::max(0.0f, m_fImpactTimer - s);
  if (ended) {
    m_bRecycleBlocked = false;
    m_bRepairBlocked = false;
  }
}

// Ends the running time without posting the effect call, unlike expiry in UpdateSpecialAbilities.
// The cool-down keeps running, and all timed places are unblocked even if the given entry is not
// among them.
void zCVhShipHex::EndTimedAbility(zCVhShipHexSpecialAbilityRt& rt) {
  for (zUInt i = 0; i < kTimedAbilities && i < m_apAbilityRt.GetCount(); ++i) {
    zCVhShipHexSpecialAbilityRt& entry = *m_apAbilityRt[i];
    if (&entry == &rt) {
      entry.m_fRemaining = 0.0f;
      m_iActionState = kActionNone;
      m_fActionProgress = 0.0f;
    }
    entry.m_bBlocked = false;
  }
  m_bRepairBlocked = false;
  m_bRecycleBlocked = false;
}

void zCVhShipHex::CancelSpecialAbilities() {
  const zUInt count = std::min(kTimedAbilities, m_apAbilityRt.GetCount());
  for (zUInt i = 0; i < count; ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityRt[i];
    // For a passive this test means usable, so a working passive gets the effect call too. The
    // call carries null here, where a normal end carries true. Neither the cost nor the cool-down
    // is given back.
    if (!IsSpecialAbilityActive(rt)) continue;
    rt.m_fRemaining = 0.0f;
    rt.m_bActive = false;
    PostTo(rt.m_oEffectCall, static_cast<void*>(nullptr));
  }
  // A cancelled timed ability no longer holds the others back: nothing else would free them.
  for (zUInt i = 0; i < count; ++i) m_apAbilityRt[i]->m_bBlocked = false;
}

zCMemberCallback* zCVhShipHex::GetAbilityCallTarget(zUInt k) {
  // Indices below kTimedAbilities follow the bound order in m_apAbilityRt, and an empty place
  // gives null. The index just past them selects the destroy call, and higher ones give null.
  if (k < kTimedAbilities) return k < m_apAbilityRt.GetCount() ? &m_apAbilityRt[k]->m_oUseCall : nullptr;
  return k == kTimedAbilities ? &m_aoReceivers[kDestroyNowCall] : nullptr;
}

void zCVhShipHex::BlockAbilities(bool bBlocked) {
  // A block stops new uses only: CanUseSpecialAbility lets an ability that is already running
  // through before it looks at this flag.
  for (zUInt i = 0; i < kTimedAbilities && i < m_apAbilityRt.GetCount(); ++i) m_apAbilityRt[i]->m_bBlocked = bBlocked;
}

// ---------------------------------------------------------------------------------------------------
// The ability machine.

template <zUInt K>
void zCVhShipHex::UseAbility(const void*) {
  // The slot must be stored before the switch, since entering StateUsingAbility reads it to choose
  // the build.
  m_iAbilityInUse = zInt32(K);
  SwitchAbility(&zCVhShipHex::StateUsingAbility);
}

void zCVhShipHex::StateAbilitiesReady(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    // Use calls are bound only while this state lasts, so a slot cannot start another use while
    // one is in progress. The number refers to the hex's own storage m_aoAbilityRt, not to the
    // place in m_apAbilityRt, which front insertion can shift.
    m_aoAbilityRt[0].m_oUseCall = zCMemberCallback::Make<zCVhShipHex, &zCVhShipHex::UseAbility<0>>(this);
    m_aoAbilityRt[1].m_oUseCall = zCMemberCallback::Make<zCVhShipHex, &zCVhShipHex::UseAbility<1>>(this);
    m_aoAbilityRt[2].m_oUseCall = zCMemberCallback::Make<zCVhShipHex, &zCVhShipHex::UseAbility<2>>(this);
  } else if (event == kLeave) {
    for (zCVhShipHexSpecialAbilityRt& rt : m_aoAbilityRt) rt.m_oUseCall.Clear();
  }
}

void zCVhShipHex::StateUsingAbility(zInt32 event, const zSTimePair*) {
  // Outside a use the index is -1; clamping keeps the array accesses below in range.
  const zUInt k = zUInt(std::clamp(m_iAbilityInUse, 0, 2));
  if (event == kEnter) {
    m_aoReceivers[kConfirmCall] = zCMemberCallback::Make<zCVhShipHex, &zCVhShipHex::ReturnToAbilitiesReady>(this);
    m_bAbilityDone = false;
    zIVhShipRun* run = GetShipRun();
    const zInt32 hexId = m_pSettings ? m_pSettings->m_aiBuildHexId[k] : -1;
    // A negative hex id means the slot builds nothing, so no build ability is created.
    if (hexId >= 0 && run) {
      const zCVhShipHexSpecialAbilitySettings* settings = m_aoAbilityRt[k].m_pAbilitySettings;
      m_pBuildAbility = zVhCreateBuildHexAbility(&run->GetShipAbilities(), hexId, 0, m_pShip, true,
                                                 settings ? settings->m_fDuration : 0.0f,
                                                 m_pSettings->m_abBuildHexHighlight[k]);
      if (m_pBuildAbility) {
        *m_pBuildAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHex::OnSlotBuildConfirmed>(this);
        *m_pBuildAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHex::OnSlotBuildCancelled>(this);
      }
    }
    return;
  }
  if (event == kLeave) {
    // The member is cleared before the build is closed, so the hex no longer refers to an ability
    // it is giving up.
    zIVhAbility* build = m_pBuildAbility;
    m_pBuildAbility = nullptr;
    CloseOwnedAbility(build);
    m_iAbilityInUse = -1;
    DisarmReceiver(kConfirmCall);
    return;
  }
  // The use lasts through two waits: first the build awaiting the player's decision, then the
  // ability's running time. Only when both are over does the confirm call lead back to the ready
  // state.
  if (m_pBuildAbility || IsSpecialAbilityActive(m_aoAbilityRt[k])) return;
  Post(kConfirmCall);
  if (m_pSettings && m_pSettings->m_abBuildHexDestroy[k] && m_bAbilityDone && m_pShip) {
    // The slot's hex gave its place to the one it built.
    PostTo(m_pShip->m_aoReceivers[zCVhShip::kHexReplaceCall], this);
    Post(kKillCall);
  }
}

void zCVhShipHex::OnSlotBuildConfirmed(zIVhAbility*) {
  // Payment and cool-down start when the build is confirmed, not when the slot is chosen, so a
  // cancelled build costs nothing. The range test guards against the idle index of -1.
  if (m_iAbilityInUse >= 0 && m_iAbilityInUse < 3) ActivateSpecialAbility(m_aoAbilityRt[m_iAbilityInUse]);
  m_pBuildAbility = nullptr;
  m_bAbilityDone = true;
}

void zCVhShipHex::OnSlotBuildCancelled(zIVhAbility*) {
  // A build the player gave up leaves the slot's hex standing.
  m_pBuildAbility = nullptr;
  m_bAbilityDone = false;
}

void zCVhShipHex::CloseOwnedAbility(zIVhAbility* pAbility) {
  // Null is normal here: the confirm and cancel handlers have already cleared the pointer when the
  // player decided before the state was left.
  if (!pAbility) return;
  *pAbility->GetOnConfirmed() = {};
  *pAbility->GetOnCancelled() = {};
  // The run's end frees every ability without telling its owner: only a listed one still stands.
  zIVhShipRun* run = GetShipRun();
  if (!run) return;
  const zCVhAbilityLauncher::zCAbilityList& abilities = run->GetShipAbilities().GetAbilities();
  for (zIVhAbility* a = abilities.Begin(); !abilities.AtEnd(a); zCVhAbilityLauncher::zCAbilityList::NextOf(a)) {
    if (a != pAbility) continue;
    pAbility->RequestCancel();
    return;
  }
}

// ---------------------------------------------------------------------------------------------------
// Turning.

void zCVhShipHex::SetDisabledExtCellsBuildable(bool bBuildable) {
  zCTArray<zSVhShipGridCell*> cells;
  CollectExtCells(cells, false);
  for (zSVhShipGridCell* cell : cells) cell->m_uBuildable = bBuildable ? 1 : 0;
}

void zCVhShipHex::StateReorienting(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    // The turn may sweep the disabled extensions over cells the hex does not hold.
    SetDisabledExtCellsBuildable(true);
    if (zIVhShipRun* run = GetShipRun()) {
      m_pReorientAbility = zVhCreateReorientHexAbility(&run->GetShipAbilities(), this, m_pShip);
      if (m_pReorientAbility) {
        *m_pReorientAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHex::OnReorientConfirmed>(this);
        *m_pReorientAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHex::OnReorientCancelled>(this);
      }
    }
    return;
  }
  if (event == kLeave) {
    zIVhAbility* reorient = m_pReorientAbility;
    m_pReorientAbility = nullptr;
    CloseOwnedAbility(reorient);
    SetDisabledExtCellsBuildable(false);
    HideHighlight();
    DisarmReceiver(kConfirmCall);
    return;
  }
  // Three phases follow from two facts. While the reorient ability is pending the highlight shows;
  // once confirmed, the running time hides it; with neither left, the power check is posted. A
  // cancelled choice reaches that last phase directly, without any running time.
  const bool turning = IsSpecialAbilityActive(m_oReorientRt);
  if (turning) HideHighlight();
  else ShowHighlight(kTurnHighlight);
  if (m_pReorientAbility || turning) return;
  Post(kPowerCheckCall);
  PlayLibraryFx(kHexBuildEndFx);
}

void zCVhShipHex::OnReorientConfirmed(zIVhAbility*) {
  // The turn is paid for and its duration started on confirmation, which keeps StateReorienting
  // waiting after the pointer is cleared.
  ActivateSpecialAbility(m_oReorientRt);
  m_pReorientAbility = nullptr;
}

void zCVhShipHex::OnReorientCancelled(zIVhAbility*) { m_pReorientAbility = nullptr; }
