/*
 * Moves, draws and fills the HUD's sliding boards. Each board's m_oPanel holds its slide: Place
 * sets it up from the board's size, Open and Close set its target, and Update steps it, moves the
 * window and plays the sounds. Boards that extend Update, Draw or Place run the base version as
 * part of their own. The progress board makes its timer, hex nut and cargo children on its first
 * Place and steps them from its own Update. Size, HUD manager and pictures therefore have to be
 * set before Place.
 */
#include "game/hud/zVhBoard.h"

#include "game/hud/zVhButton.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/components/zGoCptSound.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/ui/zUIChildCreators.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"

#include <cassert>
#include <cmath>

zCString zVhFormatTime(zFloat fSeconds) {
  zCString text;
  // Infinity has to be caught first: fmod of it is NaN, which has no digits.
  if (std::isinf(fSeconds) && fSeconds > 0.0f) {
    text.Assign("99:59");
    return text;
  }
  // Negative and NaN times read as nothing elapsed.
  const zFloat t = fSeconds >= 0.0f ? fSeconds : 0.0f;
  // Each digit from the float remainder the previous one left.
  const zFloat r1 = std::fmod(t, 600.0f), r2 = std::fmod(r1, 60.0f), r3 = std::fmod(r2, 10.0f);
  zFormatBraces("{0}{1}:{2}{3}", text, zSaturateToInt32(std::floor(t / 600.0f)),
                zSaturateToInt32(std::floor(r1 / 60.0f)), zSaturateToInt32(std::floor(r2 / 10.0f)),
                zSaturateToInt32(r3));
  return text;
}

zCVhBoard::zCVhBoard() {
  SetMargins(0);
  // The creator gives the size, and the slide moves by it: children never resize the board.
  SetAutoWidth(false);
  SetAutoHeight(false);
}

void zCVhBoard::SetTitle(const zCStringView& title) {
  zCUIWindow::SetTitle(title);
  // The label exists only once Build has run; a title set earlier waits in the window and is
  // copied by Build.
  if (m_pTitleLabel) m_pTitleLabel->SetTitle(title);
}

void zCVhBoard::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (m_pHudManager) m_pHudManager->MarkInputTaken();
}

namespace {

// True when the picture can be drawn. An empty handle is a picture the owner left out; one whose
// texture did not load is told once (by the texture's file) and skipped.
bool BoardPictureReady(const zCResourceHandle& texture) {
  const zCTexture* pTexture = zTextureOf(texture);
  if (pTexture && pTexture->IsLoaded()) return true;
  if (pTexture)
    pTexture->GetRef().FailUnresolved();
  else if (texture.m_pOwner)
    texture.m_pOwner->FailUnresolved();
  return false;
}

}  // namespace

// The array reference makes the compiler insist on exactly five names, given in the order of the
// button's m_arPictures.
void zVhSetButtonStatePictures(zCVhButton& button, const char* const (&pictures)[5]) {
  for (zUInt32 i = 0; i < 5; ++i) {
    zCTResourceRef<zCTexture>& picture = button.m_arPictures[i];
    picture = zCTResourceRef<zCTexture>("White"_zl, zCStringView::FromSz(pictures[i]));
    // Loads the texture with the UI flags at once, so a picture that fails is reported during
    // set-up.
    picture.GetHandle() = zVhBoardPicture(zCStringView::FromSz(pictures[i]));
  }
}

zCResourceHandle zVhBoardPicture(const zCStringView& stream) {
  const zCResourceRef ref("White"_zl, stream, zCTexture::GetStaticMetaClass());
  zCResourceHandle handle;
  zGetTexture(handle, ref, zTEXTURE_UI_FLAGS);
  const zCTexture* pTexture = zTextureOf(handle);
  if (!pTexture || !pTexture->IsLoaded()) ref.FailUnresolved();
  // Returned even when the load failed: drawing tests the handle again and skips it, and
  // ScaledPictureSize gives it a size of 0.
  return handle;
}

void zCVhBoard::Draw(zSUIRenderContext* pContext) {
  // DrawPicture adds the window origin back, so the background lands on the content origin. With
  // origin (100, 50) and content origin (104, 54) the inset is (4, 4).
  const zCInt2 inset(pContext->m_i2ContentOrigin.m_iX - pContext->m_i2Origin.m_iX,
                     pContext->m_i2ContentOrigin.m_iY - pContext->m_i2Origin.m_iY);
  DrawPicture(pContext, m_hBackground, inset, zCInt2(GetClientWidth(), GetClientHeight()), GetEffectiveOpacity());
}

