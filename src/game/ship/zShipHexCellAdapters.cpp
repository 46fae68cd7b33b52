#include "game/ship/zShipHexCellAdapters.h"

zBool zCShipHexCellPick3dAdapter::GetPickVolume(const zCMetaElementRef&, zSPickVolume&) { return false; }

void zCShipHexCellDraw3dAdapter::Draw(const zCMetaElementRef&, zIDebugDrawer&, const zSGoDrawParams&) {}
