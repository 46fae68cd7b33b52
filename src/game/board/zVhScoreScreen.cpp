/*
 * Lays out the end of a run as two boards in the HUD's back layer: a score board with stars,
 * container cells, credits and a continue button, and a player card beside it. Small functions
 * without side effects derive the counts, credit groups and positions, and the two builders turn
 * those results into widgets. Both builders work on one run score: they read its managers and
 * store in it the widgets that are needed after the build. The score board has to be built first,
 * because the card takes its x from that board's width and is not built without it.
 */
#include "game/board/zVhScoreScreen.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zMd5.h"
#include "common/core/zRoutines.h"
#include "engine/ui/zUIWidgets.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/board/zVhWindowBoards.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/kit/zVhFixedTexts.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/board/zVhRunScore.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

// The menu keys the screen shows, by their place among the menu keys.
constexpr zUInt32 kScoreReputationKey = 9;
constexpr zUInt32 kScoreSpaceCreditKey = 10;
constexpr zUInt32 kScoreContinueKey = 22;
// First of three consecutive keys: the delivery rows add 0, 1 and 2 to it, so 159 and 160 are
// taken for the client and pilot captions.
constexpr zUInt32 kScoreTrackingIdKey = 158;
constexpr zUInt32 kScoreCompleteKey = 161;
// "Score_FastRankC", then B and A: by speed stars.
constexpr zUInt32 kScoreFastRankKeys = 167;
constexpr zUInt32 kScoreSafeRankKey = 170;
// "Score_Safe1", "Score_Safe2", "Score_Fast1", "Score_Fast2".
constexpr zUInt32 kScoreReputationLineKeys = 171;
// "Score_SpaceCreditCargo", "Score_SpaceCreditFast1", "Score_SpaceCreditFast2".
constexpr zUInt32 kScoreCreditLineKeys = 175;
// Name keys: the pilot, then the companies' bosses and names from 3 and 8.
constexpr zUInt32 kScorePilotName = 1;
constexpr zUInt32 kScoreBossNames = 3;
constexpr zUInt32 kScoreCompanyNames = 8;
// Bounds the logo table and both name ranges. With 5 companies the bosses use keys 3 to 7 and the
// names 8 to 12, so a larger count would make boss keys run into the company names.
constexpr zInt32 kScoreCompanyCount = 5;

constexpr zCColor kScoreWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr zCColor kScoreCyan{0.0f, 1.0f, 0.9294f, 1.0f};
constexpr zCColor kScoreRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zCColor kScoreGrey{0.7f, 0.7f, 0.7f, 1.0f};

template <class... Args>
zCString ScoreBraces(const zCStringView& pattern, const Args&... args) {
  const zCString text(pattern);
  zCString out;
  zFormatBraces(text.GetText(), out, args...);
  return out;
}

zCUIPicture* ScorePicture(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCResourceHandle& texture, zInt32 x, zInt32 y) {
  zCUIPicture* pPicture = zVhCreateMenuPicture(hud, texture, pParent);
  pPicture->SetPosition(zVhUiPosition(hud, x, y));
  return pPicture;
}

zCUIPicture* ScoreSizedPicture(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCResourceHandle& texture, zInt32 x,
                          zInt32 y, zInt32 w, zInt32 h) {
  zCUIPicture* pPicture = ScorePicture(hud, pParent, texture, x, y);
  pPicture->SetSize(zVhUiSize(hud, w, h));
  return pPicture;
}

