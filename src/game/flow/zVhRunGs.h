#pragma once
// The run state: plays one mission. Here: what it does when the pause or credits state above it
// closes, and the openers that push the pause state from the run's buttons.

#include "common/files/zResource.h"
#include "engine/app/zGameState.h"

struct zSUIActionEvent;

class zCUIWindow;
class zCVhGameScene;
class zCVhPauseMenuGs;
class zCVhPlayer;

// The intro skipped from the pause state: a profile that has not gone past the intro gets the two
// hex kinds the intro would have given and moves on to the campaign, and is saved.
void zVhRecordSkippedIntro(zCVhPlayer& player);

class zCVhRunGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhRunGs, zIGameState, 0x295cef5, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  ~zCVhRunGs() override;

  // The panel; the pusher has set the mission and its levels.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;

  // Reads the outcome of a closing pause or credits state, while it is still linked.
  void OnPoppingChild(const zSTimePair* pTime) override;

  // The pause openers, by the run-screen button that calls them.
  void OpenPauseRestartable();
  void OpenPause();
  void OpenPauseIntro();
  void OpenLogbookEntry(zInt32 iEntry);
  void OpenLogbookList();
  void OpenHelpBookEntry(zInt32 iEntry);
  void RequestRestart() { m_bRestartRequest = 1; }
  void RequestClose() { m_bDone = 1; }

  zCVhGameScene* m_pGameScene = nullptr;
  zInt32 m_iMissionIndex = -1;
  // The mission's levels: its own, the back scene's (the intro's own backdrop in the intro) and the
  // front scene's.
  zCResourceRefPath m_rMissionLevel;
  zCResourceRefPath m_rBackgroundLevel;
  zCResourceRefPath m_rIntroBackgroundLevel;
  zCResourceRefPath m_rForegroundLevel;
  zUInt8 m_bIntroRun = 0;    // the mission is the intro (mission type 0)
  zUInt8 m_bCreditsRun = 0;  // the mission rolls the credits (mission type 3)
  zUInt8 m_bRestartRequest = 0;
  zCUIWindow* m_pPanel = nullptr;  // owned

 private:
  // The stand-in panel: the pause (with the intro's skip in the intro) and the end of the run.
  void OnPauseButton(zSUIActionEvent*) { OpenPauseIntro(); }
  void OnEndRunButton(zSUIActionEvent*) { RequestClose(); }

  zCVhPlayer* Player() const;
  // A new pause state with the run's scene, pushed once the caller has set its flags.
  zCVhPauseMenuGs& NewPause(bool bRestartAllowed);
  void Push(zCVhPauseMenuGs& pause);
  // Whether the pause may restart the mission from a logbook or help-book button: until the run
  // phases exist no phase forbids it.
  bool BookPauseMayRestart() const { return true; }
};
