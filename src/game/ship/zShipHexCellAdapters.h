#pragma once
// The editor's pick and draw access to the cells of a ship design. The cell class offers them to
// the editor's 3D tools; the registry finds them by class id under their interfaces and builds them
// in place, and a copy is a fresh adapter (they hold no data).

#include "common/math/zEditAccess.h"

// Until the cell's pick volume is written a cell offers none, so the pick tools pass over it.
class zCShipHexCellPick3dAdapter : public zCPick3dAccessAdapter {
  Z_REFLECT_OBJECT(zCShipHexCellPick3dAdapter, zIPick3dAccess, 0x0084524F, concrete)

public:
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
};

// Until the cell's outline is written a cell draws nothing.
class zCShipHexCellDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_REFLECT_OBJECT(zCShipHexCellDraw3dAdapter, zIDraw3dAccess, 0x00246FD0, concrete)

public:
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};
