#pragma once
// The run's score record: what a delivered run earned and the score sequence that shows it. Once
// the ship has flown on after the win, the score board and the player panel are built and the
// results computed once (credits, rank, stars gained over the player's best, achievements) and
// written into the profile; the sequence's states then reveal the stars and count the credits from
// the figures kept here. Its Continue slides the boards out and its release tears the sequence
// down. Its class record has no class-id operation: the registry finds it by its id, nothing saves
// it.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zAudioModule.h"
#include "engine/game/zMemberCallback.h"

class zCGoCptMusic;
class zCUILabel;
class zCUIPicture;
class zCUIWindow;
class zCVhBlinkPicture;
class zCVhBoard;
class zCVhButton;
class zCVhLibraryGo;
class zCVhRunManager;
struct zSUIEvent;

class zCVhRunScore {
  Z_REFLECT(zCVhRunScore, zCNullClass, 0x2c9794f, concrete)

 public:
  using zSCallback = zSTCallback<void(zInt32)>;
  // A state of the score sequence: event 0 enter, 1 leave, 2 update.
  using zFnState = void (zCVhRunScore::*)(zUInt32 uEvent, const zSTimePair* pTime);

  // The library's two score sounds the sequence plays into the record's handles: the loop while the
  // figures count, then its end.
  static constexpr zInt32 kScoreLoopSound = 22;
  static constexpr zInt32 kScoreEndSound = 23;
  // Results the achievements look at.
  static constexpr zUInt32 kBestRankAchievement = 1;
  static constexpr zUInt32 kReputationAchievement = 3;
  static constexpr zUInt32 kReputationForAchievement = 150;

  // Label "Run Score", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunScore() = default;
  zCVhRunScore(const zCVhRunScore&) = delete;
  zCVhRunScore& operator=(const zCVhRunScore&) = delete;

  // A screen of its own (m_pScreen) shown at once, with the callback its Continue calls while no
  // score board is built; the run state plays the sequence (Start) instead.
  void Show(const zSCallback& onClose);
  // The screen hidden, the callback cleared.
  void Hide();
  bool IsShown() const { return m_bScoreShown; }
  // The "Main_Continue" button: the score board and the player panel slide out. Until the score
  // sequence builds its boards, the screen without them tells the run at once (once).
  void OnContinue(zSUIEvent*);

  // The run's results, computed once at the start of the sequence from the run manager's statistics,
  // profile, player ship and mission; the profile gains the credits and the best rank only for a
  // mission of a company. Nothing without a run manager.
  void ComputeResults();
  // The score screen's name for the same.
  void CommitResult() { ComputeResults(); }
  // The sequence torn down: its state left, the player ship's gauges hidden, the boards destroyed
  // (those that were built), the music and the score sounds stopped, the run's cinematic flag
  // cleared.
  void Release();

  // The end of a won run: the controls frozen, the end music, the end cinematic from its beginning
  // (neither while its player is held nor again when it plays once), the run back at normal speed,
  // every hex of the player ship told, then the wait before the score screen.
  void Start();
  // Once a frame while the sequence runs: the state, the two boards' slides, the ship flying on
  // along the track, the second cinematic once both are idle, and once the shown score board has
  // closed again, the exit callback queued (on every such frame: the run's handler is idempotent).
  void Update(const zSTimePair& time);

  // The states, by event (0 enter, 1 leave, 2 update).
  void WaitBeforeScore(zUInt32 uEvent, const zSTimePair* pTime);
  void OpenScoreBoard(zUInt32 uEvent, const zSTimePair* pTime);
  void OpenPlayerPanel(zUInt32 uEvent, const zSTimePair* pTime);
  void RevealStars(zUInt32 uEvent, const zSTimePair* pTime);
  void CountCredits(zUInt32 uEvent, const zSTimePair* pTime);
  void StateIdle(zUInt32, const zSTimePair*) {}
  // The old state left, the new one entered; nothing when it is already the state.
  void SetState(zFnState pfnState, const zSTimePair* pTime);
  // A library sound by name, flat, once; nothing without a library.
  void PlayScoreSound(const zCStringView& name);

  // The wait after the run is won, in seconds: the score opens once the time is past it.
  static constexpr zFloat kWaitBeforeScore = 8.0f;
  // One star every so many seconds, and the credits' count-up.
  static constexpr zFloat kStarStep = 0.3f;
  static constexpr zFloat kCreditCountTime = 2.0f;

  // The state of the sequence; none outside it.
  zFnState m_pfnState = nullptr;
  zFloat m_fStateTime = 0.0f;
  // Set by Start: the sequence runs.
  bool m_bActive = false;
  // Queued on the scene's deferred calls once the shown score board has closed; the run state sets
  // it.
  zCMemberCallback m_oExitCallback;
  // The calendar seconds of the tracking number; null reads the system's clock.
  using zFnCalendarClock = zInt64 (*)();
  zFnCalendarClock m_pfnCalendarClock = nullptr;
  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhRunManager* m_pRunManager = nullptr;
  // Set once the score board has been built and opened (or the screen shown).
  bool m_bScoreShown = false;

  // The results, 0 until computed: the player's reputation and space credits before this run's
  // result, the rank (0 to 5 stars), the stars gained over the mission's best, the credits earned,
  // and the figures the screen counts up from.
  zUInt32 m_uReputationBefore = 0;
  zUInt32 m_uStarCount = 0;
  zUInt32 m_uNewStars = 0;
  zUInt32 m_uStarsShown = 0;
  zUInt32 m_uCreditsBefore = 0;
  zUInt32 m_uCreditGain = 0;
  zFloat m_fCreditsShown = 0.0f;

  // The score sequence's boards and button (owned once built; null before).
  zCVhBoard* m_pScoreBoard = nullptr;
  zCVhButton* m_pContinueButton = nullptr;
  zCVhBoard* m_pPlayerPanel = nullptr;
  // The widgets of the score board the states animate or a reader checks; the board owns them, the
  // zones own the tool tips.
  zCUILabel* m_apDeliveryValues[3] = {};
  zCVhBlinkPicture* m_apStars[5] = {};
  zCUIWindow* m_pReputationToolTip = nullptr;
  zCUILabel* m_apReputationLines[5] = {};
  zCTArray<zCUIPicture*> m_apCells;
  zCUIPicture* m_apCargoStars[2] = {};
  zCUIPicture* m_apSpeedStars[2] = {};
  zCUILabel* m_pCargoLabel = nullptr;
  zCUILabel* m_pSpeedLabel = nullptr;
  zCUIWindow* m_pCreditToolTip = nullptr;
  zCUILabel* m_apCreditLines[3] = {};
  zCUILabel* m_pGainLabel = nullptr;
  // Each credit group's row, by its "name (credit value) x count" label.
  zCUILabel* m_apGroupRows[3] = {};
  zCUILabel* m_pRankRowLabel = nullptr;
  zCUILabel* m_pRatioLabel = nullptr;
  // The player panel's figures.
  zCUILabel* m_pReputationLabel = nullptr;
  zCUILabel* m_pCreditLabel = nullptr;
  // The music the sequence plays; not owned.
  zCGoCptMusic* m_pMusic = nullptr;
  // The handles of the two score sounds.
  zSSoundHandle m_aoScoreSounds[2];

  // A screen shown by Show; not owned.
  zCUIWindow* m_pScreen = nullptr;
  zSCallback m_oOnClose;
};
