#include "game/flow/zVhRunGs.h"

#include "common/reflection/zMetaClass.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGameScene.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhPlayer.h"
#include "game/flow/zVhStandInPanel.h"
#include "game/run/zVhRunManager.h"

namespace {

// The hex kinds the intro unlocks, and the new-game states around it.
constexpr zUInt32 kIntroHexKinds[] = {4, 19};
constexpr zUInt32 kNewGameIntroDone = 2;
constexpr zUInt32 kNewGamePastIntro = 3;

}  // namespace

void zVhRecordSkippedIntro(zCVhPlayer& player) {
  if (player.m_uNewGameState >= kNewGamePastIntro) return;
  for (zUInt32 uKind : kIntroHexKinds) player.m_aoShipHexUnlock[uKind].m_bUnlocked = true;
  player.m_uNewGameState = kNewGameIntroDone;
  player.Save();
}

void zCVhRunGs::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Run Gs"_zl); }

zCVhRunGs::~zCVhRunGs() { zVhDestroyStandInPanel(m_pPanel); }

void zCVhRunGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_pPanel = zVhNewStandInPanel(*this, 64, 160);
  zVhAddStandInButton(m_pPanel, "Pause"_zl, zVhStandInAction<&zCVhRunGs::OnPauseButton>(this));
  zVhAddStandInButton(m_pPanel, "End run"_zl, zVhStandInAction<&zCVhRunGs::OnEndRunButton>(this));
}

void zCVhRunGs::OnDeactivate(const zSTimePair* pTime) {
  zVhDestroyStandInPanel(m_pPanel);
  zIGameState::OnDeactivate(pTime);
}

zCVhPlayer* zCVhRunGs::Player() const { return m_pGameScene ? m_pGameScene->GetRunManager().m_pPlayer : nullptr; }

void zCVhRunGs::OnPoppingChild(const zSTimePair*) {
  if (auto* pPause = dynamic_cast<zCVhPauseMenuGs*>(m_pChild)) {
    if (pPause->m_bQuitRequest) {
      m_bDone = 1;
    } else if (pPause->m_bRestartRequest) {
      if (!pPause->m_bIntroRun) {
        m_bRestartRequest = 1;
        return;
      }
      if (zCVhPlayer* pPlayer = Player()) zVhRecordSkippedIntro(*pPlayer);
      m_bDone = 1;
    }
  } else if (dynamic_cast<zCVhCreditsGs*>(m_pChild)) {
    m_bDone = 1;
  }
}

zCVhPauseMenuGs& zCVhRunGs::NewPause(bool bRestartAllowed) {
  auto* pPause = static_cast<zCVhPauseMenuGs*>(zNewInstance(*zCVhPauseMenuGs::GetStaticMetaClass()));
  pPause->m_pGameScene = m_pGameScene;
  pPause->m_bRestartAllowed = bRestartAllowed;
  return *pPause;
}

void zCVhRunGs::Push(zCVhPauseMenuGs& pause) { PushState(&kZeroTimePair, &pause); }

void zCVhRunGs::OpenPauseRestartable() { Push(NewPause(true)); }

void zCVhRunGs::OpenPause() { Push(NewPause(false)); }

void zCVhRunGs::OpenPauseIntro() {
  zCVhPauseMenuGs& pause = NewPause(false);
  pause.m_bIntroRun = m_bIntroRun;
  Push(pause);
}

void zCVhRunGs::OpenLogbookEntry(zInt32 iEntry) {
  zCVhPauseMenuGs& pause = NewPause(BookPauseMayRestart());
  pause.m_bOpenLogbook = 1;
  pause.m_iLogbookPageKind = kVhLogbookEntryPage;
  pause.m_iLogbookEntry = iEntry;
  Push(pause);
}

void zCVhRunGs::OpenLogbookList() {
  zCVhPauseMenuGs& pause = NewPause(BookPauseMayRestart());
  pause.m_bOpenLogbook = 1;
  pause.m_iLogbookPageKind = zCVhPauseMenuGs::kLogbookListPage;
  Push(pause);
}

void zCVhRunGs::OpenHelpBookEntry(zInt32 iEntry) {
  zCVhPauseMenuGs& pause = NewPause(BookPauseMayRestart());
  pause.m_bOpenHelpBook = 1;
  pause.m_iHelpBookEntry = iEntry;
  Push(pause);
}
