// Animatics, groups and sets: the weighted draw, the group's editing operations and the weights that
// stay one per alternative whatever a file holds, the external groups' ids, the contexts handed to
// every cinematic, the older stored forms, the glue's members, and copies that own what they hold.
#include "engine/cine/zAnimatic.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zValueHolder.h"
#include "zAnimaticTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for the tests below. The draw queue, its counter and the cinematics log are reached
// through static functions and outlive a test, so the fixture clears them around each one.
class zAnimaticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildAnimaticTestRegistry();
    zSAnimaticTestDraw::Reset();
    // The count is taken as a baseline instead of being assumed to be zero, so TearDown compares
    // only what this test made and destroyed.
    live = zCineTestLiveBlocs();
  }
  void TearDown() override {
    zCineTestLog().clear();
    zTestResetResources();
    // TearDown runs after the test body has returned, so groups and sets held by its locals are
    // already destroyed and their blocs should be gone. A higher count means a bloc was kept, a
    // lower one that it was destroyed more than once.
    EXPECT_EQ(zCineTestLiveBlocs(), live) << "a bloc leaked or was destroyed twice";
  }
  int live = 0;
};

// An event key that logs its prepare and release hooks.
class zCHookLogKey : public zIEventTrackKey {
  Z_REFLECT_OBJECT(zCHookLogKey, zIEventTrackKey, 0x7A130101, concrete)

 public:
  static void StaticConstructor(zCMetaClass*) {}
  // The time is cut to a whole number for the log, so 1.0 gives "prepare 1". Keys need times with
  // different whole parts to be told apart.
  void OnCreate() override { zCineTestLog().push_back("prepare " + std::to_string(int(m_fTime))); }
  void OnDestroy() override { zCineTestLog().push_back("release " + std::to_string(int(m_fTime))); }
  void Execute(void*) override {}
};

// Makes an object through its metaclass and pairs it with a deleter that destroys it through the
// metaclass the object itself reports, so creation and destruction go the same way. The deleter
// captures nothing, which lets it convert to the plain function pointer in the return type.
template <class T>
std::unique_ptr<T, void (*)(T*)> NewOwned() {
  return {static_cast<T*>(zNewInstance(*T::GetStaticMetaClass())), [](T* object) { zDeleteInstance(*object->GetMetaClass(), object); }};
}

// A group of alternatives with those weights (current weights alike), drawing from the test queue.
void FillGroup(zCAnimaticsGroup& group, const std::vector<zFloat>& weights) {
  // Every alternative is added before a weight is written, because the weight arrays grow with the
  // alternatives and the second loop writes by index. The indices start at 0, so the group is
  // expected to be empty on entry.
  for (size_t i = 0; i < weights.size(); ++i) group.AddAlternate();
  for (size_t i = 0; i < weights.size(); ++i) group.m_vfWeights[zUInt(i)] = weights[i];
  // The draw reads the current weights, not m_vfWeights, so the values just written have to be
  // copied over before a pick can see them.
  group.ResetCurrentWeights();
  group.m_pfnDraw = &zSAnimaticTestDraw::Draw;
}

// Copies into a std::vector so that one EXPECT_EQ compares length and elements together and prints
// both lists when they differ.
std::vector<zFloat> Floats(const zCTArray<zFloat>& values) { return std::vector<zFloat>(values.begin(), values.end()); }

// Checks the rule that every edit, load and copy of a group has to keep: one weight and one
// current weight per alternative, and each alternative pointing back at the group that lists it. A
// copied alternative that still pointed at its source group would fail here.
void ExpectConsistent(const zCAnimaticsGroup& group) {
  const zUInt count = group.m_vpAlternates.GetCount();
  EXPECT_EQ(group.m_vfWeights.GetCount(), count);
  EXPECT_EQ(group.m_vfCurrentWeights.GetCount(), count);
  for (const zCAlternateAnimatic* alternate : group.m_vpAlternates) EXPECT_EQ(alternate->m_pGroup, &group);
}

