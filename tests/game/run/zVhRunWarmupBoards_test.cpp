// The warm-up's boards and phase on the hex kinds' test run: the boards' layout at two screen
// heights, the setup buttons and their counts, the start board's two states, the start with its
// cargo announcements, the take-back of placed hexes, the boards' cascade, the track's approach
// to the start, the camera-centre key and the run camera's one move a frame.

#include "game/run/zVhRunWarmupBoards.h"

#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../flow/zVhTestKeys.h"
#include "../ship/zVhKindRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zvhwarmupboards_test {

// Library slots: two module kinds and two cargo kinds.
constexpr zInt32 kModule = 3, kModule2 = 4, kCargo = 5, kCargo2 = 6;
// The start text is red while components are still to be placed and white once the mission can
// start.
constexpr zCColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zCColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// One starting ability the mission grants. The index may be -1 or name an empty library slot, and
// the boards then show nothing for it; a fake ability gets a button but has nothing to place.
struct zSAbility {
  zInt32 hexIndex;
  zUInt32 count;
  bool fake = false;
};

// The tests fill this by position, as in {1440, {...}, -1, 0, true}, so the order of the fields is
// part of its use. A company of -1 shows no logo.
struct zSWarmupOptions {
  zInt32 height = 1440;
  std::vector<zSAbility> abilities;
  zInt32 company = -1;
  zUInt32 stars = 0;
  bool playerShip = false;
};

