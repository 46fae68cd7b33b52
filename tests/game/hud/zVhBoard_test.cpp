// Boards: the slide out of an anchor and its sounds, the hex-nut count, the timer's text.

#include "game/hud/zVhBoard.h"

#include "engine/render/zNullRenderModule.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a board played ('o' opened, 'c' closing) and which titles it took.
template <class TBoard>
class RecordingBoard : public TBoard {
 public:
  void SetTitle(const zCStringView& title) override {
    TBoard::SetTitle(title);
    // The view is copied by its length into a string of its own, so the record does not depend on
    // the title's buffer afterwards.
    m_asTitles.emplace_back(title.GetText(), title.GetLength());
  }
  std::string m_sPlayed;
  std::vector<std::string> m_asTitles;

 protected:
  // The base class is not called, so the made-up sound addresses are compared but never followed.
  // A sound that is neither of the two leaves no mark.
  void PlaySound(zCGoCptSound* pSound) override {
    if (pSound == kOpened) m_sPlayed += 'o';
    if (pSound == kClosing) m_sPlayed += 'c';
  }

 public:
  // Never played for real: the recording override only compares the addresses.
  static inline zCGoCptSound* const kOpened = reinterpret_cast<zCGoCptSound*>(std::uintptr_t(0x10));
  // It must differ from the opened sound's address, or one play would be recorded as both letters.
  static inline zCGoCptSound* const kClosing = reinterpret_cast<zCGoCptSound*>(std::uintptr_t(0x20));
};

constexpr zSTimePair kBoardFrame{1.0f / 60.0f, 0.0f};

TEST(zVhBoard, PlaceRestsAtTheAnchorOrOneBoardSizeAwayInTheDirection) {
  struct Case {
    zInt32 direction;
    bool open;
    zInt32 x, y;
  };
  // Directions 0 to 3 put a closed board above, below, right and left of the anchor, by its height
  // or its width: direction 3 gives 500 - 120 = 380, direction 1 gives 300 + 40 = 340. The last
  // case is open and rests at the anchor whatever its direction.
  for (const Case& c : {Case{3, false, 500 - 120, 300}, Case{2, false, 500 + 120, 300}, Case{0, false, 500, 300 - 40},
                        Case{1, false, 500, 300 + 40}, Case{3, true, 500, 300}}) {
    zCVhBoard board;
    board.SetSizeRaw(120, 40);
    board.Place(zCInt2(500, 300), c.direction, c.open);
    EXPECT_EQ(board.GetX(), c.x) << "direction " << c.direction;
    EXPECT_EQ(board.GetY(), c.y) << "direction " << c.direction;
    EXPECT_EQ(board.IsOpen(), c.open);
  }
}

TEST(zVhBoard, ClosingSoundsOnceOnTheFirstStepAndReopeningSoundsOnArrival) {
  RecordingBoard<zCVhBoard> board;
  board.SetSizeRaw(120, 40);
  board.SetOpenedSound(board.kOpened);
  board.SetClosingSound(board.kClosing);
  board.Place(zCInt2(500, 300), 3, true);
  // A board placed open has not arrived from anywhere, so its first update must stay silent.
  board.Update(kBoardFrame);
  EXPECT_EQ(board.m_sPlayed, "") << "resting open";
  board.Close(false);
  // The limit of 120 frames, two seconds, ends the loop if the board never closes; the check after
  // it then fails instead of the test hanging.
  for (int i = 0; i < 120 && !board.IsClosed(); ++i) board.Update(kBoardFrame);
  EXPECT_TRUE(board.IsClosed());
  // One letter after the whole slide: the closing sound is not repeated on later steps.
  EXPECT_EQ(board.m_sPlayed, "c");
  EXPECT_EQ(board.GetX(), 380);
  board.Open(false);
  int frames = 0;
  for (; frames < 120 && !board.IsOpen(); ++frames) {
    board.Update(kBoardFrame);
    // The opening sound belongs to the arrival, so on every frame before it the record still holds
    // only the closing.
    if (!board.IsOpen()) {
      EXPECT_EQ(board.m_sPlayed, "c") << "not yet arrived";
    }
  }
  EXPECT_EQ(board.m_sPlayed, "co");
  EXPECT_EQ(board.GetX(), 500);
  board.Update(kBoardFrame);
  EXPECT_EQ(board.m_sPlayed, "co") << "resting open again";
}

