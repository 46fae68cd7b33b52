/*
 * Checks how level identifiers and game streams behave when they are saved and loaded: round
 * trips, text edited back to older versions, cut-off bytes and a length word that is far too
 * large. Each test first builds the class registry. The loading tests then save a filled object,
 * alter the result where a failure is wanted, and load it into another object. Identifiers live on
 * the stack, while game streams are created by the game stream manager and handed back to it at
 * the end. Refused short ids are seen through a message hook that writes to a list shared by this
 * file.
 */
#include "engine/game/zGameStream.h"

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zObjectSerialization.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/zwinMessageBox.h"
#include "zTestText.h"

namespace {

void BuildRegistry() {
  // Static, so the rows stay valid after the function returns and are set up once, however many
  // tests call it.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),        Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCGameStream),   Z_META_ANNOUNCE(zCResourceUniqueId), Z_META_ANNOUNCE(zCGameLevelIdentifier),
  };
  zBuildTestRegistry(kRows);
}

// Gives the reference, two words of the id and both strings values that differ from one another,
// so a field that is dropped or swapped shows in a comparison. The backslash in the stream name
// also has to survive the text format.
zCGameLevelIdentifier MakeIdentifier() {
  zCGameLevelIdentifier id;
  id.m_oIdentifier.m_oRef.Set("Levels"_zl, "a\\b.level.zt"_zl);
  id.m_oIdentifier.m_oId.m_u32Val1 = 0x11223344;
  id.m_oIdentifier.m_oId.m_u32Val4 = 0x55667788;
  id.m_sLevelFolder = "Folder"_zl;
  id.m_sLevelShortId = "Short"_zl;
  return id;
}

}  // namespace


TEST(zGameLevelIdentifier, OlderVersionsLoadWithoutTheFieldsTheyDidNotHave) {
  BuildRegistry();
  zCGameLevelIdentifier source = MakeIdentifier();
  zCString saved;
  ASSERT_TRUE(zSaveObjectToText(&source, saved));
  const std::string text = saved.GetText();
  // Each older text is made from the next newer one, so 1.0 lacks both fields while 1.1 lacks the
  // short id alone. The match takes in the tab and the line end, which leaves no blank line
  // behind.
  const std::string v11 = zTestReplace(zTestReplace(text, "(1.2)", "(1.1)"), "\ttxt|m_sLevelShortId=Short\n", "");
  const std::string v10 = zTestReplace(zTestReplace(v11, "(1.1)", "(1.0)"), "\ttxt|m_sLevelFolder=Folder\n", "");
  struct Case {
    const std::string& text;
    const char* folder;
    const char* shortId;
  } cases[] = {{text, "Folder", "Short"}, {v11, "Folder", ""}, {v10, "", ""}};
  for (const Case& c : cases) {
    // A new object for each version, so an empty string means that the load left the field empty
    // and not that a value from the previous case was cleared.
    zCGameLevelIdentifier loaded;
    ASSERT_TRUE(zLoadObjectFromText(&loaded, zCStringView::FromSz(c.text.c_str()))) << c.text;
    EXPECT_TRUE(loaded.m_oIdentifier.m_oRef == source.m_oIdentifier.m_oRef);
    EXPECT_TRUE(loaded.m_oIdentifier.m_oId == source.m_oIdentifier.m_oId);
    EXPECT_STREQ(loaded.m_sLevelFolder.GetText(), c.folder);
    EXPECT_STREQ(loaded.m_sLevelShortId.GetText(), c.shortId);
    // Saving always writes the three values, whatever the version read.
    zCString again;
    ASSERT_TRUE(zSaveObjectToText(&loaded, again));
    EXPECT_NE(std::string(again.GetText()).find("m_sLevelShortId="), std::string::npos);
    EXPECT_NE(std::string(again.GetText()).find("m_sLevelFolder="), std::string::npos);
  }
}

TEST(zGameLevelIdentifier, SurvivesSaveLoadSaveInBothFormatsWithIdenticalBytes) {
  BuildRegistry();
  zCGameLevelIdentifier source = MakeIdentifier();
  const std::string binary = zTestSaveBinary(source);
  zCGameLevelIdentifier fromBinary;
  ASSERT_TRUE(zTestLoadBinary(fromBinary, binary));
  // Comparing the second save with the first covers whatever the class writes, with no list of
  // fields to keep up to date.
  EXPECT_EQ(zTestSaveBinary(fromBinary), binary);

  zCString text, again;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  zCGameLevelIdentifier fromText;
  ASSERT_TRUE(zLoadObjectFromText(&fromText, text));
  ASSERT_TRUE(zSaveObjectToText(&fromText, again));
  EXPECT_STREQ(again.GetText(), text.GetText());
}

