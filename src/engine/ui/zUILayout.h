#pragma once
// Layout objects: stateless, shared by every window that uses them. Measure gives the content size
// the children need (without the window's own margins); Arrange places the visible children inside
// the client area. The seven instances are constant-initialised, so they exist before any static
// object of any unit can make a window.

#include "common/math/zVec.h"

class zCUIWindow;

class zIUILayout {
 public:
  constexpr zIUILayout() = default;
  virtual constexpr ~zIUILayout() = default;
  virtual zCInt2 Measure(const zCUIWindow* pWindow) const = 0;
  virtual void Arrange(zCUIWindow* pWindow) const = 0;
};

// Measures the window's own size; arranges by anchors.
class zCUIFixedLayout : public zIUILayout {
 public:
  constexpr zCUIFixedLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
  void Arrange(zCUIWindow* pWindow) const override;
};

// The default of every window: the content minimum size raised to the extent of the visible children
// with their anchor distances; arranges by anchors.
class zCUIAnchorLayout : public zCUIFixedLayout {
 public:
  constexpr zCUIAnchorLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
};

// Children stacked from the top at the full client width.
class zCUIVerticalLayout : public zIUILayout {
 public:
  constexpr zCUIVerticalLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
  void Arrange(zCUIWindow* pWindow) const override;
};

// Children in a row from the left, centred vertically.
class zCUIHorizontalLayout : public zIUILayout {
 public:
  constexpr zCUIHorizontalLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
  void Arrange(zCUIWindow* pWindow) const override;
};

// Equal columns, one per child whether visible or not; the visible children take them in order.
class zCUIColumnsLayout : public zIUILayout {
 public:
  constexpr zCUIColumnsLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
  void Arrange(zCUIWindow* pWindow) const override;
};

// Rows filled left to right, wrapping at the client width (positions only).
class zCUIWrapRowsLayout : public zIUILayout {
 public:
  constexpr zCUIWrapRowsLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
  void Arrange(zCUIWindow* pWindow) const override;
};

// Columns filled top to bottom, wrapping at the window's full height (positions only).
class zCUIWrapColumnsLayout : public zIUILayout {
 public:
  constexpr zCUIWrapColumnsLayout() = default;
  zCInt2 Measure(const zCUIWindow* pWindow) const override;
  void Arrange(zCUIWindow* pWindow) const override;
};

extern zCUIFixedLayout zUIFixedLayout;
extern zCUIAnchorLayout zUIAnchorLayout;
extern zCUIVerticalLayout zUIVerticalLayout;
extern zCUIHorizontalLayout zUIHorizontalLayout;
extern zCUIColumnsLayout zUIColumnsLayout;
extern zCUIWrapRowsLayout zUIWrapRowsLayout;
extern zCUIWrapColumnsLayout zUIWrapColumnsLayout;

using zCUILayout = zIUILayout;
