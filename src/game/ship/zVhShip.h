#pragma once
// The run-time ship and its hexes. For now they carry what the hexes' range displays and the guns'
// aiming read: whether the ship is shown, the run whose range-display switch applies, the places
// of ship and hexes in the run's positioning tree and a hex's out-of-order time; the grid, the hex
// kinds and their states join them with the ship code.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/kit/zVhOutOfOrderTimer.h"

class zCVhRunManager;
class zCVhShipHexSettings;

class zCVhShip {
 public:
  zCVhShip() = default;
  zCVhShip(const zCVhShip&) = delete;
  zCVhShip& operator=(const zCVhShip&) = delete;

  // Whether the ship is shown: its hexes draw their ranges and gauges only then.
  bool IsShown() const { return m_bShown; }
  void SetShown(bool shown) { m_bShown = shown; }
  // Shown and its run's range display on; a ship outside a run shows no ranges.
  bool ShowsRanges() const;

  zCVhRunManager* m_pRunManager = nullptr;
  // The root of the ship's hexes in the run's tree; its velocity is the ship's.
  zCVhGlobalPositioningNode m_oPositioningNode;

 private:
  bool m_bShown = true;
};

class zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHex, zCNullClass, 0x47544cb, concrete)

 public:
  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  // Made by its settings (zCVhShipHexSettings::CreateHex), which it only reads; never through the
  // meta class.
  explicit zCVhShipHex(const zCVhShipHexSettings* settings) : m_pSettings(settings) {}
  zCVhShipHex(const zCVhShipHex&) = delete;
  zCVhShipHex& operator=(const zCVhShipHex&) = delete;
  virtual ~zCVhShipHex() = default;

  // What the HUD tells the hex under the cursor and the hex whose build menu it opens; the hex
  // kinds light themselves and fill the menu.
  virtual void OnHoverBegin() {}
  virtual void OnHoverEnd(zCVhShipHex* pNext) {}
  virtual void OnDeselected(zCVhShipHex* pNext) {}
  virtual void BuildActionPictos() {}

  const zCVhShipHexSettings* m_pSettings = nullptr;
  zCVhShip* m_pShip = nullptr;
  // Kind 1 under the ship's node (2 for an empty slot), owned by the hex.
  zCVhGlobalPositioningNode m_oPositioningNode;
  zSVhOutOfOrderTimer m_oOutOfOrder;
};
