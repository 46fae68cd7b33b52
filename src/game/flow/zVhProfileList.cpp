#include "game/flow/zVhProfileList.h"

#include "game/hud/zVhGameUiManager.h"

namespace {

constexpr zFloat kRowHeight = 96.0f;
constexpr zFloat kDeleteX = 512.0f;
constexpr zInt32 kContainerWidth = 570;

}  // namespace

zInt32 zVhProfileRowY(const zCVhGameUiManager& hud, zUInt32 uIndex) { return hud.ScaleRounded(zFloat(uIndex) * kRowHeight); }

zSVhProfileListLayout zVhLayoutProfileList(const zCVhGameUiManager& hud, zUInt32 uProfileCount) {
  zSVhProfileListLayout layout;
  layout.m_iDeleteX = hud.ScaleRounded(kDeleteX);
  layout.m_iCreateY = zVhProfileRowY(hud, uProfileCount);
  layout.m_oContainerSize =
      hud.ScaleSizeTruncated(zCInt2(kContainerWidth, zInt32(zFloat(uProfileCount + 1) * kRowHeight)));
  return layout;
}
