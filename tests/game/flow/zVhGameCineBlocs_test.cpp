// The game's cine blocs: their files at every stored version, damaged files, and what each does
// when it plays.

#include "game/flow/zVhGameCineBlocs.h"

#include "common/files/zLocalText.h"
#include "common/reflection/zMetaTypeOf.h"
#include "game/run/zVhGameScene.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhShipSettings.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks cine blocs in two ways: what their saved files give back when loaded, and what they do
// when played. For the files, a bloc is filled with values that differ from the class defaults,
// saved at a chosen version or cut short, and loaded into another bloc, so a field that was not
// read shows up as its default. These tests build the type registry first. For the playing, Begin,
// Update and End are called by hand with time pairs, on a run set up by hand where the bloc needs
// one.
void BuildBlocRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zCResourceRef),
      Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),
      Z_META_ANNOUNCE(zCSound),
      Z_META_ANNOUNCE(zCLocalText),
      Z_META_ANNOUNCE(zCLocalSentence),
      zTResourceRefAnnouncement<zCTexture>(),
      zTResourceRefAnnouncement<zCSound>(),
      zTResourceRefAnnouncement<zCLocalText>(),
      Z_META_ANNOUNCE(zCInt2),
      Z_META_ANNOUNCE(zCVec2),
      Z_META_ANNOUNCE(zICineBloc),
      Z_META_ANNOUNCE(zCVhSlideCineBloc),
      Z_META_ANNOUNCE(zCVhMessageCineBloc),
      Z_META_ANNOUNCE(zCVhTargetShipCineBloc),
  };
  zBuildTestRegistry(kRows);
}

// A bloc as an older version of its class wrote it: the cine bloc base's fields, then the rows that
// version had.
class zCOldBlocWriter : public zCOldVersionWriter {
 public:
  zCOldBlocWriter(zICineBloc& bloc, const zSMemberList& list, zUInt16 minor)
      : zCOldVersionWriter(bloc, list, minor), m_rBloc(bloc) {}
  // The qualified call bypasses virtual dispatch, so only the base's fields are written here and
  // not the rows of the bloc's current version. They must come first, as the old rows follow them
  // in the file; a failure in the base skips the rows.
  bool Serialize(zISerializer& s) override { return m_rBloc.zICineBloc::Serialize(s) && zCOldVersionWriter::Serialize(s); }

 private:
  zICineBloc& m_rBloc;
};

// Writes the bloc as minor version 1.x of its class would have. The version sits in the meta
// class, which all blocs of T share, so it is changed only for the length of the save.
template <class T>
std::string SaveAtVersion(T& bloc, zUInt16 minor) {
  zCOldBlocWriter writer(bloc, T::GetMemberList(), minor);
  zCMetaClass* meta = bloc.GetMetaClass();
  const zSVersionPair current = meta->GetVersion();
  meta->SetVersion(1, minor);
  const std::string text = zTestSaveText(writer);
  // Put back before anything loads the text; otherwise every later save or load in the program
  // would take the old version for the current one.
  meta->SetVersion(current.m_u16Major, current.m_u16Minor);
  return text;
}

void FillMessage(zCVhMessageCineBloc& bloc) {
  bloc.m_fStartTime = 2.0f;
  bloc.m_sBlocName = "hello"_zl;
  bloc.m_fDuration = 3.0f;
  bloc.m_bSubtitle = true;
  bloc.m_rPicture.Set("White"_zl, "UI\\Portrait\\Tip.png"_zl);
  bloc.m_lsTitle.m_sSentenceId = "Title"_zl;
  bloc.m_lsText.m_sSentenceId = "Text"_zl;
  bloc.m_rVoice.Set("Sounds"_zl, "Hello.wav"_zl);
}

void FillSlide(zCVhSlideCineBloc& bloc) {
  bloc.m_fStartTime = 1.0f;
  bloc.m_fDuration = 4.0f;
  bloc.m_rPicture.Set("White"_zl, "UI\\titre.png"_zl);
  bloc.m_i2Position = zCInt2(1000, 600);
  bloc.m_i2Size = zCInt2(320, 200);
  bloc.m_v2Slide = zCVec2(40.0f, -8.0f);
  bloc.m_fSlideSpeed = 0.3f;
  bloc.m_fSoftShowHideTime = 0.25f;
}

