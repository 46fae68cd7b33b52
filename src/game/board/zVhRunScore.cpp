/*
 * Computes what a won run earned and shows it through a small state machine. Start puts the run on
 * hold and enters the wait; from then on Update hands each frame's time to the current state, and
 * the states move on through SetState: score board, player panel, stars, credits, idle. Opening
 * the score board also commits the results, and the later states read the figures kept in the
 * record. Once OnContinue has closed the boards, Update queues the exit callback, and Release ends
 * the sequence. Show and Hide serve a separate screen without the sequence.
 */
#include "game/board/zVhRunScore.h"

#include "common/reflection/zMetaClass.h"
#include "common/core/zFormatBraces.h"
#include "engine/app/zEngine.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/board/zVhScoreScreen.h"
#include "game/kit/zVhFixedTexts.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The speed credit ratios have three entries: a run that never got a speed class (3) earns at the
// slowest class's ratio.
constexpr zUInt32 kSlowestRatioClass = 2;
// The rank keeps class 3 apart from class 2, unlike the credit ratio: class 3 earns no speed
// stars, class 2 earns one.
constexpr zUInt32 kSlowestRankClass = 3;

// Mission-bound achievements: the mission's number and its achievement.
constexpr zUInt32 kMissionAchievement = 5;
constexpr zUInt32 kMissionForAchievement = 15;
constexpr zUInt32 kRichCargoAchievement = 23;
constexpr zFloat kRichCargoRatio = 1.5f;
constexpr zUInt32 kHuntAchievement = 26;
constexpr zUInt32 kHuntMission = 21;
constexpr zUInt64 kHuntKills = 200;
constexpr zUInt32 kPirateAchievement = 27;
constexpr zUInt32 kPirateMission = 25;
constexpr zUInt32 kPirateKills = 25;
constexpr zUInt32 kBuilderAchievement = 28;
constexpr zUInt32 kBuilderMission = 28;
constexpr zUInt32 kBuilderHexes = 10;

// The credits a cargo worth earns at the ratio, truncated toward zero; a product outside the
// unsigned range (a ratio below 0, or too large) is held at its nearest end.
zUInt32 CreditsAt(zUInt32 uWorth, zFloat fRatio) {
  const zFloat product = zFloat(uWorth) * fRatio;
  if (!(product > 0.0f)) return 0;
  // The bound is 2 to the power 32, which a float holds exactly, while the largest zUInt32 would
  // round up to it. Converting a product at or above it would be undefined, so it is caught first.
  // In range, a worth of 150 at a ratio of 1.25 gives 187.5 and pays 187.
  if (product >= 4294967296.0f) return std::numeric_limits<zUInt32>::max();
  return zUInt32(product);
}

// Delivered over nominal; 0 / 0 is not a number, so that every test on it fails.
zFloat CargoRatio(zUInt32 uHeld, zUInt32 uNominal) {
  if (uNominal == 0)
    return uHeld == 0 ? std::numeric_limits<zFloat>::quiet_NaN() : std::numeric_limits<zFloat>::infinity();
  // Dividing as doubles keeps both 32-bit integers exact until the final rounding to zFloat.
  return zFloat(double(uHeld) / double(uNominal));
}

// The first mission of the delivery campaign and the achievement its win gives.
constexpr zInt32 kFirstDeliveryType = 1;
constexpr zUInt32 kFirstDeliveryIndex = 1;
constexpr zUInt32 kFirstDeliveryAchievement = 0;

// The library's two fixed cinematics: the end of the run, then what follows it.
constexpr zInt32 kScoreEndCinematic = 0;
constexpr zInt32 kScoreAfterCinematic = 1;

// These numbers are the event values described in the header. Release passes the leave event as a
// plain 1, so the numbering must stay in step with it.
constexpr zUInt32 kScoreEnter = 0;
constexpr zUInt32 kScoreLeave = 1;
constexpr zUInt32 kScoreUpdate = 2;

zCString ScoreFigure(zUInt64 value) {
  zCString out;
  zFormatBraces("{0}", out, value);
  return out;
}

}  // namespace

