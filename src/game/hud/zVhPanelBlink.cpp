/*
 * Turns frame time into a sine swing that the owner reads from m_fBlinkValue; while m_bBlinking is
 * false, Step leaves phase and value as they were.
 */
#include "game/hud/zVhPanelBlink.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <cmath>
#include <numbers>

Z_MEMBER_LIST(zCVhPanelBlink, Z_FIELD(m_fBlinkSpeed, 0, "Blink speed"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPanelBlink, "a blink's settings are damaged or cut short")

void zCVhPanelBlink::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

zCVhPanelBlink::zCVhPanelBlink(const zCVhPanelBlink& other)
    : zISerializable(other),
      m_bBlinking(other.m_bBlinking),
      m_fBlinkValue(other.m_fBlinkValue),
      m_fPhase(other.m_fPhase),
      m_fBlinkSpeed(other.m_fBlinkSpeed) {}

zCVhPanelBlink& zCVhPanelBlink::operator=(const zCVhPanelBlink& other) {
  // m_oRegistration is left out, so the assigned object keeps the link it already had.
  m_bBlinking = other.m_bBlinking;
  m_fBlinkValue = other.m_fBlinkValue;
  m_fPhase = other.m_fPhase;
  m_fBlinkSpeed = other.m_fBlinkSpeed;
  return *this;
}

void zCVhPanelBlink::Step(const zSTimePair* pTime) {
  if (!m_bBlinking) return;
  // The phase is in radians: at speed 1, a quarter second from phase 0 adds pi/2 and the value
  // becomes 1.
  m_fPhase += m_fBlinkSpeed * 2.0f * std::numbers::pi_v<zFloat> * pTime->m_fDt;
  m_fBlinkValue = (std::sin(m_fPhase) + 1.0f) * 0.5f;
}
