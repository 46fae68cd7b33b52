// The run console: its layout at two screen heights, the container grid, the floating build
// buttons and their handlers, the play's start and stop, and its teardown.

#include "game/run/zVhRunConsole.h"

#include "engine/audio/zSound.h"
#include "engine/components/zGoCptSound.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/input/zInputModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhToolTip.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../ship/zVhKindRun.h"
#include "zVhTrackZones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The kinds on offer: library index, category, build place, unlocked.
struct zSKind {
  zInt32 m_iIndex;
  zInt32 m_iCategory;
  zUInt m_uPlace;
  bool m_bUnlocked;
};
// The tests lean on this table. Kinds 3, 4 and 8 share category 0 at places 0, 10 and 1. Kind 5 is
// the sole kind of category 1 and locked, so that category starts with nothing to build. Kind 7 is
// of category 3, which has no panel, so it gets no button. Changing a row shifts the expected
// positions, labels and counts below.
constexpr zSKind kKinds[] = {
    {3, 0, 0, true}, {4, 0, 10, true}, {5, 1, 1, false}, {6, 2, 19, true}, {7, 3, 0, true}, {8, 0, 1, true},
};

// A hex that holds as many containers as the test says, of a kind with the capacity it says.
struct zSHeldCargo : zCVhShipHex {
  explicit zSHeldCargo(const zCVhShipHexSettings* pSettings) : zCVhShipHex(pSettings) {}
  zUInt GetCargoValue() const override { return m_uHeld; }
  // The override reads this at the time of the call, so a test can change the held count after the
  // hex has joined the ship. Unlike the capacity it does not come from the settings.
  zUInt m_uHeld = 0;
};

// A desktop of the height (1920 wide) with the HUD's layers and the console built on the kind
// run's player ship.
struct zSConsoleRun : zSVhKindRun {
  // The members below are built in this order and destroyed in reverse. The desktop's initialiser
  // calls into the manager, so the manager has to be declared first; the fonts' references
  // likewise come after the font they point to.
  zCUIManager m_oUi;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oUi.CreateDesktop(nullptr));
  zCFont m_oFont;
  zCTResourceRef<zCFont> m_arFonts[40];
  // The run's mission: not a race until a test says so; ranks A, B, C at thrusts 1.25, 1 and 0.6.
  zCVhMissionDataGo mission;
  zCVhRunPlay play;
  // Owned here, but the run manager and the play hold raw pointers to it. The destructor resets it
  // by hand at a fixed point instead of leaving it to the member order.
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHexSettings m_oCargoSettings;
  // Stays null until Cargo is first called. The ship gets only a pointer to append, so the fixture
  // deletes the hex itself, after taking it off the ship.
  zSHeldCargo* m_pCargo = nullptr;

  // Builds the whole scene in dependency order: the library's kinds and the player's unlocks, the
  // desktop's size, the HUD's layers and fonts, the ship, and last the two console builders, which
  // turn all of that into widgets. A value changed after construction reaches the console only
  // through zVhStartRunPlay or a refresh.
  explicit zSConsoleRun(zInt32 iHeight) {
    for (const zSKind& k : kKinds) {
      zCVhShipHexSettings* settings = Slot(k.m_iIndex, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
      settings->m_iCategory = k.m_iCategory;
      settings->m_uBuildIndex = k.m_uPlace;
      // The cost and the time carry fractions so that cutting and rounding up give different
      // figures. The builder cuts them to 150 and 3, while the refresh rounds its prices up, as
      // the test with the price factors shows.
      settings->m_fHexNutCost = 150.7f;
      settings->m_fBuildTime = 3.9f;
      settings->m_uPowerNeeded = 2;
      player.m_aoShipHexUnlock[k.m_iIndex].m_bUnlocked = k.m_bUnlocked;
      // The builder shows this level as the button's rank, which the 1440 layout test expects to
      // be 2.
      player.m_aoShipHexUnlock[k.m_iIndex].m_uUpgradeLevel = 2;
    }
    mission.m_afTrackObjThrust[0] = 1.25f;
    mission.m_afTrackObjThrust[1] = 1.0f;
    mission.m_afTrackObjThrust[2] = 0.6f;
    // The library keeps the address, not a copy, so a test that changes mission.m_iMissionType
    // later changes what index 0 stands for.
    library.m_apMissionData.Append(&mission);
    manager.m_iMissionIndex = 0;
    // These two values fix the speed rule behind the rank times. From thrust 0 to 1 the speed
    // rises from 0.5 to 1, and from thrust 1 to 3 it rises from 1 to 2. Thrust 0.6 thus gives 0.5
    // + 0.6 x 0.5 = 0.8, and thrust 1.25 gives 1 + 0.25 / 2 = 1.125.
    library.m_fZeroThrustSpeed = 0.5f;
    library.m_fTwiceSpeedThrust = 3.0f;
    track.m_fTrackLength = 120.0f;
    // The size has to be set before the layers and the console are built, because the layout
    // scales with the height: 1440 is scale 1 and 1080 is 0.75. The width stays 1920 in both
    // cases.
    m_pDesktop->SetSize(1920, iHeight);
    zCVhGameUiManager& hud = manager.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    m_oFont.m_uLoaded = 1;
    for (zCTResourceRef<zCFont>& font : m_arFonts) font.GetHandle() = &m_oFont;
    hud.ChooseFonts(m_arFonts);
    hud.m_pRunManager = &manager;
    manager.m_oAbilityLauncher.Init(&manager, &scene);
    ship = MakeShip();
    // The same ship is given to the manager and to the play, as two separate pointers. A later
    // test points the manager at another ship to show which of the two the start goes by.
    manager.m_pPlayerShip = ship.get();
    play.m_pLibrary = &library;
    play.m_pRunManager = &manager;
    play.m_pPlayerShip = ship.get();
    zVhBuildTopConsole(play);
    zVhBuildBottomConsole(play);
  }
  // Takes the console apart in the reverse of its use: the cargo hex, a pending build, the ability
  // launcher, then the play's frame and windows. Tests that have already called ReleaseFrame and
  // zVhReleaseConsole pass through here again, so both must accept a play they have already
  // emptied.
  ~zSConsoleRun() {
    // The ship refers to the hex by pointer, so it has to let go before the delete on the next
    // line.
    if (m_pCargo) ship->RemoveCargoHex(m_pCargo);
    delete m_pCargo;
    play.EndBuild();
    manager.m_oAbilityLauncher.Stop();
    play.ReleaseFrame();
    zVhReleaseConsole(play);
    // The ship's indicators live in the layers: it goes first.
    manager.m_pPlayerShip = nullptr;
    ship.reset();
    manager.m_oHudManager.DestroyLayers();
  }
  // The ship holds that many containers of a capacity of that many.
  void Cargo(zUInt uHeld, zUInt uCapacity) {
    // The hex is appended on the first call only. Later calls just change the numbers, so the ship
    // does not end up with two cargo hexes whose counts would add up.
    if (!m_pCargo) {
      m_pCargo = new zSHeldCargo(&m_oCargoSettings);
      ship->AppendCargoHex(m_pCargo);
    }
    // The capacity lives in the settings and the held count in the hex, so the two move separately
    // and a test may ask for more than fits, such as 20 held of 8.
    m_oCargoSettings.m_uCargoValue = uCapacity;
    m_pCargo->m_uHeld = uHeld;
  }
  // Looks the button up by the kind's library index, not by its position in the list. A kind
  // without a button, such as 7, gives null, and the callers here dereference the result
  // unchecked, so pass only kinds of categories 0 to 2.
  zCVhBuildButton* Button(zInt32 iIndex) const {
    for (const zCVhRunPlay::zSBuildButton& b : play.m_aBuildButtons)
      if (b.m_iKey == iIndex) return static_cast<zCVhBuildButton*>(b.m_pButton);
    return nullptr;
  }
  zCUIWindow* KeyWindow() const { return m_oUi.GetKeyWindow(); }
};

zCInt2 Position(const zCUIWindow* pWindow) { return zCInt2(pWindow->GetX(), pWindow->GetY()); }
zCInt2 Size(const zCUIWindow* pWindow) { return zCInt2(pWindow->GetWidth(), pWindow->GetHeight()); }

}  // namespace

TEST(zVhRunConsole, CountersAndContainerWindowAtTwoScreenHeights) {
  struct zSCase {
    zInt32 iHeight;
    zCInt2 counters, countersSize, nutLabel, nutLabelSize, thrustLabel, container, containerSize;
  };
  // The second row is the first at scale 0.75: 776 becomes 582 and 1012 becomes 759. Positions are
  // relative to the parent window, which for the counters is the bottom board and not the screen.
  const zSCase cases[] = {
      {1440, {776, 32}, {216, 96}, {64, 0}, {144, 48}, {64, 48}, {1012, 32}, {192, 96}},
      {1080, {582, 24}, {162, 72}, {48, 0}, {108, 36}, {48, 36}, {759, 24}, {144, 72}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.iHeight);
    zSConsoleRun run(c.iHeight);
    zCVhRunPlay& play = run.play;
    EXPECT_EQ(play.m_pCountersLayer->GetParent(), play.m_pBottomBoard);
    EXPECT_EQ(Position(play.m_pCountersLayer), c.counters);
    EXPECT_EQ(Size(play.m_pCountersLayer), c.countersSize);
    EXPECT_EQ(Position(play.m_pHexNutLabel), c.nutLabel);
    EXPECT_EQ(Size(play.m_pHexNutLabel), c.nutLabelSize);
    EXPECT_EQ(Position(play.m_pThrustLabel), c.thrustLabel);
    EXPECT_TRUE(play.m_pHexNutLabel->m_sTitle.IsEmpty()) << "the counters start without text";
    EXPECT_EQ(Position(play.m_pContainerWindow), c.container);
    EXPECT_EQ(Size(play.m_pContainerWindow), c.containerSize);
    EXPECT_TRUE(play.m_pContainerWindow->m_oOnDraw.m_bSet);
    for (zCVhBoard* board : {play.m_pTopBoard, play.m_pLeftBorderBoard, play.m_pRightBorderBoard, play.m_pBottomBoard}) {
      EXPECT_TRUE(board->IsClosed()) << "out of sight until the play starts";
      EXPECT_EQ(board->GetParent(), run.manager.m_oHudManager.GetLayer("MidLayer"_zl));
    }
  }
}