void zCVhRunScore::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Score"_zl);
  meta->SetVersion(1, 0);
}

void zCVhRunScore::Show(const zSCallback& onClose) {
  m_oOnClose = onClose;
  m_bScoreShown = true;
  if (m_pScreen) m_pScreen->SetVisibleNow(true);
}

void zCVhRunScore::Hide() {
  m_bScoreShown = false;
  m_oOnClose = zSCallback();
  if (m_pScreen) m_pScreen->SetVisibleNow(false);
}

// With a board present this only starts the closing; the exit callback follows from Update once
// the score board has finished sliding. The stored close callback is used only when neither board
// exists.
void zCVhRunScore::OnContinue(zSUIEvent*) {
  if (m_pScoreBoard || m_pPlayerPanel) {
    for (zCVhBoard* pBoard : {m_pScoreBoard, m_pPlayerPanel})
      if (pBoard) pBoard->Close(false);
    return;
  }
  if (!m_bScoreShown) return;
  // The callback is copied and cleared before the call, so a second click cannot fire it again and
  // the callee may set a new one through Show.
  const zSCallback onClose = m_oOnClose;
  m_oOnClose = zSCallback();
  onClose.InvokeIfSet(0);
}

// A company mission's credits are added to the profile on each call, so this must run once per
// run.
void zCVhRunScore::ComputeResults() {
  zCVhRunManager* run = m_pRunManager;
  zCVhPlayer* player = run ? run->m_pPlayer : nullptr;
  zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (run ? run->m_pLibrary : nullptr);
  // Leaving here keeps the figures of the record as they were, so the sequence can still run,
  // showing those values.
  if (!player || !library) return;
  zCVhRunData& data = run->m_oRunData;
  const zCVhShip* ship = run->m_pPlayerShip;

  // The mission: none for an index outside the library's list, and then nothing of the profile's
  // mission records is read or written.
  const zInt32 index = run->m_iMissionIndex;
  const zUInt32 missionCount = library->m_apMissionData.GetCount();
  // The sign is tested before the cast; otherwise an index of -1 would turn into a very large
  // unsigned one.
  const zCVhMissionDataGo* mission = index >= 0 && zUInt32(index) < missionCount ? library->m_apMissionData[zUInt32(index)] : nullptr;
  // A company index of -1 means no company. The mission then still gets a rank and credits to
  // show, but neither is written to the profile.
  const bool company = mission && mission->m_iCompanyIndex != -1;
  // Whether the current mission is the first of the list numbered n.
  auto isMission = [&](zUInt32 n) {
    if (!mission) return false;
    for (zUInt32 i = 0; i < missionCount; ++i) {
      const zCVhMissionDataGo* m = library->m_apMissionData[i];
      // The search stops at the first entry with the number, so a later mission that repeats the
      // number does not count as a match.
      if (m && m->m_uMissionIndex == n) return i == zUInt32(index);
    }
    return false;
  };

  // Both figures are taken before any write to the profile, because the panel counts up from them.
  m_uReputationBefore = player->GetReputation();
  m_uCreditsBefore = player->m_uSpaceCredit;

  // Only hexes that still hold cargo pay their credits.
  zUInt32 worth = 0;
  if (ship) {
    for (const zCVhShipHex* hex : ship->m_apCargoHexes)
      if (hex->GetCargoValue() != 0) worth += hex->GetSpaceCreditValue();
  }
  // The class is capped at 2 to stay inside the three ratios, so class 3 is paid like class 2.
  const zUInt32 credits = CreditsAt(worth, library->m_afSpeedCreditRatio[std::min(data.m_uSpeedClass, kSlowestRatioClass)]);
  if (company) player->m_uSpaceCredit += credits;
  data.m_uCredits = credits;
  m_uCreditGain = credits;
  m_fCreditsShown = 0.0f;

  const zFloat q = CargoRatio(ship ? zUInt32(ship->SumCargoValue()) : 0, data.m_uContainerCapacity);
  // Speed gives up to three stars and cargo up to two. Class 0 with 100 of 100 delivered gives 3 +
  // 1 + 1 = 5; class 2 with 60 of 100 gives 1 + 0 + 1 = 2. When nothing was held and nothing was
  // nominal, both cargo tests fail and only speed counts.
  const zUInt32 rank = kSlowestRankClass - std::min(data.m_uSpeedClass, kSlowestRankClass) + (q >= 1.0f ? 1 : 0) +
                       (q >= 0.5f ? 1 : 0);
  m_uStarCount = rank;
  m_uStarsShown = 0;

  if (mission) {
    const zUInt32 best = player->GetLevelReputation(zUInt32(index));
    // The stored best is replaced only by a higher rank. With a best of 2 and a rank of 4, two
    // stars are new; an equal or lower rank leaves the record alone.
    if (best < rank) {
      m_uNewStars = rank - best;
      if (company) player->SetLevelReputation(zUInt32(index), rank);
    }
  }
  data.m_uRank = rank;

  const zUInt32* counters = data.m_auCounters;
  if (rank == 5) run->CompleteAchievement(kBestRankAchievement);
  // The reputation is read again here, after the level's record was written, so that stars won in
  // this run can count.
  if (player->GetReputation() >= kReputationForAchievement) run->CompleteAchievement(kReputationAchievement);
  if (isMission(kMissionForAchievement)) run->CompleteAchievement(kMissionAchievement);
  // Reached from 150 delivered for a nominal 100. Any cargo against a nominal of 0 also passes,
  // since its ratio is infinite.
  if (q >= kRichCargoRatio) run->CompleteAchievement(kRichCargoAchievement);
  // The two counters are added in 64 bits so that the sum cannot wrap. 150 pirates and 50 other
  // hostiles make exactly 200, which is enough.
  if (isMission(kHuntMission) &&
      zUInt64(counters[zCVhRunData::kPiratesDestroyed]) + counters[zCVhRunData::kHostileEntitiesDestroyed] >= kHuntKills)
    run->CompleteAchievement(kHuntAchievement);
  if (isMission(kPirateMission) && counters[zCVhRunData::kPiratesDestroyed] >= kPirateKills)
    run->CompleteAchievement(kPirateAchievement);
  if (isMission(kBuilderMission) && ship && ship->CountActiveHexes() >= kBuilderHexes)
    run->CompleteAchievement(kBuilderAchievement);
}

