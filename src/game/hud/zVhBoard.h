#pragma once
// Boards: HUD panels with a background picture and an optional title label that slide in from and
// out to a screen edge by their own size, with a sound when they have opened and when they start to
// close. The kinds show values their owners write; the boards only display them.

#include "common/core/zFrameUpdater.h"
#include "common/files/zResource.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhPanelAnim.h"

class zCGoCptSound;
class zCVhPlayer;
class zCVhGameUiManager;

// A time as minutes and seconds, two digits each ("01:15" for 75.4 s). A negative or undefined time
// reads "00:00" and an endless one "99:59".
zCString zVhFormatTime(zFloat fSeconds);

class zCVhBoard : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhBoard, zCUIWindow, 0x4f990a5, concrete)

 public:
  // The slide: speed, acceleration and brake distance of every board.
  static constexpr zFloat kSlideSpeed = 3.0f;
  static constexpr zFloat kSlideAcc = 15.0f;
  static constexpr zFloat kSlideBrake = 0.2f;
  // The colour of the HUD's texts on boards.
  static constexpr zCColor kTextColour{0.0f, 1.0f, 0.9294f, 1.0f};

  // Margins 0: the background fills the board. Its size is the creator's, never its content's.
  zCVhBoard();
  zCVhBoard(const zCVhBoard&) = delete;
  zCVhBoard& operator=(const zCVhBoard&) = delete;

  static zCVhBoard* New() { return new zCVhBoard(); }

  // The title label follows the board's title.
  void SetTitle(const zCStringView& title) override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void Draw(zSUIRenderContext* pContext) override;
  // The slide of the frame and its sounds; owners call it every frame.
  virtual void Update(const zSTimePair& time);
  // Rests open at the anchor or closed one board size away in the direction (zCVhPanelAnim's).
  virtual void Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen);
  // Place, then a centred title label of the font and colour.
  void Build(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen, const zCInt2& titlePosition,
             const zCInt2& titleSize, const zCTResourceRef<zCFont>& font, const zCColor& textColour);

  // Immediately: the board jumps to the end at once; otherwise it slides there with Update.
  void Open(bool bImmediately);
  void Close(bool bImmediately);
  bool IsOpen() const { return m_oPanel.IsOpen(); }
  bool IsClosed() const { return m_oPanel.IsClosed(); }

  void SetHudManager(zCVhGameUiManager* pHud) { m_pHudManager = pHud; }
  void SetBackground(const zCResourceHandle& texture) { m_hBackground = texture; }
  void SetOpenedSound(zCGoCptSound* pSound) { m_pOpenedSound = pSound; }
  void SetClosingSound(zCGoCptSound* pSound) { m_pClosingSound = pSound; }

  zCVhGameUiManager* m_pHudManager = nullptr;
  zCUILabel* m_pTitleLabel = nullptr;
  zCVhPanelAnim m_oPanel;
  zCResourceHandle m_hBackground;
  zCGoCptSound* m_pOpenedSound = nullptr;
  zCGoCptSound* m_pClosingSound = nullptr;

 protected:
  // The one place a board's sound is played (without position).
  virtual void PlaySound(zCGoCptSound* pSound);
  // A label child without frame: at the position, of the size, font and colour, its text aligned by
  // the codes (zCUIWindow's).
  zCUILabel* AddLabel(const zCInt2& position, const zCInt2& size, const zCTResourceRef<zCFont>& font,
                      const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign);
  // The value at the HUD manager's scale, rounded (ScaleRounded); the scaled size truncated. A board
  // without HUD manager uses scale 1.
  zInt32 ScaleRounded(zFloat fValue) const;
  zCInt2 ScaleRounded(const zCInt2& value) const { return zCInt2(ScaleRounded(zFloat(value.m_iX)), ScaleRounded(zFloat(value.m_iY))); }
  zCInt2 ScaleTruncated(const zCInt2& size) const;
  // The picture's size times the scale, truncated; (0, 0), told once, for a picture that is not there.
  zCInt2 ScaledPictureSize(const zCResourceHandle& texture) const;
  // The picture stretched over the rectangle at the position from the board's top-left in white of
  // that alpha; a picture that is not there is told once and skipped.
  static void DrawPicture(zSUIRenderContext* pContext, const zCResourceHandle& texture, const zCInt2& position,
                          const zCInt2& size, zFloat fAlpha);
};

// A picture of the archive "White" with the UI texture options; one that does not load is told once
// and its handle holds what the manager gave.
zCResourceHandle zVhBoardPicture(const zCStringView& stream);
// A button's five state backgrounds "<stem>_0Standard.png" to "<stem>_4Disabled.png", each loaded
// as a board picture; its icons stay.
class zCVhButton;
void zVhSetButtonStatePictures(zCVhButton& button, const char* const (&pictures)[5]);
// The back button's five pictures, which show its arrow (the campaign panel's and the warm-up's).
inline constexpr const char* kVhBackButtonPictures[5] = {
    "UI\\Buttons\\UI_BackSolidButton_0Standard.png", "UI\\Buttons\\UI_BackSolidButton_1Selected.png",
    "UI\\Buttons\\UI_BackSolidButton_2Pressed.png",  "UI\\Buttons\\UI_BackSolidButton_3Active.png",
    "UI\\Buttons\\UI_BackSolidButton_4Disabled.png",
};

// A time in minutes and seconds as its title.
class zCVhTimerBoard : public zCVhBoard {
  Z_REFLECT_OBJECT(zCVhTimerBoard, zCVhBoard, 0x4d60315, concrete)

 public:
  // The title changes only when the whole second does.
  void SetTime(zFloat fSeconds);

  zInt32 m_iLastSecond = 0;
};

