#pragma once
// Debug and editor drawings of hex cells: outlines of cells of a node's frame and of a ship
// design's cells.

#include "common/math/zColor.h"
#include "game/ship/zHexShape.h"

class zCBasicHexNode;
class zCMatrix4;
class zIDebugDrawer;

// The closed outline of one unit cell scaled by size under the transform, in the colour.
void zVhDrawHexOutline(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCColor& colour, zFloat size);
// The white outline and a line from the centre to the middle of the side (side x 60 degrees, as a
// cell's angle turns it), which lies sqrt(3) / 2 x size away.
void zVhDrawHexWithSide(zIDebugDrawer& drawer, const zCMatrix4& transform, zUInt32 side, zFloat size);

// The hexagon of radius size x 1.2 around cell (col, row) of the node's frame, raised by lift.
void zHexDrawCellOutline(const zCBasicHexNode& node, zIDebugDrawer& drawer, zInt col, zInt row, const zCColor& colour,
                         zFloat size, zFloat lift);

// One cell of a design, turned by its angle: a hexagon and a line towards its direction 0. An empty
// cell is drawn at size 0.1 unless empty cells are asked for; a cell of a hex kind past the first
// also gets the kind's name at its centre.
void zHexDrawShapeCell(const zCMatrix4& transform, const zCTHexGrid<zCHexCell>& grid, zInt col, zInt row,
                       zIDebugDrawer& drawer, const zCColor& colour, zFloat size, bool showEmpty);