void zCVhBoard::DrawPicture(zSUIRenderContext* pContext, const zCResourceHandle& texture, const zCInt2& position,
                            const zCInt2& size, zFloat fAlpha) {
  if (!BoardPictureReady(texture)) return;
  // Positions are relative to the board's origin and already scaled; the picture is stretched to
  // the given size, whatever the texture measures.
  const zCVec2 at(zFloat(pContext->m_i2Origin.m_iX + position.m_iX), zFloat(pContext->m_i2Origin.m_iY + position.m_iY));
  zDraw2dTexturePart(pContext->m_oDraw, at, texture, zCVec2(at.m_fX + zFloat(size.m_iX), at.m_fY + zFloat(size.m_iY)),
                     zCColor(1.0f, 1.0f, 1.0f, fAlpha));
}

zInt32 zCVhBoard::ScaleRounded(zFloat fValue) const {
  assert(m_pHudManager);
  // Where asserts are compiled out, a board without a manager works in unscaled units instead of
  // dereferencing null.
  return m_pHudManager ? m_pHudManager->ScaleRounded(fValue) : zSaturateToInt32(fValue);
}

zCInt2 zCVhBoard::ScaleTruncated(const zCInt2& size) const {
  assert(m_pHudManager);
  return m_pHudManager ? m_pHudManager->ScaleSizeTruncated(size) : size;
}

zCInt2 zCVhBoard::ScaledPictureSize(const zCResourceHandle& texture) const {
  // Has to precede the lines below, which use the texture pointer without a test of their own.
  if (!BoardPictureReady(texture)) return zCInt2(0, 0);
  const zCTexture* pTexture = zTextureOf(texture);
  return ScaleTruncated(zCInt2(zInt32(pTexture->GetWidth()), zInt32(pTexture->GetHeight())));
}

zCUILabel* zCVhBoard::AddLabel(const zCInt2& position, const zCInt2& size, const zCTResourceRef<zCFont>& font,
                               const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign) {
  return zVhAddHudLabel(this, position, size, font, colour, iHAlign, iVAlign);
}

void zCVhBoard::PlaySound(zCGoCptSound* pSound) {
  // A null sound simply leaves the board silent, as when it was built without a library.
  if (pSound) pSound->Play();
}

void zCVhBoard::Update(const zSTimePair& time) {
  // Read before the step, because the opened sound belongs to the one step that completes the
  // slide; a panel already open beforehand plays nothing.
  const bool bWasOpen = m_oPanel.IsOpen();
  SetPosition(m_oPanel.Step(time));
  if (!bWasOpen && m_oPanel.IsOpen()) PlaySound(m_pOpenedSound);
  // The first step away from the open end clears the open flag: once per closing.
  if (bWasOpen && !m_oPanel.m_bTargetOpen) PlaySound(m_pClosingSound);
}

void zCVhBoard::Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) {
  // Setup is given the current width and height, so a board resized later needs another Place for
  // its slide to match.
  SetPosition(m_oPanel.Setup(bStartOpen, zCInt2(GetWidth(), GetHeight()), kSlideSpeed, anchor, iDirection, kSlideAcc,
                             kSlideBrake));
}

void zCVhBoard::Build(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen, const zCInt2& titlePosition,
                      const zCInt2& titleSize, const zCTResourceRef<zCFont>& font, const zCColor& textColour) {
  Place(anchor, iDirection, bStartOpen);
  m_pTitleLabel = AddLabel(titlePosition, titleSize, font, textColour, 1, 1);
  if (!m_sTitle.IsEmpty()) m_pTitleLabel->SetTitle(m_sTitle);
}

void zCVhBoard::Open(bool bImmediately) {
  // Without bImmediately only the target changes, and the following Updates do the sliding; a
  // board halfway through closing can be turned round this way.
  m_oPanel.m_bTargetOpen = true;
  if (!bImmediately) return;
  m_oPanel.SnapOpen();
  // The snap changes only the panel, so the window is moved here rather than waiting for the next
  // Update.
  SetPosition(m_oPanel.ComputePosition());
}

void zCVhBoard::Close(bool bImmediately) {
  m_oPanel.m_bTargetOpen = false;
  if (!bImmediately) return;
  m_oPanel.SnapClosed();
  // As in Open, the window has to follow the snapped panel at once.
  SetPosition(m_oPanel.ComputePosition());
}

