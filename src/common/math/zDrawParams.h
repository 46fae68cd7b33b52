#pragma once
// The render state of one immediate drawing call, and the parameters with which a component is drawn
// in the editor and debug views. Plain values: built on the stack, copied, never shared.

#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"

template <class T>
class zCTResourceRef;
class zCTexture;

struct zSDrawParams {
  enum ECullMode : zInt32 { CullNone = 0, CullFront = 1, CullBack = 2 };

  // Null: untextured. The renderer binds the texture only once it is loaded.
  const zCTResourceRef<zCTexture>* m_pTexture = nullptr;
  zInt32 m_iCullMode = CullNone;
  zUInt8 m_bDepthWrite = 1;
  zUInt8 m_bDepthTest = 1;
  zUInt8 m_bAlphaBlend = 0;
  // Only fragments with alpha above 0.5 pass.
  zUInt8 m_bAlphaTest = 0;
  // Outlines by default: a filled shape clears it. In wireframe the width is line width and point size.
  zUInt8 m_bWireframe = 1;
  // Wins over alpha blending.
  zUInt8 m_bAdditive = 0;
  zCColor m_cColor;
  zFloat m_fWidth = 1.0f;
  // Placed in front of the current view transform; the exact identity leaves the view alone.
  zCMatrix4 m_m4Transform;

  // The defaults with white: what drawing code passes when it has no parameters of its own.
  static const zSDrawParams zSDrawParamsDefault;

  constexpr zSDrawParams() = default;
  constexpr explicit zSDrawParams(const zCColor& color) : m_cColor(color) {}

  // A copy of source with another colour.
  static zSDrawParams WithColour(const zSDrawParams& source, const zCColor& color) {
    zSDrawParams p = source;
    p.m_cColor = color;
    return p;
  }
};

inline constexpr zSDrawParams zSDrawParams::zSDrawParamsDefault{};

// How a component is drawn in the editor: whether it is selected or hovered (the line editors draw
// their highlight only then), a line width, the drawing colour and a second colour, then the draw
// parameters that box outlines and line adapters pass on.
struct zSGoDrawParams {
  zUInt8 m_bSelected = 0;
  zUInt8 m_bHovered = 0;
  zFloat m_fWidth = 1.0f;
  zCColor m_cColor;
  zCColor m_cSecondColor;
  zSDrawParams m_oDrawParams;
};
