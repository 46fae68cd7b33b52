/*
 * Pays hex nuts to a ship while its bridge hex is powered and the run allows it. StatePowered lets
 * the base act first, asks MayEarn, then hands the settings' rate and the frame time to
 * zVhEarnHexNuts, which raises the ship's total. The settings build the hex and have to outlive
 * it.
 */
#include "game/ship/zVhShipHexCommand.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/records/zVhPlayer.h"
#include "game/ship/zVhShip.h"

void zVhEarnHexNuts(zCVhShip& ship, zFloat fRate, zFloat fDt) {
  // At 5 a second, a frame of 0.02 s earns about 0.1. Joining both steps in one double expression
  // would drop the first rounding and could change the total's last bits.
  const zFloat earned = static_cast<zFloat>(static_cast<double>(fRate) * static_cast<double>(fDt));
  ship.m_fHexNuts = static_cast<zFloat>(static_cast<double>(ship.m_fHexNuts) + static_cast<double>(earned));
}

Z_MEMBER_LIST(zCVhShipHexCommandSettings,
  zSince(2, Z_FIELD(m_uPowerGenerated, 0, "Power Generated")),
  zSince(2, Z_FIELD(m_fSpaceCreditPerSec, 0, "Space credit per sec")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexCommandSettings, "a command bridge's settings are damaged or cut short")

void zCVhShipHexCommandSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Command Bridge"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
  // An entry outside the range comes back to the nearer bound.
  zCMetaField* power = meta->FindFieldByOffset(zOffsetInClass(&zCVhShipHexCommandSettings::m_uPowerGenerated));
  // The field is found by its offset among the declared members, so the declaration has to come
  // first.
  if (power) power->AddHandler(zNewValueRange<zUInt>(0, 100));
  // An entry of 12000 becomes 10000, and -3 becomes 0.
  zVhClampField(meta, &zCVhShipHexCommandSettings::m_fSpaceCreditPerSec, 0.0f, 10000.0f);
}

zCVhShipHex* zCVhShipHexCommandSettings::CreateHex() { return new zCVhShipHexCommand(this); }

void zCVhShipHexCommand::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhShipHexCommand::zCVhShipHexCommand(const zCVhShipHexCommandSettings* settings) : zCVhShipHex(settings) {
  m_bKeepsPowerInCut = true;
  // Set from the start, so OnDestroyed goes to StateWreck and sends no replace call.
  m_bWreckOnDestruction = true;
}

bool zCVhShipHexCommand::MayEarn() const {
  const zIVhShipRun* run = GetShipRun();
  // Position 0 already earns; a negative one does not.
  if (!run || !run->HasTrack() || run->GetTrackPos() < 0.0f) return false;
  // The first start's guided sequence earns nothing.
  const zCVhPlayer* player = run->GetHudPlayer();
  // States 0 and 1 block earning. A run without a player record earns.
  return !player || player->m_uNewGameState >= 2;
}

void zCVhShipHexCommand::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  if (event == kEnter || event == kLeave || !time || !m_pShip || !MayEarn()) return;
  zVhEarnHexNuts(*m_pShip, static_cast<const zCVhShipHexCommandSettings*>(m_pSettings)->m_fSpaceCreditPerSec, time->m_fDt);
}

Z_MEMBER_LIST(zCVhShipHexCommandGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexCommandSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexCommandGo, "a command bridge game object is damaged or cut short")

void zCVhShipHexCommandGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Command"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
