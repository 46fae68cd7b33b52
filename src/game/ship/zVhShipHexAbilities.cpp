// The hex's special abilities as its kinds bind them: the list, payment, cool-downs, durations and
// the passive periods.

#include "game/flow/zVhPlayer.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>

bool zCVhShipHex::BindSpecialAbility(const zCVhShipHexSpecialAbilitySettings& settings, zCVhShipHexSpecialAbilityRt& rt,
                                     bool bFront) {
  rt.m_pSettings = &settings;
  zUInt listed = 0;
  if (!settings.m_bEnable || !IsOnPlayerShip() || m_apAbilityList.Find(&rt, &listed)) return false;
  const zCVhRunManager* run = GetRunManager();
  if (settings.m_bLogbook && run && run->m_pPlayer && m_pSettings && m_pSettings->m_iLibraryIndex >= 0) {
    // A logbook ability comes with the upgrades: the n-th offered one needs upgrade level n + 1.
    zUInt place = 0;
    const zCTArray<zCVhShipHexSpecialAbilitySettings*>& offered = m_pSettings->m_apActiveAbilities;
    for (zUInt i = 0; i < offered.GetCount(); ++i) {
      if (offered[i] == &settings) place = i;
    }
    if (run->m_pPlayer->GetHexUpgradeLevel(zUInt32(m_pSettings->m_iLibraryIndex)) <= place) return false;
  }
  if (bFront) m_apAbilityList.Insert(0, &rt);
  else m_apAbilityList.Append(&rt);
  return true;
}

void zCVhShipHex::UnbindSpecialAbility(zCVhShipHexSpecialAbilityRt& rt) {
  if (rt.m_pSettings && !rt.m_pSettings->m_bPassive && rt.m_fDurationLeft > 0.0f) m_bAbilityRunning = false;
  m_apAbilityList.RemoveValue(&rt);
  rt.m_pSettings = nullptr;
  rt.m_bUsable = false;
  rt.m_fDurationLeft = 0.0f;
  rt.m_fCoolDownLeft = 0.0f;
  rt.m_oActivate.Clear();
  rt.m_oEnd.Clear();
}

bool zCVhShipHex::IsAbilityUsable(const zCVhShipHexSpecialAbilityRt& rt) const {
  const zCVhShipHexSpecialAbilitySettings* settings = rt.m_pSettings;
  if (!settings || !rt.m_bAvailable || m_uPowerReceived < settings->m_uPower || !IsWork(&zCVhShipHex::StatePowered)) {
    return false;
  }
  if (settings->m_bPassive || rt.m_fDurationLeft > 0.0f) return true;
  return !m_bAbilityRunning && rt.m_bEnabled && rt.m_fCoolDownLeft <= 0.0f && m_pShip &&
         m_pShip->m_fHexNuts >= settings->m_fHexNut;
}

void zCVhShipHex::ActivateSpecialAbility(zCVhShipHexSpecialAbilityRt& rt) {
  const zCVhShipHexSpecialAbilitySettings* settings = rt.m_pSettings;
  if (!settings) return;
  if (m_pShip) m_pShip->m_fHexNuts -= settings->m_fHexNut;
  rt.m_fCoolDownLeft = settings->m_fCoolDown;
  rt.m_fDurationLeft = settings->m_fDuration;
  if (rt.m_fDurationLeft > 0.0f) {
    m_bAbilityRunning = true;
    return;
  }
  // Nothing to time: it ends as it starts.
  rt.m_fDurationLeft = 0.0f;
  const bool ran = true;
  rt.m_oEnd.Invoke(&ran);
}

void zCVhShipHex::UpdateSpecialAbilities(zFloat fDt) {
  // The delegates may unbind or rebind entries: each entry is read again by its place.
  for (zUInt i = 0; i < kUpdatedAbilities && i < m_apAbilityList.GetCount(); ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityList[i];
    if (!rt.m_pSettings) continue;
    const bool usable = IsAbilityUsable(rt);
    rt.m_bUsable = usable;
    if (!rt.m_pSettings->m_bPassive && rt.m_fDurationLeft > 0.0f) {
      rt.m_fDurationLeft = usable ? rt.m_fDurationLeft - fDt : 0.0f;
      if (rt.m_fDurationLeft > 0.0f) continue;
      rt.m_fDurationLeft = 0.0f;
      m_bAbilityRunning = false;
      const bool ran = true;
      rt.m_oEnd.Invoke(&ran);
      continue;
    }
    if (rt.m_pSettings->m_bPassive) {
      // A passive ability's period stands still while it cannot be used.
      if (!usable) continue;
      rt.m_fCoolDownLeft -= fDt;
      if (rt.m_fCoolDownLeft > 0.0f) continue;
      rt.m_fCoolDownLeft = rt.m_pSettings->m_fCoolDown;
      rt.m_oActivate.Invoke(&rt);
      continue;
    }
    if (rt.m_fCoolDownLeft > 0.0f) rt.m_fCoolDownLeft = std::max(0.0f, rt.m_fCoolDownLeft - fDt);
  }
}

void zCVhShipHex::CancelSpecialAbilities() {
  for (zUInt i = 0; i < kUpdatedAbilities && i < m_apAbilityList.GetCount(); ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityList[i];
    if (!rt.IsInEffect()) continue;
    rt.m_fDurationLeft = 0.0f;
    rt.m_bEnabled = true;
    const bool ran = false;
    rt.m_oEnd.Invoke(&ran);
  }
  m_bAbilityRunning = false;
}