// A group row names its kind, price and count in one phrase: broken before its count, the count
// reads as a line of its own. Wider than its box at the font the screen's height picks, the phrase
// is drawn smaller instead, as one line.
void ScoreOneLine(zCUILabel* pLabel) {
  const zCFont* pFont = pLabel ? pLabel->PeekFont() : nullptr;
  if (!pFont) return;
  zCVec2 measured;
  // Measured at scale 1, so the quotient below is directly the scale the label needs.
  zCFont::GetTextSize(pLabel->m_sTitle, *pFont, measured, 1.0f, -1);
  const zFloat width = zFloat(pLabel->GetClientWidth());
  // Rounded down to hundredths so that the scaled phrase never comes out wider than the box: 350
  // measured in a box of 288 gives 0.8228, cut to 0.82, and 350 x 0.82 = 287. The test against 0
  // keeps the division valid.
  if (measured.m_fX > width && measured.m_fX > 0.0f) pLabel->SetTextScale(std::floor(100.0f * width / measured.m_fX) / 100.0f);
}

// The rank time of a thrust ratio over the level's track.
zCString ScoreRankTime(const zCVhRunManager& run, const zCVhLibraryGo& library, const zCVhMissionDataGo* pMission,
                  zInt32 iRank) {
  // A missing track or mission counts as 0 here, and the text is still made from those zeros, so
  // the tooltip line exists in either case.
  const zFloat length = run.m_pTrack ? run.m_pTrack->m_fTrackLength : 0.0f;
  const zFloat thrust = pMission ? pMission->m_afTrackObjThrust[iRank] : 0.0f;
  return zVhRankTimeText(length, thrust, library.m_fZeroThrustSpeed, library.m_fTwiceSpeedThrust);
}

// Both callers lay the zone over the right end of a heading: it covers x 688 to 752 while the
// heading label runs from 96 to 768. The tooltip has to be built before, as the zone only refers
// to it.
void ScoreToolTipZone(zCVhGameUiManager& hud, zCUIWindow* pBoard, zCUIWindow* pToolTip, zInt32 x, zInt32 y) {
  zCVhToolTipZone* pZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(pZone, pBoard);
  pZone->SetPosition(zVhUiPosition(hud, x, y));
  pZone->SetSize(zVhUiSize(hud, 64, 64));
  pZone->SetToolTip(pToolTip);
  pZone->SetPlacement(zCVhToolTipZone::AboveRight);
}

// Null for an index outside the mission table. The score screen then has an empty mission name, no
// logo or delivery rows, and a previous reputation of 0.
const zCVhMissionDataGo* ScoreMission(const zCVhRunManager& run, const zCVhLibraryGo& library) {
  const zInt32 index = run.m_iMissionIndex;
  if (index < 0 || zUInt32(index) >= library.m_apMissionData.GetCount()) return nullptr;
  return library.m_apMissionData[zUInt32(index)];
}

}  // namespace

// Example: 7 containers for a capacity of 12 at speed rank 1 give a ratio of 0.583, 58 percent,
// one cargo star and one speed star, and 3 stars in total with the one for completion.
zSVhScoreCounts zVhScoreCounts(zUInt32 uCargo, zUInt32 uCapacity, zUInt32 uSpeedRank) {
  zSVhScoreCounts counts;
  counts.m_uCargo = uCargo;
  counts.m_uCapacity = uCapacity;
  if (uCapacity == 0)
    counts.m_fRatio = uCargo == 0 ? std::numeric_limits<zFloat>::quiet_NaN() : std::numeric_limits<zFloat>::infinity();
  else
    counts.m_fRatio = zFloat(double(uCargo) / double(uCapacity));
  // The percentage may pass 100: 15 containers for a capacity of 12 read 125. Only the cargo stars
  // stop growing at a ratio of 1.
  const zFloat percent = counts.m_fRatio * 100.0f;
  // Not a number reads 0 and endless the whole capacity, rather than whatever a cast would give.
  counts.m_iPercent = std::isnan(percent) ? 0 : (std::isinf(percent) ? 100 : zSaturateToInt32(zDouble(percent)));
  // Comparisons with not a number are false, so 0 / 0 falls through to 0 stars, while infinity
  // passes the first test and earns 2. The order matters too: the higher threshold has to be tried
  // first.
  counts.m_uCargoStars = counts.m_fRatio >= 1.0f ? 2 : (counts.m_fRatio >= 0.5f ? 1 : 0);
  // Held to 2 before the subtraction below, which is unsigned: a rank of 3 would otherwise wrap to
  // a huge star count instead of 0.
  counts.m_uRank = std::min<zUInt32>(uSpeedRank, 2);
  counts.m_uSpeedStars = 2 - counts.m_uRank;
  // The leading 1 is the star for completing the run, so the total lies between 1 and 5 and fits
  // the five big stars of the screen.
  counts.m_uTotalStars = 1 + counts.m_uCargoStars + counts.m_uSpeedStars;
  return counts;
}

