// The bloc base over test kinds: its saved form by version and in cooked streams, the old class
// name, labels for messages, and names resolved in the owner cinematic's scene and level.
#include "engine/cine/zCineBloc.h"

#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/game/zGameTestWorld.h"
#include "zCineTestBlocs.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks what blocs inherit from their base, using small test kinds. The saved-form tests write
// one sample and turn its text into older versions by editing the class header and dropping lines,
// or write it through a cooked saver. The label tests need no cinematic. The name tests place a
// bloc in a cinematic whose context is a scene and one of its levels; lookups go from the bloc
// through its owner to that context, and end in a shared empty array when either is absent.
class zCineBlocTest : public ::testing::Test {
 protected:
  void SetUp() override { zBuildCineTestRegistry(); }
};

// Every value differs from what a new bloc holds, such as enabled being false, so a member that
// was not read stands out. The times also give an end of 2.5 + 3 = 5.5.
zCCineTestBloc MakeSample() {
  zCCineTestBloc bloc;
  bloc.m_sBlocName = "Sample"_zl;
  bloc.m_fStartTime = 2.5f;
  bloc.m_bEnabled = false;
  bloc.m_uLine = 4;
  bloc.m_fDuration = 3.0f;
  return bloc;
}

// ---------------------------------------------------------------------------------------------------
// Saved form

