#pragma once
// Four framed HUD windows that describe a ship hex, a ship (its cells by level), a group of
// entities (a level picture each) and a hex action. Each draws a nine-slice of its own frame picture
// over the whole window and, for the ship and group kinds, one picture per level value. Unlike
// zCVhToolTip they neither place nor show themselves: the owner that makes one (through its meta
// class) fills its fields, places it, shows it and hides it.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/ship/zHexGrid.h"

class zCVhGameUiManager;

// The four level pictures of the ship and group kinds, by level value.
enum zEVhLevelPicture : zUInt32 { kVhLevelEmpty, kVhLevelHigh, kVhLevelMedium, kVhLevelLow, kVhLevelPictureCount };
// v >= 0.75 high, 0.5 <= v < 0.75 medium, 0 < v < 0.5 low, anything else (NaN too) empty.
zEVhLevelPicture zVhLevelPictureOf(zFloat fValue);

// The frame's nine-slice splits in texture pixels: left, top, right, bottom.
struct zSVhFrameSplits {
  zInt32 m_iLeft, m_iTop, m_iRight, m_iBottom;
};

// What the four kinds share: the HUD manager that gives the scale and the fonts, and the frame.
class zCVhFramedToolTip : public zCUIWindow {
 public:
  ~zCVhFramedToolTip() override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  zCTResourceRef<zCTexture> m_rFrame;

 protected:
  zCVhFramedToolTip();

  // The nine-slice over the whole window: white, the window's alpha with its ancestors', quartered
  // when it or an ancestor is disabled. The inner corners land on (R(left), R(top)) and
  // (width - trunc((texture width - right) s), height - trunc((texture height - bottom) s)). A frame
  // picture that did not load is reported once and not drawn.
  void DrawFrame(zSUIRenderContext& context, const zSVhFrameSplits& splits) const;
  zFloat FrameAlpha() const;
  zFloat Scale() const;
  // trunc(v s).
  zInt32 T(zFloat fValue) const;
  // The title, then the value when above 0 ("%1.0f", at the top right), in font slot 4, as the ship
  // and group kinds show them.
  void DrawTitleAndValue(zSUIRenderContext& context, zFloat fValue) const;
  // The text in the box (window coordinates) with the HUD manager's font of the slot.
  void DrawText(zSUIRenderContext& context, const zCStringView& text, const zCInt2& corner, const zCInt2& size,
                zUInt32 uFont, const zCColor& colour, zUInt32 uHAlign) const;
  // The picture stretched over the box (window coordinates).
  void DrawPictureAt(zSUIRenderContext& context, zCTResourceRef<zCTexture>& picture, const zCInt2& corner,
                     const zCInt2& size) const;
  // The level pictures' cell size: the first picture's size times the scale, truncated.
  zCInt2 LevelCellSize(zCTResourceRef<zCTexture>& picture) const;
};

class zCVhHexToolTip : public zCVhFramedToolTip {
  Z_REFLECT_OBJECT(zCVhHexToolTip, zCUIWindow, 0x50c39f3, concrete)

 public:
  static constexpr zSVhFrameSplits kSplits{18, 256, 430, 428};

  zCVhHexToolTip() = default;
  ~zCVhHexToolTip() override;

  // The frame only: its children draw the rest.
  void Draw(zSUIRenderContext* pContext) override;

  // Pictures and words the owner may keep; nothing here reads them and they stay 0 unless it does.
  zCTResourceRef<zCTexture> m_arPictures[3];
  zUInt32 m_auWords[9] = {};
  zCTArray<zUInt32> m_aauLists[3];
};

// A cell of the ship tool tip: its background level and its foreground level. A foreground below 0
// leaves the cell out; a background below 0 draws only the foreground.
struct zSVhShipToolTipCell {
  zFloat m_fBackground = 0.0f;
  zFloat m_fForeground = 0.0f;
};

class zCVhShipToolTip : public zCVhFramedToolTip {
  Z_REFLECT_OBJECT(zCVhShipToolTip, zCUIWindow, 0x502f2f3, concrete)

 public:
  static constexpr zSVhFrameSplits kSplits{77, 40, 170, 150};

  zCVhShipToolTip() = default;
  ~zCVhShipToolTip() override;

  // Nothing at all, frame included, while the cell array is empty; otherwise the frame, title,
  // value, bonus and the cells.
  void Draw(zSUIRenderContext* pContext) override;

  // Where cell i's picture goes, relative to the window's top-left, for cells of cw x ch:
  // with the origin (ox, oy), X0 = m + trunc(cw (sqrt 3 oy + sqrt 3 / 2 (ox mod 2)) / 2) and
  // Y0 = H + m + trunc(0.75 ch ox); the cell (x, y) of index i lies at
  // (X0 + trunc(cw (sqrt 3 y + sqrt 3 / 2 (x mod 2)) / 2), Y0 + trunc(0.75 ch x)), mod keeping the
  // sign of its left operand.
  zCInt2 CellCorner(zUInt32 uIndex, const zCInt2& cell) const;

  zCTResourceRef<zCTexture> m_arLevelPictures[kVhLevelPictureCount];
  zCTResourceRef<zCTexture> m_arBackLevelPictures[kVhLevelPictureCount];
  zFloat m_fBonus = 0.0f;
  zFloat m_fValue = 0.0f;
  // The ship's cells, laid out as its design's shape.
  zCTHexGrid<zSVhShipToolTipCell> m_oCells;
};

class zCVhGroupToolTip : public zCVhFramedToolTip {
  Z_REFLECT_OBJECT(zCVhGroupToolTip, zCUIWindow, 0x501f123, concrete)

 public:
  static constexpr zSVhFrameSplits kSplits{77, 40, 170, 150};

  zCVhGroupToolTip() = default;
  ~zCVhGroupToolTip() override;

  // Nothing while there are no levels; otherwise the frame, title, value, and one level picture a
  // value in rows of m_uColumns (a single row when 0) from (m, H + m).
  void Draw(zSUIRenderContext* pContext) override;

  zCTResourceRef<zCTexture> m_arLevelPictures[kVhLevelPictureCount];
  zFloat m_fValue = 0.0f;
  zUInt32 m_uColumns = 0;
  // Nothing reads it.
  zUInt32 m_uWord = 0;
  zCTArray<zFloat> m_afLevels;
};

class zCVhHexActionToolTip : public zCVhFramedToolTip {
  Z_REFLECT_OBJECT(zCVhHexActionToolTip, zCUIWindow, 0x4c741b3, concrete)

 public:
  static constexpr zSVhFrameSplits kSplits{100, 45, 333, 147};

  zCVhHexActionToolTip() = default;
  ~zCVhHexActionToolTip() override;

  // The frame and the title in the HUD's cyan, font slot 2.
  void Draw(zSUIRenderContext* pContext) override;

  // Kept for the owner; not drawn.
  zCString m_sDescription;
  bool m_bFlag = false;
};
