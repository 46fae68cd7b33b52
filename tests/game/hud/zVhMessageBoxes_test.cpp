// The run's message boxes without a window: the order in which each channel shows its boxes, cut
// previous, the timing of a voice between the speech pauses, boxes that wait for the player and the
// suppressed play.

#include "engine/audio/zAudioModule.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhKindRun.h"

#include <gtest/gtest.h>

namespace {

const zCTResourceRef<zCTexture> kNoPortrait;

// Counts the close callbacks of the boxes it listens to.
struct zSEar {
  int m_iClosed = 0;
  void Heard(const void*) { ++m_iClosed; }
  // The callback keeps the address of the ear, so the ear has to stay in place while the box can
  // still close. One ear may listen to several boxes and then counts them together.
  void Listen(zCVhMessageBox* box) { box->m_oOnClosed = zCMemberCallback::Make<zSEar, &zSEar::Heard>(this); }
};

// An audio module whose sounds play until the test ends them.
class zCVoiceModule : public zCNullAudioModule {
 public:
  void PlaySound(zSSoundHandle& handle) override {
    // A channel that is not null marks the sound as playing. The address of m_iChannel serves just
    // as such a mark; a test ends the sound by setting the channel to null.
    handle.m_pChannel = &m_iChannel;
    handle.m_uGeneration = m_uGeneration;
    ++m_iPlays;
  }
  int m_iChannel = 0;
  int m_iPlays = 0;
};

// Compares addresses and does not look into the box asked about, so it may be called with a box
// that has been destroyed.
bool Holds(const zCVhMessageBoxManager& boxes, const zCVhMessageBox* box) {
  for (const zCVhMessageBox* held : boxes.GetBoxes())
    if (held == box) return true;
  return false;
}

TEST(zVhMessageBoxes, TheSecondFloatingMessageShowsInTheUpdateAfterTheFirstStartedClosing) {
  zCVhMessageBoxManager boxes;
  zCVhMessageBox* first = boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 0.5f, 0.0f, false, false);
  zCVhMessageBox* second = boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 0.5f, 0.0f, false, false);
  zSEar ear;
  ear.Listen(first);
  // At 0.125 s an update the first box reaches its 0.5 s in the fourth. The limit of 10 keeps a
  // box that does not close from hanging the test.
  for (int i = 0; i < 10 && ear.m_iClosed == 0; ++i) {
    boxes.Update(zSTimePair{0.125f, 0.0f});
    if (ear.m_iClosed == 0) {
      EXPECT_FALSE(second->m_bShown) << "update " << i;
    }
  }
  ASSERT_EQ(ear.m_iClosed, 1);
  EXPECT_FALSE(second->m_bShown) << "not in the update in which the first closed";
  // The closing update counted 0.125 s of the 0.2 s fade.
  boxes.Update(zSTimePair{0.05f, 0.0f});
  EXPECT_TRUE(second->m_bShown);
  EXPECT_EQ(boxes.GetCurrentBox(true), second);
  EXPECT_TRUE(Holds(boxes, first)) << "still fading";
  // 0.125 + 0.05 + 0.05 = 0.225 s, past the 0.2 s fade. The second box has been up since the
  // update before, so the two overlap on the screen.
  boxes.Update(zSTimePair{0.05f, 0.0f});
  EXPECT_FALSE(Holds(boxes, first)) << "its fade ended";
}

TEST(zVhMessageBoxes, CutPreviousDropsTheWaitingBoxesUnseenAndFadesTheShownOne) {
  zCVhMessageBoxManager boxes;
  // Without a display time this box stays up until something closes it, so its closing below can
  // come from the cut alone.
  zCVhMessageBox* shown = boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 0.0f, 0.0f, false, false);
  zCVhMessageBox* waiting1 = boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 1.0f, 0.0f, false, false);
  zCVhMessageBox* waiting2 = boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 1.0f, 3.0f, false, false);
  zCVhMessageBox* dialogue = zVhAddStoryMessage(boxes, zCString(), 0.0f, 0.0f, false, false);
  zSEar shownEar, waitingEar;
  shownEar.Listen(shown);
  waitingEar.Listen(waiting1);
  waitingEar.Listen(waiting2);
  boxes.Update(zSTimePair{0.1f, 0.0f});
  ASSERT_EQ(boxes.GetCurrentBox(true), shown);

  // The cut acts at once, inside the add: the shown box starts closing and calls back, and the
  // waiting ones leave the list before any Update.
  zCVhMessageBox* cutting = boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 1.0f, 0.0f, true, false);
  EXPECT_EQ(shownEar.m_iClosed, 1) << "the shown box closes and tells its raiser";
  EXPECT_TRUE(shown->m_bClosing);
  EXPECT_FALSE(Holds(boxes, waiting1));
  EXPECT_FALSE(Holds(boxes, waiting2));
  EXPECT_TRUE(Holds(boxes, dialogue)) << "the other channel keeps its boxes";
  EXPECT_FALSE(cutting->m_bShown) << "shown at the next update";

  boxes.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_EQ(boxes.GetCurrentBox(true), cutting);
  EXPECT_EQ(boxes.GetCurrentBox(false), dialogue);
  EXPECT_EQ(boxes.GetBoxes().GetCount(), 3u) << "the fading box, the story box and the new one";
  // 0.1 + 0.15 = 0.25 s since the cut, which is past the fade of 0.2 s.
  boxes.Update(zSTimePair{0.15f, 0.0f});
  EXPECT_FALSE(Holds(boxes, shown)) << "faded out";
  EXPECT_EQ(shownEar.m_iClosed, 1) << "told once";
  EXPECT_EQ(waitingEar.m_iClosed, 0) << "the waiting boxes were never shown";
}