// A group named "Walk" of two alternatives with clip paths, initial probabilities 2 and 1, weights
// 4 and 5, and a bloc in the first one's cinematic.
std::unique_ptr<zCAnimaticsGroup, void (*)(zCAnimaticsGroup*)> NewSampleGroup() {
  auto group = NewOwned<zCAnimaticsGroup>();
  group->m_sName = "Walk"_zl;
  group->m_fBlendInDuration = 0.25f;
  FillGroup(*group, {4.0f, 5.0f});
  group->m_vpAlternates[0]->m_rAnimation.Set("Anim"_zl, "walk_a.zanm"_zl);
  group->m_vpAlternates[1]->m_rAnimation.Set("Anim"_zl, "walk_b.zanm"_zl);
  // The initial probabilities 2 and 1 differ from the weights 4 and 5 on purpose, so a test can
  // tell from the number alone which of the two a value came from.
  group->m_vpAlternates[0]->m_fInitProbability = 2.0f;
  group->m_vpAlternates[1]->m_fInitProbability = 1.0f;
  // Only the first alternative gets a bloc, so each sample group adds exactly one to the live bloc
  // count.
  zAddCineTestBloc(group->m_vpAlternates[0]->m_oCinematic, "Step", 0.0f, 1.0f);
  return group;
}

// ---------------------------------------------------------------------------------------------------
// The weighted draw

