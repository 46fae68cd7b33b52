// The cinematic over recording blocs: validation messages, preparing and releasing once, copies
// that own their blocs, rows, removal, and its saved form with hostile inputs.
#include "engine/cine/zCinematic.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zValueHolder.h"
#include "common/core/zValidation.h"
#include "zCineTestBlocs.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The count of living blocs is taken before each test and compared after it. A test must therefore
// have destroyed its cinematics, and any bloc it took out of one, by the time its body returns.
class zCinematicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildCineTestRegistry();
    zCineTestLog().clear();
    live = zCineTestLiveBlocs();
  }
  void TearDown() override {
    zCineTestLog().clear();
    EXPECT_EQ(zCineTestLiveBlocs(), live) << "a bloc leaked or was destroyed twice";
  }
  int live = 0;
};

// Every bloc is owned by the cinematic that holds it.
void ExpectOwned(const zCCinematic& cinematic) {
  // The ASSERT leaves this helper alone, not the calling test, which goes on after a null bloc was
  // found.
  for (const zICineBloc* bloc : cinematic.m_vpBlocs) {
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(bloc->m_pOwnerCinematic, &cinematic);
  }
}

// ---------------------------------------------------------------------------------------------------
// Validation

TEST_F(zCinematicTest, ABlocEndingBeforeZeroGivesOneErrorNamingItAndOneEndingOnZeroNone) {
  // What counts is start + duration: -3 + 2 = -1 gives an error, -2 + 2 = 0 does not. A disabled
  // bloc is checked too, an empty name is replaced by the bloc's debug name, and a name holding
  // {0} must come out as it is, not be filled in as a format.
  const struct {
    const char* name;
    zFloat start, duration;
    bool enabled;
    const char* message;  // null: none
  } cases[] = {
      {"Early", -3.0f, 2.0f, true, "Cine bloc Early ends before zero"},
      {"Edge", -2.0f, 2.0f, true, nullptr},
      {"Off", -3.0f, 2.0f, false, "Cine bloc Off ends before zero"},
      {"", -3.0f, 1.0f, true, "Cine bloc debug-name ends before zero"},
      {"{0} {1}", -3.0f, 1.0f, true, "Cine bloc {0} {1} ends before zero"},
      {"Late", 1.0f, 2.0f, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCCinematic cinematic;
    zAddCineTestBloc(cinematic, c.name, c.start, c.duration)->m_bEnabled = c.enabled;
    zCValidationReport report;
    cinematic.Validate(0, &report);
    if (!c.message) {
      EXPECT_EQ(report.GetMessages().GetCount(), 0u);
      continue;
    }
    ASSERT_EQ(report.GetMessages().GetCount(), 1u);
    EXPECT_EQ(report.GetMessages()[0].m_iSeverity, 2);
    EXPECT_STREQ(report.GetMessages()[0].m_sText.GetText(), c.message);
    EXPECT_EQ(report.GetCount(2), 1u);
  }
}

// ---------------------------------------------------------------------------------------------------
// Preparing, copying, rows

TEST_F(zCinematicTest, BlocsArePreparedOnceAndReleasedOnlyAfterBeingPrepared) {
  // The cinematic remembers whether its blocs are prepared: a release before any prepare, a second
  // prepare and a second release all reach no bloc.
  zCCinematic cinematic;
  zAddCineTestBloc(cinematic, "A", 0.0f, 1.0f);
  zAddCineTestBloc(cinematic, "B", 1.0f, 1.0f);
  cinematic.ReleaseBlocs();
  EXPECT_EQ(zTakeCineTestLog(), Log{});
  cinematic.PrepareBlocs();
  cinematic.PrepareBlocs();
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Prepare A", "Prepare B"}));
  EXPECT_TRUE(cinematic.m_vpBlocs[0]->m_bPrepared);
  cinematic.ReleaseBlocs();
  cinematic.ReleaseBlocs();
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Release A", "Release B"}));
  EXPECT_FALSE(cinematic.m_vpBlocs[1]->m_bPrepared);
}

TEST_F(zCinematicTest, ACopyOwnsClonesOfTheBlocsThatOutliveTheSource) {
  zCCinematic target;
  // An address that stands for a scene. It is compared below and must not be dereferenced, so this
  // test neither plays nor prepares a bloc with it.
  zCGameScene* scene = reinterpret_cast<zCGameScene*>(0x10);
  target.SetContext(scene, nullptr);
  // The target holds no bloc yet, so this raises its prepared flag without a call to any bloc.
  target.PrepareBlocs();
  target.m_oPlayer.m_fCurTime = 4.0f;
  zAddCineTestBloc(target, "Old", 0.0f, 1.0f);
  {
    // The source dies at the end of this scope. The checks after it would read freed blocs if the
    // copy had taken the pointers instead of cloning.
    zCCinematic source;
    source.m_fDuration = 12.0f;
    source.m_bDisplayTimeCode = true;
    zAddCineTestBloc(source, "A", 1.0f, 2.0f)->m_uLine = 3;
    zAddCineTestBloc<zCCineTestOtherBloc>(source, "B", 5.0f, 0.5f);
    target.CopyFrom(source);
  }
  ASSERT_EQ(target.m_vpBlocs.GetCount(), 2u);
  ExpectOwned(target);
  auto* a = static_cast<zCCineTestBloc*>(target.m_vpBlocs[0]);
  EXPECT_STREQ(a->m_sBlocName.GetText(), "A");
  EXPECT_EQ(a->m_fStartTime, 1.0f);
  EXPECT_EQ(a->m_fDuration, 2.0f);
  EXPECT_EQ(a->m_uLine, 3u);
  // A clone keeps the class of its bloc: B comes back as the derived class, not as the type of the
  // pointer it is held by.
  EXPECT_EQ(target.m_vpBlocs[1]->GetMetaClass(), zCCineTestOtherBloc::GetStaticMetaClass());
  EXPECT_EQ(target.m_fDuration, 12.0f);
  EXPECT_TRUE(target.m_bDisplayTimeCode);
  // The player, the context and the prepared flag are the target's own.
  EXPECT_EQ(target.m_oPlayer.m_fCurTime, 4.0f);
  EXPECT_EQ(target.m_pContextScene, scene);
  EXPECT_TRUE(target.m_bBlocsPrepared);
  // The flag was raised while the target was empty. Lowering it by hand lets the target be
  // destroyed as unprepared without a call to ReleaseBlocs.
  target.m_bBlocsPrepared = false;
}

// The copy takes the context, here the transform and the siblings, but not the running state: its
// player points back to the copy, is stopped and has the time of a fresh one, and its blocs count
// as unprepared although the source is playing and prepared.
TEST_F(zCinematicTest, ACopyConstructedCinematicHasItsOwnStoppedPlayerAndIsNotPrepared) {
  zCCinematic source;
  zAddCineTestBloc(source, "A", 0.0f, 1.0f);
  source.PrepareBlocs();
  source.m_oPlayer.Play(false, 0.0f, true);
  source.m_mReferenceTransform[12] = 5.0f;
  zCCinematic* const siblings[] = {&source};
  source.m_ppSiblings = siblings;
  source.m_uSiblingCount = 1;
  zCCinematic copy(source);
  EXPECT_EQ(copy.m_oPlayer.m_pCinematic, &copy);
  EXPECT_FALSE(copy.m_oPlayer.m_bIsPlaying);
  EXPECT_EQ(copy.m_oPlayer.m_fCurTime, -FLT_MAX);
  EXPECT_FALSE(copy.m_bBlocsPrepared);
  EXPECT_EQ(copy.m_mReferenceTransform[12], 5.0f);
  // The pointer to the sibling array is copied, not the array, so the array has to outlive both
  // cinematics.
  EXPECT_EQ(copy.m_ppSiblings, siblings);
  EXPECT_EQ(copy.m_uSiblingCount, 1u);
  ASSERT_EQ(copy.m_vpBlocs.GetCount(), 1u);
  EXPECT_NE(copy.m_vpBlocs[0], source.m_vpBlocs[0]);
  ExpectOwned(copy);
  copy.ResetContext();
  EXPECT_EQ(copy.m_ppSiblings, nullptr);
  EXPECT_EQ(copy.m_mReferenceTransform, zCMatrix4::Identity);
  // The source is still playing and prepared, so it is stopped first and released second, before
  // it is destroyed.
  source.m_oPlayer.Stop();
  source.ReleaseBlocs();
}

TEST_F(zCinematicTest, RowsMoveByOneAndKeepTheBlocsSortedAndRowZeroIsTheTop) {
  zCCinematic cinematic;
  zCCineTestBloc* a = zAddCineTestBloc(cinematic, "A", 0.0f, 1.0f);
  zCCineTestBloc* b = zAddCineTestBloc(cinematic, "B", 0.0f, 1.0f);
  b->m_uLine = 1;
  EXPECT_EQ(cinematic.GetMaxLine(), 1u);
  // A is on row 0 already; the move must leave it there, since an unsigned row would wrap round
  // below 0.
  cinematic.MoveBlocUp(a);
  EXPECT_EQ(a->m_uLine, 0u);
  EXPECT_EQ(cinematic.m_vpBlocs[0], a);
  cinematic.MoveBlocDown(a);
  cinematic.MoveBlocDown(a);
  // Two moves take A from 0 over 1, which it shares with B for a moment, to 2. B on row 1 then
  // sorts first in the array, so an index into the array does not stay with its bloc over a move.
  EXPECT_EQ(a->m_uLine, 2u);
  EXPECT_EQ(cinematic.GetMaxLine(), 2u);
  EXPECT_EQ(cinematic.m_vpBlocs[0], b);
  EXPECT_EQ(cinematic.m_vpBlocs[1], a);
  cinematic.MoveBlocUp(a);
  // A has gone from 2 to 1 and B goes from 1 to 0, which keeps B first.
  cinematic.MoveBlocUp(b);
  EXPECT_EQ(b->m_uLine, 0u);
  EXPECT_EQ(cinematic.m_vpBlocs[0], b);
  zCCinematic empty;
  EXPECT_EQ(empty.GetMaxLine(), 0u);
}

TEST_F(zCinematicTest, ARemovedBlocIsEndedReleasedAndHandedToTheCaller) {
  zCCinematic cinematic;
  zCCineTestBloc* a = zAddCineTestBloc(cinematic, "A", 0.0f, 5.0f);
  zAddCineTestBloc<zCCineTestOtherBloc>(cinematic, "B", 0.0f, 5.0f);
  EXPECT_TRUE(cinematic.HasBlocOfClass(zCCineTestOtherBloc::GetStaticClassId()));
  // The class is matched exactly: both blocs derive from zICineBloc, yet asking for that base
  // finds none.
  EXPECT_FALSE(cinematic.HasBlocOfClass(zICineBloc::GetStaticClassId()));
  cinematic.PrepareBlocs();
  cinematic.m_oPlayer.Play(false, 1.0f, true);
  zTakeCineTestLog();
  cinematic.RemoveBloc(a);
  // The bloc is ended before it is released. The End carries {0, 0}, not the player's time of 1 as
  // one from Stop would.
  EXPECT_EQ(zTakeCineTestLog(), (Log{"End A {0, 0}", "Release A"}));
  ASSERT_EQ(cinematic.m_vpBlocs.GetCount(), 1u);
  EXPECT_FALSE(a->m_bActive);
  // Not held any more: removing it again only releases it.
  cinematic.RemoveBloc(a);
  EXPECT_EQ(zTakeCineTestLog(), (Log{"Release A"}));
  // Removal hands over ownership, so the bloc has to be destroyed here through its own meta class,
  // or the count in TearDown would be off by one.
  zDeleteInstance(*a->GetMetaClass(), a);
  // B is still active and prepared, so the same order holds for it: stop, then release.
  cinematic.m_oPlayer.Stop();
  cinematic.ReleaseBlocs();
}

// A holder that embeds a cinematic as a field, as the animatics do.
class zCCineTestHolder : public zISerializable {
  Z_REFLECT_OBJECT(zCCineTestHolder, zISerializable, 0x7C1E0020, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Puts the member list on the meta class. The test below calls it by hand before it looks up the
  // field.
  static void StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }
  zCCinematic m_oCinematic;
};

Z_MEMBER_LIST(zCCineTestHolder, Z_SHOWN(m_oCinematic, 0x6dcc784, nullptr))

TEST_F(zCinematicTest, ACinematicAssignedThroughItsFieldHoldsClonesOwnedByTheTarget) {
  zCMetaClass* meta = zCCineTestHolder::GetStaticMetaClass();
  zCCineTestHolder::StaticConstructor(meta);
  // The list has a single entry, so field 0 is the embedded cinematic.
  zCMetaMember* field = meta->GetFields()[0];
  ASSERT_EQ(field->GetType(), zCCinematic::GetStaticMetaClass());
  zCCineTestHolder holder;
  zAddCineTestBloc(holder.m_oCinematic, "Old", 0.0f, 1.0f);
  {
    zCCinematic source;
    source.m_fDuration = 6.0f;
    zAddCineTestBloc(source, "A", 1.0f, 2.0f);
    const zCValueHolder value(zCCinematic::GetStaticMetaClass(), &source, false);
    // Sets the field through reflection, not by a C++ assignment. The result must follow the same
    // rule as CopyFrom: Old is destroyed and the target gets clones, since sharing the source's
    // blocs would destroy them twice.
    ASSERT_TRUE(field->SetValue(&holder, value, -1));
    ASSERT_EQ(holder.m_oCinematic.m_vpBlocs.GetCount(), 1u);
    EXPECT_NE(holder.m_oCinematic.m_vpBlocs[0], source.m_vpBlocs[0]);
  }
  EXPECT_STREQ(holder.m_oCinematic.m_vpBlocs[0]->m_sBlocName.GetText(), "A");
  EXPECT_EQ(holder.m_oCinematic.m_fDuration, 6.0f);
  ExpectOwned(holder.m_oCinematic);
}

// ---------------------------------------------------------------------------------------------------
// Saved form

zCCinematic* NewSample() {
  // The caller owns the result. The row, the disabled bloc and the second class are there so that
  // a field or class lost in saving shows up in a comparison.
  auto* cinematic = new zCCinematic;
  cinematic->m_fDuration = 8.5f;
  cinematic->m_bDisplayTimeCode = true;
  zAddCineTestBloc(*cinematic, "A", 1.0f, 2.0f)->m_uLine = 2;
  zCCineTestOtherBloc* b = zAddCineTestBloc<zCCineTestOtherBloc>(*cinematic, "B", 4.0f, 0.25f);
  b->m_bEnabled = false;
  return cinematic;
}

TEST_F(zCinematicTest, ACinematicOfTwoBlocsRoundTripsInBothFormatsAndOwnsWhatItLoaded) {
  std::unique_ptr<zCCinematic> source(NewSample());
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    zCCinematic loaded;
    // The target is not empty, so a load that appended to the blocs would end with three instead
    // of two.
    zAddCineTestBloc(loaded, "Old", 0.0f, 1.0f);
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(*source)) : zTestLoadGraphText(loaded, zTestSaveGraphText(*source)));
    ASSERT_EQ(loaded.m_vpBlocs.GetCount(), 2u) << "the old bloc is gone";
    ExpectOwned(loaded);
    EXPECT_EQ(loaded.m_fDuration, 8.5f);
    EXPECT_TRUE(loaded.m_bDisplayTimeCode);
    for (zUInt i = 0; i < 2; ++i) {
      auto* got = static_cast<zCCineTestBloc*>(loaded.m_vpBlocs[i]);
      // This cast also holds for B, because zCCineTestOtherBloc derives from zCCineTestBloc.
      auto* want = static_cast<zCCineTestBloc*>(source->m_vpBlocs[i]);
      EXPECT_EQ(got->GetMetaClass(), want->GetMetaClass());
      EXPECT_STREQ(got->m_sBlocName.GetText(), want->m_sBlocName.GetText());
      EXPECT_EQ(got->m_fStartTime, want->m_fStartTime);
      EXPECT_EQ(got->m_fDuration, want->m_fDuration);
      EXPECT_EQ(got->m_uLine, want->m_uLine);
      EXPECT_EQ(got->m_bEnabled, want->m_bEnabled);
    }
  }
}