// The expected cell count is the larger of held and capacity, cut off at 18, which is three rows
// of six. 5 of 8 gives 8 cells with 5 lit, and 20 of 8 gives 18 cells, all lit. Three rows of six
// at a step of 32 fill the 192 x 96 container window exactly.
TEST(zVhRunConsole, TheGridLightsHeldContainersAndDarkensFreePlaces) {
  struct zSCase {
    zInt32 iHeight;
    zUInt uHeld, uCapacity;
    zUInt uCells, uLit;
    zFloat fStep;
  };
  const zSCase cases[] = {
      {1440, 5, 8, 8, 5, 32.0f}, {1440, 20, 8, 18, 18, 32.0f}, {1440, 0, 0, 0, 0, 32.0f}, {1080, 5, 8, 8, 5, 24.0f},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uHeld << " of " << c.uCapacity << " at " << c.iHeight);
    zSConsoleRun run(c.iHeight);
    // Both textures are declared after the run and so die before it. The play's handles to them
    // therefore have to be released at the end of the loop body, before the fixture's destructor
    // runs.
    zCTexture lit, empty;
    for (zCTexture* t : {&lit, &empty}) {
      t->SetDimensions(zCUInt2(24, 18));
      t->m_uLoaded = 1;
    }
    run.play.m_hContainerLit = &lit;
    run.play.m_hContainerEmpty = &empty;
    // The cargo has to be aboard before the play starts, because the start is what records the
    // ship's capacity in the run data.
    run.Cargo(c.uHeld, c.uCapacity);
    zVhStartRunPlay(run.play);
    EXPECT_EQ(run.manager.m_oRunData.m_uContainerCapacity, c.uCapacity) << "recorded at the start";
    zCNull2dRenderModule module;
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    // An origin other than zero shows that the cells are placed relative to the window. At 1440,
    // cell 7 is in column 1 of row 1, so its quad starts at (100 + 32, 200 + 32) = (132, 232).
    context.m_i2Origin = context.m_i2ContentOrigin = zCInt2(100, 200);
    zSUIDrawEvent event{run.play.m_pContainerWindow, &context};
    run.play.DrawContainerGrid(&event);
    const auto calls = module.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS);
    ASSERT_EQ(calls.GetCount(), c.uCells);
    for (zUInt i = 0; i < c.uCells; ++i) {
      EXPECT_EQ(calls[i]->m_pObject, i < c.uLit ? &lit : &empty) << "cell " << i;
      const zS2dQuad& q = calls[i]->m_aQuads[0];
      EXPECT_FLOAT_EQ(q.m_fX0, 100.0f + c.fStep * zFloat(i % 6)) << i;
      EXPECT_FLOAT_EQ(q.m_fY0, 200.0f + c.fStep * zFloat(i / 6)) << i;
    }
    zVhStopRunPlay(run.play);
    run.play.m_hContainerLit.Release();
    run.play.m_hContainerEmpty.Release();
  }
}

TEST(zVhRunConsole, FloatingBuildButtonsAndTheirPanelsAt1440) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zCUIWindow* front = run.manager.m_oHudManager.GetLayer("FrontLayer"_zl);
  // The buttons are 128 wide at a pitch of 152, which leaves a gap of 24. The three panels, in
  // contrast, share one place, so at 1440 they would cover each other if more than one were open.
  for (zInt32 c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Position(play.m_apCategoryButtons[c]), zCInt2(320 + 152 * c, 32));
    EXPECT_EQ(Size(play.m_apCategoryButtons[c]), zCInt2(128, 96));
    EXPECT_EQ(play.m_apCategoryButtons[c]->m_eMode, zCVhButton::Toggle);
    EXPECT_EQ(play.m_apCategoryPanels[c]->GetParent(), front);
    EXPECT_EQ(Position(play.m_apCategoryPanels[c]), zCInt2(-8, 570)) << "968 left of the middle";
    EXPECT_EQ(Size(play.m_apCategoryPanels[c]), zCInt2(512, 684));
    EXPECT_FALSE(play.m_apCategoryPanels[c]->IsVisible());
  }
  // One button per kind of categories 0 to 2, in library order; the cargo kind gets none.
  ASSERT_EQ(play.m_aBuildButtons.GetCount(), 5u);
  // These are library indices in ascending order. Kind 7 drops out for its category, while the
  // locked kind 5 keeps its entry, so positions in this list and in the list of key labels stay in
  // step.
  const zInt32 order[] = {3, 4, 5, 6, 8};
  for (zUInt i = 0; i < 5; ++i) {
    EXPECT_EQ(play.m_aBuildButtons[i].m_iKey, order[i]);
    EXPECT_EQ(play.m_aBuildButtons[i].m_pButton->m_uId, std::uintptr_t(order[i]));
  }
  EXPECT_EQ(play.m_apBuildKeyLabels.GetCount(), 5u);
  // Places 0 and 1 share the bottom row; place 10 starts above the panel.
  EXPECT_EQ(Position(run.Button(3)), zCInt2(0, 556));
  // Places run two to a row, from the bottom row up. The bottom row starts at 684 - 128 = 556 and
  // odd places start at 256. Place 10 is in column 0 of row 5, so its top is 556 - 5 x 128 = -84.
  EXPECT_EQ(Position(run.Button(8)), zCInt2(256, 556));
  EXPECT_EQ(Position(run.Button(4)), zCInt2(0, -84));
  EXPECT_EQ(Size(run.Button(3)), zCInt2(256, 128));
  EXPECT_EQ(run.Button(3)->m_iRank, 2);
  EXPECT_EQ(run.Button(3)->m_aiFigures[0], 150) << "truncated";
  EXPECT_EQ(run.Button(3)->m_aiFigures[1], 3);
  EXPECT_EQ(run.Button(3)->m_aiFigures[2], 2);
  // A locked kind's button is kept, hidden, outside its panel.
  EXPECT_EQ(run.Button(5)->GetParent(), nullptr);
  EXPECT_FALSE(run.Button(5)->IsVisible());
  // Its category has nothing to build: Disabled, without key picture, deaf to clicks.
  EXPECT_EQ(play.m_apCategoryButtons[1]->m_eState, zCVhButton::Disabled);
  EXPECT_FALSE(play.m_apCategoryKeyPictures[1]->IsVisible());
  EXPECT_TRUE(play.m_apCategoryKeyPictures[0]->IsVisible());
  // Key names: the keys the run answers to. Places 0 and 1 are the build-menu bindings 12 and 13;
  // places 10 and 19 have no key of their own and name none, not the binding 3 + place.
  const zCVhControlSettings& controls = run.player.m_oControlSettings;
  // m_uButton is the position in the button list, not the kind. Position 0 is kind 3 at place 0, 4
  // is kind 8 at place 1, 1 is kind 4 at place 10 and 3 is kind 6 at place 19.
  const struct {
    zUInt m_uButton;
    zInt32 m_iBinding;  // -1: no key
  } places[] = {{0, 12}, {4, 13}, {1, -1}, {3, -1}};
  for (const auto& place : places) {
    const zCString& title = play.m_apBuildKeyLabels[place.m_uButton]->m_sTitle;
    if (place.m_iBinding < 0) {
      EXPECT_TRUE(title.IsEmpty()) << "button " << place.m_uButton;
    } else {
      EXPECT_TRUE(title.Equals(zGetKeyShortName(zInt32(controls.GetKey(zUInt32(place.m_iBinding)))))) << "button " << place.m_uButton;
      EXPECT_FALSE(title.IsEmpty());
    }
  }
  // The category keys are the bindings from 9 on, so category 2 reads binding 11. They end just
  // before the build-menu bindings, which start at 12.
  EXPECT_TRUE(play.m_apCategoryKeyLabels[2]->m_sTitle.Equals(zGetKeyShortName(zInt32(controls.GetKey(11)))));
  EXPECT_FALSE(play.m_apCategoryKeyLabels[2]->m_sTitle.IsEmpty());
}