// Cargo beyond the capacity still gets cells: 15 containers for a capacity of 12 build 15 cells,
// all full, and 20 containers stop at 18.
zUInt32 zVhScoreCells(zUInt32 uCargo, zUInt32 uCapacity) { return std::min(std::max(uCargo, uCapacity), kVhScoreCellCount); }

zCString zVhTrackingNumber(zInt64 iCalendarSeconds) {
  // The text is part of the result, since the digits are what gets hashed. Going through the
  // unsigned 64-bit type keeps negative times defined: -1 becomes "4294967295".
  const zCString seconds(zCFormattedText("%u", zUInt32(zUInt64(iCalendarSeconds) & 0xFFFFFFFFu)).GetText());
  zCMd5 md5;
  md5.Update(seconds.GetText(), seconds.GetLength());
  // An MD5 digest is 16 bytes, so 32 hex characters plus the terminator. Writing 0 at index 8 then
  // cuts the text to its first 8 characters.
  zCharA digest[33];
  md5.FinalHex(digest);
  digest[8] = 0;
  return zCString(digest);
}

// Counts hexes, not containers: a hex with any cargo adds 1 to its kind however much it holds.
// Kinds are told apart by the address of their settings, so two settings objects with equal values
// form two groups.
zCTArray<zSVhCreditGroup> zVhCreditGroups(const zCVhShip& ship) {
  zCTArray<zSVhCreditGroup> groups;
  for (const zCVhShipHex* pHex : ship.m_apCargoHexes) {
    const zCVhShipHexSettings* pKind = pHex ? pHex->m_pSettings : nullptr;
    if (!pKind || pHex->GetCargoValue() == 0 || pKind->m_uSpaceCreditValue == 0) continue;
    zSVhCreditGroup* pGroup = nullptr;
    // A kind has at most one group, so running on past the match cannot pick another. The pointer
    // is used before any append, which could move the groups in memory.
    for (zSVhCreditGroup& group : groups)
      if (group.m_pKind == pKind) pGroup = &group;
    if (pGroup)
      ++pGroup->m_uCount;
    else
      groups.Append(zSVhCreditGroup{pKind, 1});
  }
  return groups;
}

// Two hexes worth 200 and three worth 50 sum to 550. The sum runs in 64 bits and is held at the
// 32-bit maximum, so a huge total does not wrap to a small one. Each group needs a non-null kind,
// which zVhCreditGroups ensures.
zUInt32 zVhCreditSum(const zCTArray<zSVhCreditGroup>& groups) {
  zUInt64 sum = 0;
  for (const zSVhCreditGroup& group : groups) sum += zUInt64(group.m_uCount) * group.m_pKind->m_uSpaceCreditValue;
  return zUInt32(std::min<zUInt64>(sum, std::numeric_limits<zUInt32>::max()));
}

// Layer 1920, board 864 and panel 700 leave 356 free, so x is 864 + 178 = 1042. With a panel of
// 1061 the free space is -5, halved to -2, and x is 862.
zInt32 zVhPlayerPanelX(zInt32 iLayerWidth, zInt32 iBoardWidth, zInt32 iPanelWidth) {
  // C++ division truncates toward zero, as the placement wants for a negative free space.
  return iBoardWidth + (iLayerWidth - iPanelWidth - iBoardWidth) / 2;
}