void zCVhTimerBoard::SetTime(zFloat fSeconds) {
  const zInt32 iSecond = zSaturateToInt32(fSeconds);
  // The title is formatted only when the whole second changes, which keeps a call on each frame
  // cheap.
  if (iSecond == m_iLastSecond) return;
  m_iLastSecond = iSecond;
  SetTitle(zVhFormatTime(fSeconds));
}

void zCVhHexNutBoard::Update(const zSTimePair& time) {
  zCVhBoard::Update(time);
  // Scaled by the frame time, so the count runs at the same speed at any frame rate.
  const zFloat fStep = kCountSpeed * time.m_fDt;
  // The last step lands on the target instead of passing it, or the number would swing around it:
  // shown 9.5, target 10 and a step of 2 give 10.
  if (m_fShown < m_fTarget)
    m_fShown = m_fShown + fStep >= m_fTarget ? m_fTarget : m_fShown + fStep;
  else if (m_fShown > m_fTarget)
    m_fShown = m_fShown - fStep <= m_fTarget ? m_fTarget : m_fShown - fStep;
  const zInt32 iShown = zSaturateToInt32(m_fShown);
  // Fractions move on each update, but the title is rebuilt only for a new whole number.
  if (iShown == m_iLastShown) return;
  m_iLastShown = iShown;
  zCString title;
  zFormatBraces("{0}", title, iShown);
  SetTitle(title);
}

void zCVhCargoBoard::SetCargo(zInt32 iFilled, zInt32 iCapacity) {
  // Layout reads both values at the next draw, so they are stored ahead of the return below.
  m_iFilled = iFilled;
  m_iCapacity = iCapacity;
  const zInt32 iSum = iFilled + iCapacity;
  if (iSum == m_iLastSum) return;
  m_iLastSum = iSum;
  zCString title;
  // Pads to two digits: 7 reads "07" and 12 reads "12".
  zFormatBraces(iFilled < 10 ? "0{0}" : "{0}", title, iFilled);
  SetTitle(title);
}

zUInt32 zCVhCargoBoard::Layout(zSContainer (&out)[kRows * kColumns]) const {
  // Limits the count to the size of the output array; a larger capacity shows a full grid, a
  // negative one shows nothing.
  const zInt32 iCount = m_iCapacity < 0 ? 0 : (m_iCapacity > kRows * kColumns ? kRows * kColumns : m_iCapacity);
  for (zInt32 i = 0; i < iCount; ++i) {
    const zInt32 row = i / kColumns, column = i % kColumns;
    // Fills row by row: the first container sits at (14, 51) and the one at row 1, column 1 at
    // (40, 71), both before scaling.
    out[i].m_i2Position = ScaleRounded(zCInt2(26 * column + 14, 20 * row + 51));
    // The first m_iFilled places are lit, so a fill above the capacity lights them all.
    out[i].m_bLit = i < m_iFilled;
  }
  return zUInt32(iCount);
}

void zCVhCargoBoard::Draw(zSUIRenderContext* pContext) {
  zCVhBoard::Draw(pContext);
  zSContainer containers[kRows * kColumns];
  const zUInt32 uCount = Layout(containers);
  if (uCount == 0) return;
  // The unlit picture's size serves both, so the lit one covers it exactly.
  const zCInt2 size = ScaledPictureSize(m_hUnlit);
  const zFloat fAlpha = GetEffectiveOpacity();
  for (zUInt32 i = 0; i < uCount; ++i) {
    DrawPicture(pContext, m_hUnlit, containers[i].m_i2Position, size, fAlpha);
    if (containers[i].m_bLit) DrawPicture(pContext, m_hLit, containers[i].m_i2Position, size, fAlpha);
  }
}