TEST(zVhRunConsole, CategoryPanelsOpenCloseAndHandOverTheCurrentWindow) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zVhStartRunPlay(play);
  // The category holds just the locked kind 5 and was built Disabled, so the click must neither
  // change its state nor open a panel.
  play.m_apCategoryButtons[1]->Click();
  EXPECT_EQ(play.m_apCategoryButtons[1]->m_eState, zCVhButton::Disabled) << "a disabled category ignores clicks";
  EXPECT_FALSE(play.m_apCategoryPanels[1]->IsVisible());

  play.m_apCategoryButtons[0]->Click();
  EXPECT_EQ(play.m_apCategoryButtons[0]->m_eState, zCVhButton::Active);
  EXPECT_TRUE(play.m_apCategoryPanels[0]->IsVisible());
  EXPECT_EQ(run.KeyWindow(), play.m_apCategoryPanels[0]);
  // A build button becoming the current window hands it to its panel, which stays open.
  run.m_oUi.SetKeyWindow(run.Button(3));
  // A panel closes when another window becomes current, as the bottom board shows further down.
  // Were the button to keep that role, the panel would close under the click that chooses a kind,
  // so the role has to pass back to the panel.
  EXPECT_EQ(run.KeyWindow(), play.m_apCategoryPanels[0]);
  EXPECT_TRUE(play.m_apCategoryPanels[0]->IsVisible());
  // The open category's button again closes it.
  play.m_apCategoryButtons[0]->Click();
  EXPECT_FALSE(play.m_apCategoryPanels[0]->IsVisible());
  EXPECT_NE(play.m_apCategoryButtons[0]->m_eState, zCVhButton::Active);

  // Another window becoming current closes the open panel.
  zVhOpenCategoryPanel(play, 2);
  EXPECT_TRUE(play.m_apCategoryPanels[2]->IsVisible());
  run.m_oUi.SetKeyWindow(play.m_pBottomBoard);
  EXPECT_FALSE(play.m_apCategoryPanels[2]->IsVisible());
  EXPECT_EQ(play.m_apCategoryButtons[2]->m_eState, zCVhButton::Standard);
  zVhStopRunPlay(play);
}

TEST(zVhRunConsole, ChoosingAKindMakesOneAbilityAndItsButtonActive) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zVhStartRunPlay(play);
  run.ship->m_fHexNuts = 1000.0f;
  // A build angle left waiting by an earlier build. The next ability takes it over and the play
  // then clears it, so it turns one hex and not those chosen after it.
  play.m_uNextBuildAngle = 3;
  zVhOpenCategoryPanel(play, 0);
  run.Button(3)->Click();
  zCVhBuildHexAbility* first = play.m_pBuildAbility;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_iHexLibraryIndex, 3);
  EXPECT_EQ(first->m_iAngle, 3) << "the angle handed over";
  EXPECT_EQ(play.m_uNextBuildAngle, 0u) << "then cleared";
  EXPECT_EQ(run.Button(3)->m_eState, zCVhButton::Active);
  EXPECT_FALSE(play.m_apCategoryPanels[0]->IsVisible()) << "the panels close";

  zVhSelectHexToBuild(play, 8);
  ASSERT_NE(play.m_pBuildAbility, nullptr);
  EXPECT_NE(play.m_pBuildAbility, first) << "another kind replaces the pending ability";
  // The replaced ability is read after its successor has been made, so cancelling must unhook its
  // callbacks but not free it on the spot. With the callbacks gone, the old ability can no longer
  // reach the play. The same holds for the pending one after the stop.
  EXPECT_FALSE(first->m_oOnConfirmed.IsSet());
  EXPECT_EQ(run.Button(8)->m_eState, zCVhButton::Active);
  EXPECT_EQ(run.Button(3)->m_eState, zCVhButton::Standard);

  // The play's stop cancels it and puts every build button back.
  zCVhBuildHexAbility* pending = play.m_pBuildAbility;
  // The stop clears play.m_pBuildAbility, which is why the pointer was kept beforehand to look at
  // the cancelled ability's callbacks.
  zVhStopRunPlay(play);
  EXPECT_EQ(play.m_pBuildAbility, nullptr);
  EXPECT_FALSE(pending->m_oOnConfirmed.IsSet());
  EXPECT_FALSE(pending->m_oOnCancelled.IsSet());
  EXPECT_EQ(run.Button(8)->m_eState, zCVhButton::Standard);
  EXPECT_FALSE(play.IsPlaying());
}

TEST(zVhRunConsole, StartingTwiceResetsTheCountersAndStoppingClosesTheBoards) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zVhStartRunPlay(play);
  EXPECT_TRUE(play.IsPlaying());
  // Values a running play would have left behind. The second start has to clear them although no
  // stop came in between.
  play.m_fChrono = 12.0f;
  play.m_afRankTrackPos[1] = 40.0f;
  play.m_bSuppressed = true;
  // Open(true) puts the boards in place at once, without the frames of a slide, so the second
  // start finds them open.
  for (zCVhBoard* board : {play.m_pTopBoard, play.m_pBottomBoard}) board->Open(true);
  zVhStartRunPlay(play);
  EXPECT_EQ(play.m_fChrono, 0.0f);
  EXPECT_EQ(play.m_afRankTrackPos[1], 0.0f);
  EXPECT_FALSE(play.m_bSuppressed);
  EXPECT_TRUE(play.m_pBottomBoard->IsOpen()) << "an open board stays open";

  zVhOpenCategoryPanel(play, 0);
  zVhStopRunPlay(play);
  EXPECT_FALSE(play.m_apCategoryPanels[0]->IsVisible());
  EXPECT_EQ(play.m_apCategoryButtons[0]->m_eState, zCVhButton::Standard);
  EXPECT_FALSE(play.IsPlaying());
  // The boards slide out: after the frames of the slide each rests closed.
  for (int i = 0; i < 120; ++i) zVhStepConsoleBoards(play, zSTimePair{1.0f / 60.0f, 0.0f});
  // The stop only begins the slide. The boards move when zVhStepConsoleBoards is called, here 120
  // times at 1/60 s, which is two seconds and longer than the slide takes.
  for (zCVhBoard* board : {play.m_pTopBoard, play.m_pLeftBorderBoard, play.m_pRightBorderBoard, play.m_pBottomBoard})
    EXPECT_TRUE(board->IsClosed());
}

TEST(zVhRunConsole, StoppingLetsTheHudForgetItsHoveredAndSelectedHexes) {
  zSConsoleRun run(1440);
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*run.ship, 0, 0, 0);
  ASSERT_NE(hex, nullptr);
  zVhStartRunPlay(run.play);
  // Both are set while the play runs and read straight after the stop, with no refresh between.
  // Clearing them is therefore the stop's own work and not that of a later frame.
  hud.SetHoveredHex(hex);
  hud.SelectHex(hex);
  zVhStopRunPlay(run.play);
  EXPECT_EQ(hud.GetHoveredHex(), nullptr);
  EXPECT_EQ(hud.GetSelectedHex(), nullptr);
}

TEST(zVhRunConsole, ThePlayLetsTheTrackSpawnAndMarksTheRunsPlayerShipActive) {
  zSConsoleRun run(1440);
  // A restart made a new player ship since the console took the first one: the run's counts.
  zCVhPlayerShip pilot(&run.design);
  run.manager.m_pPlayerShip = &pilot;
  zVhStartRunPlay(run.play);
  EXPECT_TRUE(run.track.m_bSpawning);
  EXPECT_TRUE(pilot.m_bActive);
  zVhStopRunPlay(run.play);
  EXPECT_FALSE(run.track.m_bSpawning) << "no zone spawns once the play has stopped";
  EXPECT_FALSE(pilot.m_bActive);
  // The pilot is a local declared after the run and dies before it, so the manager gets the
  // fixture's ship back before the teardown begins.
  run.manager.m_pPlayerShip = run.ship.get();
}

// A scripted run at speed 10 in frames of 0.1 s for 30 s: the zones spawn in track order, and the
// play's stop leaves every zone finished and empty, the run without a spawned group.
TEST(zVhRunConsole, ARunSpawnsItsZonesInTrackOrderAndStoppingThePlayEmptiesThem) {
  zSConsoleRun run(1440);
  zSVhTrackZones zones(run.library, run.manager, run.track);
  // The places are deliberately out of order, so the order found below cannot come from the order
  // in which the zones were added.
  const zFloat places[] = {150.0f, 40.0f, 280.0f, 90.0f, 220.0f, 120.0f};
  for (zFloat at : places) zones.Zone(at);
  // The last zone, at 120, lies in the middle of the stretch the run covers. The track passes it,
  // yet it must not appear among the spawned ones.
  zones.zones.back()->m_bEnabled = false;
  zVhStartRunPlay(run.play);
  std::vector<zFloat> spawned;
  const zSTimePair step{0.1f, 0.0f};
  for (int frame = 1; frame <= 300; ++frame) {
    // Each frame moves the track by 10 x 0.1 = 1 unit, so 300 frames end at 300, past the last
    // zone at 280. The zones are at least 30 units apart, so each has a frame of its own in which
    // to turn up.
    run.track.Advance(run.track.m_fTrackPos + 10.0f * step.m_fDt, step);
    // A zone is noted the first time it is seen with a group. The search through the noted places
    // keeps a zone whose group lives for many frames from being listed twice.
    for (const auto& zone : zones.zones) {
      const zCVhRunEntityGroup* group = zSVhTrackZones::GroupOf(*zone);
      if (group && std::find(spawned.begin(), spawned.end(), zone->m_fPosOnTrack) == spawned.end())
        spawned.push_back(zone->m_fPosOnTrack);
    }
    run.manager.UpdateGroups(step);
    run.scene.FlushDeferredCalls();
  }
  // The position is a sum of 300 steps of a time that has no exact binary form, hence a tolerance
  // instead of equality.
  EXPECT_NEAR(run.track.m_fTrackPos, 300.0f, 0.01f);
  EXPECT_EQ(spawned, (std::vector<zFloat>{40.0f, 90.0f, 150.0f, 220.0f, 280.0f})) << "the disabled zone spawns nothing";
  // Without a group still alive at this point, the checks after the stop would pass even if the
  // stop emptied nothing.
  ASSERT_FALSE(run.manager.m_oGroups.IsEmpty()) << "some still fight when the play stops";

  zVhStopRunPlay(run.play);
  // The count includes the disabled zone: the stop finishes all six, whether or not they spawned
  // something.
  EXPECT_EQ(run.track.m_oFinishedZones.GetCount(), zones.zones.size());
  for (const auto& zone : zones.zones) {
    EXPECT_EQ(zone->m_pOwner, &run.track.m_oFinishedZones) << zone->m_fPosOnTrack;
    EXPECT_TRUE(zone->m_oSpawn.IsEmpty()) << zone->m_fPosOnTrack;
  }
  EXPECT_TRUE(run.manager.m_oGroups.IsEmpty());
  EXPECT_TRUE(run.manager.m_oEntities.IsEmpty());
  run.scene.FlushDeferredCalls();
}