TEST_F(zCinematicTest, AFileOfVersionOneZeroHoldsOnlyTheBlocsAndLoadsOpenEnded) {
  std::unique_ptr<zCCinematic> source(NewSample());
  // Makes an old file from a new one: the version of the cinematic's record goes from 1.2 to 1.0,
  // and the lines of the two fields that such a file lacks are dropped.
  const std::string text = zCineTestDropLines(
      zCineTestDropLines(zCineTestReplace(zTestSaveGraphText(*source), "zCCinematic[20520020](1.2)", "zCCinematic[20520020](1.0)"),
                         "m_fDuration=8.5"),
      "m_bDisplayTimeCode");
  zCCinematic loaded;
  // A value other than 0, so that the 0 found after the load proves that it was reset and not just
  // left alone.
  loaded.m_fDuration = 3.0f;
  ASSERT_TRUE(zTestLoadGraphText(loaded, text)) << text;
  EXPECT_EQ(loaded.m_fDuration, 0.0f);
  EXPECT_FALSE(loaded.m_bDisplayTimeCode);
  EXPECT_EQ(loaded.m_vpBlocs.GetCount(), 2u);
  ExpectOwned(loaded);
}

// Cuts both formats after each possible number of bytes, from none to all but the last. A cut may
// still load, for instance when it costs nothing that the reader needs, but then both blocs must
// be there.
TEST_F(zCinematicTest, EveryCutOfASavedCinematicLoadsWholeOrFailsWithNoBlocLeftOrLeaked) {
  std::unique_ptr<zCCinematic> source(NewSample());
  const std::string text = zTestSaveGraphText(*source);
  const std::string bytes = zTestSaveBinary(*source);
  for (bool binary : {false, true}) {
    const std::string& whole = binary ? bytes : text;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      zCCinematic loaded;
      const std::string piece = whole.substr(0, cut);
      bool ok = false;
      const std::vector<std::string> errors =
          zCineTestErrorLines([&] { ok = binary ? zTestLoadBinary(loaded, piece) : zTestLoadGraphText(loaded, piece); });
      // A failed load may report one line at most, so an error must not be repeated on the way out
      // of nested objects.
      ASSERT_LE(errors.size(), 1u) << (binary ? "binary" : "text") << " cut at " << cut;
      ASSERT_EQ(loaded.m_vpBlocs.GetCount(), ok ? 2u : 0u) << (binary ? "binary" : "text") << " cut at " << cut;
      ExpectOwned(loaded);
      // The source's two blocs are alive throughout, and a successful load adds two. Any other
      // number means that a bloc made before the cut was left behind.
      ASSERT_EQ(zCineTestLiveBlocs(), live + 2 + (ok ? 2 : 0)) << (binary ? "binary" : "text") << " cut at " << cut;
    }
  }
}