TEST_F(zAnimaticTest, TheDrawWalksTheCurrentWeightsInThousandthsAndFallsBackToAUniformDraw) {
  // Each case gives the weights, the queued draws, the index expected and the number of draws
  // used. The draw mod 1000, in thousandths of the weights' sum, gives r, and the weights are
  // subtracted in turn until r reaches 0. With weights 1 and 3 and a draw of 500, r is 2; the
  // first weight leaves 1 and the second uses it up, so index 1 is picked. When the weights sum to
  // 0, the draw modulo the number of alternatives is the index, so 7 with two gives 1.
  struct Case {
    const char* what;
    std::vector<zFloat> weights;
    std::vector<zInt> draws;
    zInt32 expected;
    int drawsMade;
  } const cases[] = {
      {"weights 1, 0, 0: always the first", {1.0f, 0.0f, 0.0f}, {0}, 0, 1},
      {"weights 1, 0, 0 at the draw's top", {1.0f, 0.0f, 0.0f}, {999}, 0, 1},
      {"weights 0, 0: the draw mod 2", {0.0f, 0.0f}, {7}, 1, 1},
      {"weights 0, 0: an even draw", {0.0f, 0.0f}, {32766}, 0, 1},
      {"weights 1, 3 at 500: r = 2, 1 left after the first", {1.0f, 3.0f}, {500}, 1, 1},
      {"weights 2, 1, 1 at 500: r = 2 reaches 0 at the first", {2.0f, 1.0f, 1.0f}, {500}, 0, 1},
      {"weights 2, 1, 1 at 1500: the draw is taken mod 1000", {2.0f, 1.0f, 1.0f}, {1500}, 0, 1},
      {"weights 1, 1, 1 at 999: none reached, the last", {1.0f, 1.0f, 1.0f}, {999}, 2, 1},
      {"one alternative: no draw", {0.0f}, {}, 0, 0},
      {"no alternative: none, no draw", {}, {}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The queue and counter are static, so they are reset for each case; otherwise the draws of
    // earlier cases would be counted too.
    zSAnimaticTestDraw::Reset();
    zSAnimaticTestDraw::Queue().assign(c.draws.begin(), c.draws.end());
    zCAnimaticsGroup group;
    FillGroup(group, c.weights);
    EXPECT_EQ(group.PickAlternateIndex(), c.expected);
    EXPECT_EQ(zSAnimaticTestDraw::Count(), c.drawsMade);
    if (c.expected < 0) {
      // Asked only after the draw count has been checked, and only for the empty group, so this
      // second pick cannot disturb the count.
      EXPECT_EQ(group.PickAlternate(), nullptr);
    }
  }
}

TEST_F(zAnimaticTest, TheDrawReadsTheCurrentWeightsThatAttachedProbabilitiesReplace) {
  zCAnimaticsGroup group;
  FillGroup(group, {1.0f, 0.0f});
  zCAnimaticsGroupProbabilities probabilities;
  // Attaching with a copy starts the set from the group's weights, here 1 and 0, which the next
  // line confirms.
  probabilities.AttachAndCopy(&group);
  EXPECT_EQ(Floats(probabilities.m_vfValues), (std::vector<zFloat>{1.0f, 0.0f}));
  probabilities.m_vfValues[0] = 0.0f;
  probabilities.m_vfValues[1] = 3.0f;
  // Apply puts the set's values 0 and 3 in place of the group's current weights. The draw of 500
  // then gives r = 1.5, the first weight takes nothing off it, and the second is picked. With the
  // group's own weights 1 and 0 the first would have been picked.
  probabilities.Apply();
  zSAnimaticTestDraw::Queue() = {500};
  EXPECT_EQ(group.PickAlternateIndex(), 1);
  EXPECT_EQ(Floats(group.m_vfWeights), (std::vector<zFloat>{1.0f, 0.0f})) << "the weights stay";
  // The share is the value over the sum: 3 / (0 + 3) = 1.
  EXPECT_FLOAT_EQ(probabilities.GetNormalized(1), 1.0f);
  // Resetting copies the group's own weights over the current ones, which undoes what Apply wrote.
  group.ResetCurrentWeights();
  EXPECT_EQ(Floats(group.m_vfCurrentWeights), Floats(group.m_vfWeights));

  // Values that sum to nothing share evenly; no value answers 0. A detached set leaves the group.
  probabilities.m_vfValues[1] = 0.0f;
  // Both values are now 0, so there is no sum to divide by and each of the two gets 1/2.
  EXPECT_FLOAT_EQ(probabilities.GetNormalized(0), 0.5f);
  probabilities.Detach();
  EXPECT_TRUE(group.m_vpProbabilities.IsEmpty());
  zCAnimaticsGroupProbabilities empty;
  EXPECT_EQ(empty.GetNormalized(0), 0.0f);
  {
    // The inner scope ends the set's life while the group still exists. Its destructor has to take
    // it off the group's list, or the group would keep a pointer to a destroyed object.
    zCAnimaticsGroupProbabilities attached;
    attached.Attach(&group);
  }
  EXPECT_TRUE(group.m_vpProbabilities.IsEmpty()) << "a destroyed set leaves its group";
}

// ---------------------------------------------------------------------------------------------------
// Editing a group

TEST_F(zAnimaticTest, RemovingTheLastAlternativeDoesNothingAndADuplicateFollowsItsSourceWithItsWeights) {
  zCAnimaticsGroup single;
  FillGroup(single, {1.0f});
  zCAlternateAnimatic* only = single.m_vpAlternates[0];
  // A group keeps at least one alternative through removal, so this call leaves the list as it
  // was. The pointer comparison below shows that the alternative was kept, not replaced by a new
  // one.
  single.RemoveAlternate(0);
  ASSERT_EQ(single.m_vpAlternates.GetCount(), 1u);
  EXPECT_EQ(single.m_vpAlternates[0], only);

  auto group = NewSampleGroup();
  // The current weight 7 is set apart from the weight 4, so the checks below show that the
  // duplicate takes each number from its own array.
  group->m_vfCurrentWeights[0] = 7.0f;
  zCAlternateAnimatic* source = group->m_vpAlternates[0];
  source->m_oEvents.AddKey(static_cast<zIEventTrackKey*>(zNewInstance(*zCEventTrackKeyString::GetStaticMetaClass())));
  zCAlternateAnimatic* copy = group->DuplicateAlternate(0);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(group->m_vpAlternates.GetCount(), 3u);
  EXPECT_EQ(group->m_vpAlternates[1], copy);
  EXPECT_EQ(Floats(group->m_vfWeights), (std::vector<zFloat>{4.0f, 4.0f, 5.0f}));
  EXPECT_EQ(Floats(group->m_vfCurrentWeights), (std::vector<zFloat>{7.0f, 7.0f, 5.0f}));
  EXPECT_EQ(copy->m_pGroup, group.get());
  EXPECT_EQ(copy->m_fInitProbability, 2.0f);
  EXPECT_TRUE(copy->m_rAnimation == source->m_rAnimation);
  ASSERT_EQ(copy->m_oCinematic.m_vpBlocs.GetCount(), 1u);
  EXPECT_NE(copy->m_oCinematic.m_vpBlocs[0], source->m_oCinematic.m_vpBlocs[0]) << "the blocs are cloned";
  // A cloned bloc has to point at the cinematic that now holds it; a pointer carried over from the
  // source would refer to another alternative's cinematic.
  EXPECT_EQ(copy->m_oCinematic.m_vpBlocs[0]->m_pOwnerCinematic, &copy->m_oCinematic);
  EXPECT_EQ(copy->m_oEvents.GetKeyCount(), 0u) << "the event track is not copied";

  // This destroys the source, so the source pointer must not be used afterwards. The first two
  // weights were both 4, so the weights alone cannot show which entry went; the pointer check on
  // the copy does.
  group->RemoveAlternate(0);
  EXPECT_EQ(Floats(group->m_vfWeights), (std::vector<zFloat>{4.0f, 5.0f}));
  EXPECT_EQ(group->m_vpAlternates[0], copy);
  ExpectConsistent(*group);
}

TEST_F(zAnimaticTest, TheProbabilityPropertyIsTheGroupsWeightAtTheAlternativesPlaceElseItsOwn) {
  auto group = NewSampleGroup();
  zCAlternateAnimatic* second = group->m_vpAlternates[1];
  // Returns the weight 5 held by the group, not the alternative's own initial probability of 1.
  EXPECT_EQ(second->Ui_GetDefaultProbability(), 5.0f);
  // The write goes to the group's array at the alternative's index and leaves m_fInitProbability
  // alone. An alternative with no group, like the loose one below, reads and writes its own field
  // instead.
  second->Ui_SetDefaultProbability(0.5f);
  EXPECT_EQ(group->m_vfWeights[1], 0.5f);
  EXPECT_EQ(second->m_fInitProbability, 1.0f);

  zCAlternateAnimatic loose;
  loose.m_fInitProbability = 3.0f;
  EXPECT_EQ(loose.Ui_GetDefaultProbability(), 3.0f);
  loose.Ui_SetDefaultProbability(6.0f);
  EXPECT_EQ(loose.m_fInitProbability, 6.0f);
  // A group that does not list it (a stale pointer to a group it left) is not written.
  loose.m_pGroup = group.get();
  // The group pointer alone does not decide where the value goes: the group must also list the
  // alternative. Here it does not, so 8 lands in the alternative's own field and the group's
  // weights stay 4 and 0.5.
  loose.Ui_SetDefaultProbability(8.0f);
  EXPECT_EQ(loose.m_fInitProbability, 8.0f);
  EXPECT_EQ(Floats(group->m_vfWeights), (std::vector<zFloat>{4.0f, 0.5f}));
  loose.m_pGroup = nullptr;

  zCString label;
  // The label is the group's name, a colon and the clip's path.
  second->WriteLabel(label);
  EXPECT_STREQ(label.GetText(), "Walk:walk_b.zanm");
}

TEST_F(zAnimaticTest, SettingAlternativesCopiesEachAnimaticWithWeightOne) {
  auto source = NewSampleGroup();
  zCAnimatic plain;
  plain.m_rAnimation.Set("Anim"_zl, "plain.zanm"_zl);
  zCTArray<zCAnimatic*> list;
  list.Append(source->m_vpAlternates[0]);
  list.Append(&plain);
  zCAnimaticsGroup group;
  // The group starts with three alternatives of weight 9, so the result of two with weight 1 shows
  // that the old list is replaced, not extended.
  FillGroup(group, {9.0f, 9.0f, 9.0f});
  group.SetAlternates(list, zRESOURCE_DEFAULT_FLAGS);
  ASSERT_EQ(group.m_vpAlternates.GetCount(), 2u);
  EXPECT_EQ(Floats(group.m_vfWeights), (std::vector<zFloat>{1.0f, 1.0f}));
  // The copy keeps the source's initial probability of 2, although its weight in the new group is
  // 1 and not the 4 it had in the source group.
  EXPECT_EQ(group.m_vpAlternates[0]->m_fInitProbability, 2.0f);
  EXPECT_EQ(group.m_vpAlternates[1]->m_fInitProbability, 1.0f);
  EXPECT_STREQ(group.m_vpAlternates[1]->m_rAnimation.m_sStream.GetText(), "plain.zanm");
  EXPECT_EQ(group.m_vpAlternates[0]->m_oCinematic.m_vpBlocs.GetCount(), 1u);
  ExpectConsistent(group);
}

// ---------------------------------------------------------------------------------------------------
// Saved forms of groups and animatics

const std::string kWeights45 = "\t\tuint|Vector.Length=2\n\t\tfloat|Vector.Item[0]=4.000000\n\t\tfloat|Vector.Item[1]=5.000000\n";

TEST_F(zAnimaticTest, AGroupLoadsOneWeightPerAlternativeFromOlderFilesAndFromFilesWithTooFewOrTooMany) {
  auto source = NewSampleGroup();
  // The other file forms are made by editing this saved text, so the replaced pieces must match
  // what the save writes, down to tabs and line ends.
  const std::string text = zTestSaveGraphText(*source);
  // The older form takes two edits: the class version goes back to 1.0 and the weight lines are
  // removed.
  const std::string older = zCineTestReplace(zCineTestReplace(text, "zCAnimaticsGroup[109162380](1.1)", "zCAnimaticsGroup[109162380](1.0)"),
                                             kWeights45, "");
  const std::string one = "\t\tuint|Vector.Length=1\n\t\tfloat|Vector.Item[0]=4.000000\n";
  // This adds a third item but leaves the length line at 2. The outer replacement in the table
  // raises it to 3 and has to come second, because the inner one looks for kWeights45 with its
  // length still 2.
  const std::string three = kWeights45 + "\t\tfloat|Vector.Item[2]=6.000000\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<zFloat> weights;
  } cases[] = {
      {"as saved", text, {4.0f, 5.0f}},
      {"a 1.0 file holds no weights: the initial probabilities", older, {2.0f, 1.0f}},
      {"one weight for two alternatives: the second's initial probability", zCineTestReplace(text, kWeights45, one), {4.0f, 1.0f}},
      {"three weights for two alternatives: the third dropped",
       zCineTestReplace(zCineTestReplace(text, kWeights45, three), "\t\tuint|Vector.Length=2\n\t\tfloat|Vector.Item[0]",
                        "\t\tuint|Vector.Length=3\n\t\tfloat|Vector.Item[0]"),
       {4.0f, 5.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCAnimaticsGroup loaded;
    // The target already holds an alternative of weight 9, so finding exactly two afterwards shows
    // that loading replaces the old content.
    FillGroup(loaded, {9.0f});
    ASSERT_TRUE(zTestLoadGraphText(loaded, c.text)) << c.text;
    ASSERT_EQ(loaded.m_vpAlternates.GetCount(), 2u);
    EXPECT_EQ(Floats(loaded.m_vfWeights), c.weights);
    // Loading also sets the current weights, so a draw right after a load uses the loaded numbers
    // without a separate reset.
    EXPECT_EQ(Floats(loaded.m_vfCurrentWeights), c.weights);
    ExpectConsistent(loaded);
    EXPECT_STREQ(loaded.m_sName.GetText(), "Walk");
    EXPECT_EQ(loaded.m_fBlendInDuration, 0.25f);
    EXPECT_EQ(loaded.m_vpAlternates[1]->m_fSecondWeight, 1.0f) << "the second weight is the initial probability";
    // The file names the alternative's class by its id: it loads as that class, a kind of animatic.
    const zCMetaClass* meta = loaded.m_vpAlternates[0]->GetMetaClass();
    EXPECT_EQ(meta, zCAlternateAnimatic::GetStaticMetaClass());
    EXPECT_TRUE(meta->IsKindOf(zCAnimatic::GetStaticMetaClass()));
    EXPECT_EQ(loaded.m_vpAlternates[0]->m_oCinematic.m_vpBlocs.GetCount(), 1u);
  }

  zCAnimaticsGroup fromBinary;
  // The binary form goes through the same checks on weights and back pointers, without the text
  // edits.
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(*source)));
  EXPECT_EQ(Floats(fromBinary.m_vfWeights), (std::vector<zFloat>{4.0f, 5.0f}));
  ExpectConsistent(fromBinary);
}