TEST(zVhGameCineBlocs, MessageFilesOfEachVersionLoadTheirFields) {
  BuildBlocRegistry();
  zCVhMessageCineBloc saved;
  FillMessage(saved);
  // What each minor version should give back: the duration arrives with 1, the subtitle flag with
  // 2 and the voice with 3. A field the file lacks keeps its default, so minor 0 loads a duration
  // of 5 although the saved bloc had 3.
  const struct {
    zUInt16 uMinor;
    zFloat fDuration;
    bool bSubtitle, bVoice;
  } cases[] = {{0, 5.0f, false, false}, {1, 3.0f, false, false}, {2, 3.0f, true, false}, {3, 3.0f, true, true}};
  for (const auto& c : cases) {
    const std::string text = SaveAtVersion(saved, c.uMinor);
    zCVhMessageCineBloc loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    EXPECT_FLOAT_EQ(loaded.m_fStartTime, 2.0f) << c.uMinor;
    EXPECT_FLOAT_EQ(loaded.m_fDuration, c.fDuration) << c.uMinor;
    EXPECT_EQ(loaded.m_bSubtitle, c.bSubtitle) << c.uMinor;
    EXPECT_EQ(!loaded.m_rVoice.IsNull(), c.bVoice) << c.uMinor;
    EXPECT_STREQ(loaded.m_lsText.GetSentenceId().GetText(), "Text") << c.uMinor;
    EXPECT_TRUE(loaded.m_rPicture.m_sStream == "UI\\Portrait\\Tip.png"_zl) << c.uMinor;
  }
}

TEST(zVhGameCineBlocs, SlideFilesOfBothVersionsAndTheTargetShipRoundTrip) {
  BuildBlocRegistry();
  zCVhSlideCineBloc slide;
  FillSlide(slide);
  for (zUInt16 minor : {0, 1}) {
    zCVhSlideCineBloc loaded;
    ASSERT_TRUE(zTestLoadText(loaded, SaveAtVersion(slide, minor)));
    EXPECT_FLOAT_EQ(loaded.m_fDuration, 4.0f);
    EXPECT_EQ(loaded.m_i2Position, zCInt2(1000, 600));
    EXPECT_EQ(loaded.m_i2Size, zCInt2(320, 200));
    EXPECT_EQ(loaded.m_v2Slide, zCVec2(40.0f, -8.0f));
    EXPECT_FLOAT_EQ(loaded.m_fSlideSpeed, 0.3f);
    // The fade time came with minor 1. A file of minor 0 has no row for it, so the default 0.5
    // stays instead of the saved 0.25.
    EXPECT_FLOAT_EQ(loaded.m_fSoftShowHideTime, minor >= 1 ? 0.25f : 0.5f);
  }
  zCVhTargetShipCineBloc ship;
  ship.m_bDontFollow = true;
  ship.m_fDuration = 2.0f;
  // The same round trip at the current version, once through text and once through binary.
  for (auto [save, load] : {std::pair{&zTestSaveText, &zTestLoadText}, std::pair{&zTestSaveBinary, &zTestLoadBinary}}) {
    zCVhTargetShipCineBloc loaded;
    ASSERT_TRUE(load(loaded, save(ship)));
    EXPECT_TRUE(loaded.m_bDontFollow);
    EXPECT_FLOAT_EQ(loaded.m_fDuration, 2.0f);
  }
}

