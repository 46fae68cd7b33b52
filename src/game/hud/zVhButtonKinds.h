#pragma once
// The game button's kinds that draw their own figures over the button's background: the build
// button of the console's build panels (module picture, rank, cost, build time and power), the info
// button (a picture over a caption band), the buy button (a price), the mission button (title and
// five stars, or the stars it requires) and a board that carries a plain picture button. They keep
// the game button's states, sounds and listeners and replace only its drawing.

#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"

class zCUIPictureButton;

// The first steps of every kind's drawing: the current state's background over the inner
// rectangle, then the blink with the Selected background. The corners are the inner rectangle's.
void zVhDrawButtonBackground(zCVhButton& button, zSUIRenderContext* pContext, zCVec2& topLeft, zCVec2& bottomRight);

class zCVhBuildButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhBuildButton, zCVhButton, 0x33316655, concrete)

 public:
  // 0 to 2 the pictures of the three figure rows, 3 to 6 the rank pictures of rank 0 to 3.
  static constexpr zUInt32 kBuildPictureCount = 7;
  static constexpr zUInt32 kRankPictureOffset = 3;

  static zCVhBuildButton* New() { return new zCVhBuildButton(); }
  ~zCVhBuildButton() override;

  void SetBuildPicture(zUInt32 uIndex, const zCTStaticResourceRef<zCTexture>& picture);
  // Outside 0 to 3 the rank is clamped: it picks one of four pictures.
  void SetRank(zInt32 iRank) { m_iRank = iRank < 0 ? 0 : (iRank > 3 ? 3 : iRank); }
  void SetFigures(zInt32 iFirst, zInt32 iSecond, zInt32 iThird) {
    m_aiFigures[0] = iFirst;
    m_aiFigures[1] = iSecond;
    m_aiFigures[2] = iThird;
  }
  // The icon and rank on the left half, the three rows of picture and figure on the right.
  void Draw(zSUIRenderContext* pContext) override;

  zInt32 m_iRank = 0;
  zInt32 m_aiFigures[3] = {0, 0, 0};
  zCTResourceRef<zCTexture> m_arBuildPictures[kBuildPictureCount];
};

class zCVhInfoButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhInfoButton, zCVhButton, 0x4f0c1eb, concrete)

 public:
  ~zCVhInfoButton() override;
  // The icon above the band, the title in it; a caption picture takes the band's left square.
  void Draw(zSUIRenderContext* pContext) override;

  zInt32 m_iBandHeight = 10;
  zCTResourceRef<zCTexture> m_rCaptionPicture;
};

class zCVhBuyButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhBuyButton, zCVhButton, 0x4ef6e13, concrete)

 public:
  zCVhBuyButton() { m_bClipChildren = 0; }
  ~zCVhBuyButton() override;
  static zCVhBuyButton* New() { return new zCVhBuyButton(); }

  void SetPrices(zInt32 iFirst, zInt32 iSecond) {
    m_iFirstPrice = iFirst;
    m_iSecondPrice = iSecond;
  }
  // The shown price and its currency, red when it is the second price or not affordable.
  void Draw(zSUIRenderContext* pContext) override;

  bool m_bUseSecondPrice = false;
  bool m_bAffordable = false;
  zInt32 m_iFirstPrice = 1000;
  zInt32 m_iSecondPrice = 10;
  // 0 the first price's currency, 1 the second's.
  zCTResourceRef<zCTexture> m_arCurrencyPictures[2];
};

class zCVhMissionButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhMissionButton, zCVhButton, 0x358875b5, concrete)

 public:
  static constexpr zUInt32 kStarCount = 5;

  ~zCVhMissionButton() override;
  static zCVhMissionButton* New() { return new zCVhMissionButton(); }

  // 0 the full star (also the requirement's picture), 1 the empty star.
  void SetStarPicture(zUInt32 uIndex, const zCTStaticResourceRef<zCTexture>& picture);
  // Enabled: the title and five stars; Disabled: the title dimmed and, when asked, the requirement.
  void Draw(zSUIRenderContext* pContext) override;

  bool m_bShowRequirement = false;
  zInt32 m_iRequirement = 0;
  zUInt32 m_uStarsEarned = 0;
  zCTResourceRef<zCTexture> m_arStarPictures[2];
};

// A board with a picture button over its whole face, made anew each time the board is placed.
class zCVhButtonOnBoard : public zCVhBoard {
  Z_REFLECT_OBJECT(zCVhButtonOnBoard, zCVhBoard, 0x4d68fb5, concrete)

 public:
  ~zCVhButtonOnBoard() override;
  void Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) override;

  zCResourceHandle m_hPicture;
  zCResourceHandle m_hHoverPicture;
  zCUIPictureButton* m_pPictureButton = nullptr;
};