TEST_F(zAnimaticTest, AnEmptyGroupLoadsAndDrawsNothing) {
  zCAnimaticsGroup empty;
  empty.m_sName = "None"_zl;
  const std::string text = zTestSaveGraphText(empty);
  zCAnimaticsGroup loaded;
  // The target starts with two alternatives, so the empty lists below show that loading an empty
  // group clears what was there.
  FillGroup(loaded, {1.0f, 1.0f});
  ASSERT_TRUE(zTestLoadGraphText(loaded, text)) << text;
  EXPECT_TRUE(loaded.m_vpAlternates.IsEmpty());
  EXPECT_TRUE(loaded.m_vfWeights.IsEmpty());
  // The test draw is set again after the load, so that a draw made by PickAlternate would show in
  // the count checked below.
  loaded.m_pfnDraw = &zSAnimaticTestDraw::Draw;
  EXPECT_EQ(loaded.PickAlternate(), nullptr);
  EXPECT_EQ(zSAnimaticTestDraw::Count(), 0);
}

TEST_F(zAnimaticTest, TheOlderClassNameLoadsAsAnAnimaticAndAMissingClipHasNoLength) {
  zCAnimatic source;
  source.m_rAnimation.Set("Anim"_zl, "missing.zanm"_zl);
  const std::string text = zTestSaveText(source);
  zCAnimatic loaded;
  // Only the class name changes; the id in brackets stays the same.
  ASSERT_TRUE(zTestLoadText(loaded, zCineTestReplace(text, "zCAnimatic[109162378]", "zCAnimRefWithEvents[109162378]"))) << text;
  EXPECT_STREQ(loaded.m_rAnimation.m_sStream.GetText(), "missing.zanm");
  zCString name;
  loaded.GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "missing.zanm");

  // In a group's file the alternative's parent carries the older name.
  auto group = NewSampleGroup();
  zCAnimaticsGroup fromOlder;
  ASSERT_TRUE(zTestLoadGraphText(fromOlder, zCineTestReplace(zTestSaveGraphText(*group), "zCAnimatic[109162378]",
                                                              "zCAnimRefWithEvents[109162378]")));
  EXPECT_EQ(fromOlder.m_vpAlternates.GetCount(), 2u);

  EXPECT_EQ(loaded.GetAnimationLength(), 0.0f) << "nothing bound";
  // Prepare succeeds because a path is named, even though no file is there, so its result does not
  // promise a clip. The length stays 0 in that case. With no path named, as further down, it
  // returns false.
  EXPECT_TRUE(loaded.Prepare(zRESOURCE_DEFAULT_FLAGS));
  EXPECT_EQ(loaded.GetAnimationLength(), 0.0f) << "no file at the path";
  loaded.Release();
  EXPECT_FALSE(loaded.m_rAnimation.IsBound());
  zCAnimatic none;
  EXPECT_FALSE(none.Prepare(zRESOURCE_DEFAULT_FLAGS)) << "no clip named";

  zCAnimation clip;
  zFillTestClip(clip, 3.0f);
  // The handle points at a clip on the stack, so a length can be read without a file or a call to
  // Prepare.
  zBindTestClip(none, clip, "bound.zanm");
  EXPECT_EQ(none.GetAnimationLength(), 3.0f);
  // The clip is declared after the animatic and so is destroyed before it. Releasing here drops
  // the binding while the clip is still alive.
  none.Release();
}