TEST(zGameLevelIdentifier, TruncatedBinaryDataFailsToLoad) {
  BuildRegistry();
  zCGameLevelIdentifier source = MakeIdentifier();
  const std::string binary = zTestSaveBinary(source);
  // Tries each proper prefix, from no bytes up to one byte short. The full length is left out
  // because it has to load.
  for (size_t length = 0; length < binary.size(); ++length) {
    zCGameLevelIdentifier loaded;
    EXPECT_FALSE(zTestLoadBinary(loaded, binary.substr(0, length))) << length;
  }
}

namespace {
std::vector<std::string> g_asMessages;
// Joins title and text with a colon, which is why a box titled "Message" is expected below as
// "Message: Invalid short ID".
void RecordMessage(const std::string& title, const std::string& text) { g_asMessages.push_back(title + ": " + text); }
}  // namespace

TEST(zGameLevelIdentifier, ShortIdsThatPointersWouldMisreadAreRefusedWithAMessage) {
  BuildRegistry();
  // A named local keeps the hook object alive until the test ends.
  const zCTestHook messages(&zwin::SetMessageHook, &RecordMessage);
  zCGameLevelIdentifier id;
  // Three of these begin with a lower-case word, "level", "scene" or "sibling", and the fourth
  // holds a colon. A refusal must leave the earlier short id in place, so "Kept" is set again
  // before each attempt.
  for (const char* refused : {"levelA", "scene1", "siblingX", "a:b"}) {
    g_asMessages.clear();
    id.m_sLevelShortId = "Kept"_zl;
    id.UiSetLevelShortId(zCString(zCStringView::FromSz(refused)));
    EXPECT_STREQ(id.GetLevelShortId().GetText(), "Kept") << refused;
    ASSERT_EQ(g_asMessages.size(), 1u) << refused;
    EXPECT_EQ(g_asMessages[0], "Message: Invalid short ID");
  }
  // Near misses: "Level1" and "Scene" differ from the refused beginnings by their capital, and
  // "sib" is only part of "sibling".
  for (const char* accepted : {"Level1", "sib", "Scene"}) {
    g_asMessages.clear();
    id.UiSetLevelShortId(zCString(zCStringView::FromSz(accepted)));
    EXPECT_STREQ(id.GetLevelShortId().GetText(), accepted);
    EXPECT_TRUE(g_asMessages.empty()) << accepted;
  }
}

TEST(zGameStream, BufferRoundTripsAndAHugeStoredLengthFails) {
  BuildRegistry();
  zCResourceHandle handle;
  zIResource* resource = zGetGameStreamManager().CreateResource();
  auto* stream = static_cast<zCGameStream*>(resource);
  stream->m_sFilePath = "x.level.zt"_zl;
  const zUInt8 bytes[] = {1, 2, 3, 4, 5};
  // Makes room for five elements first, since the loop below assigns by index and does not grow
  // the array.
  stream->m_aBuffer.InsertEmpty(0, 5);
  for (int i = 0; i < 5; ++i) stream->m_aBuffer[i] = bytes[i];
  const std::string saved = zTestSaveBinary(*stream);

  zCGameStream* loaded = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
  ASSERT_TRUE(zTestLoadBinary(*loaded, saved));
  EXPECT_STREQ(loaded->m_sFilePath.GetText(), "x.level.zt");
  ASSERT_EQ(loaded->m_aBuffer.GetCount(), 5u);
  EXPECT_EQ(loaded->m_aBuffer[4], 5);

  // The length word sits right before the five bytes and the end word.
  std::string huge = saved;
  // Counts back from the end: 4 bytes of end word, 5 of data and 4 of length. In a save of 100
  // bytes the length word would start at 87.
  const size_t lengthAt = huge.size() - 4 - 5 - 4;
  // Four bytes of 0xFF read as an unsigned length of 4294967295, while only 9 bytes follow the
  // word. The load has to fail on that.
  huge[lengthAt] = huge[lengthAt + 1] = huge[lengthAt + 2] = huge[lengthAt + 3] = char(0xFF);
  zCGameStream* damaged = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
  EXPECT_FALSE(zTestLoadBinary(*damaged, huge));
  zGetGameStreamManager().DestroyResource(resource);
  zGetGameStreamManager().DestroyResource(loaded);
  zGetGameStreamManager().DestroyResource(damaged);
}

TEST(zGameStreamDeathTest, CopyingThroughTheMetaClassIsFatal) {
  BuildRegistry();
  zCGameStream* source = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
  // Raw storage with the size of a game stream, for the copy to be constructed in. No object lives
  // there beforehand.
  alignas(16) static unsigned char s_aMemory[sizeof(zCGameStream)];
  // The statement runs in a child process, so this process carries on and can destroy the source.
  // The text is matched against what the child prints as it dies.
  EXPECT_DEATH(zCGameStream::GetStaticMetaClass()->CopyConstruct(s_aMemory, source), "never copied");
  zGetGameStreamManager().DestroyResource(source);
}
