#pragma once
// The HUD's layout units, shared by the boards built in code: positions are rounded the HUD's way,
// sizes truncated from the double product, so that one layout gives the same pixels wherever it is
// built.

#include "common/core/zRoutines.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhGameUiManager.h"

#include <cmath>

struct zSVhHudUnits {
  const zCVhGameUiManager& m_oHud;
  // The HUD's own scale, or a smaller one for a group of boards that must fit a narrow screen.
  zFloat m_fScale;

  zSVhHudUnits(const zCVhGameUiManager& hud) : m_oHud(hud), m_fScale(hud.GetUIScale()) {}
  zSVhHudUnits(const zCVhGameUiManager& hud, zFloat fScale) : m_oHud(hud), m_fScale(fScale) {}
  // Rounded as the HUD manager rounds: truncated, plus 1 when the dropped fraction exceeds 0.5.
  zInt32 R(zInt32 v) const {
    const zFloat fScaled = zFloat(double(v) * double(m_fScale));
    const zInt32 iWhole = zSaturateToInt32(fScaled);
    return fScaled - zFloat(iWhole) > 0.5f ? iWhole + 1 : iWhole;
  }
  zInt32 T(zInt32 v) const { return zInt32(std::trunc(double(v) * double(m_fScale))); }
  zCInt2 At(zInt32 x, zInt32 y) const { return zCInt2(R(x), R(y)); }
  zCInt2 Size(zInt32 w, zInt32 h) const { return zCInt2(T(w), T(h)); }
  // The texture's pixel size, each side times the scale, truncated; (0, 0) without a texture.
  zCInt2 TextureSize(const zCResourceHandle& texture) const {
    const zCTexture* pTexture = zTextureOf(texture);
    if (!pTexture || !pTexture->IsLoaded()) return zCInt2(0, 0);
    return Size(zInt32(pTexture->GetWidth()), zInt32(pTexture->GetHeight()));
  }
};

// A window of a fixed size: its content no longer sizes it.
inline void zVhFixSize(zCUIWindow& window, const zCInt2& size) {
  window.SetAutoWidth(false);
  window.SetAutoHeight(false);
  window.SetSizeRaw(size.m_iX, size.m_iY);
}