namespace {

// NaN fails both comparisons and comes back unchanged.
zFloat ClampUnit(zFloat f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// A flash running down by dt, stopping at 0.
void RunDown(zFloat& fFlash, zFloat fDt) {
  // A flash set to 1 lasts one second and ends at exactly 0, even when the last frame is longer
  // than what remains.
  if (fFlash > 0.0f) fFlash = fFlash > fDt ? fFlash - fDt : 0.0f;
}

}  // namespace

zCVhProgressBoard::zCVhProgressBoard() { SetClipping(false); }

void zCVhProgressBoard::SetProgress(zFloat fProgress) { m_fProgress = ClampUnit(fProgress); }
void zCVhProgressBoard::SetGoal(zFloat fGoal) { m_fGoal = ClampUnit(fGoal); }

void zCVhProgressBoard::SetCheckpoint(zInt32 iIndex, zFloat fPosition) {
  // An index outside 0 to 2 is ignored. A position clamped to 1 hides the checkpoint, because Draw
  // skips it.
  if (iIndex >= 0 && iIndex < 3) m_afCheckpoints[iIndex] = ClampUnit(fPosition);
}

void zCVhProgressBoard::SetHexNuts(zFloat fAmount) {
  // Sets only the target, which the child then counts towards; before the first Place there is no
  // child and the amount is dropped.
  if (m_pHexNutBoard) m_pHexNutBoard->SetTarget(fAmount);
}

void zCVhProgressBoard::NextSlot() {
  const zInt32 iCount = GetSlotCount();
  // With three slots the index goes 0, 1, 2, 0; the test for no slots also avoids a remainder by
  // zero.
  m_iCurrentSlot = iCount > 0 ? (m_iCurrentSlot + 1) % iCount : 0;
  m_afSlotFlashes[m_iCurrentSlot] = 1.0f;
}

void zCVhProgressBoard::Update(const zSTimePair& time) {
  zCVhBoard::Update(time);
  // The children get their time from here, and are null until the first Place.
  if (m_pCargoBoard) m_pCargoBoard->Update(time);
  if (m_pTimerBoard) m_pTimerBoard->Update(time);
  if (m_pHexNutBoard) m_pHexNutBoard->Update(time);
  RunDown(m_fFlashA, time.m_fDt);
  RunDown(m_fFlashB, time.m_fDt);
  // The current slot is left out, so it stays at full strength until NextSlot moves on and lets it
  // fade.
  for (zInt32 i = 0; i < GetSlotCount(); ++i)
    if (i != m_iCurrentSlot) RunDown(m_afSlotFlashes[i], time.m_fDt);
}

void zCVhProgressBoard::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCVhBoard::RouteMouse(iX, iY, pMouse);
  if (!m_pToolTip) return;
  m_pToolTip->SetVisible(true, false);
  m_pToolTip->BringToFront();
  const zCInt2 screen = GetScreenPosition();
  const zFloat fScale = m_pHudManager ? m_pHudManager->GetUIScale() : 1.0f;
  // Follows the pointer sideways but stays above the board: at scale 1, a board at (100, 900), a
  // pointer at x 50 and a tip 40 high give (150, 853).
  m_pToolTip->SetPosition(screen.m_iX + iX,
                          screen.m_iY - zSaturateToInt32(7.0f * fScale) - m_pToolTip->GetHeight());
  m_pToolTip->ClampToParent(false);
}

void zCVhProgressBoard::OnMouseLeave() {
  zCVhBoard::OnMouseLeave();
  if (m_pToolTip) m_pToolTip->SetVisible(false, false);
}

namespace {

// A child board of the progress board: sized, attached and built resting open at its anchor, the
// HUD's text colour in its title label, aligned left and to the bottom.
template <class TBoard>
TBoard* AddProgressChild(zCVhProgressBoard& parent, zCVhGameUiManager* pHud, const zCInt2& size,
                         const zCInt2& anchor, const zCInt2& titlePosition, const zCInt2& titleSize, zUInt32 uFontSlot,
                         bool bClipTitle) {
  TBoard* pBoard = new TBoard();
  zCUIWindow::SetParent(pBoard, &parent);
  pBoard->SetHudManager(pHud);
  // The size must be set before Build, whose Place passes it to the slide.
  pBoard->SetSizeRaw(size.m_iX, size.m_iY);
  static const zCTResourceRef<zCFont> s_rNoFont;
  pBoard->Build(anchor, 1, true, titlePosition, titleSize, pHud ? pHud->GetFont(uFontSlot) : s_rNoFont,
                zCVhBoard::kTextColour);
  // The label is made by Build, centred, so the alignment can be changed only after it.
  pBoard->m_pTitleLabel->SetHAlign(0);
  pBoard->m_pTitleLabel->SetVAlign(2);
  if (!bClipTitle) pBoard->m_pTitleLabel->SetClipping(false);
  return pBoard;
}

}  // namespace