// ---------------------------------------------------------------------------------------------------
// Sets

// Preparing an animatic prepares each of its event keys in order, releasing it releases them; the
// keys stay with the animatic until it goes.
TEST_F(zAnimaticTest, PreparingAndReleasingAnAnimaticReachEachOfItsEventKeysInOrder) {
  zCAnimatic animatic;
  for (zFloat time : {1.0f, 2.0f}) {
    auto* key = static_cast<zCHookLogKey*>(zNewInstance(*zCHookLogKey::GetStaticMetaClass()));
    key->m_fTime = time;
    animatic.m_oEvents.AddKey(key);
  }
  // Drops anything logged while the keys were made and added, so the comparison sees only what
  // Prepare causes.
  zCineTestLog().clear();
  // This animatic names no clip, yet its keys are still prepared: reaching them does not depend on
  // having an animation.
  animatic.Prepare(zRESOURCE_DEFAULT_FLAGS);
  EXPECT_EQ(zCineTestLog(), (std::vector<std::string>{"prepare 1", "prepare 2"}));
  zCineTestLog().clear();
  // Release goes through the keys in the same order as Prepare, not in reverse.
  animatic.Release();
  EXPECT_EQ(zCineTestLog(), (std::vector<std::string>{"release 1", "release 2"}));
  EXPECT_EQ(animatic.m_oEvents.GetKeyCount(), 2u);
}

