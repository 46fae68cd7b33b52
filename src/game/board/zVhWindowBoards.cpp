/*
 * Builds boards backed by a picture and decides when one may open. zVhBuildWindowBoard adds a
 * resting place and door sounds to what zVhNewPictureBoard makes, and zVhHostInBoard puts a window
 * inside. The opening rule queues nothing: while a listed board is out the request is dropped, so
 * the caller has to repeat it.
 */
#include "game/board/zVhWindowBoards.h"

#include "engine/app/zGameState.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zVhLibraryGo.h"

zCVhBoard* zVhNewPictureBoard(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& picture,
                              zCVhLibraryGo* pLibrary, zInt32 iOpenedSound, zInt32 iClosingSound) {
  zCVhBoard* pBoard = zCVhBoard::New();
  pBoard->SetHudManager(&hud);
  zCUIWindow::SetParent(pBoard, pParent);
  const zCResourceHandle texture = zVhLoadMenuPicture(picture);
  pBoard->SetBackground(texture);
  pBoard->SetSize(zVhScaledPictureSize(hud, texture));
  if (pLibrary) {
    pBoard->SetOpenedSound(pLibrary->GetSoundCpt(iOpenedSound));
    pBoard->SetClosingSound(pLibrary->GetSoundCpt(iClosingSound));
  }
  return pBoard;
}

zCVhBoard* zVhBuildWindowBoard(zCVhGameUiManager& hud, zCUIWindow* pHost, const zCStringView& picture,
                               zCVhLibraryGo* pLibrary) {
  zCVhBoard* pBoard = zVhNewPictureBoard(hud, pHost, picture, pLibrary, kVhDoorOutSound, kVhDoorGoSound);
  const zCInt2 hostSize = pHost ? zCInt2(pHost->GetWidth(), pHost->GetHeight()) : zCInt2(0, 0);
  // The cast truncates: a host 1920 wide and a board 1001 wide give 459.5, so x is 459. Without a
  // host both sizes are 0 and the anchor turns negative.
  const zCInt2 anchor(zInt32(zFloat(hostSize.m_iX - pBoard->GetWidth()) * 0.5f), hostSize.m_iY - pBoard->GetHeight());
  pBoard->Place(anchor, zCVhPanelAnim::kDown, false);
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
  // A board already heading open is skipped, so repeated calls do not ask it again.
  if (pBoard && !pBoard->m_oPanel.m_bTargetOpen && zVhBoardsClosed(apBoards, uCount)) pBoard->Open(false);
}
