#pragma once
// The run's score record: what a delivered run earned and the score sequence that shows it. At the
// start of the sequence the results are computed once (credits, rank, stars gained over the
// player's best, achievements) and written into the profile; the score screen reads them here and
// in the run's statistics. Its Continue slides the boards out and its release tears the sequence
// down. Its class record has no class-id operation: the registry finds it by its id, nothing saves
// it.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zAudioModule.h"

class zCGoCptMusic;
class zCUIWindow;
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

  // The screen shown and the sequence started, with the run's callback of its closing.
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

  // The state of the sequence; none outside it.
  zFnState m_pfnState = nullptr;
  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhRunManager* m_pRunManager = nullptr;
  // Set while the sequence runs.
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
  // The music the sequence plays; not owned.
  zCGoCptMusic* m_pMusic = nullptr;
  // The handles of the two score sounds.
  zSSoundHandle m_aoScoreSounds[2];

  // The score screen the run builds with its windows; not owned.
  zCUIWindow* m_pScreen = nullptr;
  zSCallback m_oOnClose;
};
