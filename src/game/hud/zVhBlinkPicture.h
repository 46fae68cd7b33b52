#pragma once
// Three small HUD widgets: a drag handle that reports pointer drags, the two-picture blink picture
// of the stars and check marks, and the action indicator that pops and turns a progress ring.

#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhPanelBlink.h"

class zCCamera;
class zCVhGameUiManager;

class zCVh2dHandle : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVh2dHandle, zCUIWindow, 0x4de38ff, concrete)

 public:
  enum EPicture : zUInt32 { Normal, DisabledPicture, Hovered, kPictureCount };

  // Margins 0.
  zCVh2dHandle();
  ~zCVh2dHandle() override;
  static zCVh2dHandle* New() { return new zCVh2dHandle(); }

  // A press starts a drag and takes the pointer (the desktop routes it here until the release);
  // every held move away from the start fires the drag listener, unless the handle is disabled or
  // its input locked.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  // Only the hover ends: a drag goes on until the button is released.
  void OnMouseLeave() override;
  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  bool m_bHovered = false;
  bool m_bDragging = false;
  zInt32 m_iDragStartX = 0;
  zInt32 m_iDragStartY = 0;
  zInt32 m_iDragX = 0;
  zInt32 m_iDragY = 0;
  zSTUIListener<zSUIEvent> m_oOnDrag;
  zCTResourceRef<zCTexture> m_arPictures[kPictureCount];
};

class zCVhBlinkPicture : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhBlinkPicture, zCUIWindow, 0x4efc377, concrete)

 public:
  enum EPicture : zUInt32 { Lit = 0, Unlit = 1 };

  // Margins 0.
  zCVhBlinkPicture();
  // The tool tip goes with it.
  ~zCVhBlinkPicture() override;
  static zCVhBlinkPicture* New() { return new zCVhBlinkPicture(); }

  // Keeps the manager, stops the blink and steps it with the root's frame callbacks from now on.
  void AttachToHud(zCVhGameUiManager* pHud);
  void SetPicture(zUInt32 uWhich, const zCTResourceRef<zCTexture>& picture);
  void SetLit() { m_bLit = true; }
  void ClearLit() { m_bLit = false; }
  // From nothing, peaking after half a period; a blinking picture goes on as it was.
  void StartBlinking();
  void StopBlinking();

  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // Hidden: the tool tip fades out; nothing is laid out again.
  void Relayout() override;
  // The shown picture, and while blinking the other one over it at the blink's share of the alpha.
  void Draw(zSUIRenderContext* pContext) override;
  // The tool tip above the picture's top-right corner, kept inside its parent.
  virtual void ShowToolTip(zInt32 iX, zInt32 iY, zCUIWindow* pToolTip);

  zCVhGameUiManager* m_pHudManager = nullptr;
  bool m_bLit = false;
  zCVhPanelBlink m_oBlink;
  zCUIWindow* m_pToolTip = nullptr;
  zCTResourceRef<zCTexture> m_rLitPicture;
  zCTResourceRef<zCTexture> m_rUnlitPicture;
};

class zCVhActionIndicator : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhActionIndicator, zCUIWindow, 0x4d9217b, concrete)

 public:
  enum EPicture : zUInt32 { Base, Ring, AboveHalf, UpToHalf, kPictureCount };
  static constexpr zFloat kPopTime = 0.25f;

  // Margins 0; the pointer goes through it.
  zCVhActionIndicator();
  ~zCVhActionIndicator() override;
  static zCVhActionIndicator* New() { return new zCVhActionIndicator(); }

  void SetHudManager(zCVhGameUiManager* pHud) { m_pHudManager = pHud; }
  void SetProgress(zFloat fProgress) { m_fProgress = fProgress; }
  // The colour the base picture is drawn in (a converted starfighter's shows its new side).
  void SetTint(const zCColor& tint) { m_cTint = tint; }
  // Takes the picture; a held texture is switched to clamped coordinates for the turning ring.
  void SetPicture(zUInt32 uIndex, const zCTResourceRef<zCTexture>& picture);
  // Once a frame from the owner: the pop shrinks from three times the base size in 0.25 s while
  // the opacity rises four per second.
  void Animate(const zSTimePair& time);
  // The indicator's centre on the point's projection through the camera.
  void PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera);

  // Shown: the pop starts over from transparent.
  void Relayout() override;
  // The ring and the progress picture in cyan while there is progress, then the base in the tint.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  zFloat m_fPopTimer = kPopTime;
  zFloat m_fOwnOpacity = 0.0f;
  zFloat m_fProgress = 1.0f;
  zCColor m_cTint{1.0f, 1.0f, 1.0f, 1.0f};
  zCTResourceRef<zCTexture> m_arPictures[kPictureCount];
};