TEST_F(zAnimaticTest, ExternalGroupsTakeIdsDownFromMinusTwoAndEveryCinematicSeesTheSetsContextAndList) {
  zCAnimaticsSet set;
  // Each new group comes with one alternative, so the set starts with two cinematics of its own.
  set.SetGroupCount(2);
  ASSERT_EQ(set.m_vpInternalGroups.GetCount(), 2u);
  EXPECT_EQ(set.m_vpInternalGroups[1]->m_vpAlternates.GetCount(), 1u) << "a new group has one alternative";
  set.Prepare(zRESOURCE_DEFAULT_FLAGS);
  zCAnimaticsGroup first, second;
  FillGroup(first, {1.0f, 1.0f});
  FillGroup(second, {1.0f});
  // Internal groups use their index from 0 up and external ones count down from -2, so the sign
  // tells them apart. -1 belongs to neither, and GetGroup answers null for it as it does for an
  // index past the end.
  EXPECT_EQ(set.AddExternalGroup(&first), -2);
  EXPECT_EQ(set.AddExternalGroup(&second), -3);
  EXPECT_EQ(set.GetGroup(-3), &second);
  EXPECT_EQ(set.GetGroup(1), set.m_vpInternalGroups[1]);
  EXPECT_EQ(set.GetGroup(-1), nullptr);
  EXPECT_EQ(set.GetGroup(2), nullptr);
  EXPECT_EQ(set.GetGroupIndex(&first), -2);
  // Starts at 0, a valid internal index, so the -2 found afterwards must have been written by the
  // call.
  zInt32 index = 0;
  EXPECT_EQ(set.FindGroupOf(first.m_vpAlternates[1], &index), &first);
  EXPECT_EQ(index, -2);
  EXPECT_EQ(set.FindAlternateOfCinematic(&second.m_vpAlternates[0]->m_oCinematic), second.m_vpAlternates[0]);

  zCGameScene scene;
  zCGameLevel level;
  set.SetContext(&scene, &level);
  // Two internal groups with one alternative each, plus two and one from the external groups, make
  // 5.
  ASSERT_EQ(set.m_vpCinematics.GetCount(), 5u);
  for (zCCinematic* cinematic : set.m_vpCinematics) {
    EXPECT_EQ(cinematic->m_pContextScene, &scene);
    EXPECT_EQ(cinematic->m_pContextLevel, &level);
    // Each cinematic points straight into the list's storage instead of holding a copy. When the
    // list changes, the pointer and the count have to be handed out again or cleared.
    EXPECT_EQ(cinematic->m_ppSiblings, set.m_vpCinematics.GetItems());
    EXPECT_EQ(cinematic->m_uSiblingCount, 5u);
  }
  // The scene and the level are declared after the set and are destroyed before it, so the set and
  // its cinematics must let go of both pointers first.
  set.ClearContext();
  EXPECT_EQ(set.m_pScene, nullptr);
  EXPECT_EQ(set.m_pLevel, nullptr);
  for (zCCinematic* cinematic : set.m_vpCinematics) {
    EXPECT_EQ(cinematic->m_pContextScene, nullptr);
    EXPECT_EQ(cinematic->m_pContextLevel, nullptr);
  }
  zCMatrix4 transform = zCMatrix4::Identity;
  zCMatrix4::SetTranslation(transform, zCVec3(4.0f, 0.0f, 0.0f));
  set.SetTransform(transform);
  // The transform reaches the cinematics of external groups too, not only those of the groups the
  // set owns.
  EXPECT_EQ(first.m_vpAlternates[0]->m_oCinematic.m_mReferenceTransform.GetTranslation().m_fX, 4.0f);

  // Removing a group takes its two cinematics off the list, 5 - 2 = 3, and clears their sibling
  // pointers. The other external group keeps its id of -3, so ids held elsewhere stay valid.
  set.RemoveExternalGroup(&first);
  EXPECT_EQ(set.GetGroup(-2), nullptr);
  EXPECT_EQ(set.GetGroup(-3), &second);
  EXPECT_EQ(set.m_vpCinematics.GetCount(), 3u);
  EXPECT_EQ(first.m_vpAlternates[0]->m_oCinematic.m_ppSiblings, nullptr);
  EXPECT_EQ(set.AddExternalGroup(&first), -4) << "ids are not used again";
  // The external groups are locals declared after the set, so they are destroyed before it. They
  // are taken out here so that the set does not keep pointers to them.
  set.RemoveExternalGroup(&first);
  set.RemoveExternalGroup(&second);
  set.Release();
  EXPECT_EQ(set.m_vpInternalGroups[0]->m_vpAlternates[0]->m_oCinematic.m_ppSiblings, nullptr);
  EXPECT_FALSE(set.m_vpInternalGroups[0]->m_bPrepared);
}