void zCVhRunScore::Release() {
  // The state gets its leave event while the record is still whole, which lets CountCredits stop
  // its loop. Clearing the pointer afterwards means a second Release does not send the event
  // again.
  if (m_pfnState) {
    const zSTimePair zero{0.0f, 0.0f};
    (this->*m_pfnState)(1, &zero);
    m_pfnState = nullptr;
  }
  m_bActive = false;
  zCVhRunManager* run = m_pRunManager;
  // An exit callback may still be waiting in the scene's queue; it is dropped so that it does not
  // run after the teardown.
  if (run && run->m_pScene) zDropMemberCalls(run->m_pScene->m_oDeferredCalls, m_oExitCallback);
  if (run && run->m_pPlayerShip) run->m_pPlayerShip->m_bShowHexGauges = false;
  // A run state left before its score screen was built has no boards to destroy.
  if (m_pScoreBoard) {
    m_pScoreBoard->Close(false);
    delete m_pScoreBoard;
    m_pScoreBoard = nullptr;
    // The button lives on the board.
    m_pContinueButton = nullptr;
  }
  delete m_pPlayerPanel;
  m_pPlayerPanel = nullptr;
  // What the boards held went with them.
  for (zCUILabel*& label : m_apDeliveryValues) label = nullptr;
  for (zCVhBlinkPicture*& star : m_apStars) star = nullptr;
  for (zCUILabel*& label : m_apReputationLines) label = nullptr;
  for (zCUILabel*& label : m_apCreditLines) label = nullptr;
  for (zCUIPicture*& picture : m_apCargoStars) picture = nullptr;
  for (zCUIPicture*& picture : m_apSpeedStars) picture = nullptr;
  for (zCUILabel*& label : m_apGroupRows) label = nullptr;
  m_apCells.Clear();
  // These pointed at widgets owned by the boards and their zones. Cleared, they make the null
  // tests in the states hold if a sequence runs again.
  m_pReputationToolTip = m_pCreditToolTip = nullptr;
  m_pCargoLabel = m_pSpeedLabel = m_pGainLabel = m_pRankRowLabel = m_pRatioLabel = nullptr;
  m_pReputationLabel = m_pCreditLabel = nullptr;
  if (m_pMusic && m_pMusic->IsPlaying()) m_pMusic->Stop();
  m_bScoreShown = false;
  for (zSSoundHandle& sound : m_aoScoreSounds) {
    if (!sound.IsPlaying()) continue;
    sound.Stop();
    sound.Release();
  }
  if (run) run->m_bHold = false;
}

