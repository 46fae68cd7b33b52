#include "game/run/zVhRunScore.h"

#include "common/reflection/zMetaClass.h"
#include "engine/components/zGoCptSound.h"
#include "engine/ui/zUIWindow.h"
#include "game/flow/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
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
  if (product >= 4294967296.0f) return std::numeric_limits<zUInt32>::max();
  return zUInt32(product);
}

// Delivered over nominal; 0 / 0 is not a number, so that every test on it fails.
zFloat CargoRatio(zUInt32 uHeld, zUInt32 uNominal) {
  if (uNominal == 0)
    return uHeld == 0 ? std::numeric_limits<zFloat>::quiet_NaN() : std::numeric_limits<zFloat>::infinity();
  return zFloat(double(uHeld) / double(uNominal));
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

void zCVhRunScore::OnContinue(zSUIEvent*) {
  if (m_pScoreBoard || m_pPlayerPanel) {
    for (zCVhBoard* pBoard : {m_pScoreBoard, m_pPlayerPanel})
      if (pBoard) pBoard->Close(false);
    return;
  }
  if (!m_bScoreShown) return;
  const zSCallback onClose = m_oOnClose;
  m_oOnClose = zSCallback();
  onClose.InvokeIfSet(0);
}

void zCVhRunScore::ComputeResults() {
  zCVhRunManager* run = m_pRunManager;
  zCVhPlayer* player = run ? run->m_pPlayer : nullptr;
  zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (run ? run->m_pLibrary : nullptr);
  if (!player || !library) return;
  zCVhRunData& data = run->m_oRunData;
  const zCVhShip* ship = run->m_pPlayerShip;

  // The mission: none for an index outside the library's list, and then nothing of the profile's
  // mission records is read or written.
  const zInt32 index = run->m_iMissionIndex;
  const zUInt32 missionCount = library->m_apMissionData.GetCount();
  const zCVhMissionDataGo* mission = index >= 0 && zUInt32(index) < missionCount ? library->m_apMissionData[zUInt32(index)] : nullptr;
  const bool company = mission && mission->m_iCompanyIndex != -1;
  // Whether the current mission is the first of the list numbered n.
  auto isMission = [&](zUInt32 n) {
    if (!mission) return false;
    for (zUInt32 i = 0; i < missionCount; ++i) {
      const zCVhMissionDataGo* m = library->m_apMissionData[i];
      if (m && m->m_uMissionIndex == n) return i == zUInt32(index);
    }
    return false;
  };

  m_uReputationBefore = player->GetReputation();
  m_uCreditsBefore = player->m_uSpaceCredit;

  // Only hexes that still hold cargo pay their credits.
  zUInt32 worth = 0;
  if (ship) {
    for (const zCVhShipHex* hex : ship->m_apCargoHexes)
      if (hex->GetCargoValue() != 0) worth += hex->GetSpaceCreditValue();
  }
  const zUInt32 credits = CreditsAt(worth, library->m_afSpeedCreditRatio[std::min(data.m_uSpeedClass, kSlowestRatioClass)]);
  if (company) player->m_uSpaceCredit += credits;
  data.m_uCredits = credits;
  m_uCreditGain = credits;
  m_fCreditsShown = 0.0f;

  const zFloat q = CargoRatio(ship ? zUInt32(ship->SumCargoValue()) : 0, data.m_uContainerCapacity);
  const zUInt32 rank = kSlowestRankClass - std::min(data.m_uSpeedClass, kSlowestRankClass) + (q >= 1.0f ? 1 : 0) +
                       (q >= 0.5f ? 1 : 0);
  m_uStarCount = rank;
  m_uStarsShown = 0;

  if (mission) {
    const zUInt32 best = player->GetLevelReputation(zUInt32(index));
    if (best < rank) {
      m_uNewStars = rank - best;
      if (company) player->SetLevelReputation(zUInt32(index), rank);
    }
  }
  data.m_uRank = rank;

  const zUInt32* counters = data.m_auCounters;
  if (rank == 5) run->CompleteAchievement(kBestRankAchievement);
  if (player->GetReputation() >= kReputationForAchievement) run->CompleteAchievement(kReputationAchievement);
  if (isMission(kMissionForAchievement)) run->CompleteAchievement(kMissionAchievement);
  if (q >= kRichCargoRatio) run->CompleteAchievement(kRichCargoAchievement);
  if (isMission(kHuntMission) &&
      zUInt64(counters[zCVhRunData::kPiratesDestroyed]) + counters[zCVhRunData::kHostileEntitiesDestroyed] >= kHuntKills)
    run->CompleteAchievement(kHuntAchievement);
  if (isMission(kPirateMission) && counters[zCVhRunData::kPiratesDestroyed] >= kPirateKills)
    run->CompleteAchievement(kPirateAchievement);
  if (isMission(kBuilderMission) && ship && ship->CountActiveHexes() >= kBuilderHexes)
    run->CompleteAchievement(kBuilderAchievement);
}

void zCVhRunScore::Release() {
  if (m_pfnState) {
    const zSTimePair zero{0.0f, 0.0f};
    (this->*m_pfnState)(1, &zero);
    m_pfnState = nullptr;
  }
  zCVhRunManager* run = m_pRunManager;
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
  if (m_pMusic && m_pMusic->IsPlaying()) m_pMusic->Stop();
  m_bScoreShown = false;
  for (zSSoundHandle& sound : m_aoScoreSounds) {
    if (!sound.IsPlaying()) continue;
    sound.Stop();
    sound.Release();
  }
  if (run) run->m_bHold = false;
}