TEST(zVhRunConsole, StoppingEndsBothMusicsTheBoostAndTheHexesRunningWork) {
  zSConsoleRun run(1440);
  zCMusic levelTune, fightTune;
  zCGoCptMusic fight;
  zCGoCptMusic& level = *run.library.GetMusicCpt(1);
  level.m_oMusicRef.GetHandle() = &levelTune;
  fight.m_oMusicRef.GetHandle() = &fightTune;
  run.library.m_pCombatMusic = &fight;
  zCVhLevelSettingsGo settings;
  // The index picks the component fetched as level above. The start reaches it through the run's
  // level settings and plays it, so the settings must be in place before zVhStartRunPlay.
  settings.m_iMusicIndex = 1;
  run.manager.m_pLevelSettings = &settings;
  zCVhShipHex* hex = run.Add<zCVhShipHex>(*run.ship, 0, 0, 0);
  ASSERT_NE(hex, nullptr);

  zVhStartRunPlay(run.play);
  EXPECT_TRUE(level.IsPlaying());
  // The play ends mid-fight, boosting, with a hex being recycled.
  fight.Play();
  run.ship->StartBoost(5.0f, 1.0f, 0.5f);
  // The recycling is set by hand, half done and blocked, so the stop has three separate fields to
  // put back and not just the action state.
  hex->m_iActionState = 3;
  hex->m_fActionProgress = 0.5f;
  hex->m_bRecycleBlocked = true;
  zVhStopRunPlay(run.play);
  EXPECT_FALSE(level.IsPlaying());
  EXPECT_FALSE(fight.IsPlaying());
  // A boost leaves its mark in several places: the ship's flag, the manager's flag, the time
  // factor and the ship's positioning node. Ending it has to undo them together; a time factor
  // left over would carry into whatever runs next.
  EXPECT_FALSE(run.ship->m_bBoosting);
  EXPECT_FALSE(run.manager.m_bBoosting);
  EXPECT_EQ(run.manager.m_fTimeFactor, 1.0f);
  EXPECT_NE(run.ship->m_oPositioningNode.m_pParent, nullptr) << "back in its faction's queries";
  EXPECT_EQ(hex->m_iActionState, zCVhShipHex::kActionNone);
  EXPECT_EQ(hex->m_fActionProgress, 0.0f);
  EXPECT_FALSE(hex->m_bRecycleBlocked);

  // The settings, the fight component and the two tunes are locals that die before the run. The
  // manager, the library and the music references let go of them here, so the fixture's teardown
  // does not reach a dead object.
  run.manager.m_pLevelSettings = nullptr;
  run.library.m_pCombatMusic = nullptr;
  fight.m_oMusicRef.Release();
  level.m_oMusicRef.Release();
}

TEST(zVhRunConsole, TeardownLeavesNoConsoleWindowAndNoMember) {
  zSConsoleRun run(1080);
  zCVhRunPlay& play = run.play;
  zCUIWindow* mid = run.manager.m_oHudManager.GetLayer("MidLayer"_zl);
  zCUIWindow* front = run.manager.m_oHudManager.GetLayer("FrontLayer"_zl);
  const zUInt32 frontBefore = front->m_oChildren.m_uCount;
  EXPECT_EQ(mid->m_oChildren.m_uCount, 4u);
  play.ReleaseFrame();
  zVhReleaseConsole(play);
  EXPECT_EQ(mid->m_oChildren.m_uCount, 0u);
  // The counts to take off are 3 panels and 3 + 1 tool tips. The build buttons do not count
  // separately, since an unlocked one is a child of its panel and the locked one has no parent.
  EXPECT_EQ(front->m_oChildren.m_uCount, frontBefore - 3 - 4)
      << "the three build panels, the three rank tool tips and the objective's, which their zones held";
  // Null members are what make a second release harmless. The fixture's destructor releases the
  // frame and the console again after this test, and a pointer left behind would lead it to a
  // deleted window.
  for (const void* member : {static_cast<const void*>(play.m_pTopBoard), static_cast<const void*>(play.m_pLeftBorderBoard),
                             static_cast<const void*>(play.m_pRightBorderBoard), static_cast<const void*>(play.m_pBottomBoard),
                             static_cast<const void*>(play.m_pCountersLayer), static_cast<const void*>(play.m_pHexNutLabel),
                             static_cast<const void*>(play.m_pThrustLabel), static_cast<const void*>(play.m_pContainerWindow)})
    EXPECT_EQ(member, nullptr);
  for (zUInt32 c = 0; c < 3; ++c) {
    EXPECT_EQ(play.m_apCategoryButtons[c], nullptr);
    EXPECT_EQ(play.m_apCategoryPanels[c], nullptr);
    EXPECT_EQ(play.m_apCategoryKeyPictures[c], nullptr);
    EXPECT_EQ(play.m_apCategoryKeyLabels[c], nullptr);
  }
  EXPECT_EQ(play.m_aBuildButtons.GetCount(), 0u);
  EXPECT_EQ(play.m_apBuildKeyLabels.GetCount(), 0u);
  for (const void* member : {static_cast<const void*>(play.m_pRankingBoard), static_cast<const void*>(play.m_pObjectiveBoard),
                             static_cast<const void*>(play.m_pChronoLabel), static_cast<const void*>(play.m_pYouCursor),
                             static_cast<const void*>(play.m_pPlayerZone), static_cast<const void*>(play.m_pObjectiveTitle),
                             static_cast<const void*>(play.m_oObjectiveTip.m_pToolTip)})
    EXPECT_EQ(member, nullptr);
  for (zUInt32 i = 0; i < 3; ++i) {
    EXPECT_EQ(play.m_apRankCursors[i], nullptr);
    EXPECT_EQ(play.m_apRankZones[i], nullptr);
    EXPECT_EQ(play.m_apObjectiveLabels[i], nullptr);
  }
}

namespace {

zCString ConsoleText(zCUILabel* pLabel) { return pLabel->GetTitleRef(); }

// A started play on a ship with the hex nuts and thrust given, refreshed once.
void RefreshConsole(zSConsoleRun& run) { zVhRefreshRunConsole(run.play, zSTimePair{1.0f / 60.0f, 0.0f}); }

}  // namespace

TEST(zVhRunConsoleRefresh, CountersCutTheHexNutsAndRoundTheThrustHalfDown) {
  struct zSCase {
    zFloat fNuts, fThrust;
    const char* pszNuts;
    const char* pszThrust;
  };
  // The thrust is shown in percent. 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true
  // halves, and they become 12 and 37. The hex nuts are cut instead: 12.9 shows 12 and 150.99
  // shows 150.
  const zSCase cases[] = {
      {12.9f, 0.125f, "12", "12"}, {0.0f, 0.375f, "0", "37"}, {150.99f, 1.25f, "150", "125"}, {7.5f, 0.0f, "7", "0"},
  };
  zSConsoleRun run(1440);
  zVhStartRunPlay(run.play);
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.pszThrust);
    run.ship->m_fHexNuts = c.fNuts;
    run.ship->m_fLastThrust = c.fThrust;
    RefreshConsole(run);
    EXPECT_EQ(ConsoleText(run.play.m_pHexNutLabel), zCString(c.pszNuts));
    EXPECT_EQ(ConsoleText(run.play.m_pThrustLabel), zCString(c.pszThrust));
  }
  // A stopped play only slides its boards: the counters keep the last playing frame's texts.
  zVhStopRunPlay(run.play);
  run.ship->m_fHexNuts = 99.0f;
  RefreshConsole(run);
  // The text is that of the last case, 7.5 cut to 7. The 99 set after the stop must not get
  // through.
  EXPECT_EQ(ConsoleText(run.play.m_pHexNutLabel), zCString("7"));
}