void zCVhRunScore::SetState(zFnState pfnState, const zSTimePair* pTime) {
  // Because the same state is ignored, a state cannot be restarted by setting it again.
  if (m_pfnState == pfnState) return;
  if (m_pfnState) (this->*m_pfnState)(kScoreLeave, pTime);
  // The pointer changes between the two events: leave runs with the old state still set, and enter
  // with the new one, so an enter handler may itself switch further.
  m_pfnState = pfnState;
  if (m_pfnState) (this->*m_pfnState)(kScoreEnter, pTime);
}

void zCVhRunScore::Start() {
  m_bActive = true;
  zCVhRunManager* run = m_pRunManager;
  zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (run ? run->m_pLibrary : nullptr);
  if (run) {
    // Only a zCVhPlayerShip takes the end-of-run call; for another kind of ship the cast gives
    // null and the step is skipped.
    if (auto* pShip = dynamic_cast<zCVhPlayerShip*>(run->m_pPlayerShip)) pShip->PostPlayerCall(zCVhPlayerShip::kEndRunCall);
    if (run->m_pCamera) run->m_pCamera->m_bEndOfRun = true;
  }
  if (m_pMusic) m_pMusic->Play();
  // The end cinematic starts over from its beginning even when a level left it playing.
  if (zCCinematicGo* pEnd = library ? library->GetCinematicGo(kScoreEndCinematic) : nullptr) {
    const zIEngine* engine = zGetEngine();
    pEnd->m_oCinematicCpt.Restart(engine ? engine->m_oTime : kZeroTimePair);
  }
  if (run) {
    // The hold lasts until Release clears it.
    run->m_bHold = true;
    run->m_bSlowMotion = false;
    run->SetTimeFactor(1.0f, false);
    if (zCVhShip* ship = run->m_pPlayerShip)
      for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
        hex->EndOfRun();
    const zInt32 index = run->m_iMissionIndex;
    const zCVhMissionDataGo* mission = library && index >= 0 && zUInt32(index) < library->m_apMissionData.GetCount()
                                           ? library->m_apMissionData[zUInt32(index)]
                                           : nullptr;
    // Both the type and the number must match. The achievement is given as the sequence starts,
    // before the results exist, so it does not depend on the rank.
    if (mission && mission->m_iMissionType == kFirstDeliveryType && mission->m_uMissionIndex == kFirstDeliveryIndex)
      run->CompleteAchievement(kFirstDeliveryAchievement);
  }
  // Cleared first because SetState ignores the current state: a restart during the wait would
  // otherwise keep its old elapsed time.
  m_pfnState = nullptr;
  SetState(&zCVhRunScore::WaitBeforeScore, &kZeroTimePair);
}