void zCVhProgressBoard::Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) {
  zCVhBoard::Place(anchor, iDirection, bStartOpen);
  // One existing child shows that the set was made already; a later Place then only sets up the
  // board's own slide and adds no duplicates.
  if (m_pTimerBoard || m_pHexNutBoard || m_pCargoBoard) return;
  const zCResourceHandle timer = zVhBoardPicture("UI\\NewPanel\\filet-timer.png"_zl);
  m_pTimerBoard = AddProgressChild<zCVhTimerBoard>(*this, m_pHudManager, ScaledPictureSize(timer),
                                                   ScaleRounded(zCInt2(2072, 0)), ScaleRounded(zCInt2(21, 0)),
                                                   ScaleTruncated(zCInt2(84, 97)), 2, true);
  m_pTimerBoard->SetBackground(timer);
  const zCResourceHandle hexNuts = zVhBoardPicture("UI\\NewPanel\\filet-boulon.png"_zl);
  m_pHexNutBoard = AddProgressChild<zCVhHexNutBoard>(*this, m_pHudManager, ScaledPictureSize(hexNuts),
                                                     ScaleRounded(zCInt2(920, 0)), ScaleRounded(zCInt2(92, 41)),
                                                     ScaleTruncated(zCInt2(169, 60)), 1, false);
  m_pHexNutBoard->SetBackground(hexNuts);
  // This board gets no background, so its size is given in numbers instead of being taken from a
  // picture.
  m_pCargoBoard = AddProgressChild<zCVhCargoBoard>(*this, m_pHudManager, ScaleTruncated(zCInt2(220, 146)),
                                                   ScaleRounded(zCInt2(1196, 0)), ScaleRounded(zCInt2(154, 41)),
                                                   ScaleTruncated(zCInt2(55, 60)), 1, false);
  m_pCargoBoard->SetLitPicture(zVhBoardPicture("UI\\NewPanel\\container-light.png"_zl));
  m_pCargoBoard->SetUnlitPicture(zVhBoardPicture("UI\\NewPanel\\container.png"_zl));
}

void zCVhProgressBoard::Draw(zSUIRenderContext* pContext) {
  zCVhBoard::Draw(pContext);
  const zFloat fAlpha = GetEffectiveOpacity();
  // The markers share the player marker's rectangle, centred on their place on the track.
  const zCInt2 marker = ScaledPictureSize(m_ahPictures[0]);
  const zInt32 iTrackStart = ScaleTruncated(zCInt2(1452, 0)).m_iX;
  const zFloat fTrackLength = zFloat(ScaleTruncated(zCInt2(593, 0)).m_iX);
  const auto markerAt = [&](zFloat fPosition) {
    // At scale 1 with a marker 40 wide, position 0 gives 1452 - 20 = 1432 and position 1 gives
    // 1452 + 593 - 20 = 2025.
    return zCInt2(iTrackStart + zSaturateToInt32(fTrackLength * fPosition) - marker.m_iX / 2, 0);
  };
  // Drawn first, so checkpoint and goal markers cover the player's where they meet.
  DrawPicture(pContext, m_ahPictures[0], markerAt(m_fProgress), marker, fAlpha);
  for (zFloat fCheckpoint : m_afCheckpoints) {
    if (fCheckpoint >= 1.0f) continue;
    // Picture 3 marks a checkpoint that has been passed; a progress exactly on it still counts as
    // not passed.
    DrawPicture(pContext, m_ahPictures[m_fProgress <= fCheckpoint ? 2 : 3], markerAt(fCheckpoint), marker, fAlpha);
  }
  DrawPicture(pContext, m_ahPictures[m_fProgress <= m_fGoal ? 1 : 3], markerAt(m_fGoal), marker, fAlpha);

  // An overlay's alpha is its flash alone: the board's fade does not dim it.
  if (m_iMode != 2) {
    const zCInt2 at = ScaleRounded(zCInt2(175, 0)), size = ScaledPictureSize(m_ahPictures[4]);
    DrawPicture(pContext, m_ahPictures[4], at, size, fAlpha);
    DrawPicture(pContext, m_ahPictures[5], at, size, 2.0f * m_fFlashA);
  }
  if (m_iMode == 0) {
    const zCInt2 at = ScaleRounded(zCInt2(67, 0)), size = ScaledPictureSize(m_ahPictures[6]);
    DrawPicture(pContext, m_ahPictures[6], at, size, fAlpha);
    // The remainder makes the overlay pulse every half second while the flash runs down: 1.25 and
    // 0.75 both leave 0.25 and so an alpha of 0.5.
    DrawPicture(pContext, m_ahPictures[7], at, size, 2.0f * std::fmod(m_fFlashB, 0.5f));
  }
  const zInt32 iSlots = GetSlotCount();
  if (iSlots == 0) return;
  const zCInt2 slot = ScaledPictureSize(m_ahPictures[8]);
  for (zInt32 i = 0; i < iSlots; ++i) {
    // Made whole before scaling: slot 0 starts at 2282 and slot 2 at 2333.
    const zCInt2 at(ScaleRounded(zFloat(zSaturateToInt32(25.5f * zFloat(i) + 2282.0f))), 0);
    DrawPicture(pContext, m_ahPictures[8], at, slot, fAlpha);
    DrawPicture(pContext, m_ahPictures[9], at, slot, m_afSlotFlashes[i]);
  }
}