TEST(zVhRunConsoleRefresh, BuildButtonsShowTheFramesPricesAndGoDisabledWhenTheNutsFallShort) {
  zSConsoleRun run(1440);
  // With the factor 0.5 the price is 12.5, which the button shows as 13. Whether the ship can pay
  // is decided on the exact price, so 12.5 hex nuts are enough although the figure says 13, and
  // 12.4 are not.
  run.library.GetShipHexSettings(3)->m_fHexNutCost = 25.0f;
  run.library.GetShipHexSettings(3)->m_fBuildTime = 3.0f;
  run.manager.m_fHexNutCostFactor = 0.5f;
  run.manager.m_fBuildTimeFactor = 1.1f;
  zVhStartRunPlay(run.play);
  zCVhBuildButton* button = run.Button(3);
  button->m_eState = zCVhButton::Active;
  run.ship->m_fHexNuts = 12.5f;
  RefreshConsole(run);
  EXPECT_EQ(button->m_aiFigures[0], 13);
  EXPECT_EQ(button->m_aiFigures[1], 4) << "3 x 1.1 rounds up";
  EXPECT_EQ(button->m_aiFigures[2], 2) << "the power stays as built";
  EXPECT_EQ(button->m_eState, zCVhButton::Active) << "12.5 hex nuts pay for it";
  struct zSStep {
    zFloat fNuts;
    // The steps share one button and build on each other. It starts Active, 12.4 makes it
    // Disabled, and 12.5 brings it back as Standard: the earlier choice is not remembered.
    zCVhButton::EState eState;
  };
  // Falling short disables even the chosen kind; enough again gives a plain button back.
  for (const zSStep& s : {zSStep{12.4f, zCVhButton::Disabled}, zSStep{12.5f, zCVhButton::Standard},
                          zSStep{40.0f, zCVhButton::Standard}}) {
    SCOPED_TRACE(s.fNuts);
    run.ship->m_fHexNuts = s.fNuts;
    RefreshConsole(run);
    EXPECT_EQ(button->m_eState, s.eState);
  }
  // A state other than Disabled is left as it is while the nuts suffice.
  button->m_eState = zCVhButton::Selected;
  RefreshConsole(run);
  EXPECT_EQ(button->m_eState, zCVhButton::Selected);
}

TEST(zVhRunConsoleRefresh, AKindUnlockedDuringTheRunJoinsItsPanelAndWakesItsCategory) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zVhStartRunPlay(play);
  run.ship->m_fHexNuts = 1000.0f;
  zCVhBuildButton* button = run.Button(5);
  // Taken while the button is still hidden and without a parent. Joining the panel later must not
  // move it, because its place was worked out when the console was built.
  const zCInt2 place = Position(button);
  RefreshConsole(run);
  EXPECT_EQ(button->GetParent(), nullptr) << "still locked";
  EXPECT_EQ(play.m_apCategoryButtons[1]->m_eState, zCVhButton::Disabled);
  EXPECT_FALSE(play.m_apCategoryKeyPictures[1]->IsVisible());

  run.player.m_aoShipHexUnlock[5].m_bUnlocked = true;
  RefreshConsole(run);
  EXPECT_EQ(button->GetParent(), play.m_apCategoryPanels[1]);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_EQ(Position(button), place) << "at the place the builder gave it";
  EXPECT_EQ(play.m_apCategoryButtons[1]->m_eState, zCVhButton::Standard);
  EXPECT_TRUE(play.m_apCategoryKeyPictures[1]->IsVisible());
  // Refreshing again leaves it where it is, once in its panel.
  RefreshConsole(run);
  // Kind 5 is the only kind of this category, so a second child would mean that the refresh had
  // added the button again.
  EXPECT_EQ(play.m_apCategoryPanels[1]->m_oChildren.m_uCount, 1u);
}

TEST(zVhRunConsoleRefresh, KeyNamesFollowThePlayersBindings) {
  zSConsoleRun run(1440);
  zVhStartRunPlay(run.play);
  // Category 0's binding and place 1's; place 10 has none of its own.
  run.player.m_oControlSettings.m_auKeybinding[9] = zKEY_A + 5;
  // The build-menu bindings start at 12 and are counted by place, so place 1 reads binding 13.
  run.player.m_oControlSettings.m_auKeybinding[12 + 1] = zKEY_A + 6;
  RefreshConsole(run);
  EXPECT_EQ(ConsoleText(run.play.m_apCategoryKeyLabels[0]), zGetKeyShortName(zKEY_A + 5));
  // Labels and buttons are parallel lists, so position n in one belongs to position n in the
  // other. Kind 8 is at place 1 and follows the new key. Kind 4 is at place 10 and stays without a
  // name.
  for (zUInt32 n = 0; n < run.play.m_aBuildButtons.GetCount(); ++n) {
    const zInt32 kind = run.play.m_aBuildButtons[n].m_iKey;
    if (kind == 8) {
      EXPECT_EQ(ConsoleText(run.play.m_apBuildKeyLabels[n]), zGetKeyShortName(zKEY_A + 6));
    } else if (kind == 4) {
      EXPECT_EQ(ConsoleText(run.play.m_apBuildKeyLabels[n]), zCString("")) << "place 10";
    }
  }
}

TEST(zVhRunConsoleRefresh, TheConsoleSlidesOutDuringACinematicAndBackAfterIt) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zVhStartRunPlay(play);
  auto settle = [&] {
    for (int i = 0; i < 120; ++i) RefreshConsole(run);
  };
  settle();
  // The pointers are taken once and stay good throughout: the console slides the same boards out
  // and back and does not build new ones.
  const zCVhBoard* boards[] = {play.m_pTopBoard, play.m_pLeftBorderBoard, play.m_pRightBorderBoard, play.m_pBottomBoard};
  for (const zCVhBoard* board : boards) EXPECT_TRUE(board->IsOpen());
  run.manager.m_bHold = true;
  settle();
  for (const zCVhBoard* board : boards) EXPECT_TRUE(board->IsClosed());
  run.manager.m_bHold = false;
  settle();
  for (const zCVhBoard* board : boards) EXPECT_TRUE(board->IsOpen());
  // With the hold lifted again, the play's own flag alone must send the boards out. The play is
  // still running, so this is not the stop's slide.
  play.m_bSuppressed = true;
  settle();
  for (const zCVhBoard* board : boards) EXPECT_TRUE(board->IsClosed());
}

TEST(zVhRunConsoleRadar, TheRadarHangsUnderTheSceneWithAFogOffsetOfZeroMadeOnce) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  // The radar takes its materials from the library, so these two slots get an empty material made
  // in memory before zVhBuildRadarMeshes is called.
  for (zInt32 i : {4, 16}) {
    run.library.m_arMaterials[i].Set(">DYN"_zl, "RadarTest"_zl);
    zGetMaterial(run.library.m_arMaterials[i].GetHandle(),
                 zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  }
  const zUInt32 fogId = zShaderParamId("u_fog_offset"_zl);
  // Twice, as a second activation does: one parameter, still 0.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    zVhBuildRadarMeshes(play);
    ASSERT_NE(play.m_pRadarNode, nullptr);
    EXPECT_EQ(play.m_pRadarNode->GetParent(), &run.scene.m_oSceneGraph.m_oRoot);
    EXPECT_TRUE(play.m_oRadarCircleMesh.HasGeometry());
    EXPECT_TRUE(play.m_oRadarBorderMesh.HasGeometry());
    ASSERT_NE(play.m_pFogOffsetParam, nullptr);
    EXPECT_EQ(play.m_oRadarMaterial.m_oVxParams.FindParam(fogId), play.m_pFogOffsetParam);
    // A second build has to find the parameter already there and keep it. Adding one blindly would
    // make this count 2 and leave two parameters with the same id.
    EXPECT_EQ(play.m_oRadarMaterial.m_oVxParams.UiGetParams().GetCount(), 1u);
    EXPECT_EQ(play.m_pFogOffsetParam->m_tValue, 0.0f);
    EXPECT_TRUE(play.m_pFogOffsetParam->m_bChanged) << "marked set";
    // No game pipeline here: the band keeps no pass of its own.
    EXPECT_EQ(play.m_oRadarMaterial.m_pForcedPass, nullptr);
  }
  // The radar node hangs in the run's scene graph. The fixture's destructor does not call
  // ReleaseRadar itself, so the test takes the radar down while the scene still exists.
  play.ReleaseRadar();
}

TEST(zVhRunConsoleRanking, TheThrustMarginSaysWhatThePlayerHasOverTheRank) {
  const zCColor green(0.0f, 1.0f, 0.0f, 1.0f), red(1.0f, 0.0f, 0.0f, 1.0f), cyan(0.0f, 1.0f, 0.9294f, 1.0f);
  struct zSCase {
    zFloat fLeft, fMarkerTime, fThrust;
    bool bArrived;
    const char* pszText;
    zCColor cColour;
  };
  // k0 = 0.5, k2 = 3.
  const zSCase cases[] = {
      {40.0f, 50.0f, 1.0f, false, "+40", green},            // u = 0.8, n = 0.6
      {100.0f, 50.0f, 2.5f, false, "-50", red},             // u = 2, n = 3
      {100.0f, 50.0f, 25.0f, false, "+2000 MAX", green},    // margin 22
      {100.0f, 50.0f, 3.0f, false, "-0", red},              // no margin counts as behind, one sign
      {40.0f, 0.1f, 1.0f, false, "-2000 MAX", red},         // the marker is all but there
      {40.0f, 0.0f, 1.0f, false, "-2000 MAX", red},
      {40.0f, 50.0f, 1.0f, true, "", cyan},                 // arrived: no margin
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.pszText);
    // The margin is the player's thrust minus the thrust n that would bring them in together with
    // the marker. The speed needed is u = left / marker time, and the speed rule is then turned
    // round: u = 0.8 gives n = (0.8 - 0.5) / 0.5 = 0.6, and u = 2 gives n = 1 + 1 x (3 - 1) = 3.
    // Thrust 1 against 0.6 makes +40. The text stops at 2000 either way, with MAX added.
    const zSVhRankMargin margin = zVhRankThrustMargin(c.fLeft, c.fMarkerTime, c.fThrust, c.bArrived, 0.5f, 3.0f);
    EXPECT_EQ(margin.m_sText, zCString(c.pszText));
    EXPECT_EQ(margin.m_cColour, c.cColour);
  }
}

