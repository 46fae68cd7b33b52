/*
 * Turns up to eight held keys into a direction vector and hands over to the process-wide pad state
 * when none is held. Evaluate polls the input module anew on each call and keeps nothing between
 * calls; Serialize covers the choice of fallback stick but not the key table.
 */
#include "engine/input/zKeyStick.h"

#include "common/core/zLog.h"
#include "common/reflection/zSerializer.h"
#include "engine/input/zInputModule.h"

#include <cmath>
#include <cstdio>

zCKeyStick::zCKeyStick()
    : m_aiKeys{zKEY_UP, zKEY_NONE, zKEY_DOWN, zKEY_NONE, zKEY_LEFT, zKEY_NONE, zKEY_RIGHT, zKEY_NONE} {}

void zCKeyStick::Evaluate(zFloat& fX, zFloat& fY) const {
  const zCInputModule* pModule = zGetInputModule();
  bool abDown[kKeyCount];
  bool bAny = false;
  for (zInt32 i = 0; i < kKeyCount; ++i) {
    // Without an input module no slot counts as down, so the pad stick answers.
    abDown[i] = m_aiKeys[i] != zKEY_NONE && pModule && pModule->IsKeyDown(m_aiKeys[i]);
    bAny = bAny || abDown[i];
  }
  if (!bAny) {
    const zSPadState& pad = zGetPadState();
    const zSPadStick& stick = m_bLeftStick ? pad.m_oLeftStick : pad.m_oRightStick;
    fX = stick.m_fX;
    fY = stick.m_fY;
    return;
  }
  fY = (abDown[kUp] || abDown[kUpAlt] ? -1.0f : 0.0f) + (abDown[kDown] || abDown[kDownAlt] ? 1.0f : 0.0f);
  fX = (abDown[kLeft] || abDown[kLeftAlt] ? -1.0f : 0.0f) + (abDown[kRight] || abDown[kRightAlt] ? 1.0f : 0.0f);
  const zFloat fLengthSq = fX * fX + fY * fY;
  // Up and right give (1, -1) with squared length 2, so both are divided by 1.414, about (0.707,
  // -0.707).
  if (fLengthSq > 1.0f) {
    const zFloat fLength = std::sqrt(fLengthSq);
    fX /= fLength;
    fY /= fLength;
  }
}

// The stick is not reflected, so it has no member list.
bool zCKeyStick::Serialize(zISerializer& serializer) {
  bool bLeft = serializer.IsSaving() ? m_bLeftStick : true;
  if (!zSerialize(serializer, bLeft, "bLeftStick")) {
    if (!serializer.IsSaving())
      zLogF(zSLogLevel::Error, "a key stick's \"bLeftStick\" could not be read from \"%s\"; the stick is kept",
            serializer.GetFileName().GetText());
    return false;
  }
  m_bLeftStick = bLeft;
  return true;
}