TEST_F(zAnimaticTest, ASetCopiedThroughItsClassOwnsClonesOfItsGroupsAndAlternatives) {
  zCAnimaticsSet source;
  // release() gives up the unique_ptr's hold, and the set becomes the owner that destroys the
  // group.
  source.m_vpInternalGroups.Append(NewSampleGroup().release());
  source.m_vpInternalGroups.Append(NewSampleGroup().release());
  source.m_vpInternalGroups[1]->m_sName = "Run"_zl;
  zCMetaClass* meta = zCAnimaticsSet::GetStaticMetaClass();
  // The copy is built the way reflection does it: the metaclass supplies the memory and
  // copy-constructs into it. It must therefore be destroyed through zDeleteInstance, as is done
  // below.
  auto* copy = static_cast<zCAnimaticsSet*>(meta->CopyConstruct(meta->Alloc(), &source));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->m_vpInternalGroups.GetCount(), 2u);
  for (zUInt g = 0; g < 2; ++g) {
    const zCAnimaticsGroup* group = copy->m_vpInternalGroups[g];
    EXPECT_NE(group, source.m_vpInternalGroups[g]);
    ExpectConsistent(*group);
    EXPECT_EQ(Floats(group->m_vfWeights), (std::vector<zFloat>{4.0f, 5.0f}));
    EXPECT_NE(group->m_vpAlternates[0], source.m_vpInternalGroups[g]->m_vpAlternates[0]);
  }
  EXPECT_STREQ(copy->m_vpInternalGroups[1]->m_sName.GetText(), "Run");
  // Each sample group holds one bloc, so two groups in the source and two in the copy make 4.
  EXPECT_EQ(zCineTestLiveBlocs(), live + 4);

  // The member write gives the target copies of its own as well.
  zCAnimaticsSet assigned;
  assigned = *copy;
  EXPECT_NE(assigned.m_vpInternalGroups[0], copy->m_vpInternalGroups[0]);
  // The assignment had brought the count to 6. Destroying the copy takes its own 2 away and leaves
  // 4, which would not hold if the assigned set shared its groups with the copy.
  zDeleteInstance(*meta, copy);
  EXPECT_EQ(zCineTestLiveBlocs(), live + 4) << "the copy's blocs went with it, the others stay";
  ExpectConsistent(*assigned.m_vpInternalGroups[1]);
}