TEST(zVhRunConsoleRanking, RankTimesFollowTheSpeedRuleAndStayFiniteOnBadLibraryValues) {
  struct zSCase {
    zFloat fLength, fThrust, k0, k2;
    const char* pszTime;
  };
  const zSCase cases[] = {
      {120.0f, 1.0f, 0.5f, 3.0f, "02:00"},  {120.0f, 0.6f, 0.5f, 3.0f, "02:30"},  // v = 0.8
      {120.0f, 2.0f, 0.5f, 3.0f, "01:20"},  {120.0f, 3.0f, 0.5f, 3.0f, "01:00"},  // v = 1.5, 2
      {601.0f, 1.0f, 0.5f, 3.0f, "10:01"},
      // No speed line above nominal thrust, or none at zero thrust: no division by zero.
      {120.0f, 2.0f, 0.5f, 1.0f, "02:00"},  {120.0f, 0.0f, 0.0f, 3.0f, "99:59"},
      {120.0f, 0.0f, -1.0f, 3.0f, "00:00"},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.pszTime);
    // The time is the length divided by the speed, cut to whole seconds. Thrust 2 gives speed 1.5
    // and 120 / 1.5 = 80 s, so 01:20. A speed of 0 shows the highest time, 99:59, and a negative
    // one shows 00:00. With k2 = 1 the speed stays at 1 above nominal thrust.
    EXPECT_EQ(zVhRankTimeText(c.fLength, c.fThrust, c.k0, c.k2), zCString(c.pszTime));
  }
  // A margin against a rank of such a library stays a finite text.
  const zSVhRankMargin margin = zVhRankThrustMargin(100.0f, 50.0f, 1.0f, false, 0.5f, 1.0f);
  EXPECT_FALSE(margin.m_sText.IsEmpty());
}

TEST(zVhRunConsoleRanking, CursorsSitOnTheTrackStripCentredOnTheirPoint) {
  struct zSCase {
    zFloat fFraction;
    zInt32 iWidth;
    zFloat fScale;
    zInt32 iX;
  };
  const zSCase cases[] = {
      {0.0f, 32, 1.0f, 456},  {0.25f, 32, 1.0f, 632},  {1.0f, 32, 1.0f, 1160},
      {3.0f, 32, 1.0f, 1160},  // past the end: held at the end
      {-0.5f, 32, 1.0f, 104},  // before the start: not held
      {0.0f, 24, 0.75f, 342},  {0.0f, 33, 1.0f, 456},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.fFraction);
    // At scale 1 the strip starts at 472 and is 704 long, and half the cursor's width comes off. A
    // fraction of 0.25 gives 472 + 176 - 16 = 632, and -0.5 gives 472 - 352 - 16 = 104. At scale
    // 0.75 the start is 354, less 12 for a cursor 24 wide, which makes 342. A width of 33 takes
    // off 16, like 32.
    EXPECT_EQ(zVhTrackStripX(c.fFraction, c.iWidth, c.fScale), c.iX);
  }
}

// ---------------------------------------------------------------------------------------------------
// The mission panels.

namespace {

// A window that says when it is deleted.
struct zSWatchedWindow : zCUIWindow {
  explicit zSWatchedWindow(bool* pDeleted) : m_pDeleted(pDeleted) {}
  // Writes through the pointer when the window is deleted, so the flag has to outlive the window.
  ~zSWatchedWindow() override { *m_pDeleted = true; }
  bool* m_pDeleted;
};

// Searches the direct children only, not their children. The end of the list is recognised by
// IsEnd and not by a null pointer, so the loop must keep that test. Children that are not labels
// are skipped by the cast.
bool HasLabel(const zCUIWindow* pParent, const char* pszText) {
  for (const zCUIWindow* child = pParent->m_oChildren.m_pFirst; !zCUIWindow::IsEnd(child); child = child->m_pNextSibling)
    if (auto* pLabel = dynamic_cast<const zCUILabel*>(child); pLabel && pLabel->m_sTitle.Equals(zCStringView::FromSz(pszText)))
      return true;
  return false;
}

}  // namespace

TEST(zVhRunConsolePanels, BothBoardsShareOnePlaceAndTheRankingWidgetsSitAtTheirUnits) {
  struct zSCase {
    zInt32 iHeight;
    zCInt2 board, boardSize, chrono, chronoSize, cursor;
    zInt32 starX[4], starY, zoneX, zoneY[3];
    zCInt2 zoneSize;
  };
  const zSCase cases[] = {
      {1440, {1008, 0}, {1232, 144}, {330, 40}, {102, 48}, {456, 0}, {200, 232, 280, 312}, 104, 456, {94, 110, 126}, {32, 16}},
      // 330 x 0.75 = 247.5 rounds down.
      {1080, {756, 0}, {924, 108}, {247, 30}, {76, 36}, {342, 0}, {150, 174, 210, 234}, 78, 342, {70, 82, 94}, {24, 12}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.iHeight);
    zSConsoleRun run(c.iHeight);
    zCVhRunPlay& play = run.play;
    for (zCVhBoard* board : {play.m_pRankingBoard, play.m_pObjectiveBoard}) {
      EXPECT_EQ(board->GetParent(), play.m_pBottomBoard);
      EXPECT_FALSE(board->IsVisible()) << "built hidden";
      EXPECT_TRUE(board->IsClosed());
      EXPECT_EQ(Size(board), c.boardSize);
      // A closed board does not rest at its anchor, so the position is read after opening it at
      // once. Both boards share one place, which is why they are built hidden and shown as the
      // mission needs them.
      board->Open(true);
      EXPECT_EQ(Position(board), c.board) << "the anchor";
    }
    for (zInt32 i = 0; i < 4; ++i) {
      EXPECT_EQ(Position(play.m_apStars[i]), zCInt2(c.starX[i], c.starY)) << "star " << i;
      EXPECT_FALSE(play.m_apStars[i]->m_bLit);
    }
    EXPECT_EQ(Position(play.m_pChronoLabel), c.chrono);
    EXPECT_EQ(Size(play.m_pChronoLabel), c.chronoSize);
    EXPECT_EQ(ConsoleText(play.m_pChronoLabel), zCString("00:00"));
    EXPECT_EQ(Position(play.m_pYouCursor), c.cursor);
    for (zUInt32 i = 0; i < 3; ++i) {
      // A cursor 32 wide at 456 has its middle at 472, the start of the track strip. These are the
      // places as built; the first refresh of a race moves the zones and the cursors of ranks A
      // and B to other heights.
      EXPECT_EQ(Position(play.m_apRankCursors[i]), c.cursor);
      EXPECT_EQ(play.m_apRankCursors[i]->m_uId, i);
      EXPECT_EQ(Position(play.m_apRankZones[i]), zCInt2(c.zoneX, c.zoneY[i])) << "zone " << i;
      EXPECT_EQ(Size(play.m_apRankZones[i]), c.zoneSize);
    }
  }
}

TEST(zVhRunConsolePanels, RankToolTipsGiveThrustAndTimeAndOnlyRanksAAndBWinAStar) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  // k0 = 0.5, k2 = 3 and a track of 120: speeds 1.125, 1 and 0.8.
  const struct {
    const char* pszThrust;
    const char* pszTime;
    zUInt32 uTitle;
    bool bStar;
  } ranks[] = {{"125", "01:46", 169, true}, {"100", "02:00", 168, true}, {"60", "02:30", 167, false}};
  // Rank A's thrust of 1.25 gives speed 1.125, and 120 / 1.125 = 106.7 s is cut to 01:46. The
  // thrust label shows the plain percentage until a race's refresh replaces it with the margin.
  for (zUInt32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const zCUIWindow* tip = play.m_apRankZones[i]->m_pToolTip;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ConsoleText(play.m_apRankThrustLabels[i]), zCString(ranks[i].pszThrust));
    EXPECT_TRUE(HasLabel(tip, ranks[i].pszTime));
    EXPECT_EQ(tip->m_sTitle, hud.GetMenuText(ranks[i].uTitle));
    EXPECT_EQ(play.m_apRankStars[i]->IsVisible(), ranks[i].bStar);
    EXPECT_EQ(play.m_apRankZones[i]->m_ePlacement, zCVhToolTipZone::AboveRight);
  }
}

