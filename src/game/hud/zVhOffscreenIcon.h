#pragma once
// The HUD's marks of things of the run that are not in plain view: the clickable icon every ship
// and entity group keeps, which follows its owner's world point and slides to the screen edge when
// the point leaves the view, and the edge indicator with its gauge, pulse and arrow.
//
// The widgets' own opacity (m_fOwnOpacity) is theirs alone: the window's opacity, which the fades
// drive, is another field of the base.

#include "common/files/zResource.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

class zCCamera;
class zCMemberCallback;
class zCVhControlSettings;
class zCVhGameUiManager;
class zCVhOffscreenIndicatorArrow;
class zIVhSoundLibrary;

class zCVhOffscreenIcon : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhOffscreenIcon, zCUIWindow, 0x4da266b, concrete)

 public:
  // The picture slots: the background by enabled and hovered, then the two emblems.
  enum EPicture : zUInt32 { Enabled, EnabledHovered, Disabled, DisabledHovered, EnabledEmblem, DisabledEmblem,
                            kPictureCount };
  // Units kept clear of the top edge and of the bottom console.
  static constexpr zFloat kTopMargin = 22.0f;
  static constexpr zFloat kBottomMargin = 146.0f;

  // Margins 0.
  zCVhOffscreenIcon();
  // The pictures let go; the tool tip and the callbacks are the owner's.
  ~zCVhOffscreenIcon() override;
  static zCVhOffscreenIcon* New() { return new zCVhOffscreenIcon(); }

  // Fills the four backgrounds from an icon set; the emblems stay as they are.
  void SetPictures(const zCTStaticResourceRef<zCTexture> (&set)[kPictureCount]);

  // Over the point's projection, or against the allowed border in the point's direction when it
  // is outside: half the icon from every edge and 22 units more from the top, 146 from the bottom.
  void PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera);
  // The placement on a screen of that size with that view-projection.
  void PlaceAtScreenPoint(const zCVec3& point, const zCMatrix4& viewProjection, zFloat fScreenW, zFloat fScreenH);
  // Once a frame after the placement: pulse, fade, ping.
  void Update(const zSTimePair& time);

  // Drawn on top; the owner hears of an entry, of a click (after the UI pass) and sees the tool
  // tip beside the icon on the side of the screen centre.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // Shown: transparent again, and a fresh ping countdown.
  void Relayout() override;
  // Background, emblem, value and count, all with the icon's own opacity alone.
  void Draw(zSUIRenderContext* pContext) override;

  // The background for the state: hovered or not, enabled or not.
  zUInt32 GetBackgroundIndex() const;
  // The tool tip's top-left beside the icon, before it is kept inside its parent.
  zCInt2 PlaceToolTip(zInt32 iScreenW, zInt32 iScreenH) const;

  zCVhGameUiManager* m_pHudManager = nullptr;
  zCUIWindow* m_pToolTip = nullptr;
  zCMemberCallback* m_pOnHover = nullptr;
  zCMemberCallback* m_pOnClick = nullptr;
  zFloat m_fPulseTimer = 1.0f;
  zFloat m_fOwnOpacity = 0.0f;
  zUInt32 m_uCount = 0;
  zFloat m_fValue = 0.0f;
  zFloat m_fValueScale = 0.0f;
  bool m_bEnabled = false;
  zFloat m_fPingTimer = 0.0f;
  zFloat m_fPingCountdown = 1.0f;
  bool m_bFadeOut = true;
  bool m_bAtEdge = false;
  zCTResourceRef<zCTexture> m_arPictures[kPictureCount];
  // Stand-ins for the run's content library and player settings, which the icon otherwise reads
  // through its HUD manager's run manager.
  zIVhSoundLibrary* m_pSounds = nullptr;
  const zCVhControlSettings* m_pControls = nullptr;
};

class zCVhOffscreenIndicator : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhOffscreenIndicator, zCUIWindow, 0x4d9acef, concrete)

 public:
  // Margins 0.
  zCVhOffscreenIndicator();
  // The arrow goes with it; the pictures are let go.
  ~zCVhOffscreenIndicator() override;
  static zCVhOffscreenIndicator* New() { return new zCVhOffscreenIndicator(); }

  // A new arrow beside the indicator (same parent) showing the picture at the indicator's scale.
  void AttachArrow(const zCTResourceRef<zCTexture>& picture);
  // Over the point's projection, or at the screen edge (the whole indicator still on screen) with
  // a smaller edge scale; the arrow between it and the screen centre, pointing at the point.
  void PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera);
  void PlaceAtScreenPoint(const zCVec3& point, const zCMatrix4& viewProjection, zFloat fScreenW, zFloat fScreenH);
  // Once a frame from the HUD manager: pulse size and opacity.
  void Update(const zSTimePair& time);

  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // Shown: transparent again, and the pulse starts over.
  void Relayout() override;
  // Gauge, icon with its pulse copy, value.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  zCMemberCallback* m_pOnHover = nullptr;
  zFloat m_fEdgeScale = 1.0f;
  zFloat m_fPointAngle = 0.0f;
  zFloat m_fPulseTimer = 1.0f;
  zFloat m_fOwnOpacity = 0.0f;
  zFloat m_fFillFraction = 1.0f;
  zFloat m_fValue = 0.0f;
  bool m_bFadeOut = true;
  bool m_bAtEdge = false;
  zCTResourceRef<zCTexture> m_rIconPicture;
  zCTResourceRef<zCTexture> m_rFullPicture;
  zCTResourceRef<zCTexture> m_rEmptyPicture;
  zCVhOffscreenIndicatorArrow* m_pArrow = nullptr;
};

class zCVhOffscreenIndicatorArrow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhOffscreenIndicatorArrow, zCUIWindow, 0x4d9a907, concrete)

 public:
  zCVhOffscreenIndicatorArrow();
  ~zCVhOffscreenIndicatorArrow() override;
  static zCVhOffscreenIndicatorArrow* New() { return new zCVhOffscreenIndicatorArrow(); }

  // The picture turned by the angle and zoomed by the texture scale.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhOffscreenIndicator* m_pIndicator = nullptr;
  zFloat m_fTextureScale = 1.0f;
  zFloat m_fAngle = 0.0f;
  zCTResourceRef<zCTexture> m_rPicture;
};

// Queue a call of the callback on the run's scene, to run after the UI pass: with the hover's flag,
// or with the empty argument. Nothing without a callback, a run or a scene.
void zVhQueueHudCall(zCVhGameUiManager* pHud, zCMemberCallback* pCallback, bool bValue);
void zVhQueueHudCall(zCVhGameUiManager* pHud, zCMemberCallback* pCallback);
