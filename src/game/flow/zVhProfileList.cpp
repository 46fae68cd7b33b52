#include "game/flow/zVhProfileList.h"

#include "game/flow/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"

#include <cstring>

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

bool zVhIsPlayerNameTaken(const zCVhPlayer* const* apProfiles, zUInt32 uCount, const zCStringView& name) {
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zCString& other = apProfiles[i]->GetName();
    if (other.GetLength() == name.GetLength() &&
        std::memcmp(other.GetText(), name.GetText(), name.GetLength()) == 0)
      return true;
  }
  return false;
}