// A hex-nut amount counting toward its target by 100 a second.
class zCVhHexNutBoard : public zCVhBoard {
  Z_REFLECT_OBJECT(zCVhHexNutBoard, zCVhBoard, 0x4df03c5, concrete)

 public:
  static constexpr zFloat kCountSpeed = 100.0f;

  void SetTarget(zFloat fTarget) { m_fTarget = fTarget; }
  // The title changes only when the whole amount does.
  void Update(const zSTimePair& time) override;

  zFloat m_fTarget = 0.0f;
  zFloat m_fShown = 0.0f;
  zInt32 m_iLastShown = 0;
};

// Cargo containers as a grid of 3 rows of 5, lit up to the filled count, with the filled count as
// a two-digit title.
class zCVhCargoBoard : public zCVhBoard {
  Z_REFLECT_OBJECT(zCVhCargoBoard, zCVhBoard, 0x84c70b, concrete)

 public:
  static constexpr zInt32 kColumns = 5;
  static constexpr zInt32 kRows = 3;
  struct zSContainer {
    zCInt2 m_i2Position;  // from the board's top-left, in pixels
    bool m_bLit = false;
  };

  // Retitles when filled + capacity changes.
  void SetCargo(zInt32 iFilled, zInt32 iCapacity);
  // The containers shown (capacity, at most 15), row by row, placed at the HUD manager's scale.
  zUInt32 Layout(zSContainer (&out)[kRows * kColumns]) const;
  void Draw(zSUIRenderContext* pContext) override;
  void SetLitPicture(const zCResourceHandle& texture) { m_hLit = texture; }
  void SetUnlitPicture(const zCResourceHandle& texture) { m_hUnlit = texture; }

  zInt32 m_iLastSum = 0;
  zInt32 m_iFilled = 0;
  zInt32 m_iCapacity = 0;
  zCResourceHandle m_hLit;
  zCResourceHandle m_hUnlit;
};

// The run's progress strip: the player's place on the track, checkpoints and goal, two status icons
// with flashes and a row of slots with flashes. Made only through its meta class; its owner writes
// the values.
class zCVhProgressBoard : public zCVhBoard {
  Z_REFLECT_OBJECT(zCVhProgressBoard, zCVhBoard, 0x4df4439, concrete)

 public:
  static constexpr zInt32 kMaxSlots = 10;
  // 0 player marker, 1 goal ahead, 2 checkpoint ahead, 3 marker passed, 4 status icon A, 5 its
  // flash, 6 status icon B, 7 its blink, 8 slot, 9 slot flash.
  static constexpr zInt32 kPictureCount = 10;

  zCVhProgressBoard();
  // Positions are clamped to [0, 1].
  void SetProgress(zFloat fProgress);
  void SetGoal(zFloat fGoal);
  void SetCheckpoint(zInt32 iIndex, zFloat fPosition);
  void SetHexNuts(zFloat fAmount);
  void FlashIconA() { m_fFlashA = m_iMode == 1 ? 0.25f : 0.5f; }
  void BlinkIconB() { m_fFlashB = 1.0f; }
  // The next slot, wrapping at the mode's slot count, starts its flash.
  void NextSlot();
  // 10 slots in mode 0, 5 in mode 1, none otherwise.
  zInt32 GetSlotCount() const { return m_iMode == 0 ? 10 : (m_iMode == 1 ? 5 : 0); }

  // The board's slide and those of its three children, then the flashes run down (never the
  // current slot's).
  void Update(const zSTimePair& time) override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // The base Place, then the timer, hex-nut and cargo boards as children resting open at their
  // anchors, with their pictures; once: a second Place only moves the board.
  void Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) override;
  // The background, the markers on the track, the icons with their overlays, then the slots.
  void Draw(zSUIRenderContext* pContext) override;

  zCUIWindow* m_pToolTip = nullptr;
  zFloat m_fProgress = 0.0f;
  zFloat m_fGoal = 0.0f;
  zFloat m_afCheckpoints[3] = {0.0f, 0.0f, 0.0f};
  zFloat m_fFlashA = 0.0f;
  zFloat m_fFlashB = 0.0f;
  zInt32 m_iMode = 0;
  zInt32 m_iCurrentSlot = 0;
  zFloat m_afSlotFlashes[kMaxSlots] = {};
  zCResourceHandle m_ahPictures[kPictureCount];
  zCVhCargoBoard* m_pCargoBoard = nullptr;
  zCVhTimerBoard* m_pTimerBoard = nullptr;
  zCVhHexNutBoard* m_pHexNutBoard = nullptr;
};

// The player's profile panel: reputation stars per company row, the total reputation and the space
// credits. Made only through its meta class; nothing is shown without a player.
class zCVhStartMenuBoard : public zCVhBoard {
  Z_REFLECT_OBJECT(zCVhStartMenuBoard, zCVhBoard, 0xa5ecbf, concrete)

 public:
  static constexpr zInt32 kRows = 3;

  // 0 background, 1 reputation star, 2 row button, 3 its second picture, 4 footer.
  static constexpr zInt32 kPictureCount = 5;

  // The stars of row r: the reputation of the player's r-th level score, none without one.
  zUInt32 GetStarCount(zInt32 iRow) const;
  // The labels take the player's total reputation and credits.
  void Update(const zSTimePair& time) override;
  // Picture 0 as background, the base Place, then the row buttons, the two labels and the footer
  // picture; once: a second Place only moves the board.
  void Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) override;
  // The background, then with a player each row's stars.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhPlayer* m_pPlayer = nullptr;
  zCResourceHandle m_ahPictures[kPictureCount];
  zCUIPictureButton* m_apRowButtons[kRows] = {nullptr, nullptr, nullptr};
  zCUILabel* m_pReputationLabel = nullptr;
  zCUILabel* m_pCreditLabel = nullptr;
};
