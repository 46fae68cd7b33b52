#pragma once
// A board of scrolling curves over the latest samples, for timing and statistics graphs.

#include "common/core/zArray.h"
#include "engine/ui/zUIWindow.h"

// One curve: a ring of vertical positions in pixels below the board's top margin. The ring fills
// up to its size, then each new sample overwrites the oldest, and the drawing starts at the
// oldest so that the curve scrolls to the left.
struct zSUIBoardCurve {
  zCTArray<zInt32> m_aiSamples;
  zUInt32 m_uUserWord = 0;  // for the feeder; the board never reads it
  zCColor m_cColor;
  // Samples shown across the board's width.
  zUInt32 m_uRingSize = 50;
  zInt32 m_iLastValue = 0;
  // Samples written so far; past the ring size, the slot of the next one modulo the ring size.
  zInt32 m_iWritten = 0;
  // Samples are stored as differences from the value before them, for counters that only grow.
  zUInt8 m_bDifference = 1;

  // A ring of size 0 would divide by zero: it takes nothing.
  void AddSample(zInt32 iValue);
};
Z_DECLARE_RELOCATABLE(zSUIBoardCurve);

class zCUI2DBoard : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUI2DBoard, zCUIWindow, 0x167d, concrete)

 public:
  // The curve stays where it is until the next AddCurve moves the curves.
  zSUIBoardCurve* AddCurve(const zCColor& colour, zUInt32 uRingSize, bool bDifference);
  // Each curve as lines of one scaled pixel between its samples, oldest first, spread over the
  // inner width by the ring size.
  void Draw(zSUIRenderContext* pContext) override;

  zCTArray<zSUIBoardCurve> m_aoCurves;
};