// Needs a library as well as the run manager and the layer, and leaves the run score untouched
// without them. A missing ship, player, track or run play only turns the figures taken from it
// into zeros.
void zVhBuildScoreScreen(zCVhRunScore& score) {
  zCVhRunManager* pRun = score.m_pRunManager;
  // The run score's own library wins; the run manager's is the fallback.
  zCVhLibraryGo* pLibrary = score.m_pLibrary ? score.m_pLibrary : (pRun ? pRun->m_pLibrary : nullptr);
  if (!pRun || !pLibrary) return;
  zCVhGameUiManager& hud = pRun->m_oHudManager;
  zCUIWindow* pLayer = hud.GetLayer("BackLayer"_zl);
  if (!pLayer) return;
  const zCVhMissionDataGo* pMission = ScoreMission(*pRun, *pLibrary);
  const zCVhShip* pShip = pRun->m_pPlayerShip;

  const zCResourceHandle bigStar = zVhLoadMenuPicture("UI\\icon-profil-star-big.png"_zl);
  const zCResourceHandle bigStarOff = zVhLoadMenuPicture("UI\\icon-profil-star-big-off.png"_zl);
  const zCResourceHandle smallStar = zVhLoadMenuPicture("UI\\icon-profil-star.png"_zl);
  const zCResourceHandle smallStarOff = zVhLoadMenuPicture("UI\\icon-profil-star-off.png"_zl);

  // Its door sounds are found by name, so the board takes none by index from the library.
  zCVhBoard* pBoard = zVhNewPictureBoard(hud, pLayer, "UI\\ScoreScreen\\UI_ScoreScreen.png"_zl, nullptr, 0, 0);
  pBoard->SetTitle("ScoreBoard"_zl);
  pBoard->Place(zCInt2(0, 0), zCVhPanelAnim::kLeft, false);
  pBoard->SetOpenedSound(pLibrary->FindSoundComponent("eUI_DoorOut"_zl));
  pBoard->SetClosingSound(pLibrary->FindSoundComponent("eUI_DoorGo"_zl));
  pBoard->SetVisibleNow(false);
  score.m_pScoreBoard = pBoard;

  // The company: its logo and the delivery rows only for an index the tables have.
  const zInt32 company = pMission ? pMission->m_iCompanyIndex : -1;
  // This one test guards the logo table and the boss and company name keys, all of which are
  // indexed by the company.
  const bool known = company >= 0 && company < kScoreCompanyCount;
  if (known) {
    zCUIPicture* pLogo = ScorePicture(hud, pBoard, zVhCompanyLogoPictures[company].m_hResource, 296, 32);
    pLogo->SetColor(zCColor(1.0f, 1.0f, 1.0f, 0.6f));
    pLogo->SetTitle("Company Logo"_zl);
  }
  zCString missionName;
  if (pMission) missionName = const_cast<zCVhMissionDataGo*>(pMission)->GetMissionName().GetText();
  zVhCreateMenuLabel(hud, pBoard, missionName, zCInt2(160, 192), zCInt2(536, 80), 5, kScoreGrey, 1, 1);
  if (known) {
    // The order has to follow the menu keys from kScoreTrackingIdKey on: tracking number, client,
    // pilot. A clock function set in the run score replaces the system time, so a fixed clock
    // gives a repeatable tracking number.
    const zCString values[3] = {
        zVhTrackingNumber(score.m_pfnCalendarClock ? score.m_pfnCalendarClock() : zInt64(std::time(nullptr))),
        ScoreBraces("{0} ({1})"_zl, hud.GetNameText(kScoreBossNames + zUInt32(company)),
               hud.GetNameText(kScoreCompanyNames + zUInt32(company))),
        hud.GetNameText(kScorePilotName)};
    for (zInt32 i = 0; i < 3; ++i) {
      const zInt32 y = 300 + 40 * i;
      zVhCreateMenuLabel(hud, pBoard, hud.GetMenuText(kScoreTrackingIdKey + zUInt32(i)), zCInt2(96, y), zCInt2(290, 40), 3,
                         kScoreCyan, 2, 1);
      score.m_apDeliveryValues[i] =
          zVhCreateMenuLabel(hud, pBoard, values[i], zCInt2(414, y), zCInt2(356, 40), 3, kScoreWhite, 0, 1);
      // A long client's name would wrap onto the row below it at small resolutions.
      ScoreOneLine(score.m_apDeliveryValues[i]);
    }
  }

  const zCVhRunData& data = pRun->m_oRunData;
  // Everything the board says about stars, cells and percentage comes from this one set of counts,
  // so its parts agree. Without a ship the cargo is 0.
  const zSVhScoreCounts counts =
      zVhScoreCounts(pShip ? zUInt32(pShip->SumCargoValue()) : 0, data.m_uContainerCapacity, data.m_uSpeedClass);
  // A mission is only found for an index that passed ScoreMission's range check, so the cast to
  // unsigned cannot wrap here.
  const zUInt32 previous = pMission && pRun->m_pPlayer ? pRun->m_pPlayer->GetLevelReputation(zUInt32(pRun->m_iMissionIndex)) : 0;

  zVhCreateMenuLabel(hud, pBoard, hud.GetMenuText(kScoreReputationKey), zCInt2(96, 430), zCInt2(672, 66), 0, kScoreWhite, 1, 1);
  zCVhToolTipReputation reputation;
  zVhBuildReputationToolTip(reputation, hud);
  reputation.m_pToolTip->SetTitle(hud.GetMenuText(kScoreReputationKey));
  // In the order of the tooltip's lines: completion, two for cargo, two for speed. One cargo star
  // and two speed stars leave a gap at the third line, whereas the big stars below fill from the
  // left by total and would show four in a row.
  const bool lit[5] = {true, counts.m_uCargoStars > 0, counts.m_uCargoStars > 1, counts.m_uSpeedStars > 0,
                       counts.m_uSpeedStars > 1};
  for (zUInt32 i = 0; i < 5; ++i) reputation.m_apStars[i]->m_bLit = lit[i];
  reputation.m_apLabels[0]->SetTitle(hud.GetMenuText(kScoreCompleteKey));
  reputation.m_apLabels[1]->SetTitle(hud.GetMenuText(kScoreReputationLineKeys));
  reputation.m_apLabels[2]->SetTitle(hud.GetMenuText(kScoreReputationLineKeys + 1));
  // The first speed star is reached at rank 1 and the second at rank 0, so the rank index falls as
  // the lines go down.
  reputation.m_apLabels[3]->SetTitle(ScoreBraces(hud.GetMenuText(kScoreReputationLineKeys + 2), ScoreRankTime(*pRun, *pLibrary, pMission, 1)));
  reputation.m_apLabels[4]->SetTitle(ScoreBraces(hud.GetMenuText(kScoreReputationLineKeys + 3), ScoreRankTime(*pRun, *pLibrary, pMission, 0)));
  // Every line not earned is red; the completion line is always earned.
  for (zUInt32 i = 1; i < 5; ++i)
    if (!lit[i]) reputation.m_apLabels[i]->SetTextColor(kScoreRed);
  // Called after all titles are set, so the layout works on the final texts.
  zVhLayoutReputationToolTip(reputation, hud);
  ScoreToolTipZone(hud, pBoard, reputation.m_pToolTip, 688, 432);
  score.m_pReputationToolTip = reputation.m_pToolTip;
  for (zUInt32 i = 0; i < 5; ++i) score.m_apReputationLines[i] = reputation.m_apLabels[i];

  for (zUInt32 i = 0; i < 5; ++i) {
    zCVhBlinkPicture* pStar = zCVhBlinkPicture::New();
    zCUIWindow::SetParent(pStar, pBoard);
    pStar->AttachToHud(&hud);
    pStar->m_rLitPicture = zCTResourceRef<zCTexture>("White"_zl, "UI\\icon-profil-star-big.png"_zl);
    pStar->m_rUnlitPicture = zCTResourceRef<zCTexture>("White"_zl, "UI\\icon-profil-star-big-off.png"_zl);
    pStar->m_rLitPicture.Bind(zTEXTURE_UI_FLAGS);
    pStar->m_rUnlitPicture.Bind(zTEXTURE_UI_FLAGS);
    pStar->SetSize(zVhUiSize(hud, 64, 64));
    // Five stars of 64 span x 272 to 592, centred on 432 like the headings, which are 672 wide
    // from x 96.
    pStar->SetPosition(zVhUiPosition(hud, 272 + 64 * zInt32(i), 508));
    pStar->SetFadeDuration(0.2f);
    zVhHideAndRelease(pStar);
    // Only newly won stars blink. With 4 stars now and 2 before, stars 0 and 1 are steadily lit, 2
    // and 3 blink and 4 stays unlit. With 2 now and 4 before none blinks, and stars 2 and 3 are
    // unlit, since the row shows this run and not the best one.
    if (i < counts.m_uTotalStars && i >= previous) {
      pStar->m_bLit = false;
      pStar->StartBlinking();
    } else {
      pStar->m_bLit = i < counts.m_uTotalStars;
      pStar->StopBlinking();
    }
    score.m_apStars[i] = pStar;
  }

  zCUILabel* pComplete =
      zVhCreateMenuLabel(hud, pBoard, hud.GetMenuText(kScoreCompleteKey), zCInt2(100, 592), zCInt2(414, 32), 1, kScoreWhite, 2, 1);
  pComplete->SetClipping(false);
  ScoreSizedPicture(hud, pBoard, smallStar, 522, 592, 32, 32);

  const zCResourceHandle full = zVhLoadMenuPicture("UI\\NewPanel\\container-light.png"_zl);
  const zCResourceHandle empty = zVhLoadMenuPicture("UI\\NewPanel\\container.png"_zl);
  const zUInt32 cells = zVhScoreCells(counts.m_uCargo, counts.m_uCapacity);
  for (zUInt32 k = 0; k < cells; ++k) {
    // Row by row, six to a row: cell 7 sits in column 1 of row 1, at (192, 668).
    zCUIPicture* pCell = ScorePicture(hud, pBoard, k < counts.m_uCargo ? full : empty, 160 + 32 * zInt32(k % 6), 636 + 32 * zInt32(k / 6));
    // Full and empty cells both take the empty picture's size, so the grid stays even whichever
    // picture a cell shows.
    pCell->SetSize(zVhScaledPictureSize(hud, empty));
    score.m_apCells.Append(pCell);
  }
  for (zUInt32 i = 0; i < 2; ++i) {
    // Star i is lit when the count is above i, so a count of 1 lights the left star only.
    score.m_apCargoStars[i] = ScoreSizedPicture(hud, pBoard, counts.m_uCargoStars > i ? smallStar : smallStarOff,
                                           367 + 32 * zInt32(i), 704, 32, 32);
    score.m_apSpeedStars[i] = ScoreSizedPicture(hud, pBoard, counts.m_uSpeedStars > i ? smallStar : smallStarOff,
                                           444 + 32 * zInt32(i), 704, 32, 32);
  }
  score.m_pCargoLabel = zVhCreateMenuLabel(hud, pBoard, ScoreBraces(hud.GetMenuText(kScoreSafeRankKey), counts.m_iPercent),
                                           zCInt2(105, 745), zCInt2(318, 46), 3, kScoreWhite, 1, 1);
  const zFloat chrono = pRun->m_pRunPlay ? pRun->m_pRunPlay->m_fChrono : 0.0f;
  zVhCreateMenuLabel(hud, pBoard, zVhFormatTime(chrono), zCInt2(492, 636), zCInt2(94, 54), 2, kScoreWhite, 1, 1);
  // Speed stars count up as the rank counts down: 0 stars read key 167, the C text, and 2 stars
  // key 169, the A text. The same text labels the rank row near the bottom.
  const zCString& rankText = hud.GetMenuText(kScoreFastRankKeys + counts.m_uSpeedStars);
  score.m_pSpeedLabel = zVhCreateMenuLabel(hud, pBoard, rankText, zCInt2(441, 745), zCInt2(318, 46), 3, kScoreWhite, 1, 1);

  const zCTArray<zSVhCreditGroup> groups = pShip ? zVhCreditGroups(*pShip) : zCTArray<zSVhCreditGroup>();
  const zUInt32 sum = zVhCreditSum(groups);
  // Indexed by the clamped rank rather than the run's own speed class, so a run without a rank (3)
  // reads the slowest entry, 2.
  const zFloat ratio = pLibrary->m_afSpeedCreditRatio[counts.m_uRank];
  zVhCreateMenuLabel(hud, pBoard, hud.GetMenuText(kScoreSpaceCreditKey), zCInt2(96, 814), zCInt2(672, 66), 0, kScoreWhite, 1, 1);
  zCVhToolTipSpaceCredit credit;
  zVhBuildSpaceCreditToolTip(credit, hud);
  credit.m_pToolTip->SetTitle(hud.GetMenuText(kScoreSpaceCreditKey));
  // Fixed factors: the lines tell what a faster run would have paid.
  const zUInt64 factors[3] = {1, 2, 3};
  for (zUInt32 i = 0; i < 3; ++i)
    credit.m_apLabels[i]->SetTitle(ScoreBraces(hud.GetMenuText(kScoreCreditLineKeys + i), zUInt64(sum) * factors[i]));
  // These three tests mark the two speed lines: at 2 stars the first is dimmed, as the second
  // replaces it; at 1 star the second is red; at 0 both are red. The cargo line keeps its look.
  if (counts.m_uSpeedStars == 2) credit.m_apLabels[1]->SetAlpha(0.5f);
  if (counts.m_uSpeedStars <= 1) credit.m_apLabels[2]->SetTextColor(kScoreRed);
  if (counts.m_uSpeedStars == 0) credit.m_apLabels[1]->SetTextColor(kScoreRed);
  zVhLayoutSpaceCreditToolTip(credit, hud);
  ScoreToolTipZone(hud, pBoard, credit.m_pToolTip, 688, 816);
  score.m_pCreditToolTip = credit.m_pToolTip;
  for (zUInt32 i = 0; i < 3; ++i) score.m_apCreditLines[i] = credit.m_apLabels[i];

  // Starts at 0 although the sum is already known; the label is kept in the run score so that the
  // figure can change later.
  score.m_pGainLabel = zVhCreateMenuLabel(hud, pBoard, zVhMakeGainText(0), zCInt2(96, 882), zCInt2(672, 66), 0, kScoreWhite, 1, 1);
  // Only the first three kinds get a row, while the sum above covers all of them, so with a fourth
  // kind the rows add up to less than the sum. Three rows of pitch 88 end at y 1212, just above
  // the rank row at 1220.
  for (zUInt32 j = 0; j < std::min<zUInt32>(groups.GetCount(), 3); ++j) {
    const zSVhCreditGroup& group = groups[j];
    zCVhShipHexSettings* pKind = const_cast<zCVhShipHexSettings*>(group.m_pKind);
    const zInt32 y = 956 + 88 * zInt32(j);
    ScoreSizedPicture(hud, pBoard, pKind->m_rEnableTex.GetHandle(), 120, y, 80, 80);
    score.m_apGroupRows[j] =
        zVhCreateMenuLabel(hud, pBoard, zVhMakePriceText(pKind->m_lsShipHexName.GetText(), group.m_uCount, pKind->m_uSpaceCreditValue),
                           zCInt2(200, y), zCInt2(288, 80), 2, kScoreCyan, 2, 1);
    ScoreOneLine(score.m_apGroupRows[j]);
    // What the kind pays before the speed ratio: 4 hexes at 250 read 1000.
    zVhCreateMenuLabel(hud, pBoard, zVhMakeGroupGainText(zUInt64(group.m_uCount) * pKind->m_uSpaceCreditValue),
                       zCInt2(488, y), zCInt2(200, 80), 2, kScoreWhite, 2, 1);
  }
  score.m_pRankRowLabel = zVhCreateMenuLabel(hud, pBoard, rankText, zCInt2(200, 1220), zCInt2(288, 48), 2, kScoreCyan, 2, 1);
  score.m_pRatioLabel = zVhCreateMenuLabel(hud, pBoard, zVhMakeRatioText(ratio), zCInt2(488, 1220),
                                           zCInt2(200, 48), 2, kScoreWhite, 2, 1);

  zCVhButton* pContinue = zVhCreateMenuButton(hud, pLibrary, pBoard, zVhSolidButtonPictures, zCInt2(176, 1312),
                                              zCInt2(512, 96), hud.GetMenuText(kScoreContinueKey), kScoreWhite,
                                              zSTCallback<void(zSUIEvent*)>::Bind<&zCVhRunScore::OnContinue>(&score));
  pContinue->SetFont(hud.GetFont(1));
  pContinue->m_eMode = zCVhButton::Sticky;
  pContinue->m_eState = zCVhButton::Standard;
  // The blink advances on the desktop's frame callbacks. With a root of another type the button is
  // still built, but its blink is not connected.
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot)) pContinue->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
  score.m_pContinueButton = pContinue;
}

