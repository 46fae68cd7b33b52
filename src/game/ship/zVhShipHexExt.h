#pragma once
// One more cell a hex covers: its node hangs below the hex's node at the extension's offset, so
// that placement and the ship's grid see the cell taken.

#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/ship/zBasicHexNode.h"

class zCVhCollisionBody;
class zI3dGraphNode;

class zCVhShipHexExt {
  Z_REFLECT_OBJECT(zCVhShipHexExt, zCNullClass, 0x474DF3B, concrete)

public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipHexExt() = default;
  // The node, the positioning node and the mesh are linked by address.
  zCVhShipHexExt(const zCVhShipHexExt&) = delete;
  zCVhShipHexExt& operator=(const zCVhShipHexExt&) = delete;
  virtual ~zCVhShipHexExt() = default;

  bool m_bActive = true;
  zUInt m_uValue = 0;
  // The build view's red tint: the extension stands on a cell that no build may take.
  bool m_bRedTint = false;
  // Local cell: the offset from the hex's own cell.
  zCBasicHexNode m_oNode;
  // Null until the hex makes its visual.
  zI3dGraphNode* m_pMesh = nullptr;
  // Enabled extensions only; owned, made by the hex's visual.
  zCVhCollisionBody* m_pCollisionEntry = nullptr;
  zCVhGlobalPositioningNode m_oPositioningNode;
  zCVhManualMesh m_oManualMesh;
};