TEST(zVhBoard, ASlideInReachesItsAnchorOnTheTwentySeventhFrameAt60Hz) {
  zCVhBoard board;
  board.SetSizeRaw(200, 100);
  board.Place(zCInt2(500, 300), 3, false);
  board.Open(false);
  // 26 frames leave the board short of its anchor and the next one brings it there, after 27/60 =
  // 0.45 seconds in all.
  for (int i = 0; i < 26; ++i) board.Update(kBoardFrame);
  EXPECT_FALSE(board.IsOpen());
  EXPECT_LT(board.GetX(), 500);
  board.Update(kBoardFrame);
  EXPECT_TRUE(board.IsOpen());
  EXPECT_EQ(board.GetX(), 500);
}

TEST(zVhBoard, OpenAndCloseImmediatelyJumpWithoutSound) {
  RecordingBoard<zCVhBoard> board;
  board.SetSizeRaw(120, 40);
  board.SetClosingSound(board.kClosing);
  board.Place(zCInt2(500, 300), 1, true);
  // True means jump: the board is closed at once, with no update in between, and lies one height
  // below the anchor, 300 + 40 = 340.
  board.Close(true);
  EXPECT_TRUE(board.IsClosed());
  EXPECT_EQ(board.GetY(), 340);
  board.Open(true);
  EXPECT_TRUE(board.IsOpen());
  EXPECT_EQ(board.GetY(), 300);
}

TEST(zVhHexNutBoard, CountsTowardTheTargetAndRetitlesOnlyOnWholeNumbers) {
  RecordingBoard<zCVhHexNutBoard> board;
  board.SetSizeRaw(10, 10);
  board.Place(zCInt2(0, 0), 0, true);
  board.SetTarget(250.0f);
  const zSTimePair step{0.025f, 0.0f};  // 2.5 a step
  // 100 steps of about 2.5 are just enough for 250. The step is not exact in binary, so the exact
  // comparison below relies on the count ending on the target itself.
  for (int i = 0; i < 100; ++i) board.Update(step);
  EXPECT_EQ(board.m_fShown, 250.0f) << "stops exactly at the target";
  ASSERT_FALSE(board.m_asTitles.empty());
  EXPECT_EQ(board.m_asTitles.back(), "250");
  // The shown value is cut, not rounded: 2.5 gives "2".
  EXPECT_EQ(board.m_asTitles.front(), "2");
  EXPECT_EQ(board.m_asTitles[1], "5") << "2.5 and then 5: one title per whole number reached";
  for (size_t i = 1; i < board.m_asTitles.size(); ++i) EXPECT_NE(board.m_asTitles[i], board.m_asTitles[i - 1]);
  board.SetTarget(245.0f);
  // At the rate of 100 a second this step could move the count by 100 while only 5 are left, so it
  // must stop at 245.
  board.Update(zSTimePair{1.0f, 0.0f});
  EXPECT_EQ(board.m_fShown, 245.0f) << "down, and no overshoot";
  EXPECT_EQ(board.m_asTitles.back(), "245");
}

TEST(zVhFormatTime, MinutesAndSecondsTwoDigitsEach) {
  struct Case {
    zFloat seconds;
    const char* text;
  };
  const zFloat inf = std::numeric_limits<zFloat>::infinity();
  // Seconds are cut, not rounded: 599.9 is still 09:59, and 75.4 is one minute and 15 seconds.
  // Negative values and NaN give zero, and positive infinity gives the largest text, 99:59.
  for (const Case& c : {Case{75.4f, "01:15"}, Case{599.9f, "09:59"}, Case{600.0f, "10:00"}, Case{0.0f, "00:00"},
                        Case{-3.0f, "00:00"}, Case{std::nanf(""), "00:00"}, Case{inf, "99:59"}, Case{-inf, "00:00"}}) {
    const zCString text = zVhFormatTime(c.seconds);
    EXPECT_EQ(std::string(text.GetText(), text.GetLength()), c.text) << c.seconds;
  }
}