void zCVhRunScore::Update(const zSTimePair& time) {
  if (!m_bActive) return;
  // The state runs before the boards, so a board it opens in this frame also gets its first update
  // in this frame.
  if (m_pfnState) (this->*m_pfnState)(kScoreUpdate, &time);
  if (m_pScoreBoard) m_pScoreBoard->Update(time);
  if (m_pPlayerPanel) m_pPlayerPanel->Update(time);
  zCVhRunManager* run = m_pRunManager;
  if (run && run->m_pTrack) {
    const zFloat speed = run->m_pPlayerShip ? run->m_pPlayerShip->m_fSpeedRatio : 0.0f;
    // The track moves by speed times frame time, from wherever it stands. Without a ship the speed
    // is 0 and the position is passed back unchanged.
    run->m_pTrack->Advance(run->m_pTrack->m_fTrackPos + speed * time.m_fDt, time);
  }
  zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (run ? run->m_pLibrary : nullptr);
  zCCinematicGo* pEnd = library ? library->GetCinematicGo(kScoreEndCinematic) : nullptr;
  zCCinematicGo* pAfter = library ? library->GetCinematicGo(kScoreAfterCinematic) : nullptr;
  if (pEnd && pAfter && !pEnd->Sc_IsPlayingCinematic() && !pAfter->Sc_IsPlayingCinematic()) pAfter->PlayOnce();
  // Closed after Continue, not the board that has not started to open yet.
  if (m_bScoreShown && m_pScoreBoard && m_pScoreBoard->IsClosed() && !m_pScoreBoard->m_oPanel.m_bTargetOpen) {
    // The shown flag stays set here, so this branch runs again on later frames until Release or
    // Hide clears it.
    m_pScoreBoard->SetVisibleNow(false);
    zCGameScene* scene = run ? run->m_pScene : nullptr;
    if (scene && m_oExitCallback.IsSet()) zPostMemberCall(scene->m_oDeferredCalls, m_oExitCallback, static_cast<void*>(nullptr));
  }
}

void zCVhRunScore::WaitBeforeScore(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kScoreEnter) {
    m_fStateTime = 0.0f;
  } else if (uEvent == kScoreUpdate) {
    m_fStateTime += pTime ? pTime->m_fDt : 0.0f;
    // The test is strict, so a time of exactly 8 seconds waits one more frame. The board's enter
    // event then runs within this same call.
    if (m_fStateTime > kWaitBeforeScore) SetState(&zCVhRunScore::OpenScoreBoard, pTime);
  }
}

void zCVhRunScore::OpenScoreBoard(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kScoreEnter) {
    zVhBuildScoreScreen(*this);
    // The panel shows the figures from before the commit: it is built first.
    zVhBuildPlayerPanel(*this);
    CommitResult();
    m_bScoreShown = true;
    if (m_pScoreBoard) {
      m_pScoreBoard->SetVisibleNow(true);
      m_pScoreBoard->Open(false);
    }
  } else if (uEvent == kScoreUpdate) {
    // A missing board counts as open, so the sequence goes on instead of stalling here; the player
    // panel below follows the same rule.
    if (!m_pScoreBoard || m_pScoreBoard->IsOpen()) SetState(&zCVhRunScore::OpenPlayerPanel, pTime);
  }
}

void zCVhRunScore::OpenPlayerPanel(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kScoreEnter) {
    if (m_pPlayerPanel) {
      m_pPlayerPanel->SetVisibleNow(true);
      m_pPlayerPanel->Open(false);
    }
  } else if (uEvent == kScoreUpdate) {
    if (!m_pPlayerPanel || m_pPlayerPanel->IsOpen()) SetState(&zCVhRunScore::RevealStars, pTime);
  }
}

void zCVhRunScore::PlayScoreSound(const zCStringView& name) {
  zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (m_pRunManager ? m_pRunManager->m_pLibrary : nullptr);
  if (library) library->PlaySoundComponent(name);
}