TEST(zVhMessageBoxes, CutPreviousWhileAnEarlierBoxFadesDestroysItOnceAtTheNextUpdate) {
  zCVhMessageBoxManager boxes;
  zCVhMessageBox* fading = zVhAddInGameMessage(boxes, kNoPortrait, zCString(), zCString(), 0.1f, 0.0f, false, false);
  zSEar ear;
  ear.Listen(fading);
  boxes.Update(zSTimePair{0.05f, 0.0f});
  boxes.Update(zSTimePair{0.05f, 0.0f});
  ASSERT_TRUE(fading->m_bClosing);
  boxes.Update(zSTimePair{0.05f, 0.0f});
  ASSERT_TRUE(Holds(boxes, fading)) << "0.1 s of its fade left";
  zCVhMessageBox* next = boxes.AddInGameMessage(kNoPortrait, zCString(), zCString(), 1.0f, 0.0f, true, false);
  // Put on the deletion list by the cut; the list takes it once however often it is queued.
  boxes.QueueForDeletion(*fading);
  // By time alone the fade would stand at 0.15 of 0.2 s and the box would still be there. That it
  // is gone shows that the cut ended its fade early.
  boxes.Update(zSTimePair{0.05f, 0.0f});
  EXPECT_FALSE(Holds(boxes, fading));
  EXPECT_EQ(boxes.GetCurrentBox(false), next);
  EXPECT_EQ(ear.m_iClosed, 1);
  // 0.55 s of its 1 s: the box that made the cut is not harmed by the deletion of the earlier one.
  boxes.Update(zSTimePair{0.5f, 0.0f});
  EXPECT_EQ(boxes.GetCurrentBox(false), next);
}

TEST(zVhMessageBoxes, ClearDestroysTheBoxesCutAwayBeforeTheNextUpdate) {
  zCVhMessageBoxManager boxes;
  boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 0.0f, 0.0f, false, false);
  boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 0.0f, 0.0f, false, false);
  boxes.Update(zSTimePair{0.1f, 0.0f});
  boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 0.0f, 0.0f, true, false);
  // No Update runs between the cut and this call, so whatever the cut queued for deletion is still
  // queued while Clear destroys the boxes.
  boxes.Clear();
  EXPECT_TRUE(boxes.GetBoxes().IsEmpty());
  // Nothing is left to destroy a second time.
  boxes.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_TRUE(boxes.GetBoxes().IsEmpty());
}

// The voice starts one speech-in pause after the box shows, whatever display time was asked, and
// the box closes one speech-out pause after the voice ended.
TEST(zVhMessageBoxes, AVoiceStartsAfterTheInPauseAndTheBoxClosesAfterTheOutPause) {
  zSVhKindRun run;
  run.library.m_fSpeechInDelay = 0.5f;
  run.library.m_fSpeechOutDelay = 1.0f;
  // Without a voice, 0 would wait for ever and 100 would outlast the test. Both must close at the
  // same moment, which shows that the voice decides.
  for (const zFloat displayTime : {0.0f, 100.0f}) {
    SCOPED_TRACE(testing::Message() << "display time " << displayTime);
    zCVoiceModule audio;
    zCVhMessageBoxManager& boxes = run.manager.m_oMessageBoxManager;
    boxes.m_pRunManager = &run.manager;
    zCVhMessageBox* box = boxes.AddInGameMessage(kNoPortrait, zCString(), zCString(), displayTime, 0.0f, false, true);
    // Set after the add but before the first Update, early enough because the voice is not started
    // until the pause has passed.
    box->m_rVoice = zCTResourceRef<zCSound>(">DYN"_zl, "voice.wav"_zl);
    zSEar ear;
    ear.Listen(box);
    boxes.Update(zSTimePair{0.25f, 0.0f});
    ASSERT_TRUE(box->m_bShown);
    EXPECT_EQ(audio.m_iPlays, 0) << "0.25 s after showing";
    boxes.Update(zSTimePair{0.25f, 0.0f});
    EXPECT_EQ(audio.m_iPlays, 1) << "0.5 s after showing";
    // Far beyond the pauses, yet the box stays, because the out pause does not begin while the
    // sound has a channel.
    boxes.Update(zSTimePair{30.0f, 0.0f});
    EXPECT_EQ(ear.m_iClosed, 0) << "the voice still plays";
    ASSERT_NE(box->m_oVoice.m_pHandle, nullptr);
    box->m_oVoice.m_pHandle->m_pChannel = nullptr;  // the voice ends
    boxes.Update(zSTimePair{0.5f, 0.0f});
    boxes.Update(zSTimePair{0.25f, 0.0f});
    EXPECT_EQ(ear.m_iClosed, 0) << "0.75 s after the voice";
    boxes.Update(zSTimePair{0.25f, 0.0f});
    EXPECT_EQ(ear.m_iClosed, 1) << "1.0 s after the voice";
    // The closing update is 0.25 s long, more than the 0.2 s fade, so the box closes and is
    // destroyed in one call. From here on its pointer is good for comparing only.
    EXPECT_FALSE(Holds(boxes, box)) << "the closing update's time covered the fade";
    // Empties the manager, which outlives this round, before the ear and the audio module of the
    // round are destroyed.
    boxes.Clear();
  }
}