TEST_F(zCineBlocTest, EachVersionOfTheBaseReadsOnlyTheMembersItHadAndOlderFilesKeepTheDefaults) {
  zCCineTestBloc source = MakeSample();
  const std::string text = zTestSaveText(source);
  const std::string v13 = "zICineBloc[20520188](1.3)";
  ASSERT_NE(text.find(v13), std::string::npos) << text;
  // Each row lists the members its version did not yet have: the enabled flag arrived with 1.1,
  // the name with 1.2 and the line with 1.3. Dropped members are expected at their defaults.
  const struct {
    const char* version;
    std::vector<const char*> dropped;
    bool enabled;
    const char* name;
    zUInt32 line;
  } cases[] = {
      {"1.0", {"m_bEnabled", "m_sBlocName", "m_uLine"}, true, "", 0},
      {"1.1", {"m_sBlocName", "m_uLine"}, false, "", 0},
      {"1.2", {"m_uLine"}, false, "Sample", 0},
      {"1.3", {}, false, "Sample", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    std::string old = zCineTestReplace(text, v13, std::string("zICineBloc[20520188](") + c.version + ")");
    for (const char* member : c.dropped) old = zCineTestDropLines(old, member);
    zCCineTestBloc loaded;
    ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
    EXPECT_EQ(loaded.m_fStartTime, 2.5f);
    EXPECT_EQ(loaded.m_bEnabled, c.enabled);
    EXPECT_STREQ(loaded.m_sBlocName.GetText(), c.name);
    EXPECT_EQ(loaded.m_uLine, c.line);
    // The duration belongs to the derived kind and is stored after the base's members, so a base
    // that read one too many or too few would spoil it.
    EXPECT_EQ(loaded.m_fDuration, 3.0f) << "the kind's own member still lines up";
  }
}

TEST_F(zCineBlocTest, ACookedStreamNeitherWritesNorReadsTheNameButKeepsTheRow) {
  zCCineTestBloc source = MakeSample();
  zCMemoryStream stream;
  zCBinarySaver saver;
  // Set before the stream is opened and written, because it decides which members go out.
  saver.m_bCooked = true;
  ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(&source, "Root"));
  saver.CloseFile();
  // Built from pointer and size, since binary data may contain zero bytes that would end a C
  // string early.
  const std::string cooked(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  EXPECT_EQ(cooked.find("Sample"), std::string::npos);
  // The control for the search above: the same sample saved normally does contain the name, so its
  // absence from the cooked stream means something.
  EXPECT_NE(zTestSaveBinary(source).find("Sample"), std::string::npos) << "an ordinary stream has it";

  zCCineTestBloc loaded;
  // A value of its own beforehand shows that loading leaves the name alone instead of clearing it.
  loaded.m_sBlocName = "Kept"_zl;
  ASSERT_TRUE(zTestLoadBinary(loaded, cooked));
  EXPECT_STREQ(loaded.m_sBlocName.GetText(), "Kept");
  EXPECT_EQ(loaded.m_uLine, 4u);
  EXPECT_FALSE(loaded.m_bEnabled);
  EXPECT_EQ(loaded.m_fDuration, 3.0f);
}

TEST_F(zCineBlocTest, TheOldClassNameAtVersionOneZeroLoadsAsTheBlocBase) {
  zCCineTestBloc source = MakeSample();
  const std::string text = zTestSaveText(source);
  // Three edits on top of one another: the header gets the old name and version 1.0, and the lines
  // of the three members that came later are removed.
  const std::string v10 = zCineTestDropLines(zCineTestDropLines(zCineTestDropLines(zCineTestReplace(text, "zICineBloc[20520188](1.3)", "zCCineBloc[20520188](1.0)"),
                                                        "m_bEnabled"),
                                              "m_sBlocName"),
                                    "m_uLine");
  zCCineTestBloc loaded;
  ASSERT_TRUE(zTestLoadText(loaded, v10)) << v10;
  EXPECT_EQ(loaded.m_fStartTime, 2.5f);
  EXPECT_TRUE(loaded.m_bEnabled);

  // The old name stands for the base at 1.0 only.
  zCCineTestBloc refused;
  EXPECT_FALSE(zTestLoadText(refused, zCineTestReplace(text, "zICineBloc[20520188](1.3)", "zCCineBloc[20520188](1.3)")));

  // Calls the check directly. The info struct holds pointers to these locals, and the call writes
  // through them: the stored name is replaced by the current one and the stored class id is filled
  // in.
  zCString stored("zCCineBloc"_zl);
  const zCString& expected = zICineBloc::GetStaticClassInfo();
  zSStoredVersion version{1, 0};
  zSStoredClassInfo info;
  info.psStoredName = &stored;
  info.psExpectedName = &expected;
  info.pStoredVersion = &version;
  info.uExpectedClassId = zICineBloc::GetStaticClassId();
  EXPECT_TRUE(loaded.AcceptStoredClass(&info));
  EXPECT_STREQ(stored.GetText(), "zICineBloc");
  EXPECT_EQ(info.uStoredClassId, zICineBloc::GetStaticClassId());
}

// ---------------------------------------------------------------------------------------------------
// Labels

TEST_F(zCineBlocTest, TheLabelIsTheNameOrTheDebugNameAndTheTypedLabelNamesTheClass) {
  zCCineTestBloc bloc;
  zCString label("before"_zl);
  // Replaces the previous text, so \"before\" disappears, and falls back to the debug name while
  // the bloc has no name.
  bloc.WriteLabel(label);
  EXPECT_STREQ(label.GetText(), "debug-name");
  bloc.m_sBlocName = "Intro"_zl;
  bloc.WriteLabel(label);
  EXPECT_STREQ(label.GetText(), "Intro");
  zCString typed("> "_zl);
  // Appends instead, which is why the leading \"> \" survives.
  bloc.WriteTypedLabel(typed);
  EXPECT_STREQ(typed.GetText(), "> zCCineTestBloc 'Intro'");
  zCCineTestOtherBloc other;
  zCString otherTyped;
  other.WriteTypedLabel(otherTyped);
  // The typed label has no such fallback: an unnamed bloc gets empty quotes.
  EXPECT_STREQ(otherTyped.GetText(), "zCCineTestOtherBloc ''");
  EXPECT_FLOAT_EQ(MakeSample().GetEndTime(), 5.5f);
}

// ---------------------------------------------------------------------------------------------------
// Names

struct CbVisitor : zIScopeVisitor {
  // Copies the text, so the list does not depend on how long the string passed in lives.
  void Visit(const zCString& scope) override { scopes.emplace_back(scope.GetText()); }
  std::vector<std::string> scopes;
};

TEST_F(zCineBlocTest, NamesResolveInTheOwnersLevelAndSceneAndSibNamesNothing) {
  zSTestWorld world;
  zCGameObject* here = world.Add("Door", 0);
  zCGameObject* there = world.Add("Gate", 1);
  zCCinematic cinematic;
  // The context names levels[0], which is what the scope \"level\" then means for every bloc of
  // this cinematic.
  cinematic.SetContext(&world.scene, world.levels[0]);
  zCCineTestBloc* bloc = zAddCineTestBloc(cinematic, "A", 0.0f, 1.0f);
  // Door is in the first level and Gate in the second. So \"level\" finds Door alone, \"scene\"
  // finds both, and \"b\" searches the second level by its name. \"sib\" and the unknown \"zz\"
  // find nothing.
  const struct {
    const char* name;
    const char* scope;
    zCGameObject* found;
  } cases[] = {{"Door", "level", here}, {"Gate", "level", nullptr}, {"Gate", "scene", there}, {"Door", "scene", here},
               {"Gate", "b", there},    {"Door", "b", nullptr},     {"Door", "sib", nullptr},  {"Door", "zz", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scope) + ":" + c.name);
    EXPECT_EQ(bloc->FindObject(zCString(c.name), zCString(c.scope)), c.found);
  }
  // Compares addresses: the caller gets the level's own array and not a copy of it.
  EXPECT_EQ(&bloc->GetScopeObjects(zCString("level")), &world.levels[0]->m_vpGos);
  EXPECT_EQ(bloc->GetScopeObjects(zCString("scene")).GetCount(), 2u);
  EXPECT_EQ(&bloc->GetScopeObjects(zCString("b")), &world.levels[1]->m_vpGos);
  EXPECT_EQ(&bloc->GetScopeObjects(zCString("sib")), &zEmptyGoArray());
  CbVisitor visitor;
  bloc->EnumerateScopes(visitor);
  std::vector<std::string> scopes = visitor.scopes;
  // Sorted because the test fixes which scopes are visited, not in which order.
  std::sort(scopes.begin(), scopes.end());
  EXPECT_EQ(scopes, (std::vector<std::string>{"a", "b"}));
}

// Covers two ways to have no scene: an owner without a context, and no owner at all. Door does
// exist in a world, but neither bloc is connected to it, so even the level name \"a\" leads
// nowhere.
TEST_F(zCineBlocTest, ABlocWithoutAnOwnerOrWhoseOwnerHasNoContextAnswersTheEmptyAccess) {
  zSTestWorld world;
  world.Add("Door", 0);
  zCCinematic withoutContext;
  zCCineTestBloc* owned = zAddCineTestBloc(withoutContext, "A", 0.0f, 1.0f);
  zCCineTestBloc alone;
  for (zICineBloc* bloc : {static_cast<zICineBloc*>(owned), static_cast<zICineBloc*>(&alone)}) {
    for (const char* scope : {"level", "scene", "sib", "a"}) {
      SCOPED_TRACE(scope);
      EXPECT_EQ(bloc->FindObject(zCString("Door"), zCString(scope)), nullptr);
      // The result is a reference, so there must be an array to refer to even without a scene;
      // both cases share the same empty one.
      EXPECT_EQ(&bloc->GetScopeObjects(zCString(scope)), &zEmptyGoArray());
    }
    CbVisitor visitor;
    bloc->EnumerateScopes(visitor);
    EXPECT_TRUE(visitor.scopes.empty());
  }
}

}  // namespace