TEST(zVhTimerBoard, RetitlesOnlyWhenTheWholeSecondChanges) {
  RecordingBoard<zCVhTimerBoard> board;
  // 75.1 and 75.9 are the same whole second and share one title. The last value goes back to
  // second 0, which does get a title because the second before it was 76.
  for (zFloat t : {0.5f, 75.1f, 75.9f, 76.0f, 0.2f}) board.SetTime(t);
  EXPECT_EQ(board.m_asTitles, (std::vector<std::string>{"01:15", "01:16", "00:00"}))
      << "0.5 is second 0, the one the board starts at";
}

}  // namespace

namespace {

TEST(zVhCargoBoard, TheTitleIsTheFilledCountInTwoDigitsAndChangesWithTheSum) {
  RecordingBoard<zCVhCargoBoard> board;
  // The sum is still 0, so no title is set. Then 3 + 8 = 11 gives "03", 4 + 7 is 11 again and sets
  // nothing although the filled count changed, and 12 + 15 = 27 gives "12".
  board.SetCargo(0, 0);
  board.SetCargo(3, 8);
  board.SetCargo(4, 7);
  board.SetCargo(12, 15);
  EXPECT_EQ(board.m_asTitles, (std::vector<std::string>{"03", "12"})) << "same sum: no new title";
}

TEST(zVhCargoBoard, ShowsTheCapacityUpToFifteenRowByRowLitUpToTheFilledCount) {
  zCVhGameUiManager hud;
  struct Case {
    zInt32 filled, capacity;
    zUInt32 shown, lit;
  };
  // The shown count is the capacity held between 0 and 15, and the lit count is the filled count
  // held to the shown one: 6 of 4 lights 4, 20 of 20 lights 15, and a capacity of -1 shows none.
  for (const Case& c : {Case{6, 4, 4, 4}, Case{2, 4, 4, 2}, Case{0, 20, 15, 0}, Case{20, 20, 15, 15}, Case{3, -1, 0, 0}}) {
    zCVhCargoBoard board;
    board.SetHudManager(&hud);
    board.SetCargo(c.filled, c.capacity);
    // Fifteen is the most that Layout reports in these cases, also for a capacity of 20, so the
    // array has room for all of them.
    zCVhCargoBoard::zSContainer containers[15];
    const zUInt32 shown = board.Layout(containers);
    EXPECT_EQ(shown, c.shown) << c.filled << " of " << c.capacity;
    zUInt32 lit = 0;
    for (zUInt32 i = 0; i < shown; ++i) lit += containers[i].m_bLit ? 1 : 0;
    EXPECT_EQ(lit, c.lit) << c.filled << " of " << c.capacity;
    if (shown == 15) {
      // Rows hold five containers, 26 apart, and are 20 apart. Index 6 is row 1, column 1: (14 +
      // 26, 51 + 20) = (40, 71). Index 14 is row 2, column 4: (14 + 104, 51 + 40) = (118, 91).
      EXPECT_EQ(containers[0].m_i2Position, zCInt2(14, 51));
      EXPECT_EQ(containers[6].m_i2Position, zCInt2(40, 71)) << "second row, second column";
      EXPECT_EQ(containers[14].m_i2Position, zCInt2(118, 91));
    }
  }
}

}  // namespace