TEST(zVhMessageBoxes, ABoxWithoutTimeWaitsForThePlayerAndTheMoreButtonLeadsThenCloses) {
  zCVhMessageBoxManager boxes;
  zCVhMessageBox* floating = boxes.AddFloatingMessage(kNoPortrait, zCString(), true, 0.0f, 0.0f, false, false);
  zCVhMessageBox* inGame = boxes.AddInGameMessage(kNoPortrait, zCString(), zCString(), 0.0f, 0.0f, false, false);
  boxes.Update(zSTimePair{1000.0f, 0.0f});
  ASSERT_EQ(boxes.GetCurrentBox(true), floating);
  ASSERT_EQ(boxes.GetCurrentBox(false), inGame);

  struct zSLead {
    zInt32 m_iPage = -1;
    // The callback's argument is a pointer to the box's help index, so it is read as a zInt32.
    void Open(const void* pPage) { m_iPage = *static_cast<const zInt32*>(pPage); }
  } lead;
  zSEar ear;
  ear.Listen(floating);
  floating->m_iHelpIndex = 4;
  floating->m_oMore = zCMemberCallback::Make<zSLead, &zSLead::Open>(&lead);
  // The button first passes the help index on and then closes the box. The close click that
  // follows finds it closing already and does not call back again.
  floating->OnMoreClicked(nullptr);
  EXPECT_EQ(lead.m_iPage, 4);
  EXPECT_TRUE(floating->m_bClosing);
  floating->OnCloseClicked(nullptr);
  EXPECT_EQ(ear.m_iClosed, 1) << "closed once";

  // Only a button going down closes the in-game box: moving over it, holding or releasing do not.
  zSUIEvent event;
  event.m_oMouse.m_aButtons[0].m_bDown = 1;
  event.m_oMouse.m_aButtons[0].m_bReleased = 1;
  inGame->OnPanelMouse(&event);
  EXPECT_FALSE(inGame->m_bClosing);
  // The first button is still down and released in this event, so the new press alone makes the
  // difference. The press may come from any button tried here, not just the left one.
  event.m_oMouse.m_aButtons[1].m_bPressed = 1;
  inGame->OnPanelMouse(&event);
  EXPECT_TRUE(inGame->m_bClosing) << "the right button went down";
}

TEST(zVhMessageBoxes, AStoryBoxWithoutTimeStaysUntilTheRunStopsAndASuppressedPlayClearsEveryBox) {
  zSVhKindRun run;
  zCVhRunPlay play;
  run.manager.m_pRunPlay = &play;
  zCVhMessageBoxManager& boxes = run.manager.m_oMessageBoxManager;
  boxes.m_pRunManager = &run.manager;
  zCVhMessageBox* story = boxes.AddStoryMessage(zCString(), 0.0f, 0.0f, false, true);
  // Goes to the other channel and runs out during the long updates, while the story box stays.
  boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 5.0f, 2.0f, false, true);
  for (int i = 0; i < 10; ++i) boxes.Update(zSTimePair{100.0f, 0.0f});
  EXPECT_EQ(boxes.GetCurrentBox(false), story);
  // Still waiting when the play is suppressed, so the clearing is checked on a shown box and on
  // one not yet shown.
  boxes.AddFloatingMessage(kNoPortrait, zCString(), false, 5.0f, 2.0f, false, true);
  play.m_bSuppressed = true;
  // 0.1 s would not be enough for a fade of 0.2 s: a suppressed play removes the boxes at once.
  boxes.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_TRUE(boxes.GetBoxes().IsEmpty());
  EXPECT_EQ(boxes.GetCurrentBox(false), nullptr);
  // The play is destroyed before the run, as it was declared later, so the manager must not keep
  // its address.
  run.manager.m_pRunPlay = nullptr;
}

}  // namespace
