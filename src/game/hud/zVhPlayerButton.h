#pragma once
// A profile's entry in the main menu's profile list: the profile's name at the top left and two
// figures (its reputation and its space credits), each after its picture.

#include "game/hud/zVhButton.h"

class zCVhPlayerButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhPlayerButton, zCVhButton, 0x358b7ac1, concrete)

 public:
  static zCVhPlayerButton* New() { return new zCVhPlayerButton(); }

  void SetFigures(zInt32 iFirst, zInt32 iSecond) {
    m_iFirstFigure = iFirst;
    m_iSecondFigure = iSecond;
  }
  // The picture of figure 0 or 1, drawn at its texture size times the UI scale.
  void SetFigurePicture(zUInt32 uIndex, const zCResourceHandle& picture) {
    if (uIndex < 2) m_ahFigurePictures[uIndex] = picture;
  }
  void Draw(zSUIRenderContext* pContext) override;

  zInt32 m_iFirstFigure = 0;
  zInt32 m_iSecondFigure = 0;
  zCResourceHandle m_ahFigurePictures[2];
};