// ---------------------------------------------------------------------------------------------------
// Glue

TEST_F(zAnimaticTest, TheGlueGivesTheMembersTheirIdsLabelsUnitAndMinimum) {
  // Each row finds a member by class and id, then gives the stored name and the constraint text
  // expected. A property's name is its getter and setter joined by a slash, and an empty
  // constraint means that no handler describes one.
  const struct {
    zCMetaClass* meta;
    zUInt32 id;
    const char* name;
    const char* constraint;
  } rows[] = {
      {zCAnimatic::GetStaticMetaClass(), 0x6dcc784, "m_oCinematic", ""},
      {zCAlternateAnimatic::GetStaticMetaClass(), 0x6dcc785, "_Ui_GetDefaultProbability/_Ui_SetDefaultProbability", "minimum 0"},
      {zCAnimaticsGroup::GetStaticMetaClass(), 0x72519a6, "m_fBlendInDuration", ""},
      {zCAnimaticsGroup::GetStaticMetaClass(), 0x72519a7, "m_vpAlternates", ""},
      {zCAnimaticsSet::GetStaticMetaClass(), 0x7258d7e, "m_vpInternalGroups", ""},
      {zCAnimaticsPlayer::GetStaticMetaClass(), 0x725761a, "m_oAnimaticSet", ""},
      {zCAnimaticsGroupProbabilities::GetStaticMetaClass(), 0x7883d1b, "m_vfValues", "minimum 0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* member = static_cast<zCMetaMember*>(row.meta->FindMember(row.id, false));
    ASSERT_NE(member, nullptr);
    EXPECT_STREQ(member->GetName().GetText(), row.name);
    std::string constraints;
    for (zIMetaMemberHandler* handler : member->GetHandlers()) {
      zCString text;
      // Handlers of other kinds fail the cast and leave the text empty, so they add nothing to the
      // joined string.
      if (auto* constraint = dynamic_cast<zIFieldConstraint*>(handler)) constraint->Describe(text);
      constraints += text.GetText();
    }
    EXPECT_EQ(constraints, row.constraint);
  }
  auto* blend = static_cast<zCMetaMember*>(zCAnimaticsGroup::GetStaticMetaClass()->FindMember(0x72519a6, false));
  ASSERT_NE(blend->GetUnits().storage, nullptr);
  EXPECT_STREQ(blend->GetUnits().storage->abbreviation, "s");
  EXPECT_STREQ(zCAlternateAnimatic::GetStaticMetaClass()->FindMember(0x6dcc785, false)->GetLabel().GetText(), "Probability");

  // The property reads and writes the group's weight.
  auto group = NewSampleGroup();
  auto* property = static_cast<zCMetaProperty*>(zCAlternateAnimatic::GetStaticMetaClass()->FindMember(0x6dcc785, false));
  zCValueHolder value;
  // The value is read from the second alternative, whose weight in the group is 5 and whose own
  // initial probability is 1, so the 5 shows that the getter went through the group.
  ASSERT_TRUE(property->GetValue(group->m_vpAlternates[1], value, -1));
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(value)), 5.0f);
}

}  // namespace