zUInt32 zCVhStartMenuBoard::GetStarCount(zInt32 iRow) const {
  // The sign is tested before the cast, which would turn a negative row into a huge index. Rows
  // beyond the score list have no stars.
  if (!m_pPlayer || iRow < 0 || zUInt(iRow) >= m_pPlayer->m_aoLevelScore.GetCount()) return 0;
  return m_pPlayer->m_aoLevelScore[zUInt(iRow)].m_uReputation;
}

void zCVhStartMenuBoard::Update(const zSTimePair& time) {
  zCVhBoard::Update(time);
  if (!m_pPlayer) return;
  zCString text;
  if (m_pReputationLabel) {
    zFormatBraces("{0} ", text, m_pPlayer->GetReputation());
    m_pReputationLabel->SetTitle(text);
  }
  if (m_pCreditLabel) {
    // The string still holds the reputation text when that label exists.
    text.Clear();
    zFormatBraces("{0} ", text, m_pPlayer->m_uSpaceCredit);
    m_pCreditLabel->SetTitle(text);
  }
}

void zCVhStartMenuBoard::Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) {
  SetBackground(m_ahPictures[0]);
  zCVhBoard::Place(anchor, iDirection, bStartOpen);
  // The reputation label doubles as the sign that the children exist, so placing the board again
  // adds none.
  if (m_pReputationLabel) return;
  const zCInt2 rowSize = ScaledPictureSize(m_ahPictures[2]);
  for (zInt32 r = 0; r < kRows; ++r) {
    // Buttons and footer are given the pictures as they are now, so m_ahPictures must be filled
    // before the first Place.
    zCUIPictureButton* pButton = zCreateUIPictureButton(m_ahPictures[2], this);
    pButton->m_hPictureHover = m_ahPictures[3];
    // Rows are 201 units apart: 94, 295, 496 and so on, before scaling.
    pButton->SetPosition(ScaleRounded(zCInt2(156, 94 + 201 * r)));
    pButton->SetSizeRaw(rowSize.m_iX, rowSize.m_iY);
    m_apRowButtons[r] = pButton;
  }
  static const zCTResourceRef<zCFont> s_rNoFont;
  const zCTResourceRef<zCFont>& font = m_pHudManager ? m_pHudManager->GetFont(0) : s_rNoFont;
  m_pReputationLabel = AddLabel(ScaleRounded(zCInt2(444, 844)), ScaleTruncated(zCInt2(67, 45)), font, kTextColour, 0, 2);
  m_pCreditLabel = AddLabel(ScaleRounded(zCInt2(97, 844)), ScaleTruncated(zCInt2(212, 45)), font, kTextColour, 0, 2);
  zCUIPicture* pFooter = zCreateUIPicture(m_ahPictures[4], this);
  pFooter->SetPosition(ScaleRounded(zCInt2(72, 689)));
  const zCInt2 footer = ScaledPictureSize(m_ahPictures[4]);
  pFooter->SetSizeRaw(footer.m_iX, footer.m_iY);
}

void zCVhStartMenuBoard::Draw(zSUIRenderContext* pContext) {
  zCVhBoard::Draw(pContext);
  if (!m_pPlayer) return;
  const zCInt2 star = ScaledPictureSize(m_ahPictures[1]);
  const zFloat fAlpha = GetEffectiveOpacity();
  for (zInt32 r = 0; r < kRows; ++r) {
    const zUInt32 uStars = GetStarCount(r);
    // Uses the same 201 step as the row buttons, so the stars stay lined up with them. The third
    // star of row 1 lies at (386, 232) before scaling.
    const zInt32 y = ScaleRounded(zFloat(31 + 201 * r));
    for (zUInt32 j = 0; j < uStars; ++j)
      DrawPicture(pContext, m_ahPictures[1], zCInt2(ScaleRounded(zFloat(250 + 68 * zInt32(j))), y), star, fAlpha);
  }
}
