#include "game/ship/zVhShipHexEmpty.h"

#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/flow/zVhGameCategory.h"

Z_MEMBER_LIST(zCVhShipHexEmptySettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexEmptySettings)

void zCVhShipHexEmptySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Empty"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhShipHex* zCVhShipHexEmptySettings::CreateHex() { return new zCVhShipHexEmpty(this); }

void zCVhShipHexEmpty::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhShipHexEmpty::zCVhShipHexEmpty(const zCVhShipHexEmptySettings* settings) : zCVhShipHex(settings) {
  m_bKeepsPowerInCut = true;
  m_bWreckOnDestruction = true;
  // The empty slot files its positioning node as kind 2.
  m_bAltCollisionLayer = true;
}

void zCVhShipHexEmpty::AttachToShip() {
  zCVhShipHex::AttachToShip();
  const zInt r = zRand() % 1000;
  const zUInt k = zUInt(zFloat(r) * 0.001f * 3.0f);
  SetAngle(2 * k);
}

void zCVhShipHexEmpty::SetCellWord(zUInt uValue) {
  if (!m_pShip) return;
  if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY)) cell->m_uBuildable = uValue;
}

void zCVhShipHexEmpty::SwitchSubState(zFnSubState target) {
  if (m_oSubState == target) return;
  const zSTimePair none{0.0f, 0.0f};
  if (m_oSubState) (this->*m_oSubState)(kLeave, &none);
  m_oSubState = target;
  if (m_oSubState) (this->*m_oSubState)(kEnter, &none);
}

void zCVhShipHexEmpty::ShowEmptyLook(bool bShow) {
  // Only a working hex has looks to switch.
  if (!m_oSubState) return;
  SwitchSubState(bShow ? &zCVhShipHexEmpty::SubStateEmptyLook : &zCVhShipHexEmpty::SubStateWorking);
}

void zCVhShipHexEmpty::SubStateWorking(zInt32 event, const zSTimePair*) {
  if (event != kUpdate) return;
  const zUInt power = m_uPowerReceived < kMaxGlowPower ? m_uPowerReceived : kMaxGlowPower;
  m_fAlimTarget = m_pSettings ? m_pSettings->m_fAlimIntensityTarget * zFloat(power) : 0.0f;
}

void zCVhShipHexEmpty::SubStateEmptyLook(zInt32 event, const zSTimePair*) {
  if (event == kEnter) ++m_uEmptyLookEnters;
}

void zCVhShipHexEmpty::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  if (event == kEnter) {
    SetCellWord(1);
    SwitchSubState(&zCVhShipHexEmpty::SubStateWorking);
  } else if (event == kLeave) {
    SwitchSubState(nullptr);
    SetCellWord(0);
  } else if (m_oSubState) {
    (this->*m_oSubState)(event, time);
  }
}

Z_MEMBER_LIST(zCVhShipHexEmptyGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexEmptySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexEmptyGo, "an empty hex game object is damaged or cut short")

void zCVhShipHexEmptyGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Empty"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