TEST(zVhRunConsolePanels, ARaceShowsItsRankingBoardOpenAtOnceAndOtherMissionsKeepItHidden) {
  for (zInt32 type : {1, 0, 2, -1}) {
    SCOPED_TRACE(type);
    zSConsoleRun run(1440);
    // The type is set before the start, which decides whether the ranking board opens. No frame is
    // stepped afterwards, so an open board here has skipped the slide.
    run.mission.m_iMissionType = type;
    zVhStartRunPlay(run.play);
    EXPECT_EQ(run.play.m_pRankingBoard->IsVisible(), type == 1);
    EXPECT_EQ(run.play.m_pRankingBoard->IsOpen(), type == 1);
    if (type == 1) {
      EXPECT_EQ(Position(run.play.m_pRankingBoard), zCInt2(1008, 0));
    }
    EXPECT_FALSE(run.play.m_pObjectiveBoard->IsVisible()) << "the play update opens it for an objective";
  }
}

TEST(zVhRunConsolePanels, TeardownLeavesThePlayersCardToTheShip) {
  // Declared outside the block because the window writes to it when it dies, which is after the
  // run has gone.
  bool bDeleted = false;
  auto* card = new zSWatchedWindow(&bDeleted);
  {
    zSConsoleRun run(1440);
    run.ship->m_pShipPicto = card;
    zVhStartRunPlay(run.play);
    run.mission.m_iMissionType = 1;
    RefreshConsole(run);
    EXPECT_EQ(run.play.m_pPlayerZone->m_pToolTip, card);
    // The release deletes the other tool tips along with the console, but the card belongs to the
    // ship and is merely shown by the player's zone. If it were deleted here, the ship would keep
    // a dangling pointer.
    run.play.ReleaseFrame();
    zVhReleaseConsole(run.play);
    EXPECT_FALSE(bDeleted);
    // Taken off the ship before the block ends, so that the card's one delete is the test's own
    // below.
    run.ship->m_pShipPicto = nullptr;
  }
  EXPECT_FALSE(bDeleted);
  delete card;
}

TEST(zVhRunConsoleObjective, LineTestsFollowTheObjectivesKind) {
  using Objective = zCVhTrackObjectiveGo;
  struct zSCase {
    zInt32 iId, iStage;
    zUInt32 uCannons;
    zFloat fThrust;
    const char* pszDone;     // per line: d done, c current, - neither
  };
  // Cannons 3 and thrust 3 asked for the thrust objective.
  const zSCase cases[] = {
      {Objective::kThrust, 0, 3, 1.0f, "dc-"},   {Objective::kThrust, 0, 2, 3.0f, "cd-"},
      {Objective::kBuildTuto, 1, 0, 0.0f, "ccc"}, {Objective::kBuildTuto, 3, 0, 0.0f, "ddd"},
      {Objective::kHexNut, 1, 0, 0.0f, "dc-"},    {Objective::kDestroy, 0, 0, 0.0f, "c--"},
      {Objective::kDialog, 2, 0, 0.0f, "ddc"},    {Objective::kCameraTuto, 3, 0, 0.0f, "ddd"},
      {Objective::kHexMenuTuto, 1, 0, 0.0f, "dc-"}, {Objective::kShipTuto, 2, 0, 0.0f, "ddc"},
      {9, 1, 0, 0.0f, "---"},                      {Objective::kNone, 1, 0, 0.0f, "---"},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.iId << " stage " << c.iStage);
    Objective objective;
    objective.m_iObjectiveId = c.iId;
    objective.m_iStage = c.iStage;
    objective.m_uCannonDirections = c.uCannons;
    objective.m_fCurrentThrust = c.fThrust;
    for (zInt32 i = 0; i < 3; ++i) {
      const bool bDone = zVhObjectiveLineDone(objective, i), bCurrent = zVhObjectiveLineCurrent(objective, i);
      // Done and current must exclude each other. The '!' stands for both at once and matches no
      // expected letter, so such a clash fails the comparison.
      const char got = bDone ? (bCurrent ? '!' : 'd') : (bCurrent ? 'c' : '-');
      EXPECT_EQ(got, c.pszDone[i]) << "line " << i;
    }
  }
}

TEST(zVhRunConsoleObjective, LinesShowDoneCurrentLaterAndEmptyAndTheTipFollowsTheStep) {
  zSConsoleRun run(1440);
  zCVhRunPlay& play = run.play;
  zCVhGameUiManager& hud = run.manager.m_oHudManager;
  zCVhTrackObjectiveGo objective;
  objective.m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
  objective.m_pRunManager = &run.manager;
  objective.m_iStage = 1;
  objective.m_asLines[0] = "first"_zl;
  objective.m_asLines[1] = "second"_zl;
  objective.m_asLines[2] = "third"_zl;
  // The track keeps a raw pointer to this local, which dies before the run, so it is cleared again
  // at the end of the test.
  run.track.m_pCurrentObjective = &objective;
  zVhStartRunPlay(play);
  RefreshConsole(run);
  const zCColor cyan(0.0f, 1.0f, 0.9294f, 1.0f), grey(0.75f, 0.75f, 0.75f, 1.0f);
  struct zSLine {
    bool bDoneMark, bLit, bBlinking;
    zCColor cText;
  };
  // Done, current, later.
  const zSLine lines[] = {{true, false, false, cyan}, {false, false, true, grey}, {false, true, false, grey}};
  for (zUInt32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ConsoleText(play.m_apObjectiveLabels[i]), objective.m_asLines[i]);
    EXPECT_EQ(play.m_apObjectiveDone[i]->IsVisible(), lines[i].bDoneMark);
    EXPECT_EQ(play.m_apObjectiveChecks[i]->m_bLit, lines[i].bLit);
    EXPECT_EQ(play.m_apObjectiveChecks[i]->m_oBlink.m_bBlinking, lines[i].bBlinking);
    EXPECT_EQ(play.m_apObjectiveLabels[i]->m_cTextColor, lines[i].cText);
  }
  EXPECT_EQ(play.m_oObjectiveTip.m_pText->m_sTitle, objective.m_alsObjToolTip[1].GetText());
  EXPECT_EQ(play.m_oObjectiveTip.m_pToolTip->m_sTitle, objective.m_lsObjTitle.GetText());
  EXPECT_EQ(ConsoleText(play.m_pObjectiveTitle), objective.m_lsObjTitle.GetText());

  // An empty line shows neither mark, done or not.
  objective.m_asLines[2].Clear();
  RefreshConsole(run);
  EXPECT_FALSE(play.m_apObjectiveDone[2]->IsVisible());
  EXPECT_FALSE(play.m_apObjectiveChecks[2]->m_bLit);
  EXPECT_FALSE(play.m_apObjectiveChecks[2]->m_oBlink.m_bBlinking);

  // Stage 3 is past the last of the three lines, so no step's tip belongs to it. The tool tip
  // falls back to a menu text instead of reading a fourth entry.
  objective.m_iStage = 3;
  RefreshConsole(run);
  EXPECT_EQ(play.m_oObjectiveTip.m_pText->m_sTitle, hud.GetMenuText(188));
  EXPECT_NE(play.m_oObjectiveTip.m_pText->m_sTitle, objective.m_alsObjToolTip[1].GetText());
  EXPECT_FALSE(play.m_apObjectiveDone[2]->IsVisible()) << "a done line without text shows no mark";
  EXPECT_FALSE(play.m_apObjectiveChecks[1]->m_oBlink.m_bBlinking) << "the done line stops pulsing";
  run.track.m_pCurrentObjective = nullptr;
}

namespace {

// A race at the scale of the height, its track 100 long, the player's ship at speed 1.
struct zSRace : zSConsoleRun {
  // The mission becomes a race before the start, since the start opens the ranking board by its
  // type. The length of 100 comes after the console was built, so the times in the rank tool tips
  // still belong to the fixture's 120, while the cursors and margins use 100.
  explicit zSRace(zInt32 iHeight) : zSConsoleRun(iHeight) {
    mission.m_iMissionType = 1;
    track.m_fTrackLength = 100.0f;
    zVhStartRunPlay(play);
    ship->m_fSpeedRatio = 1.0f;
    ship->m_fLastThrust = 1.0f;
    ship->m_fHexNuts = 1000.0f;
    // The cursors as wide as the sample's pictures.
    for (zCUIWindow* cursor : {play.m_pYouCursor, play.m_apRankCursors[0], play.m_apRankCursors[1], play.m_apRankCursors[2]})
      cursor->SetSizeRaw(iHeight == 1440 ? 32 : 24, cursor->GetHeight());
  }
};

}  // namespace