namespace {

TEST(zVhProgressBoard, SlotFlashesRunDownExceptTheCurrentOneAndOnlyBelowTheModesCount) {
  zCVhProgressBoard board;
  // Mode 1 has five slots, so flashes 5 to 9 must stay untouched although they are set as well.
  board.m_iMode = 1;
  for (zFloat& f : board.m_afSlotFlashes) f = 1.0f;
  board.m_iCurrentSlot = 2;
  board.Update(zSTimePair{0.25f, 0.0f});
  for (zInt32 i = 0; i < 10; ++i) {
    // The four running slots lose the step's time, 1 - 0.25 = 0.75; the current slot and those
    // past the mode's count keep 1.
    const zFloat expected = i < 5 && i != 2 ? 0.75f : 1.0f;
    EXPECT_EQ(board.m_afSlotFlashes[i], expected) << "slot " << i;
  }
  // Five seconds are far more than the 0.75 left, so without a floor the flash would go negative.
  board.Update(zSTimePair{5.0f, 0.0f});
  EXPECT_EQ(board.m_afSlotFlashes[0], 0.0f) << "stops at 0";
}

TEST(zVhProgressBoard, SettersClampAndSlotsWrapAtTheModesCount) {
  zCVhProgressBoard board;
  board.SetProgress(1.5f);
  board.SetGoal(-0.2f);
  board.SetCheckpoint(1, 0.4f);
  board.SetCheckpoint(3, 0.9f);  // no such checkpoint: ignored
  EXPECT_EQ(board.m_fProgress, 1.0f);
  EXPECT_EQ(board.m_fGoal, 0.0f);
  EXPECT_EQ(board.m_afCheckpoints[1], 0.4f);
  struct Case {
    zInt32 mode, from, to;
    zFloat flashA;
  };
  // Mode 0 wraps after ten slots, 9 to 0, and mode 1 after five, 4 to 0; mode 2 has no slots and
  // stays at 0. The flash that icon A starts with is 0.25 in mode 1 and 0.5 in the other two.
  for (const Case& c : {Case{0, 9, 0, 0.5f}, Case{0, 3, 4, 0.5f}, Case{1, 4, 0, 0.25f}, Case{2, 0, 0, 0.5f}}) {
    board.m_iMode = c.mode;
    board.m_iCurrentSlot = c.from;
    board.NextSlot();
    EXPECT_EQ(board.m_iCurrentSlot, c.to) << "mode " << c.mode;
    EXPECT_EQ(board.m_afSlotFlashes[c.to], 1.0f);
    board.FlashIconA();
    EXPECT_EQ(board.m_fFlashA, c.flashA) << "mode " << c.mode;
    // The same board serves every case, so this is cleared to make sure the 1 checked below comes
    // from this call and not from the case before.
    board.m_fFlashB = 0.0f;
    board.BlinkIconB();
    EXPECT_EQ(board.m_fFlashB, 1.0f) << "mode " << c.mode;
  }
  board.SetHexNuts(40.0f);  // without the child: nothing
}

}  // namespace

namespace {

TEST(zVhStartMenuBoard, StarsPerRowFollowThePlayersLevelScoresAndLabelsItsTotals) {
  zCVhStartMenuBoard board;
  EXPECT_EQ(board.GetStarCount(0), 0u) << "no player";
  zCVhPlayer player;
  zCVhLevelScore score;
  // Entry i of the player's scores belongs to row i, so these two fill rows 0 and 1 and leave row
  // 2 without an entry.
  for (zUInt32 r : {3u, 5u}) {
    score.m_uReputation = r;
    player.m_aoLevelScore.Append(score);
  }
  player.m_uSpaceCredit = 1200;
  board.m_pPlayer = &player;
  EXPECT_EQ(board.GetStarCount(0), 3u);
  EXPECT_EQ(board.GetStarCount(1), 5u);
  EXPECT_EQ(board.GetStarCount(2), 0u) << "a row the player has no entry for";
  // The board is never placed here, so the labels that placing would build are made by hand.
  board.m_pReputationLabel = zNewUILabel();
  board.m_pCreditLabel = zNewUILabel();
  zCUIWindow::SetParent(board.m_pReputationLabel, &board);
  zCUIWindow::SetParent(board.m_pCreditLabel, &board);
  // A step of no time is enough: the labels are refreshed by the update itself, not by time
  // passing.
  board.Update(zSTimePair{0.0f, 0.0f});
  const zCString& credits = board.m_pCreditLabel->GetTitleRef();
  // The label's text ends in a space after the number, which the comparison includes.
  EXPECT_EQ(std::string(credits.GetText(), credits.GetLength()), "1200 ");
  const std::string reputation(board.m_pReputationLabel->GetTitleRef().GetText(),
                               board.m_pReputationLabel->GetTitleRef().GetLength());
  // The expected number is asked from the player, so the test pins the label to the player's total
  // without fixing how that total is reached.
  EXPECT_EQ(reputation, std::to_string(player.GetReputation()) + " ");
}

}  // namespace