TEST_F(zCinematicTest, ABlocVectorNamingANonBlocOrAHugeCountFailsWithOneErrorLineAndLeavesTheCinematicAsItWas) {
  std::unique_ptr<zCCinematic> source(NewSample());
  const std::string text = zTestSaveGraphText(*source);
  // The second bloc's record becomes an object of a class that is no bloc.
  const std::string other = "zCCineTestOtherBloc[2082340866](1.0)|zCCineTestBloc[2082340865](1.0)|zICineBloc[20520188](1.3)|";
  // The class is changed in two places, in the link that the vector holds and in the header of the
  // linked record, so that the two agree and the wrong class is the one fault in the text.
  std::string notABloc = zCineTestReplace(text, "*SingleObject1=zCCineTestOtherBloc[2082340866]", "*SingleObject1=zCCineTestNotABloc[2082340867]");
  notABloc = zCineTestReplace(notABloc, other, "zCCineTestNotABloc[2082340867](1.0)|");
  // The leading line break finds the record itself and not the link to it, which has a star before
  // the same name.
  const size_t body = notABloc.find("\nSingleObject1=");
  const size_t open = notABloc.find("{\n", body), close = notABloc.find("}\n", body);
  ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
  // Empties the record but keeps its braces, since its fields belong to a bloc. With the opening
  // brace at 10 and the closing one at 40, 28 characters go, from 12 to 39.
  notABloc.erase(open + 2, close - open - 2);
  // The huge count still fits in 32 unsigned bits, so it cannot be turned down as an unreadable
  // number. The count of 3 goes just one past the two links present.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a link to an object that is no bloc", notABloc},
      {"a count far beyond the input", zCineTestReplace(text, "Vector.Length=2", "Vector.Length=4000000000")},
      {"a count one beyond the links", zCineTestReplace(text, "Vector.Length=2", "Vector.Length=3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCCinematic loaded;
    zAddCineTestBloc(loaded, "Old", 0.0f, 1.0f);
    // Starts as true, so the false expected below can come from the load alone.
    bool ok = true;
    const std::vector<std::string> errors = zCineTestErrorLines([&] { ok = zTestLoadGraphText(loaded, c.text); });
    EXPECT_FALSE(ok) << c.text;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error"), std::string::npos) << errors[0];
    // Given back as it was before the load, its bloc its own.
    ASSERT_EQ(loaded.m_vpBlocs.GetCount(), 1u);
    EXPECT_STREQ(loaded.m_vpBlocs[0]->m_sBlocName.GetText(), "Old");
    ExpectOwned(loaded);
    // Two blocs of the source and Old. Blocs that the failed load had already made must be gone.
    EXPECT_EQ(zCineTestLiveBlocs(), live + 3);
  }
}

}  // namespace
