/*
 * Tests saving, loading and copying of dialog lines and of the communication object that holds a
 * list of them. Each test first builds the class registry, then fills a line with values a fresh
 * one does not have, so that anything lost or wrongly kept shows up. The cases cover an older
 * stored version, truncated data, a round trip in each test format, and copying while a texture is
 * bound.
 */
#include "game/records/zVhCommunication.h"

#include "common/files/zLocalText.h"
#include "common/reflection/zMetaTypeOf.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildCommunicationRegistry() {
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
      Z_META_ANNOUNCE(zIGameAtom),
      Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),
      Z_META_ANNOUNCE(zCGameObject),
      Z_META_ANNOUNCE(zCVhDialogLine),
      Z_META_ANNOUNCE(zCVhCommunicationGo),
  };
  zBuildTestRegistry(kRows);
}

// The one string serves as both texture name and sentence id, so a test can tell lines apart by
// it.
void FillLine(zCVhDialogLine& line, const char* who) {
  line.m_bSpeakerOnTheRight = true;
  line.m_bClearOtherSpeaker = true;
  line.m_rSpeakerTexture.Set("Textures"_zl, zCStringView::FromSz(who));
  line.m_lsMessage.m_sSentenceId = zCStringView::FromSz(who);
  line.m_oSpeechRef.Set("Sounds"_zl, "Line~2D.wav"_zl);
}

}  // namespace

TEST(zVhDialogLine, AVersion12LineHasNoSpeechAndDoesNotClearTheOtherSpeaker) {
  BuildCommunicationRegistry();
  zCVhDialogLine saved;
  FillLine(saved, "Ann.png");
  zCOldVersionWriter writer(saved, zCVhDialogLine::GetMemberList(), 2);
  zCMetaClass* meta = saved.GetMetaClass();
  // The writer leaves out member rows newer than minor 2, but it reports the line's own class
  // object, so the version there must be lowered as well for the saved text to agree with its
  // content.
  meta->SetVersion(1, 2);
  const std::string text = zTestSaveText(writer);
  // Back to 1.4 before loading, since the class object is shared and the reader would otherwise
  // meet 1.2 as the current version.
  meta->SetVersion(1, 4);
  zCVhDialogLine loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  EXPECT_TRUE(loaded.m_bSpeakerOnTheRight);
  // The saved line had this flag set and a speech named, so finding neither shows that the old
  // text did not carry them.
  EXPECT_FALSE(loaded.m_bClearOtherSpeaker);
  EXPECT_TRUE(loaded.m_oSpeechRef.IsNull());
  EXPECT_STREQ(loaded.m_lsMessage.GetSentenceId().GetText(), "Ann.png");
}

// A cut inside a text's sentence index leaves a number that still reads: the line still fails there,
// says so in one line, and is left as it was.
TEST(zVhDialogLine, EveryCutFailsWithOneErrorLineAndLeavesTheLine) {
  BuildCommunicationRegistry();
  zCVhDialogLine source;
  FillLine(source, "Ann.png");
  // The source has the speaker on the right, so a false flag after a refused load proves that no
  // value read before the cut reached the line.
  zExpectEveryCutFailsWithOneErrorLine(source, 1, [](zISerializable& refused) {
    EXPECT_FALSE(static_cast<zCVhDialogLine&>(refused).m_bSpeakerOnTheRight) << "a refused line is left as it was";
  });
}

TEST(zVhCommunicationGo, RoundTripsInBothFormatsWithItsLines) {
  BuildCommunicationRegistry();
  zCVhCommunicationGo saved;
  saved.m_bOpenLogbook = true;
  saved.m_rBkgTexture.Set("Textures"_zl, "Bkg.png"_zl);
  saved.m_lsTitle.m_sSentenceId = "Title"_zl;
  for (const char* who : {"Ann.png", "Bob.png"}) {
    auto* line = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
    FillLine(*line, who);
    saved.m_apDialogLines.Append(line);
  }
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    // A new object for each format, so values from the previous pass cannot satisfy the checks.
    zCVhCommunicationGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(saved)));
    EXPECT_TRUE(loaded.m_bOpenLogbook);
    EXPECT_STREQ(loaded.m_lsTitle.GetSentenceId().GetText(), "Title");
    ASSERT_EQ(loaded.m_apDialogLines.GetCount(), 2u);
    // Looking at the second entry also checks that the order of the lines survives.
    EXPECT_STREQ(loaded.m_apDialogLines[1]->m_lsMessage.GetSentenceId().GetText(), "Bob.png");
    EXPECT_TRUE(loaded.m_apDialogLines[1]->m_bClearOtherSpeaker);
    EXPECT_FALSE(loaded.m_apDialogLines[0]->m_oSpeechRef.IsNull());
  }
}

TEST(zVhCommunicationGo, EveryCutFailsWithOneErrorLine) {
  BuildCommunicationRegistry();
  zCVhCommunicationGo source;
  source.m_bOpenLogbook = true;
  auto* line = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
  FillLine(*line, "Ann.png");
  source.m_apDialogLines.Append(line);
  // With a line nested in it, the cuts also fall inside a child object.
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST(zVhDialogLine, ACopyNamesTheSameResourcesButHoldsNoneOfThem) {
  BuildCommunicationRegistry();
  // Declared outside the block so that it outlives both the line and the copy.
  zCTexture picture;
  {
    zCVhDialogLine line;
    FillLine(line, "Ann.png");
    // Bound by hand, so no file is needed. The source has to be bound for the copy's unbound state
    // to mean anything.
    line.m_rSpeakerTexture.GetHandle() = &picture;
    const zCVhDialogLine copy(line);
    EXPECT_EQ(copy.m_rSpeakerTexture, line.m_rSpeakerTexture) << "the same path";
    EXPECT_FALSE(copy.m_rSpeakerTexture.IsBound()) << "the copy binds its own";
    EXPECT_TRUE(copy.m_bClearOtherSpeaker);
    EXPECT_STREQ(copy.m_lsMessage.GetSentenceId().GetText(), "Ann.png");
    // Lets go of the stack texture before the line is destroyed.
    line.m_rSpeakerTexture.Release();
  }
}
