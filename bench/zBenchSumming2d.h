// A 2D module that only sums what it receives, so that a benchmark of a drawing layer measures the
// layer's own work and not the drawing.
#pragma once

#include "engine/render/z2dRenderModule.h"

namespace zbench {

class Summing2dModule : public zI2dRenderModule {
 public:
  zCString GetName() const override { return zCString("Summing 2D module"_zl); }
  void DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat width, const zCColor&) override {
    m_fSum += p0.m_fX + p1.m_fY + width;
  }
  void FillRectGradient(const zCVec2& position, const zCVec2& size, const zCColor (&)[4]) override {
    m_fSum += position.m_fX + size.m_fY;
  }
  zFloat m_fSum = 0.0f;
};

}  // namespace zbench