TEST(zVhGameCineBlocs, EveryCutFailsWithOneErrorLineAndLeavesTheBloc) {
  BuildBlocRegistry();
  zCVhMessageCineBloc message;
  FillMessage(message);
  zExpectEveryCutFailsWithOneErrorLine(message, 1, [](zISerializable& refused) {
    const auto& bloc = static_cast<zCVhMessageCineBloc&>(refused);
    EXPECT_FALSE(bloc.m_bSubtitle);
    EXPECT_FLOAT_EQ(bloc.m_fDuration, 5.0f);
    // The start time belongs to the base and is written ahead of the message's own rows, yet a
    // refused file must not leave even that behind: 0, not the saved 2.
    EXPECT_FLOAT_EQ(bloc.m_fStartTime, 0.0f);
    EXPECT_TRUE(bloc.m_rVoice.IsNull());
  });
  zCVhSlideCineBloc slide;
  FillSlide(slide);
  zExpectEveryCutFailsWithOneErrorLine(slide, 1, [](zISerializable& refused) {
    const auto& bloc = static_cast<zCVhSlideCineBloc&>(refused);
    EXPECT_EQ(bloc.m_i2Position, zCInt2(0, 0));
    EXPECT_FLOAT_EQ(bloc.m_fDuration, 5.0f);
    EXPECT_TRUE(bloc.m_rPicture.IsNull());
  });
  zCVhTargetShipCineBloc ship;
  ship.m_bDontFollow = true;
  zExpectEveryCutFailsWithOneErrorLine(ship, 1, [](zISerializable& refused) {
    EXPECT_FALSE(static_cast<zCVhTargetShipCineBloc&>(refused).m_bDontFollow);
  });
}

TEST(zVhGameCineBlocs, ASlideShorterThanItsFadeStartsHidingAsItBegins) {
  zCVhSlideCineBloc shortBloc;
  // Shorter than the default fade of 0.5, so the moment to start hiding, 0.3 - 0.5 = -0.2, has
  // already passed at Begin.
  shortBloc.m_fDuration = 0.3f;
  shortBloc.Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_TRUE(shortBloc.m_bHiding);
  shortBloc.End(zSTimePair{0.0f, 0.3f});

  zCVhSlideCineBloc bloc;
  bloc.m_fDuration = 2.0f;
  bloc.Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_FALSE(bloc.m_bHiding);
  // Hiding is due at 2.0 - 0.5 = 1.5: not yet at 1.4, and at exactly 1.5 it has begun.
  bloc.Update(zSTimePair{0.1f, 1.4f});
  EXPECT_FALSE(bloc.m_bHiding);
  bloc.Update(zSTimePair{0.1f, 1.5f});
  EXPECT_TRUE(bloc.m_bHiding) << "the fade's time before the end";
  bloc.End(zSTimePair{0.0f, 2.0f});
  EXPECT_FALSE(bloc.m_bStarted);
}

// The position is measured on a screen whose centre is (1280, 720). Its offset from there is
// scaled and added to the layer's own centre, (960, 540), which gives (750, 450).
TEST(zVhGameCineBlocs, TheSlidePictureIsPlacedFromTheReferenceScreensCentre) {
  zCVhSlideCineBloc bloc;
  bloc.m_i2Position = zCInt2(1000, 600);
  // At 0.75: (1000 - 1280) x 0.75 = -210; (600 - 720) x 0.75 = -90.
  EXPECT_EQ(bloc.PlaceInLayer(zCInt2(1920, 1080), 0.75f), zCInt2(960 - 210, 540 - 90));
  // The rounding: truncated, one more above one half, an exact half down.
  EXPECT_EQ(zCVhSlideCineBloc::ScaleRounded(10.0f, 0.75f), 7);   // 7.5
  EXPECT_EQ(zCVhSlideCineBloc::ScaleRounded(11.0f, 0.75f), 8);   // 8.25
  EXPECT_EQ(zCVhSlideCineBloc::ScaleRounded(13.0f, 0.75f), 10);  // 9.75
  // -9.75 truncates to -9, and the extra step goes away from zero to -10; adding one whatever the
  // sign would give -8.
  EXPECT_EQ(zCVhSlideCineBloc::ScaleRounded(-13.0f, 0.75f), -10);
}

TEST(zVhGameCineBlocs, AMessageBegunWithoutAnInitialisedRunShowsNothing) {
  // The bloc is given no run manager, so Begin has no run to raise a box in and must leave the
  // count at 0.
  zCVhMessageCineBloc bloc;
  bloc.Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(bloc.m_uShownCount, 0u);
}

