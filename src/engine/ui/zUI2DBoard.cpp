/*
 * Keeps the samples of scrolling curves in rings and draws them as joined lines. AddCurve sets up
 * a curve and hands it to the feeder, whose AddSample calls fill or overwrite the ring; Draw then
 * works out from the same ring and write count where the oldest sample lies.
 */
#include "engine/ui/zUI2DBoard.h"

// Differences and the count wrap around instead of overflowing: a board fed for ever keeps going.
void zSUIBoardCurve::AddSample(zInt32 iValue) {
  if (m_uRingSize == 0) return;
  const zUInt count = m_aiSamples.GetCount();
  zUInt index;
  if (count < m_uRingSize) {
    index = count;
    m_aiSamples.Append(0);
  } else {
    index = zUInt32(m_iWritten) % m_uRingSize;
  }
  // The last value starts at 0, so the first difference is the whole first value: 100, 103, 107
  // are stored as 100, 3, 4.
  m_aiSamples[index] = m_bDifference ? zInt32(zUInt32(iValue) - zUInt32(m_iLastValue)) : iValue;
  m_iWritten = zInt32(zUInt32(m_iWritten) + 1u);
  m_iLastValue = iValue;
}

zSUIBoardCurve* zCUI2DBoard::AddCurve(const zCColor& colour, zUInt32 uRingSize, bool bDifference) {
  zSUIBoardCurve& curve = m_aoCurves.AppendDefault();
  curve.m_cColor = colour;
  curve.m_uRingSize = uRingSize;
  curve.m_bDifference = bDifference ? 1 : 0;
  return &curve;
}

void zCUI2DBoard::Draw(zSUIRenderContext* pContext) {
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCInt2 inner(pContext->m_i2Origin.m_iX + m_iMarginLeft, pContext->m_i2Origin.m_iY + m_iMarginTop);
  const zUInt32 width = zUInt32(GetInnerWidth());
  for (const zSUIBoardCurve& curve : m_aoCurves) {
    const zUInt32 ring = curve.m_uRingSize;
    const zUInt32 count = zUInt32(curve.m_aiSamples.GetCount());
    if (ring == 0 || count < 2) continue;
    const zUInt32 start = zUInt32(curve.m_iWritten) < ring ? 0u : zUInt32(curve.m_iWritten) % ring;
    // A ring size changed after the samples came leaves slots that were never written.
    const auto point = [&](zUInt32 i, zCInt2& p) {
      const zUInt32 slot = (start + i) % ring;
      if (slot >= count) return false;
      // Multiplying first matters, as i / ring alone would be 0: at width 200 and ring 50, sample
      // 49 lands at 196, one step short of the right edge.
      p = zCInt2(inner.m_iX + zInt32(width * i / ring), inner.m_iY + curve.m_aiSamples[slot]);
      return true;
    };
    zCInt2 from, to;
    bool hasFrom = point(0, from);
    for (zUInt32 i = 0; i + 1 < count; ++i) {
      const bool hasTo = point(i + 1, to);
      if (hasFrom && hasTo) zDraw2dLine(draw, from, to, 1.0f, curve.m_cColor);
      from = to;
      hasFrom = hasTo;
    }
  }
}