// A desktop of the height (1920 wide) with the HUD's layers, a player ship and mission 0 granting
// the abilities; the warm-up's boards are built on it.
struct zSWarmupRun : zSVhKindRun {
  // The manager is declared before the desktop because the desktop's initialiser calls it.
  zCUIManager m_oUi;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oUi.CreateDesktop(nullptr));
  zCFont m_oFont;
  zCTResourceRef<zCFont> m_arFonts[40];
  zCVhMissionDataGo mission;
  std::unique_ptr<zCVhShip> ship;
  zCVhRunWarmup warmup;
  std::vector<zInt32> done;

  // Works from the bottom up: library slots, desktop, layers and fonts, ship, then the mission
  // with its abilities. The boards are built last, since they sit in the layers and reach the rest
  // through the warm-up's two pointers, which are set just before.
  explicit zSWarmupRun(const zSWarmupOptions& o) {
    for (zInt32 k : {kModule, kModule2, kCargo, kCargo2}) {
      zCVhShipHexSettings* settings = Slot(k, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
      // Category 3 marks a cargo kind, which here means the slots from 5 up; 3 and 4 are modules.
      settings->m_iCategory = k >= kCargo ? 3 : 0;
      settings->m_bNeedAnglePositioning = true;
    }
    m_pDesktop->SetSize(1920, o.height);
    zCVhGameUiManager& hud = manager.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    m_oFont.m_uLoaded = 1;
    // All 40 references share the one font, which is marked as loaded by hand.
    for (zCTResourceRef<zCFont>& font : m_arFonts) font.GetHandle() = &m_oFont;
    hud.ChooseFonts(m_arFonts);
    hud.m_pRunManager = &manager;
    manager.m_oAbilityLauncher.Init(&manager, &scene);
    ship = o.playerShip ? MakeShip<zCVhPlayerShip>() : MakeShip();
    manager.m_pPlayerShip = ship.get();
    for (const zSAbility& a : o.abilities) {
      auto* ability = static_cast<zCVhMissionStartingAbility*>(zNewInstance(*zCVhMissionStartingAbility::GetStaticMetaClass()));
      ability->m_iHexIndex = a.hexIndex;
      ability->m_uCount = a.count;
      ability->m_bFake = a.fake;
      // The ability goes straight into the mission's list, so its owner is set by hand as well.
      ability->m_pOwner = &mission;
      mission.m_vpStartingAbility.Append(ability);
    }
    mission.m_iCompanyIndex = o.company;
    library.m_apMissionData.Append(&mission);
    // The single score belongs to mission 0, the index given to the manager below.
    player.m_aoLevelScore.Append(zCVhLevelScore());
    player.m_aoLevelScore[0].m_uReputation = o.stars;
    manager.m_iMissionIndex = 0;
    warmup.m_pRunManager = &manager;
    warmup.m_pLibrary = &library;
    zVhBuildWarmupBoards(warmup);
  }
  // Takes things down in the reverse direction: queued calls first, so that none runs on a
  // half-dismantled warm-up, then the armed build and the boards. The manager forgets the ship
  // before it is destroyed, the library forgets the mission, which is a member here, and the
  // layers go after the boards that hang in them.
  ~zSWarmupRun() {
    scene.m_oDeferredCalls.Clear();
    warmup.CancelStartingBuild();
    zVhDestroyWarmupBoards(warmup);
    manager.m_oAbilityLauncher.Stop();
    manager.m_pPlayerShip = nullptr;
    ship.reset();
    library.m_apMissionData.Clear();
    manager.m_oHudManager.DestroyLayers();
  }

  void Start() {
    warmup.Start(zCVhRunWarmup::zSCallback::Bind<&zSWarmupRun::OnDone>(this));
    // Whatever the start itself queued is dropped, so a later flush runs only what the test's own
    // frames queued.
    scene.m_oDeferredCalls.Clear();
  }
  void OnDone(zInt32 value) { done.push_back(value); }

  // The armed free build places its hex on the ship at the cell, as the launcher reports it.
  zCVhShipHex* Place(zInt32 x, zInt32 y, zInt32 angle = 0) {
    // Needs an armed build, so an entry must have been selected. The hex is on the ship and the
    // angle is set before the confirmation runs, because the warm-up reacts to both. The build is
    // not touched afterwards: confirming the last component leaves the warm-up without one.
    zCVhBuildHexAbility* build = warmup.m_pBuildAbility;
    EXPECT_NE(build, nullptr);
    if (!build) return nullptr;
    zCVhShipHex* hex = ship->AddHex(build->m_iHexLibraryIndex, zUInt(angle), zCInt2(x, y), true);
    hex->m_bBuiltForFree = true;
    build->m_iAngle = angle;
    build->GetOnConfirmed()->Invoke(build);
    return hex;
  }

  // Direct children only, in sibling order. The walk ends at null or at the window system's end
  // marker.
  std::vector<zCUIWindow*> Children(zCUIWindow* parent) const {
    std::vector<zCUIWindow*> out;
    for (zCUIWindow* c = parent->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling) out.push_back(c);
    return out;
  }
  template <class T>
  std::vector<T*> ChildrenOf(zCUIWindow* parent) const {
    // Keeps the sibling order, so a test can tell equal widgets apart by index; a class derived
    // from T counts too.
    std::vector<T*> out;
    for (zCUIWindow* c : Children(parent))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // Expected texts are read from the same table the boards use, so the tests do not depend on its
  // wording.
  std::string Menu(zUInt32 key) { return manager.m_oHudManager.GetMenuText(key).GetText(); }
};

zCInt2 Position(const zCUIWindow* w) { return zCInt2(w->GetX(), w->GetY()); }
zCInt2 Size(const zCUIWindow* w) { return zCInt2(w->GetWidth(), w->GetHeight()); }
std::string Text(zCUIWindow* w) { return w->GetTitleRef().GetText(); }

void ExpectColour(const zCColor& colour, const zCColor& expected) {
  EXPECT_EQ(colour.m_fR, expected.m_fR);
  EXPECT_EQ(colour.m_fG, expected.m_fG);
  EXPECT_EQ(colour.m_fB, expected.m_fB);
  EXPECT_EQ(colour.m_fA, expected.m_fA);
}


TEST(zVhRunWarmupBoards, BoardsAreBuiltClosedNamedAndInTheirLayers) {
  zSWarmupRun run({1440, {{kModule, 1}}});
  zCVhRunWarmup& w = run.warmup;
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  struct {
    zCVhBoard* board;
    const char* name;
    const char* layer;
  } const cases[] = {{w.m_pFirstBoard, "MissionDescBoard", "BackLayer"},
                     {w.m_pSetupBoard, "SetupBoard", "BackLayer"},
                     {w.m_pFourthBoard, "WarmupDescBoard", "MidLayer"},
                     {w.m_pStartBoard, "StartMissionBoard", "MidLayer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.board, nullptr);
    EXPECT_EQ(Text(c.board), c.name);
    EXPECT_EQ(c.board->GetParent(), hud.GetLayer(zCStringView::FromSz(c.layer)));
    EXPECT_TRUE(c.board->IsClosed());
  }
  // The picture of an unloaded board is empty: the description board rests 152 above the bottom.
  EXPECT_EQ(w.m_pFourthBoard->m_oPanel.m_i2Anchor, zCInt2(0, 1440 - 152));
}

TEST(zVhRunWarmupBoards, MissionBoardLayoutAt1440) {
  zSWarmupRun run({1440, {{kModule, 1}}, 0});
  zCVhRunWarmup& w = run.warmup;
  ASSERT_NE(w.m_pBackButton, nullptr);
  EXPECT_EQ(Position(w.m_pBackButton), zCInt2(327, 32));
  EXPECT_EQ(Size(w.m_pBackButton), zCInt2(96, 96));
  EXPECT_FALSE(w.m_pBackButton->m_aoListeners[zCVhButton::OnActivatedListener].m_bSet) << "the run state reads it";

  const std::vector<zCUILabel*> labels = run.ChildrenOf<zCUILabel>(w.m_pFirstBoard);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(Position(labels[0]), zCInt2(1088, 32));
  EXPECT_EQ(Size(labels[0]), zCInt2(656, 50));
  EXPECT_EQ(Text(labels[0]), run.Menu(151) + " " + run.mission.GetMissionName().GetText().GetText());
  EXPECT_EQ(Position(labels[1]), zCInt2(1088, 96));
  EXPECT_EQ(Size(labels[1]), zCInt2(480, 32));
  // The right edge, 1088 + 480 = 1568, leaves a gap of 16 before the first star at 1584.
  EXPECT_EQ(labels[1]->GetX() + labels[1]->GetWidth(), 1568);
  EXPECT_EQ(labels[1]->GetHAlign(), 2);

  // The logo, then five stars from (1584, 96).
  const std::vector<zCUIPicture*> pictures = run.ChildrenOf<zCUIPicture>(w.m_pFirstBoard);
  // Company 0 has a logo, so the pictures are one logo and five stars; the count is asserted
  // before they are picked by index.
  ASSERT_EQ(pictures.size(), 6u);
  EXPECT_EQ(Position(pictures[0]), zCInt2(816, 16));
  EXPECT_EQ(Position(pictures[1]), zCInt2(1584, 96));
}

TEST(zVhRunWarmupBoards, OnlyTheFiveCompaniesShowALogo) {
  const struct {
    zInt32 company;
    size_t pictures;
  } cases[] = {{-1, 5}, {0, 6}, {4, 6}, {5, 5}, {7, 5}, {-2, 5}};
  // Logos exist for 0 to 4. The values just outside, -1 and 5, and two farther out leave only the
  // five stars.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.company);
    zSWarmupRun run({1440, {}, c.company});
    EXPECT_EQ(run.ChildrenOf<zCUIPicture>(run.warmup.m_pFirstBoard).size(), c.pictures);
  }
}

TEST(zVhRunWarmupBoards, SetupButtonsSitSideBySideAndSkipEntriesWithoutAKind) {
  // The buttons touch: 340 + 128 = 468, then 596. At 1080 each number is three quarters of the one
  // at 1440, so 340 becomes 255, 128 becomes 96 and 1552 becomes 1164.
  const struct {
    zInt32 height;
    std::vector<zCInt2> positions;
    zInt32 size;
    zCInt2 reset, resetSize;
  } cases[] = {
      {1440, {{340, 84}, {468, 84}, {596, 84}}, 128, {1552, 80}, {96, 96}},
      {1080, {{255, 63}, {351, 63}, {447, 63}}, 96, {1164, 60}, {72, 72}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // An entry of an empty slot and one without a hex index take no room.
    zSWarmupRun run({c.height, {{kModule, 2}, {-1, 1}, {kModule2, 0, true}, {9, 1}, {kCargo, 1}}});
    zCVhRunWarmup& w = run.warmup;
    // The list keeps a place for each granted ability, null where no button is shown, so an index
    // means the same ability in the buttons, pictures, counts and entries.
    ASSERT_EQ(w.m_apEntryButtons.GetCount(), 5u);
    EXPECT_EQ(w.m_apEntryButtons[1], nullptr);
    EXPECT_EQ(w.m_apEntryButtons[3], nullptr);
    const zUInt32 shown[] = {0, 2, 4};
    for (zUInt32 i = 0; i < 3; ++i) {
      zCVhButton* button = w.m_apEntryButtons[shown[i]];
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(Position(button), c.positions[i]);
      EXPECT_EQ(Size(button), zCInt2(c.size, c.size));
      // The id is what leads from a click back to the ability: the second visible button carries
      // 2, not 1.
      EXPECT_EQ(button->GetWindowIdRef(), shown[i]) << "the record's index";
      EXPECT_EQ(w.m_apEntryCountTexts[shown[i]]->GetParent(), w.m_apEntryPictures[shown[i]]);
    }
    EXPECT_EQ(Text(w.m_apEntryCountTexts[0]), "x2");
    EXPECT_EQ(Text(w.m_apEntryCountTexts[2]), "x0") << "a fake ability has nothing to place";
    EXPECT_EQ(Position(w.m_pResetButton), c.reset);
    EXPECT_EQ(Size(w.m_pResetButton), c.resetSize);
    EXPECT_EQ(w.m_pResetButton->m_eState, zCVhButton::Standard);
  }
}

TEST(zVhRunWarmupBoards, TheStartBoardWaitsForEveryComponentAndIsReadyWithoutAny) {
  {
    zSWarmupRun run({1440, {{kModule, 2}}});
    zCVhRunWarmup& w = run.warmup;
    EXPECT_EQ(Position(w.m_pStartButtonPicture), zCInt2(40, 216));
    EXPECT_EQ(Size(w.m_pStartButtonPicture), zCInt2(512, 96));
    EXPECT_EQ(Text(w.m_pStartButtonText), run.Menu(154));
    ExpectColour(w.m_pStartButtonText->GetTextColorRef(), kRed);
    EXPECT_EQ(w.m_pStartButtonPicture->m_eState, zCVhButton::Disabled);
    EXPECT_FALSE(w.m_pStartButtonPicture->m_oBlink.m_bBlinking);

    run.Start();
    w.SelectEntry(0);
    run.Place(0, 0);
    // No second selection is needed: the first of two leaves one remaining, and the build is armed
    // for it again.
    run.Place(1, 0);
    EXPECT_EQ(Text(w.m_pStartButtonText), run.Menu(153));
    ExpectColour(w.m_pStartButtonText->GetTextColorRef(), kWhite);
    EXPECT_EQ(w.m_pStartButtonPicture->m_eState, zCVhButton::Standard);
    EXPECT_TRUE(w.m_pStartButtonPicture->m_oBlink.m_bBlinking);
    EXPECT_FALSE(w.m_pFourthBoard->m_oPanel.m_bTargetOpen) << "the description board is asked to close";
  }
  // With nothing to place, the board is ready as soon as it is built, without a start.
  zSWarmupRun none({1440, {}});
  EXPECT_EQ(Text(none.warmup.m_pStartButtonText), none.Menu(153));
  EXPECT_EQ(Text(none.warmup.m_pTotalText), "/0");
  EXPECT_EQ(none.warmup.m_pStartButtonPicture->m_eState, zCVhButton::Standard);
}

TEST(zVhRunWarmupPhase, NeverMetCargoKindsAreAnnouncedAtTheStartAndTheFirstOnesCardShows) {
  zSWarmupRun run({1440, {{kModule, 1}, {kCargo, 1}, {kCargo2, 1}, {-1, 1}}});
  // Cleared by hand so that both cargo kinds count as never met, whatever the player's record
  // began with.
  run.player.m_aoShipHexUnlock[kCargo2].m_bUnlocked = false;
  run.player.m_aoShipHexUnlock[kCargo].m_bUnlocked = false;
  run.Start();
  for (zInt32 k : {kCargo, kCargo2}) {
    EXPECT_TRUE(run.player.m_aoShipHexUnlock[k].m_bUnlocked);
    EXPECT_EQ(run.player.m_aoShipHexUnlock[k].m_uUpgradeLevel, 3u);
  }
  // The module kind is just as new to the player, which shows that the category decides and not
  // the unlock flag alone.
  EXPECT_FALSE(run.player.m_aoShipHexUnlock[kModule].m_bUnlocked) << "only cargo kinds";
  EXPECT_EQ(run.manager.m_oMessageBoxManager.GetBoxes().GetCount(), 2u);
  ASSERT_NE(run.warmup.m_pDescPanel, nullptr);
  EXPECT_EQ(run.warmup.m_pDescPanel->GetParent(), run.warmup.m_pFourthBoard);
  EXPECT_EQ(Position(run.warmup.m_pDescPanel), zCInt2(32, 32));

  // Met once, they are not announced again.
  run.Start();
  // The first start set the unlock flags, and those flags keep the second from adding boxes.
  EXPECT_EQ(run.manager.m_oMessageBoxManager.GetBoxes().GetCount(), 2u);
}

TEST(zVhRunWarmupPhase, APlacedHexClickedIsTakenBackThePrimaryButtonArmingItAgain) {
  zSWarmupRun run({1440, {{kModule, 2}}});
  zCVhRunWarmup& w = run.warmup;
  run.Start();
  w.SelectEntry(0);
  // The two hexes get different angles, so the angle of the build armed later tells which hex it
  // was taken from.
  zCVhShipHex* first = run.Place(0, 0, 2);
  zCVhShipHex* second = run.Place(1, 0, 4);
  ASSERT_EQ(w.m_apEntries[0]->m_uRemaining, 0u);
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Disabled);
  EXPECT_FALSE(w.m_apEntryCountTexts[0]->m_bVisible);

  // True stands for the primary button: the component returns to its entry, 0 to 1 remaining, and
  // is armed at once. The start board goes back to its waiting text, since one component is
  // missing again.
  w.TakeBackComponent(second, true);
  EXPECT_EQ(w.m_apEntries[0]->m_uRemaining, 1u);
  EXPECT_EQ(Text(w.m_apEntryCountTexts[0]), "x1");
  EXPECT_TRUE(w.m_apEntryCountTexts[0]->m_bVisible);
  EXPECT_EQ(w.m_apEntryButtons[0]->m_eState, zCVhButton::Active);
  ASSERT_NE(w.m_pBuildAbility, nullptr);
  EXPECT_EQ(w.m_pBuildAbility->m_iAngle, 4) << "the hex's own angle";
  EXPECT_EQ(Text(w.m_pStartButtonText), run.Menu(154));
  // A second click before the hex has left changes nothing.
  w.TakeBackComponent(second, true);
  // The hex is already on its way off the ship, so counting it again would raise the remaining
  // number above what was really returned.
  EXPECT_EQ(w.m_apEntries[0]->m_uRemaining, 1u);

  w.TakeBackComponent(first, false);
  EXPECT_EQ(w.m_apEntries[0]->m_uRemaining, 2u);
  EXPECT_EQ(w.m_pBuildAbility, nullptr) << "the secondary button only takes it back";
  EXPECT_EQ(w.m_iSelectedEntry, -1);
  EXPECT_TRUE(w.m_pFourthBoard->m_oPanel.m_bTargetOpen);
  EXPECT_EQ(run.ship->m_apRemovedHexes.GetCount(), 2u);

  // A hex of a kind no entry names is left alone.
  zCVhShipHex* other = run.ship->AddHex(kCargo2, 0, zCInt2(2, 0), true);
  w.TakeBackComponent(other, false);
  // Still 2: the hex stays on the ship because no entry could take it back.
  EXPECT_EQ(run.ship->m_apRemovedHexes.GetCount(), 2u);
}

TEST(zVhRunWarmupPhase, AClickOnAPlacedHexInTheFrameTakesItBackByTheButton) {
  // Each case clicks on a placed hex. The remaining count rises to 1 when the click takes the hex
  // back, and only the primary button arms it again; locked input or the click that placed the hex
  // leaves the count at 0.
  const struct {
    zUInt32 key;
    bool lockedInput;
    zUInt32 remaining;
    bool armed;
    // The click went down before the placement's confirmation ran: it is the click that placed.
    bool placingClick = false;
  } cases[] = {{zSVhRunInput::kPrimary, false, 1, true},
               {zSVhRunInput::kSecondary, false, 1, false},
               {zSVhRunInput::kPrimary, true, 0, false},
               {zSVhRunInput::kPrimary, false, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " locked " << c.lockedInput << " placing " << c.placingClick);
    zSWarmupRun run({1440, {{kModule, 1}}});
    zCVhRunWarmup& w = run.warmup;
    run.Start();
    w.SelectEntry(0);
    // Has to be set before the placement, because the confirmation looks at the key to tell
    // whether the click still belongs to it.
    run.manager.m_oInput.m_aoKeys[c.key].m_bWentDown = c.placingClick;
    zCVhShipHex* hex = run.Place(1, 0, 2);
    ASSERT_EQ(w.m_pBuildAbility, nullptr);
    // The placing build is over: the launcher holds none.
    run.manager.m_oAbilityLauncher.Stop();
    w.m_abFurtherPhases[1] = c.lockedInput;
    // Puts the cursor's ground point on the centre of the hex, which is how the update finds it as
    // the hovered one.
    run.manager.m_oInput.m_v3GroundPoint = hex->GetWorldCentre();
    run.manager.m_oInput.m_aoKeys[c.key].m_bWentDown = true;
    // No time passes, so the frame does nothing but handle the input.
    w.Update(zSTimePair{0.0f, 0.0f});
    EXPECT_EQ(w.m_apEntries[0]->m_uRemaining, c.remaining);
    EXPECT_EQ(w.m_iSelectedEntry, c.armed ? 0 : -1);
    if (!c.lockedInput && !c.placingClick) {
      EXPECT_EQ(run.manager.m_oHudManager.GetHoveredHex(), nullptr) << "un-hovered";
    }
    // The hover is dropped by hand so that the HUD holds no pointer to a hex when the ship is
    // destroyed.
    run.manager.m_oHudManager.SetHoveredHex(nullptr);
    if (c.placingClick) {
      // The next click on the hex is the player's own again.
      w.Update(zSTimePair{0.0f, 0.0f});
      // The key still reads as gone down, so this second update counts as a fresh click: the
      // placing click was used up by the first, and now the hex comes back.
      EXPECT_EQ(w.m_apEntries[0]->m_uRemaining, 1u);
    }
  }
}

TEST(zVhRunWarmupPhase, ResetTakesBackEveryPlacedHex) {
  zSWarmupRun run({1440, {{kModule, 1}, {kModule2, 1}}});
  zCVhRunWarmup& w = run.warmup;
  run.Start();
  w.SelectEntry(0);
  run.Place(0, 0);
  // Two different kinds are placed, so the reset has to work across entries and not just on the
  // selected one.
  w.SelectEntry(1);
  run.Place(1, 0);
  ASSERT_EQ(Text(w.m_pPlacedCountText), "2");
  w.OnReset(nullptr);
  EXPECT_EQ(run.ship->m_apRemovedHexes.GetCount(), 2u);
  EXPECT_EQ(Text(w.m_pPlacedCountText), "0");
  // Standard rather than Active: unlike a primary click on a hex, the reset leaves nothing armed.
  EXPECT_EQ(w.m_apEntryButtons[1]->m_eState, zCVhButton::Standard);
  EXPECT_EQ(w.m_iSelectedEntry, -1);
}

TEST(zVhRunWarmupPhase, HoveringAnotherButtonKeepsTheArmedComponentsCard) {
  zSWarmupRun run({1440, {{kModule, 1}, {kModule2, 1}}});
  zCVhRunWarmup& w = run.warmup;
  run.Start();
  zSUIEvent hoverSecond{};
  hoverSecond.m_pWindow = w.m_apEntryButtons[1];
  w.OnComponentHovered(&hoverSecond);
  // With nothing armed, hovering shows that entry's card and remembers it as the second entry.
  // Selecting an entry then takes the card over and sets this back to -1.
  EXPECT_EQ(w.m_iSecondEntry, 1);
  ASSERT_NE(w.m_pDescPanel, nullptr);

  w.SelectEntry(0);
  ASSERT_NE(w.m_pDescPanel, nullptr);
  EXPECT_EQ(w.m_iSecondEntry, -1);
  // Marked, so that a card built again in its place tells itself apart.
  w.m_pDescPanel->SetWindowId(77);
  w.OnComponentHovered(&hoverSecond);
  ASSERT_NE(w.m_pDescPanel, nullptr);
  // The mark is still there, so the hover did not build the card anew, even though the hovered
  // button belongs to another entry.
  EXPECT_EQ(w.m_pDescPanel->GetWindowIdRef(), 77u);
  EXPECT_EQ(w.m_iSecondEntry, -1);
}

TEST(zVhRunWarmupPhase, StartAndDescriptionBoardsFollowTheSetupBoardInAndLeaveFirst) {
  zSWarmupRun run({1440, {{kModule, 1}}});
  zCVhRunWarmup& w = run.warmup;
  run.Start();
  const zSTimePair frame{0.05f, 0.0f};
  // Keeps the loop from passing empty: if the setup board were open from the first frame, the
  // checks on the other two would never run.
  bool sawSetupOpening = false;
  // At 0.05 a frame the limit is 10 seconds, so a board that never opens fails the assertion below
  // instead of hanging the test.
  for (int i = 0; i < 200 && !w.m_pStartBoard->IsOpen(); ++i) {
    // Read before the update, because the same frame that finishes opening the setup board may
    // already ask for the other two.
    const bool setupOpenBefore = w.m_pSetupBoard->IsOpen();
    w.Update(frame);
    if (!setupOpenBefore) {
      sawSetupOpening = true;
      EXPECT_FALSE(w.m_pStartBoard->m_oPanel.m_bTargetOpen) << "frame " << i;
      EXPECT_FALSE(w.m_pFourthBoard->m_oPanel.m_bTargetOpen) << "frame " << i;
    }
  }
  EXPECT_TRUE(sawSetupOpening);
  ASSERT_TRUE(w.m_pStartBoard->IsOpen());
  EXPECT_TRUE(w.m_pFourthBoard->m_oPanel.m_bTargetOpen);

  w.OnStartMission(nullptr);
  for (int i = 0; i < 200 && !w.m_pStartBoard->IsClosed(); ++i) {
    w.Update(frame);
    if (!w.m_pStartBoard->IsClosed()) {
      // The mission board must still be meant to stay open in each frame in which the start board
      // has not fully closed.
      EXPECT_TRUE(w.m_pFirstBoard->m_oPanel.m_bTargetOpen) << "frame " << i;
    }
  }
  ASSERT_TRUE(w.m_pStartBoard->IsClosed());
  // One more frame lets the warm-up see the start board closed and send the first two boards away.
  w.Update(frame);
  EXPECT_FALSE(w.m_pFirstBoard->m_oPanel.m_bTargetOpen);
  EXPECT_FALSE(w.m_pSetupBoard->m_oPanel.m_bTargetOpen);
}

TEST(zVhRunWarmupPhase, TheTracksWaitingObjectivesStartOnceEveryComponentIsPlaced) {
  zSWarmupRun run({1440, {{kModule, 1}}});
  zCVhTrackObjectiveGo waiting;
  waiting.m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
  run.track.m_apObjectives.Append(&waiting);
  run.Start();
  ASSERT_EQ(run.warmup.m_apTrackObjectives.GetCount(), 1u);
  EXPECT_FALSE(waiting.m_bBegun);
  run.warmup.SelectEntry(0);
  run.Place(0, 0);
  EXPECT_TRUE(waiting.m_bBegun);
  // The objective is a local destroyed before the run, so the track's list must let go of its
  // address first.
  run.track.m_apObjectives.Clear();
}

TEST(zVhRunWarmupPhase, TheEndCallbackIsQueuedFromTheFrameTheShipReachesTheStart) {
  // The start lies 50 ahead. At speed 10 a frame of 0.5 covers 5, so the tenth frame arrives; at
  // speed 0 the ship never does.
  const struct {
    zFloat speed;
    int firstFrame;  // 0: never in 30 frames
  } cases[] = {{10.0f, 10}, {0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    zSWarmupRun run({1440, {}});
    run.library.m_fStartingDist = 50.0f;
    run.Start();
    EXPECT_EQ(run.track.m_fTrackPos, -50.0f);
    int first = 0;
    for (int frame = 1; frame <= 30 && first == 0; ++frame) {
      // Set again before each frame, so the speed stays at the case's value whatever the update
      // makes of it.
      run.ship->m_fSpeedRatio = c.speed;
      run.warmup.Update(zSTimePair{0.5f, 0.0f});
      // The callback is queued rather than called from the update, so without the flush the list
      // would stay empty.
      run.scene.FlushDeferredCalls();
      if (!run.done.empty()) first = frame;
    }
    EXPECT_EQ(first, c.firstFrame);
  }
}

TEST(zVhRunWarmupPhase, TheStartSetsThePlayerShipWaitingAndFramesTheCameraForTheWarmup) {
  zSWarmupRun run({1440, {{kModule, 1}}, -1, 0, true});
  zCVhRunCamera camera;
  run.manager.AttachCamera(&camera);
  // Starts the camera outside its warm-up framing, so that the start has something to change.
  camera.SetWarmup(false);
  auto& ship = static_cast<zCVhPlayerShip&>(*run.ship);
  ASSERT_FALSE(ship.m_bWarmup);

  run.Start();
  EXPECT_TRUE(ship.m_bWarmup);
  EXPECT_TRUE(camera.m_bWarmup) << "the view kept to a third of the track's";
  EXPECT_EQ(camera.m_fHeight, camera.m_fWarmupHeight);
  // Height and target agree, so the camera is at the warm-up height at once and does not travel
  // there.
  EXPECT_EQ(camera.m_fTargetHeight, camera.m_fWarmupHeight);

  // Leaving the warm-up, the camera heads back to its run height with its warm-up framing dropped.
  run.warmup.Stop();
  EXPECT_FALSE(ship.m_bWarmup) << "the ship is past its warm-up";
  EXPECT_FALSE(camera.m_bWarmup);
  // Only the target is checked: the height itself gets there over the following frames.
  EXPECT_EQ(camera.m_fTargetHeight, camera.m_fRunHeight);
  // The camera is a local destroyed before the run, so the manager must not keep it.
  run.manager.DetachCamera();
}

// Counts the calls that reach the player ship's radar receiver.
struct zSCentreCalls {
  void On(const void*) { ++count; }
  int count = 0;
};

using zVhRunWarmupKeys = zVhKeyTest;

TEST_F(zVhRunWarmupKeys, TheCameraCentreKeyTurnsTheCameraToTheShipOncePerPress) {
  struct zSCase {
    const char* what;
    bool inputLocked;
    bool active;
    int calls;
  };
  const zSCase cases[] = {{"pressed, then held", false, true, 1},
                          {"while the input is locked", true, true, 0},
                          {"once the warm-up is over", false, false, 0}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSWarmupRun run({1440, {{kModule, 1}}});
    zCVhRunWarmup& w = run.warmup;
    // Binds the control with index 0 to the space key, the one pressed below.
    run.player.m_oControlSettings.SetKey(0, zKEY_SPACE);
    run.Start();
    zSCentreCalls calls;
    // The counter takes the place of the ship's own receiver for the radar call, so each turn
    // request adds one.
    run.ship->m_aoReceivers[zCVhShip::kRadarCall] = zCMemberCallback::Make<zSCentreCalls, &zSCentreCalls::On>(&calls);
    // Both flags are set after the start, so the case's values are the ones the update sees.
    w.m_abFurtherPhases[zCVhRunWarmup::kInputLocked] = c.inputLocked;
    w.m_bActive = c.active;
    Press(zKEY_SPACE, true);
    w.Update(zSTimePair{0.01f, 0.0f});
    // The request reaches the receiver through the deferred calls, so the count moves only with
    // the flush. Both frames flush, which would expose a second request from the held key.
    run.scene.FlushDeferredCalls();
    // Still down on the next frame: not a new press.
    zGetInputModule()->GetKey(zKEY_SPACE).m_bWentDown = false;
    w.Update(zSTimePair{0.01f, 0.0f});
    run.scene.FlushDeferredCalls();
    Press(zKEY_SPACE, false);
    EXPECT_EQ(calls.count, c.calls);
  }
}

TEST(zVhRunWarmupPhase, TheRunCameraMovesOnceAFrameAndHoldsWhileTheWarmupsViewIsFrozen) {
  struct zSCase {
    const char* what;
    bool frozen;
    bool started;
    bool moves;
  };
  const zSCase cases[] = {{"placing components", false, false, true},
                          {"view frozen", true, false, false},
                          {"after the start button, the play's camera", false, true, true}};
  constexpr zFloat kDt = 0.05f;
  // One step of the camera, on its way from the warm-up height to the run height.
  zCVhRunCamera once;
  once.Reset(true);
  once.m_fTargetHeight = once.m_fRunHeight;
  once.Update(zSTimePair{kDt, 0.0f});
  // Without a real change in one step, a camera that moved and one that held still could not be
  // told apart below.
  ASSERT_NE(once.m_fHeight, once.m_fWarmupHeight);
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSWarmupRun run({1440, {}});
    zCVhRunCamera camera;
    run.manager.AttachCamera(&camera);
    // The manager has to know the warm-up, since the two settle between them which one moves the
    // camera in a frame.
    run.manager.m_pRunWarmup = &run.warmup;
    run.Start();
    // Set after the start, which aims the camera at the warm-up height and would leave it no way
    // to go.
    camera.m_fTargetHeight = camera.m_fRunHeight;
    run.warmup.m_abFurtherPhases[zCVhRunWarmup::kViewFrozen] = c.frozen;
    if (c.started) run.warmup.OnStartMission(nullptr);
    // The frame: the warm-up's, then the run manager's.
    run.warmup.Update(zSTimePair{kDt, 0.0f});
    run.manager.Update(zSVhRunTime{kDt, 0.0f, 1.0f});
    // Compared exactly with a single step: if the warm-up and the manager both moved the camera,
    // the height would be two steps along.
    EXPECT_EQ(camera.m_fHeight, c.moves ? once.m_fHeight : camera.m_fWarmupHeight);
    run.manager.m_pRunWarmup = nullptr;
    run.manager.DetachCamera();
  }
}

}  // namespace zvhwarmupboards_test