// Begun in an initialised run: a box with the picture, the title and the text, or as a subtitle a
// story line with the text alone, shown at once for the bloc's duration and holding the voice.
TEST(zVhGameCineBlocs, AMessageBegunInARunRaisesItsBoxOrSubtitleWithTheVoice) {
  const struct {
    bool bSubtitle;
    zInt32 iKind;
  } cases[] = {{false, zCVhMessageBox::kInGame}, {true, zCVhMessageBox::kStory}};
  for (const auto& c : cases) {
    zCVhGameScene scene;
    zCVhRunManager& run = scene.GetRunManager();
    run.m_pScene = &scene;
    zCVhMessageCineBloc bloc;
    FillMessage(bloc);
    // Set after FillMessage, which always turns the subtitle on.
    bloc.m_bSubtitle = c.bSubtitle;
    bloc.m_pRunManager = &run;
    bloc.Begin(zSTimePair{0.0f, 0.0f});
    EXPECT_EQ(bloc.m_uShownCount, 1u);
    const zCTArray<zCVhMessageBox*>& boxes = run.m_oMessageBoxManager.GetBoxes();
    ASSERT_EQ(boxes.GetCount(), 1u) << c.bSubtitle;
    const zCVhMessageBox& box = *boxes[0];
    EXPECT_EQ(box.m_iKind, c.iKind);
    EXPECT_FLOAT_EQ(box.m_fDisplayTime, 3.0f);
    EXPECT_FLOAT_EQ(box.m_fStartDelay, 0.0f);
    EXPECT_FALSE(box.m_bSilent);
    // Compared with the bloc's own lookup instead of a literal, so the check holds whatever the
    // sentence id resolves to.
    EXPECT_TRUE(box.m_sText == bloc.m_lsText.GetText());
    EXPECT_TRUE(box.m_rVoice.m_sStream == "Hello.wav"_zl) << "the box plays the bloc's voice";
    if (c.bSubtitle)
      EXPECT_TRUE(box.m_rPicture.IsNull()) << "a subtitle shows no picture";
    else
      EXPECT_TRUE(box.m_rPicture.m_sStream == "UI\\Portrait\\Tip.png"_zl);
    // The box is dropped while the run still has its scene; the pointer back is cleared after
    // that, before the scene goes out of scope.
    run.m_oMessageBoxManager.Clear();
    run.m_pScene = nullptr;
  }
}

TEST(zVhGameCineBlocs, TheTargetShipBlocFollowsTheShipUnlessToldNotTo) {
  for (const bool bDontFollow : {false, true}) {
    zCVhRunManager run;
    zCVhAIShipSettings design;
    zCVhAIShip ship(&design);
    ship.m_v3Position = zCVec3(1.0f, 0.0f, 2.0f);
    run.m_pTargetShip = &ship;
    zCVhTargetShipCineBloc bloc;
    bloc.m_bDontFollow = bDontFollow;
    bloc.m_pRunManager = &run;
    bloc.Begin(zSTimePair{0.0f, 0.0f});
    EXPECT_EQ(bloc.m_v3StartPosition, zCVec3(1.0f, 0.0f, 2.0f));
    // The ship moves after Begin, so the start position and the followed one differ: the next
    // update aims at (5, 0, 9) when following and stays at (1, 0, 2) when not.
    ship.m_v3Position = zCVec3(5.0f, 0.0f, 9.0f);
    bloc.Update(zSTimePair{0.1f, 0.1f});
    EXPECT_EQ(bloc.m_v3Target, bDontFollow ? zCVec3(1.0f, 0.0f, 2.0f) : zCVec3(5.0f, 0.0f, 9.0f)) << bDontFollow;
    bloc.End(zSTimePair{0.0f, 0.2f});
    // The ship is declared after the run and so destroyed before it; without this the run would be
    // left pointing at a dead ship.
    run.m_pTargetShip = nullptr;
  }
}

}  // namespace
