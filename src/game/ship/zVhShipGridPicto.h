#pragma once
// Three drawing-only HUD pictures: the slide picture that glides away along an offset, slowing
// down; the stretch picture whose corners keep their size at UI scale; and the ship-grid picto, a
// miniature of a ship's hex layout by module kind or by the health of each cell.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

#include <vector>

class zCHexShape;
class zCVhCardDesc;
class zCVhToolTipRunThreatDesc;
class zCVhGameUiManager;
class zCVhLibraryGo;

class zCVhSlidePicture : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhSlidePicture, zCUIWindow, 0x4e38e77, concrete)

 public:
  using zCConnection = zCTCallbackConnection<const zSTimePair*>;

  // Margins 0.
  zCVhSlidePicture();
  ~zCVhSlidePicture() override;
  static zCVhSlidePicture* New() { return new zCVhSlidePicture(); }

  // Keeps speed and offset and steps the slide with the HUD root's frame callbacks; the caller
  // sets m_bSliding (and resets the progress when it was not sliding yet).
  void StartSlide(zFloat fSpeed, zFloat fOffsetX, zFloat fOffsetY);
  void Update(const zSTimePair* pTime);
  // The share of the offset travelled: 1 - 1 / (p + 1)^2 in double, fast at first and never whole.
  static double SlideFraction(zFloat fProgress);
  // Where the picture's top-left lies from the window's origin now.
  zCVec2 GetSlideOffset() const;

  void Draw(zSUIRenderContext* pContext) override;

  zCConnection m_oFrameConnection;
  bool m_bSliding = false;
  zFloat m_fProgress = 0.0f;
  zCVhGameUiManager* m_pHudManager = nullptr;
  zFloat m_fSpeed = 1.0f;
  zCVec2 m_v2Offset;
  zCTResourceRef<zCTexture> m_rPicture;
};

class zCVhStretchPicture : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhStretchPicture, zCUIWindow, 0x50aedeb, concrete)

 public:
  zCVhStretchPicture();
  ~zCVhStretchPicture() override;
  static zCVhStretchPicture* New() { return new zCVhStretchPicture(); }

  // The nine-slice's texel corners (outer, inner top-left, inner bottom-right, outer) and the window
  // corners they land on, relative to the window's top-left, for a W x H texture at UI scale s: the
  // top-left corner keeps R(border), the bottom-right one trunc(slice width x s).
  void ComputeSlices(zCInt2 texture, zCVec2 (&texels)[4], zCVec2 (&corners)[4]) const;

  // Alpha quartered when the window or an ancestor is disabled.
  void Draw(zSUIRenderContext* pContext) override;

  zInt32 m_iLeftBorder = 8;
  zInt32 m_iTopBorder = 8;
  zInt32 m_iRightStart = 24;
  zInt32 m_iBottomStart = 24;
  zCVhGameUiManager* m_pHudManager = nullptr;
  zCTResourceRef<zCTexture> m_rPicture;
};

// A cell of a ship-grid picto as the owner sees it: a negative health hides the cell.
struct zSVhShipGridCellState {
  bool m_bFlag = false;
  zFloat m_fHealth = 0.0f;
};

// One picture drawn by a ship-grid picto: the picture number and the cell's offset from the centre.
struct zSVhShipGridQuad {
  zUInt32 m_uPicture = 0;
  zCInt2 m_i2Offset;
};

// A grid cell's offset in pixels from the picto's centre for a cw x ch cell: x (the grid row) goes
// down by 1.5 half-cells, y across by sqrt(3) half-cells, odd rows shifted by half a column.
zCInt2 zVhShipGridCellOffset(zInt32 x, zInt32 y, const zCInt2& cell);
// The grid coordinates of the neighbour in grid direction 0-5; the offsets depend on the row parity.
zCInt2 zVhShipGridNeighbour(zInt32 x, zInt32 y, zUInt32 uDirection);

class zCVhShipGridPicto : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhShipGridPicto, zCUIWindow, 0x5dd4999, concrete)

 public:
  enum EPicture : zUInt32 {
    Weapon, Defence, Tool, Cargo, Standard,
    GreenBackground, YellowBackground, RedBackground,
    GreenOverlay, YellowOverlay, RedOverlay,
    kPictureCount
  };

  zCVhShipGridPicto();
  ~zCVhShipGridPicto() override;
  static zCVhShipGridPicto* New() { return new zCVhShipGridPicto(); }

  // The run-threat tool tip's ship: fitted to the shape, in the first row's next place (the row's
  // count is not raised), child of the record's tool tip and the record's last picto.
  static zCVhShipGridPicto* Create(zCVhToolTipRunThreatDesc& record, const zCHexShape* pShape);
  // The description panel's ship: T(440) x T(296) at (R(88), R(408)) in the card's panel.
  static zCVhShipGridPicto* CreateLarge(const zCHexShape* pShape, zCVhCardDesc& card);

  void SetHealthView(bool bHealthView) { m_bHealthView = bHealthView; }
  // Keeps the shape and sizes the cell states to its width x height (none for no shape).
  void SetShape(const zCHexShape* pShape);
  // The content library whose module entries give each cell's category and cover flags.
  void SetLibrary(const zCVhLibraryGo* pLibrary) { m_pLibrary = pLibrary; }
  void SetPicture(zUInt32 uIndex, const zCTResourceRef<zCTexture>& picture);
  // The eleven pictures of the HUD's ship-grid set.
  void TakeStandardPictures();

  // Picture 0's size times the UI scale, truncated; (0, 0), told once, when it is not there.
  zCInt2 GetCellSize();
  // Big enough for every module cell and every cell a module covers; one cell for an empty shape.
  zCInt2 ComputeFitSize(const zCInt2& cell) const;
  void FitToShape();
  // The pictures to draw, in order, with their offsets from the centre. A cell whose library index
  // names no module settings is skipped; a category outside 0-4 takes the standard picture.
  void CollectQuads(const zCInt2& cell, std::vector<zSVhShipGridQuad>& quads) const;

  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  bool m_bHealthView = false;
  const zCHexShape* m_pShape = nullptr;
  zCTArray<zSVhShipGridCellState> m_aoCellStates;
  zCTResourceRef<zCTexture> m_arPictures[kPictureCount];
  // Not one of the picture's described members: the library the module settings come from.
  const zCVhLibraryGo* m_pLibrary = nullptr;

 private:
  // Calls back with the grid coordinates of every module cell and covered neighbour, and the
  // module's picture.
  template <class F>
  void ForEachModuleCell(F&& f) const;
  std::vector<zSVhShipGridQuad> m_aoQuads;
};