void zVhBuildPlayerPanel(zCVhRunScore& score) {
  zCVhRunManager* pRun = score.m_pRunManager;
  if (!pRun || !score.m_pScoreBoard) return;
  zCVhGameUiManager& hud = pRun->m_oHudManager;
  zCUIWindow* pLayer = hud.GetLayer("BackLayer"_zl);
  if (!pLayer) return;
  zCVhBoard* pPanel = zVhNewPictureBoard(hud, pLayer, "UI\\ScoreScreen\\id_card.png"_zl, nullptr, 0, 0);
  pPanel->SetTitle("PlayerPanelBoard"_zl);
  // All three widths are taken from finished windows and are thus already scaled, so x goes to
  // Place as it is and not through zVhUiPosition.
  const zInt32 x = zVhPlayerPanelX(pLayer->GetWidth(), score.m_pScoreBoard->GetWidth(), pPanel->GetWidth());
  pPanel->Place(zCInt2(x, 0), zCVhPanelAnim::kUp, false);
  pPanel->SetVisibleNow(false);
  score.m_pPlayerPanel = pPanel;

  ScorePicture(hud, pPanel, zVhPlayerGradePicture.m_hResource, 80, 64);
  zCVhPlayer* pPlayer = pRun->m_pPlayer;
  // Without a player the brackets stay, empty, after the pilot's name.
  const zCString name = ScoreBraces("{0} ({1})"_zl, hud.GetNameText(kScorePilotName), pPlayer ? pPlayer->GetName() : zCString());
  zVhCreateMenuLabel(hud, pPanel, name, zCInt2(236, 50), zCInt2(450, 54), 1, kScoreWhite, 0, 1);
  const zUInt32 reputation = pPlayer ? pPlayer->GetReputation() : 0;
  const zUInt32 credits = pPlayer ? pPlayer->m_uSpaceCredit : 0;
  score.m_pReputationLabel = zVhCreateMenuLabel(hud, pPanel, ScoreBraces("{0}"_zl, reputation),
                                                zCInt2(302, 112), zCInt2(310, 40), 1, kScoreWhite, 0, 1);
  score.m_pCreditLabel = zVhCreateMenuLabel(hud, pPanel, ScoreBraces("{0}"_zl, credits),
                                            zCInt2(302, 168), zCInt2(310, 40), 1, kScoreWhite, 0, 1);
}