TEST(zVhRunConsoleRace, CursorsAndZonesMoveAlongTheStripAfterTheFirstRefresh) {
  struct zSCase {
    zInt32 iHeight;
    zFloat fPlayer;
    zInt32 iPlayerX;
    zInt32 aiZoneY[3], aiCursorY[3];
  };
  const zSCase cases[] = {
      {1440, 0.0f, 456, {78, 94, 110}, {70, 86, 0}},
      {1440, 25.0f, 632, {78, 94, 110}, {70, 86, 0}},
      {1080, 0.0f, 342, {58, 70, 82}, {52, 64, 0}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iHeight << " at " << c.fPlayer);
    zSRace race(c.iHeight);
    race.track.m_fTrackPos = c.fPlayer;
    RefreshConsole(race);
    const zCVhRunPlay& play = race.play;
    // At 25 of 100 the cursor stands at 472 + 0.25 x 704 - 16 = 632. At 1080 the heights are cut
    // after scaling: 78 x 0.75 = 58.5 gives 58.
    EXPECT_EQ(Position(play.m_pYouCursor), zCInt2(c.iPlayerX, 0));
    EXPECT_EQ(play.m_pPlayerZone->GetX(), c.iPlayerX);
    for (zUInt32 i = 0; i < 3; ++i) {
      EXPECT_EQ(play.m_apRankZones[i]->GetY(), c.aiZoneY[i]) << i;
      EXPECT_EQ(play.m_apRankCursors[i]->GetY(), c.aiCursorY[i]) << i;
      // The refresh moves a rank's zone along with its cursor, so the tool tip opens where the
      // cursor is drawn. Rank C's cursor stays at height 0 while its zone moves with the others.
      EXPECT_EQ(play.m_apRankZones[i]->GetX(), play.m_apRankCursors[i]->GetX()) << i;
    }
  }
}

TEST(zVhRunConsoleRace, MarginsStarsAndChronoFollowTheRace) {
  const zCColor green(0.0f, 1.0f, 0.0f, 1.0f), red(1.0f, 0.0f, 0.0f, 1.0f), cyan(0.0f, 1.0f, 0.9294f, 1.0f);
  struct zSCase {
    zFloat fPlayer, fMarker, fThrust;
    const char* pszMargin;
    zCColor cColour;
    bool bBeaten;
  };
  // Rank B (thrust 1, speed 1) on a track of 100, the player at speed 1; k0 = 0.5, k2 = 3.
  const zSCase cases[] = {
      {60.0f, 50.0f, 1.0f, "+40", green, false},      // 40 left, the marker 50 s away: n = 0.6
      {0.0f, 50.0f, 2.5f, "-50", red, false},         // 100 left against 50 s: n = 3
      {0.0f, 50.0f, 25.0f, "+2000 MAX", green, false},
      {0.0f, 99.95f, 1.0f, "-2000 MAX", red, false},  // the marker 0.05 s from the end
      {60.0f, 100.0f, 5.0f, "", cyan, false},         // the marker has arrived
      {60.0f, 50.0f, 1.0f, "+40", green, true},       // ahead of the marker's time: beaten
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.pszMargin);
    zSRace race(1440);
    race.track.m_fTrackPos = c.fPlayer;
    race.play.m_afRankTrackPos[1] = c.fMarker;
    race.ship->m_fLastThrust = c.fThrust;
    // Faster than the marker when the case says the rank is beaten, else slower.
    race.ship->m_fSpeedRatio = c.bBeaten ? 2.0f : 0.5f;
    // A rank counts as beaten when the player would arrive before its marker. With 40 left, speed
    // 2 takes 20 s against the marker's 50 s and lights the star, while speed 0.5 takes 80 s and
    // does not. The margin comes from the thrust instead, so the same +40 appears in both cases.
    RefreshConsole(race);
    EXPECT_EQ(ConsoleText(race.play.m_apRankThrustLabels[1]), zCString(c.pszMargin));
    EXPECT_EQ(race.play.m_apRankThrustLabels[1]->m_cTextColor, c.cColour);
    // The score stars and the rank stars are indexed differently. Score stars 0 and 1 are for the
    // cargo and 2 is rank B's, while among the rank stars B has index 1, its rank.
    EXPECT_EQ(race.play.m_apStars[2]->m_bLit, c.bBeaten) << "rank B's score star";
    EXPECT_EQ(race.play.m_apRankStars[1]->m_bLit, c.bBeaten);
  }
  // A ship at a standstill beats no rank; the chrono reads minutes and seconds.
  zSRace race(1440);
  // At speed 0 the time to the end has no finite value, so the comparison must come out as not
  // beaten. The chrono of 75.4 s is cut to 01:15.
  race.ship->m_fSpeedRatio = 0.0f;
  race.play.m_fChrono = 75.4f;
  RefreshConsole(race);
  EXPECT_FALSE(race.play.m_apStars[3]->m_bLit);
  EXPECT_EQ(ConsoleText(race.play.m_pChronoLabel), zCString("01:15"));
}

TEST(zVhRunConsoleRace, CargoStarsLightAtHalfAndFullHoldsEvenWithoutCapacity) {
  struct zSCase {
    zUInt uHeld, uCapacity;
    bool bHalf, bFull;
  };
  // A capacity of 0: any container is a full hold, none is none (0 / 0 lights nothing).
  const zSCase cases[] = {{3, 8, false, false}, {4, 8, true, false}, {8, 8, true, true}, {1, 0, true, true}, {0, 0, false, false}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uHeld << " of " << c.uCapacity);
    zSRace race(1440);
    race.Cargo(c.uHeld, c.uCapacity);
    // The race has already started in its constructor, before the cargo came aboard, so the
    // capacity recorded then is out of date and is written here by hand.
    race.manager.m_oRunData.m_uContainerCapacity = c.uCapacity;
    RefreshConsole(race);
    EXPECT_EQ(race.play.m_apStars[0]->m_bLit, c.bHalf);
    EXPECT_EQ(race.play.m_apStars[1]->m_bLit, c.bFull);
  }
}

TEST(zVhRunConsoleRace, RankCursorsDrawArrowThenStateThenHoverAndNothingPastTheEnd) {
  zSRace race(1440);
  zCVhRunPlay& play = race.play;
  // One row for each kind of cursor: ranks A and B draw from the star row and rank C from the
  // chrono row. Every picture is a texture of its own, so the recorded calls tell which one was
  // drawn.
  zCTexture pictures[2][zCVhRunPlay::kCursorPictureCount];
  for (auto& row : pictures)
    for (zCTexture& t : row) {
      t.SetDimensions(zCUInt2(32, 32));
      t.m_uLoaded = 1;
    }
  for (zUInt32 k = 0; k < zCVhRunPlay::kCursorPictureCount; ++k) {
    play.m_arStarCursor[k] = &pictures[0][k];
    play.m_arChronoCursor[k] = &pictures[1][k];
  }
  using P = zCVhRunPlay;
  struct zSCase {
    zUInt32 uRank;
    zFloat fPlayer, fMarker, fThrust, fSpeed;
    bool bHover;
    std::vector<zUInt32> draws;  // pictures of the rank's row, in order
  };
  // Track 100; ranks A (thrust 1.25, speed 1.125), C (0.6, speed 0.8).
  const zSCase cases[] = {
      {0, 50.0f, 40.0f, 2.0f, 1.0f, false, {P::ArrowLeft, P::CursorOn}},      // ahead of it, and sooner there
      {0, 50.0f, 40.0f, 1.0f, 0.5f, false, {P::ArrowRight, P::CursorOff}},    // ahead but later at the end
      {0, 30.0f, 40.0f, 1.25f, 2.0f, true, {P::ArrowNeutral, P::CursorGreen, P::CursorOver}},
      {0, 30.0f, 40.0f, 1.25f, 0.5f, false, {P::ArrowNeutral, P::CursorOff}},
      {2, 30.0f, 100.0f, 1.0f, 1.0f, false, {}},                            // the marker is past the end
      {2, 30.0f, 40.0f, 0.6f, 0.5f, false, {P::ArrowNeutral, P::CursorOff}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rank " << c.uRank << " player " << c.fPlayer << " thrust " << c.fThrust);
    // DrawRankCursor is called without a refresh, so it has to work out its picture from these
    // values alone. The arrow compares thrusts: above the rank's points left, below it right,
    // equal is neutral. The state compares arrival times: in the first case the player needs 50 /
    // 1 = 50 s and the marker 60 / 1.125 = 53.3 s, so the player is sooner. Sooner and ahead gives
    // CursorOn, sooner but behind gives CursorGreen, later gives CursorOff.
    race.track.m_fTrackPos = c.fPlayer;
    play.m_afRankTrackPos[c.uRank] = c.fMarker;
    race.ship->m_fLastThrust = c.fThrust;
    race.ship->m_fSpeedRatio = c.fSpeed;
    play.m_apRankZones[c.uRank]->m_bHovered = c.bHover ? 1 : 0;
    zCNull2dRenderModule module;
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    context.m_i2Origin = context.m_i2ContentOrigin = zCInt2(10, 20);
    zSUIDrawEvent event{play.m_apRankCursors[c.uRank], &context};
    play.DrawRankCursor(&event);
    const auto calls = module.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS);
    // The count must be right before the loop indexes the expected list. A marker at the end of
    // the track expects no call at all, not even the arrow.
    ASSERT_EQ(calls.GetCount(), c.draws.size());
    const zUInt32 row = c.uRank == 2 ? 1 : 0;
    for (zUInt32 n = 0; n < calls.GetCount(); ++n) EXPECT_EQ(calls[n]->m_pObject, &pictures[row][c.draws[n]]) << n;
    // The cases share one race, so the hover is taken back; otherwise a later case of the same
    // rank would draw the extra picture.
    play.m_apRankZones[c.uRank]->m_bHovered = 0;
  }
  // The textures are declared after the race and die before it, so the play's references are
  // released while their targets still exist.
  for (zUInt32 k = 0; k < zCVhRunPlay::kCursorPictureCount; ++k) {
    play.m_arStarCursor[k].Release();
    play.m_arChronoCursor[k].Release();
  }
}