namespace {

// Loaded textures of distinct sizes standing in for a board's pictures: picture i is 10 + i wide
// and 20 high, so a drawn quad tells which picture it shows by its texture.
template <int N>
struct BoardPictures {
  zCTexture m_aoTextures[N];
  BoardPictures() {
    for (int i = 0; i < N; ++i) {
      m_aoTextures[i].SetDimensions(zCUInt2(zUInt32(10 + i), 20));
      // No file is read, so the texture is marked as loaded by hand.
      m_aoTextures[i].m_uLoaded = 1;
    }
  }
  void Give(zCResourceHandle (&handles)[N]) {
    // The handles point straight at this struct's textures, so a test has to release them before
    // the struct goes.
    for (int i = 0; i < N; ++i) handles[i] = &m_aoTextures[i];
  }
  int IndexOf(const void* texture) const {
    for (int i = 0; i < N; ++i)
      if (texture == &m_aoTextures[i]) return i;
    // A texture from elsewhere becomes picture -1, which no expected list contains, so an
    // unexpected picture fails the comparison.
    return -1;
  }
};

struct DrawnPicture {
  int picture;
  zInt32 x, y, w, h;
  zFloat alpha;
  bool operator==(const DrawnPicture& o) const {
    // Alpha is compared exactly, so expected values must be exact in binary, like 0.5, or be read
    // from the very field that the board draws from.
    return picture == o.picture && x == o.x && y == o.y && w == o.w && h == o.h && alpha == o.alpha;
  }
};
std::ostream& operator<<(std::ostream& out, const DrawnPicture& d) {
  return out << "{" << d.picture << " at " << d.x << "," << d.y << " " << d.w << "x" << d.h << " a" << d.alpha << "}";
}

// The board drawn at screen origin (0, 0) into the null module; each quad as the picture it shows.
template <int N>
std::vector<DrawnPicture> DrawBoard(zCVhBoard& board, const BoardPictures<N>& pictures) {
  // This module records the calls instead of drawing, and the quads are read back in call order,
  // so the tests also pin what lies on top of what.
  zCNull2dRenderModule module;
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  board.Draw(&context);
  std::vector<DrawnPicture> drawn;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS))
    for (const zS2dQuad& q : c->m_aQuads)
      drawn.push_back({pictures.IndexOf(c->m_pObject), zInt32(q.m_fX0), zInt32(q.m_fY0), zInt32(q.m_fX1 - q.m_fX0),
                       zInt32(q.m_fY1 - q.m_fY0), q.m_cColor.m_fA});
  return drawn;
}