void zCVhRunScore::RevealStars(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kScoreEnter) {
    m_fStateTime = 0.0f;
    return;
  }
  if (uEvent != kScoreUpdate) return;
  m_fStateTime += pTime ? pTime->m_fDt : 0.0f;
  if (!(m_fStateTime > kStarStep)) return;
  // The stars held before come first; m_uNewStars never exceeds the count the commit gave.
  const zUInt32 oldStars = m_uStarCount - std::min(m_uNewStars, m_uStarCount);
  if (m_uStarsShown < m_uStarCount && m_uStarsShown < 5) {
    // Subtracting the step instead of zeroing the time keeps the remainder, so the pace does not
    // drift with the frame rate. At most one star appears per update, even after a long frame.
    m_fStateTime -= kStarStep;
    if (zCVhBlinkPicture* star = m_apStars[m_uStarsShown]) star->SetVisibleFaded(true);
    PlayScoreSound(m_uStarsShown >= oldStars ? "eUI_Score_StarNew"_zl : "eUI_Score_Star"_zl);
    ++m_uStarsShown;
    // The reputation rises only with new stars: with 2 old and 2 new stars and 10 before the run,
    // it stays at 10 for the first two, then shows 11 and 12.
    const zUInt32 risen = m_uStarsShown > oldStars ? m_uStarsShown - oldStars : 0;
    if (m_pReputationLabel) m_pReputationLabel->SetTitle(ScoreFigure(zUInt64(m_uReputationBefore) + risen));
    return;
  }
  // Reached one more step after the last earned star, or after the first step when none was
  // earned. The places left over fade in together.
  for (zUInt32 i = m_uStarsShown; i < 5; ++i)
    if (m_apStars[i]) m_apStars[i]->SetVisibleFaded(true);
  m_uStarsShown = 5;
  // Five stars get the high closing sound, three or four the middle one, and fewer the low one.
  PlayScoreSound(m_uStarCount >= 5 ? "eUI_Score_StarEndHigh"_zl
                                   : (m_uStarCount >= 3 ? "eUI_Score_StarEndMid"_zl : "eUI_Score_StarEndLow"_zl));
  SetState(&zCVhRunScore::CountCredits, pTime);
}

void zCVhRunScore::CountCredits(zUInt32 uEvent, const zSTimePair* pTime) {
  zSSoundHandle& loop = m_aoScoreSounds[0];
  if (uEvent == kScoreEnter) {
    m_fStateTime = 0.0f;
    zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (m_pRunManager ? m_pRunManager->m_pLibrary : nullptr);
    // Without a gain the loop stays silent, but the state still runs its full time.
    if (m_uCreditGain > 0 && library) {
      if (zCGoCptSound* sound = library->FindSoundComponent("eUI_Score_ScLoop"_zl)) sound->Play(&loop, -1);
    }
    return;
  }
  if (uEvent == kScoreLeave) {
    // Stopping on leave covers both the normal end of the count and a Release in the middle of it.
    if (loop.IsPlaying()) loop.Stop();
    return;
  }
  const zFloat dt = pTime ? pTime->m_fDt : 0.0f;
  m_fStateTime += dt;
  // Half the gain is added per second, so the full gain is reached at about 2 seconds, the length
  // of the count. For a gain of 300, one second shows 150.
  m_fCreditsShown += dt * zFloat(m_uCreditGain) * 0.5f;
  zUInt64 shown = m_fCreditsShown > 0.0f ? zUInt64(m_fCreditsShown) : 0;
  // Past the end the exact gain replaces the summed steps, so rounding cannot leave the last
  // figure short.
  if (m_fStateTime > kCreditCountTime) shown = m_uCreditGain;
  // Float steps may overshoot the gain by a little; the figure never passes it.
  shown = std::min<zUInt64>(shown, m_uCreditGain);
  if (m_pGainLabel) m_pGainLabel->SetTitle(zVhMakeGainText(shown));
  // The sum is made in 64 bits, so a large balance plus the gain does not wrap in the label.
  if (m_pCreditLabel) m_pCreditLabel->SetTitle(ScoreFigure(zUInt64(m_uCreditsBefore) + shown));
  if (m_fStateTime > kCreditCountTime) {
    if (m_uCreditGain > 0) PlayScoreSound("eUI_Score_ScEnd"_zl);
    // Moving to the idle state ends the updates of this one, so the closing sound plays once, and
    // its leave event stops the loop.
    SetState(&zCVhRunScore::StateIdle, pTime);
  }
}
