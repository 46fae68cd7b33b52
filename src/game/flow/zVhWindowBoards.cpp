/*
 * Builds boards that slide in over a host window, puts a window into one, and opens a board only
 * when a whole list of them is closed. The caller keeps the list and repeats the opening request
 * until it takes effect.
 */
#include "game/flow/zVhWindowBoards.h"

#include "game/flow/zVhMenuWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zVhLibraryGo.h"

namespace {

// The library's door sounds: the board is heard when it has opened and when it starts to close.
constexpr zInt32 kDoorOutSound = 16;
constexpr zInt32 kDoorGoSound = 15;

}  // namespace

zCVhBoard* zVhBuildWindowBoard(zCVhGameUiManager& hud, zCUIWindow* pHost, const zCStringView& picture,
                               zCVhLibraryGo* pLibrary) {
  zCVhBoard* pBoard = zCVhBoard::New();
  pBoard->SetHudManager(&hud);
  zCUIWindow::SetParent(pBoard, pHost);
  const zCResourceHandle texture = zVhLoadMenuPicture(picture);
  pBoard->SetBackground(texture);
  const zCInt2 size = zVhScaledPictureSize(hud, texture);
  // Must come before Place, which hands the board's size to the slide; the anchor needs it too.
  pBoard->SetSize(size);
  const zCInt2 hostSize = pHost ? zCInt2(pHost->GetWidth(), pHost->GetHeight()) : zCInt2(0, 0);
  // A host of 1920 x 1080 and a board of 800 x 600 give (560, 480).
  const zCInt2 anchor(zInt32(zFloat(hostSize.m_iX - size.m_iX) * 0.5f), hostSize.m_iY - size.m_iY);
  pBoard->Place(anchor, zCVhPanelAnim::kDown, false);
  if (pLibrary) {
    pBoard->SetOpenedSound(pLibrary->GetSoundCpt(kDoorOutSound));
    pBoard->SetClosingSound(pLibrary->GetSoundCpt(kDoorGoSound));
  }
  return pBoard;
}

void zVhHostInBoard(zCVhGameUiManager& hud, zCVhBoard* pBoard, zCUIWindow* pWindow) {
  if (!pWindow) return;
  zCUIWindow::SetParent(pWindow, pBoard);
  pWindow->SetPosition(zVhUiPosition(hud, 80, 64));
}

bool zVhBoardsClosed(zCVhBoard* const* apBoards, zUInt32 uCount) {
  for (zUInt32 i = 0; i < uCount; ++i)
    if (apBoards[i] && !apBoards[i]->IsClosed()) return false;
  return true;
}

void zVhOpenBoardWhenOthersClosed(zCVhBoard* pBoard, zCVhBoard* const* apBoards, zUInt32 uCount) {
  // While another board is still sliding away nothing is remembered, so the caller has to ask
  // again on a later update.
  if (pBoard && !pBoard->m_oPanel.m_bTargetOpen && zVhBoardsClosed(apBoards, uCount)) pBoard->Open(false);
}