TEST(zVhProgressBoard, DrawsMarkersOnTheTrackThenTheIconsAndSlotsOfItsMode) {
  zCVhGameUiManager hud;  // scale 1
  BoardPictures<10> pictures;
  zCVhProgressBoard board;
  board.SetHudManager(&hud);
  pictures.Give(board.m_ahPictures);
  board.SetProgress(0.5f);
  board.SetGoal(0.9f);
  board.SetCheckpoint(0, 0.25f);
  board.SetCheckpoint(1, 0.75f);
  board.SetCheckpoint(2, 1.0f);  // not drawn
  // The two flashes, 0.25 and 0.75, are both expected as an overlay of alpha 0.5 below, whereas a
  // slot's flash is used as the alpha directly.
  board.m_fFlashA = 0.25f;
  board.m_fFlashB = 0.75f;
  // Each slot gets a different flash, so one drawn with another slot's value would be noticed.
  for (zInt32 i = 0; i < 10; ++i) board.m_afSlotFlashes[i] = 0.1f * zFloat(i);

  // The player marker (picture 0, 10 wide) centred by 5 on 1452 + 593 x place.
  const std::vector<DrawnPicture> track = {
      {0, 1452 + 296 - 5, 0, 10, 20, 1.0f},  // progress 0.5
      {3, 1452 + 148 - 5, 0, 10, 20, 1.0f},  // checkpoint 0.25: passed
      {2, 1452 + 444 - 5, 0, 10, 20, 1.0f},  // checkpoint 0.75: ahead
      {1, 1452 + 533 - 5, 0, 10, 20, 1.0f},  // goal 0.9: ahead, 533.7 truncated
  };
  struct Case {
    zInt32 mode;
    std::vector<DrawnPicture> icons;
    zInt32 slots;
  };
  // Mode 0 draws both icons and ten slots, mode 1 the first icon and five slots, mode 2 neither.
  // Each icon is its own picture at full alpha with the next picture over it at the flash's alpha.
  const Case cases[] = {
      {0, {{4, 175, 0, 14, 20, 1.0f}, {5, 175, 0, 14, 20, 0.5f}, {6, 67, 0, 16, 20, 1.0f}, {7, 67, 0, 16, 20, 0.5f}}, 10},
      {1, {{4, 175, 0, 14, 20, 1.0f}, {5, 175, 0, 14, 20, 0.5f}}, 5},
      {2, {}, 0},
  };
  for (const Case& c : cases) {
    board.m_iMode = c.mode;
    // The four markers come first in every mode. All are 10 wide, the size of picture 0, although
    // pictures 1 to 3 are 11 to 13 wide.
    std::vector<DrawnPicture> expected = track;
    expected.insert(expected.end(), c.icons.begin(), c.icons.end());
    for (zInt32 i = 0; i < c.slots; ++i) {
      const zInt32 x = zInt32(25.5f * zFloat(i) + 2282.0f);  // 2282, 2307, 2333, ...
      expected.push_back({8, x, 0, 18, 20, 1.0f});
      // The overlay is expected even for slot 0, whose flash is 0: it is drawn transparent, not
      // left out.
      expected.push_back({9, x, 0, 18, 20, board.m_afSlotFlashes[i]});
    }
    EXPECT_EQ(DrawBoard(board, pictures), expected) << "mode " << c.mode;
  }

  // The progress is now past the goal at 0.9, so the fourth marker changes from picture 1 to
  // picture 3, the one used for a passed checkpoint.
  board.SetProgress(0.95f);
  const std::vector<DrawnPicture> passed = DrawBoard(board, pictures);
  ASSERT_GE(passed.size(), 4u);
  EXPECT_EQ(passed[3].picture, 3) << "the goal passed";
  for (zCResourceHandle& h : board.m_ahPictures) h.Release();
}

TEST(zVhStartMenuBoard, PlaceBuildsRowButtonsLabelsAndFooterAndDrawStarsPerLevelScore) {
  zCVhGameUiManager hud;
  BoardPictures<5> pictures;
  zCVhStartMenuBoard board;
  board.SetHudManager(&hud);
  pictures.Give(board.m_ahPictures);
  board.SetSizeRaw(600, 1000);
  board.Place(zCInt2(40, 50), 3, true);
  EXPECT_EQ(board.m_hBackground.Peek(), &pictures.m_aoTextures[0]);
  for (zInt32 r = 0; r < 3; ++r) {
    const zCUIPictureButton* button = board.m_apRowButtons[r];
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), &board);
    // Rows are 201 apart: y is 94, 295 and 496.
    EXPECT_EQ(zCInt2(button->GetX(), button->GetY()), zCInt2(156, 94 + 201 * r));
    // The size is that of picture 2, 10 + 2 = 12 wide and 20 high, so the button follows its
    // picture.
    EXPECT_EQ(zCInt2(button->GetWidth(), button->GetHeight()), zCInt2(12, 20));
    EXPECT_EQ(button->m_hPicture.Peek(), &pictures.m_aoTextures[2]);
    EXPECT_EQ(button->m_hPictureHover.Peek(), &pictures.m_aoTextures[3]);
  }
  ASSERT_NE(board.m_pReputationLabel, nullptr);
  ASSERT_NE(board.m_pCreditLabel, nullptr);
  EXPECT_EQ(zCInt2(board.m_pReputationLabel->GetX(), board.m_pReputationLabel->GetY()), zCInt2(444, 844));
  EXPECT_EQ(zCInt2(board.m_pCreditLabel->GetWidth(), board.m_pCreditLabel->GetHeight()), zCInt2(212, 45));
  EXPECT_EQ(board.m_pCreditLabel->GetTextColorRef(), zCVhBoard::kTextColour);
  const zUInt childrenAfterPlace = board.m_oChildren.m_uCount;
  EXPECT_EQ(childrenAfterPlace, 6u) << "three buttons, two labels, the footer";
  // Placing may happen more than once in a board's life, so the second call must find the children
  // there and add none.
  board.Place(zCInt2(40, 50), 3, true);
  EXPECT_EQ(board.m_oChildren.m_uCount, childrenAfterPlace) << "placed again: nothing built twice";

  // Picture 0 is stretched from 10 x 20 to the board's whole size. The row buttons' pictures are
  // not in the list, since Draw on the board gives only what the board draws itself.
  EXPECT_EQ(DrawBoard(board, pictures), (std::vector<DrawnPicture>{{0, 0, 0, 600, 1000, 1.0f}}))
      << "no player: the background alone";
  zCVhPlayer player;
  zCVhLevelScore score;
  // The middle row has no stars, which shows that an empty row still takes its place and the third
  // does not move up.
  for (zUInt32 stars : {2u, 0u, 3u}) {
    score.m_uReputation = stars;
    player.m_aoLevelScore.Append(score);
  }
  board.m_pPlayer = &player;
  // Stars are picture 1, 11 x 20, starting at x 250 and 68 apart, on y = 31 + 201 x row. Two stars
  // land on y 31, none on 232 and three on 433.
  const std::vector<DrawnPicture> drawn = DrawBoard(board, pictures);
  const std::vector<DrawnPicture> expected = {
      {0, 0, 0, 600, 1000, 1.0f},     {1, 250, 31, 11, 20, 1.0f},  {1, 318, 31, 11, 20, 1.0f},
      {1, 250, 433, 11, 20, 1.0f},    {1, 318, 433, 11, 20, 1.0f}, {1, 386, 433, 11, 20, 1.0f},
  };
  EXPECT_EQ(drawn, expected);
  board.m_hBackground.Release();
  for (zCResourceHandle& h : board.m_ahPictures) h.Release();
  // The buttons hold handles of their own to the same textures, so releasing the board's is not
  // enough.
  for (zCUIPictureButton* b : board.m_apRowButtons) {
    b->m_hPicture.Release();
    b->m_hPictureHover.Release();
  }
}

}  // namespace

