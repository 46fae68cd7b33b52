/*
 * Settles the adapter first, since both the fallback size and the list of modes come from it, then
 * settles the size in at most one pass over that list and writes the request only at the end.
 */
#include "game/flow/zVhDisplayChoice.h"

namespace {

// Single precision on purpose: a 4:3 mode (1.3333334f) counts as wider than 1.33.
bool IsWide(zUInt32 uWidth, zUInt32 uHeight) { return uHeight && zFloat(uWidth) / zFloat(uHeight) > 1.33f; }

const zSDisplayDevice* FindAdapter(const zCStringView& name, const zCTArray<zSDisplayDevice>& adapters) {
  const zSDisplayDevice* pPrimary = nullptr;
  for (const zSDisplayDevice& adapter : adapters) {
    if (adapter.m_sName.Equals(name)) return &adapter;
    if (adapter.m_bPrimary) pPrimary = &adapter;
  }
  if (pPrimary) return pPrimary;
  return adapters.GetCount() ? &adapters[0] : nullptr;
}

}  // namespace

void zVhChooseDisplay(const zCUInt2& stored, const zCStringView& adapterName, const zCTArray<zSDisplayDevice>& adapters,
                      const zwin::ModeLister& listModes, zSMainWindowRequest& request) {
  const zSDisplayDevice* pAdapter = FindAdapter(adapterName, adapters);
  if (!pAdapter) return;
  const zUInt32 uCurrentWidth = zUInt32(pAdapter->m_iWidth), uCurrentHeight = zUInt32(pAdapter->m_iHeight);
  // Both halves must be zero: 1920 x 0 is still looked up as a stored size.
  const bool bAuto = stored.m_uX == 0 && stored.m_uY == 0;
  zUInt32 uWidth = uCurrentWidth, uHeight = uCurrentHeight;
  // The list is skipped when nothing is stored and the current mode is wide, as with 1920 x 1080
  // (1.78).
  if (!bAuto || !IsWide(uCurrentWidth, uCurrentHeight)) {
    if (bAuto) uWidth = uHeight = 0;
    zCTArray<zSDisplayMode> modes;
    zEnumDisplayModes(pAdapter->m_sName, modes, listModes);
    for (const zSDisplayMode& mode : modes) {
      if (bAuto) {
        // Strictly taller: with 1920 x 1080 listed before 2560 x 1080, the first stays.
        if (IsWide(mode.m_uWidth, mode.m_uHeight) && mode.m_uHeight > uHeight) {
          uWidth = mode.m_uWidth;
          uHeight = mode.m_uHeight;
        }
      } else if (mode.m_uWidth == stored.m_uX && mode.m_uHeight == stored.m_uY) {
        uWidth = mode.m_uWidth;
        uHeight = mode.m_uHeight;
        break;
      }
    }
  }
  request.m_iWidth = zInt32(uWidth);
  request.m_iHeight = zInt32(uHeight);
  request.m_sDisplayDevice = pAdapter->m_sName;
  request.m_bFullScreen = 1;
}
