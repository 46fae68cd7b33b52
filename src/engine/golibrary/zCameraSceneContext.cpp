#include "engine/golibrary/zCameraSceneContext.h"

void zCCameraSceneContext::RemoveModifier(zICameraModifier* modifier) {
  zUInt index = 0;
  if (m_vpModifiers.Find(modifier, &index)) m_vpModifiers.RemoveAt(index);
}

void zCCameraSceneContext::PostUpdate(const zSTimePair* time) { zApplyCameraModifiers(m_vpModifiers, time, &m_oCamera); }