namespace {

// The hook is a plain function that carries no state, so what it hears has to be kept outside the
// test.
std::vector<std::string> g_asUnresolved;
void RecordUnresolved(const zCString& path) { g_asUnresolved.emplace_back(path.GetText(), path.GetLength()); }

// A tool tip's frame and a board's background whose picture is named but never loaded: nothing is
// drawn, and the file is told once however often they draw.
TEST(zVhHudPictures, AMissingBackgroundDrawsNothingAndIsToldOnce) {
  const zFnUnresolvedResourceHook previous = zSetUnresolvedResourceHook(&RecordUnresolved);
  // Each file is told only once, so a report made earlier in the same run would otherwise keep
  // this one from being heard.
  zForgetUnresolvedResourceReports();
  zCVhGameUiManager hud;
  zCVhToolTip tip;
  tip.SetSizeRaw(80, 40);
  zCVhBoard board;
  board.SetHudManager(&hud);
  board.SetSizeRaw(80, 40);
  zCResourceRef tipPicture("White"_zl, "UI\\SimpleTooltip.png"_zl, nullptr);
  zCResourceRef boardPicture("White"_zl, "UI\\NewPanel\\filet-timer.png"_zl, nullptr);
  // The reference has a name and a path but no loaded texture behind it, which is the state being
  // tested; the board gets the same through its handle.
  tip.m_rBackground.m_pOwner = &tipPicture;
  zCResourceHandle background;
  background.m_pOwner = &boardPicture;
  board.SetBackground(background);
  for (zCUIWindow* pWindow : {static_cast<zCUIWindow*>(&tip), static_cast<zCUIWindow*>(&board)}) {
    // Cleared for each window, so that the one report expected below is that window's own.
    g_asUnresolved.clear();
    zCNull2dRenderModule module;
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    pWindow->Draw(&context);
    // The second draw is what shows that the report is not repeated each frame.
    pWindow->Draw(&context);
    EXPECT_TRUE(module.m_aCalls.IsEmpty());
    EXPECT_EQ(g_asUnresolved.size(), 1u);
  }
  // The earlier hook is put back and the reports forgotten, so that later tests in the same run
  // start as if this one had not been there.
  zSetUnresolvedResourceHook(previous);
  zForgetUnresolvedResourceReports();
}

}  // namespace
