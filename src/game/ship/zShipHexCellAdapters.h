#pragma once
// The editor's pick and draw access to the cells of a ship design. The ship game object offers them
// to the editor's 3D tools under its "HexCell" aspect, whose element i is cell i of the design's hex
// shape, numbered row by row; the registry finds them by class id under their interfaces and builds
// them in place, and a copy is a fresh adapter (they hold no data).

#include "common/math/zEditAccess.h"

// A flat box around the cell centre carried into the world by the ship's transform; the empty box
// for an index outside the shape and for a ship that is hidden or refuses picks.
class zCShipHexCellPick3dAdapter : public zCPick3dAccessAdapter {
  Z_REFLECT_OBJECT(zCShipHexCellPick3dAdapter, zIPick3dAccess, 0x0084524F, concrete)

public:
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
};

// The cell's hexagon at 0.9 of its size, again at 1.0 when hovered or 1.1 when selected (selected
// wins), then the ship's outline circle; of a hidden ship or outside the shape only the outline.
class zCShipHexCellDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_REFLECT_OBJECT(zCShipHexCellDraw3dAdapter, zIDraw3dAccess, 0x00246FD0, concrete)

public:
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};
