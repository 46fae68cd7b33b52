#pragma once
// The game's buttons: the one clickable widget of the screens and the HUD. A button never reads the
// keyboard; it reacts to mouse records routed to it by its parent and to clicks made by code (the
// run's shortcuts). Its state goes through SetState when the button itself or an owner wants the
// listeners and hooks to run; owners that only want a picture change write m_eState directly.

#include "common/files/zResource.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhPanelBlink.h"

class zCVhGameUiManager;
class zCVhControlSettings;
class zIVhSoundLibrary;

// The game button every kind derives from.
class zCVhButton : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhButton, zCUIWindow, 0x4efc52f, concrete)

 public:
  // The picture-set order: also the file-name prefixes "_0Standard" to "_4Disabled".
  enum EState : zInt32 { Standard = 0, Selected = 1, Pressed = 2, Active = 3, Disabled = 4 };
  // Sticky: a click leaves the button Active until code brings it back. Push: straight back to
  // Selected. Toggle: a click on an Active button switches it back to Selected.
  enum EMode : zInt32 { Sticky = 0, Push = 1, Toggle = 2 };
  // The listeners in firing order of the table below.
  enum EListener : zUInt32 { OnActivatedListener, OnDeactivatedListener, OnSelectedListener, OnStandardListener,
                             OnPressedListener, OnMouseEnteredListener, kListenerCount };
  static constexpr zUInt32 kPictureCount = 10;
  static constexpr zUInt32 kIconOffset = 5;
  // The content library's sound slots (zVhLibrarySoundNames) the button plays.
  static constexpr zUInt32 kSoundValidate = 9;
  static constexpr zUInt32 kSoundUnvalid = 10;
  static constexpr zUInt32 kSoundHover = 11;

  // Margins 0: the pictures fill the button.
  zCVhButton();
  // The tool-tip window goes with the button; the HUD manager and click sound are not the button's.
  ~zCVhButton() override;
  zCVhButton(const zCVhButton&) = delete;
  zCVhButton& operator=(const zCVhButton&) = delete;

  static zCVhButton* New() { return new zCVhButton(); }

  zCVhGameUiManager* GetHudManager() const { return m_pHudManager; }
  EState GetState() const { return m_eState; }
  bool IsActive() const { return m_eState == Active; }
  bool IsDisabled() const { return m_eState == Disabled; }
  zCTResourceRef<zCTexture>& GetPictureRef(zUInt32 index) { return m_arPictures[index]; }
  // Takes all ten pictures of a set (names and held textures); single icons may be replaced after.
  void SetPictures(const zCTStaticResourceRef<zCTexture> (&set)[kPictureCount]);
  // One picture of the set (an icon at kIconOffset + state); an index past the set changes nothing.
  void SetPicture(zUInt32 uIndex, const zCTStaticResourceRef<zCTexture>& picture);
  void SetClickSound(zIVhSoundLibrary* pSounds, zUInt32 uSound) {
    m_pClickSounds = pSounds;
    m_uClickSound = uSound;
  }

  // Runs the listeners and hooks of the change; a listener may move the state on.
  void SetState(EState eState);
  // These write the field alone: nothing fires. SetEnabled hides the window's input flag, which it
  // leaves as it is.
  void SetEnabled(bool bEnabled) {
    if (!bEnabled)
      m_eState = Disabled;
    else if (m_eState == Disabled)
      m_eState = Standard;
  }
  void Enable() {
    if (m_eState == Disabled) m_eState = Standard;
  }
  // Only the hook runs, not the Deactivated listener.
  void Deactivate() {
    if (m_eState != Active) return;
    m_eState = Standard;
    OnDeactivated();
  }

  // The picture of the current state; null past Disabled. An icon falls back to a lighter state's.
  zCTResourceRef<zCTexture>* GetBackgroundPicture();
  zCTResourceRef<zCTexture>* GetIconPicture();

  // A click made by code: always the library's sounds, never the button's own.
  void Click();

  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // Hiding hides the tool tip; the parent's layout is not run again.
  void Relayout() override;

  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void ShowToolTip(zInt32 iX, zInt32 iY, zCUIWindow* pToolTip);
  // Background, icon, blink overlay and the centred title. Without a background nothing but the
  // title is drawn.
  void Draw(zSUIRenderContext* pContext) override;
  virtual void DrawBlink(zSUIRenderContext* pContext, zCTResourceRef<zCTexture>& picture, const zCVec2& topLeft,
                         const zCVec2& bottomRight, const zCColor& colour);

  zCVhGameUiManager* m_pHudManager = nullptr;
  // Stand-ins for the run's content library and player settings, which the button otherwise reads
  // through its HUD manager's run manager on every event: screens that live without a run set them.
  zIVhSoundLibrary* m_pSounds = nullptr;
  const zCVhControlSettings* m_pControls = nullptr;
  EMode m_eMode = Sticky;
  EState m_eState = Standard;
  bool m_bIconNaturalSize = false;
  zCUIClickTracker m_oClick;
  zCVhPanelBlink m_oBlink;
  zSTUIListener<zSUIEvent> m_aoListeners[kListenerCount];
  bool m_bShowToolTip = true;
  zCUIWindow* m_pToolTip = nullptr;
  // An own click sound: a slot of another sound library (null: the library's Validate).
  zIVhSoundLibrary* m_pClickSounds = nullptr;
  zUInt32 m_uClickSound = 0;
  zCTResourceRef<zCTexture> m_arPictures[kPictureCount];

 private:
  void Fire(EListener eListener);
  void PlayLibrarySound(zUInt32 uSound);
  zIVhSoundLibrary* GetSounds() const;
  // Null without a player: the mouse-button choice then stays as it was.
  const zCVhControlSettings* GetControls() const;
  void HideTip();
  // The shared end of a click by mouse or by code.
  void EndClick();
};
