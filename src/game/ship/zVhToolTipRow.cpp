/*
 * Points a locator at a named dummy of a hex's mesh, clearing the animated object and bone it
 * held.
 */
#include "game/ship/zVhToolTipRow.h"

#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhLocator.h"

void zVhBindHexPoint(zCVhLocator& locator, zI3dGraphNode* pNode, const zCGeometry* pGeometry, const zCStringView& name) {
  locator.m_pNode = pNode;
  locator.m_pAnimated = nullptr;
  locator.m_iBone = -1;
  locator.m_pDummy = pGeometry && !name.IsEmpty() ? pGeometry->FindDummy(name) : nullptr;
}

