/*
 * Checks the animation dictionary, which finds animations by entry name, and the animation sets it
 * falls back to. A lookup picks the first entry of the name, takes that entry's own bound
 * animation if there is one, and otherwise, for an entry without a reference, searches the bound
 * set for the entry's animation name. Loading and releasing are separate from naming: a reference
 * can be set, saved and compared without being bound. Each test calls BuildRegistry first, since
 * saving, reflection and resource lookup need the announced classes. References to ">DYN" give
 * tests fresh in-memory resources, so no animation files are needed.
 */
#include "engine/scene3d/zAnimDictionnary.h"

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zValueHolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),          Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCAnimation),    Z_META_ANNOUNCE(zCAnimSetEntry),         Z_META_ANNOUNCE(zCAnimSet),
      Z_META_ANNOUNCE(zCAnimDictionnaryEntry), Z_META_ANNOUNCE(zCAnimDictionnary),
  };
  // Each test calls this function, so the manager attributes are added only when the registry
  // build answers true.
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetAnimationManager());
  zAddResourceManagerAttribute(zTestResourceManager<zCAnimSet>());
}

// The _zl suffix works on literals only; this wraps names that arrive as plain pointers.
zCStringView V(const char* text) { return zCStringView::FromSz(text); }

// An entry; with bOwn its reference names a new dynamic animation, bound at once.
zCAnimDictionnaryEntry& AddEntry(zCAnimDictionnary& dictionary, const char* entryName, const char* animName, bool bOwn) {
  zCAnimDictionnaryEntry& entry = dictionary.m_vEntries.Append(zCAnimDictionnaryEntry());
  entry.m_sEntryName = V(entryName);
  entry.m_sAnimName = V(animName);
  if (bOwn) {
    // Set only names the resource; the animation is there once Bind has run. Tests that need a
    // named but unloaded entry call Set alone.
    entry.m_rAnim.Set(">DYN"_zl, zEmptyViewA);
    entry.m_rAnim.Bind();
  }
  return entry;
}

// Gives the dictionary a loaded set (a dynamic one) holding animations of the names.
zCAnimSet* BindSet(zCAnimDictionnary& dictionary, std::initializer_list<const char*> names) {
  dictionary.m_rAnimSet.Set(">DYN"_zl, zEmptyViewA);
  dictionary.m_rAnimSet.Bind();
  // The set belongs to the dictionary's reference. The returned pointer adds no use count and is
  // good only as long as something else holds the set.
  zCAnimSet* set = dictionary.m_rAnimSet.Get();
  for (const char* name : names) set->AddEntry(V(name));
  return set;
}

// A raw pointer for telling animations apart. Peek adds no use count, which the tests that check
// counts rely on.
zIResource* Anim(zCAnimDictionnaryEntry& entry) { return entry.m_rAnim.GetHandle().Peek(); }

// Copies by length into a standard string, so that gtest can compare and print it.
std::string Str(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

}  // namespace

TEST(zCAnimDictionnary, FindAnswersTheFirstEntryOfTheNameAndNullForUnknownNames) {
  BuildRegistry();
  zCAnimDictionnary dictionary;
  zCAnimDictionnaryEntry& first = AddEntry(dictionary, "walk", "", true);
  zCAnimDictionnaryEntry& second = AddEntry(dictionary, "walk", "", true);
  AddEntry(dictionary, "run", "", true);
  ASSERT_NE(Anim(first), nullptr);
  ASSERT_NE(Anim(first), Anim(second));

  // Both "walk" entries have an animation of their own, so the pointer tells which of the two was
  // chosen.
  EXPECT_EQ(dictionary.Find("walk"_zl).Peek(), Anim(first));
  EXPECT_EQ(dictionary.Find("run"_zl).Peek(), Anim(dictionary.m_vEntries[2]));
  // Entry names are compared exactly.
  EXPECT_TRUE(dictionary.Find("Walk"_zl).IsEmpty());
  EXPECT_TRUE(dictionary.Find("jump"_zl).IsEmpty());
  EXPECT_TRUE(dictionary.Find(zEmptyViewA).IsEmpty());
}

TEST(zCAnimDictionnary, AnEntryWithoutItsOwnAnimationFindsItInTheLoadedSetOnly) {
  BuildRegistry();
  zCAnimDictionnary dictionary;
  // The entry name and the animation name differ on purpose: Find is asked for the first and must
  // search the set for the second.
  AddEntry(dictionary, "Idle", "idle_take", false);
  AddEntry(dictionary, "Nameless", "", false);
  AddEntry(dictionary, "Missing", "not_in_set", false);
  // Shares its animation name with a member of the set, so a wrong preference for the set would
  // show.
  zCAnimDictionnaryEntry& own = AddEntry(dictionary, "Own", "idle_take", true);

  EXPECT_TRUE(dictionary.Find("Idle"_zl).IsEmpty()) << "no set loaded yet";

  // The name is in the set twice, at index 1 and 2; the lookup must stop at index 1.
  zCAnimSet* set = BindSet(dictionary, {"run", "idle_take", "idle_take"});
  EXPECT_EQ(dictionary.Find("Idle"_zl).Peek(), set->m_vAnimations[1].m_hAnimation.Peek());
  EXPECT_TRUE(dictionary.Find("Nameless"_zl).IsEmpty());
  EXPECT_TRUE(dictionary.Find("Missing"_zl).IsEmpty());
  EXPECT_EQ(dictionary.Find("Own"_zl).Peek(), Anim(own)) << "a loaded own animation goes first";

  // Unbinds the set as well as the entries' own animations, so Idle loses the place it was found
  // in and Own loses its animation.
  dictionary.ReleaseAll();
  EXPECT_TRUE(dictionary.Find("Idle"_zl).IsEmpty());
  EXPECT_TRUE(dictionary.Find("Own"_zl).IsEmpty()) << "a released own animation is not looked up in the set";
}

TEST(zCAnimDictionnary, LoadAllBindsWhatIsNamedAndReleaseAllLetsEverythingGo) {
  BuildRegistry();
  zCAnimDictionnary dictionary;
  // The three entries cover the cases LoadAll meets: a reference named but not bound, no reference
  // at all, and one already bound.
  AddEntry(dictionary, "a", "", false).m_rAnim.Set(">DYN"_zl, zEmptyViewA);
  AddEntry(dictionary, "b", "take", false);
  zCAnimDictionnaryEntry& bound = AddEntry(dictionary, "c", "", true);
  zIResource* before = Anim(bound);
  dictionary.m_rAnimSet.Set(">DYN"_zl, zEmptyViewA);

  dictionary.LoadAll();
  EXPECT_TRUE(dictionary.m_rAnimSet.IsBound());
  EXPECT_TRUE(dictionary.m_vEntries[0].m_rAnim.IsBound());
  EXPECT_FALSE(dictionary.m_vEntries[1].m_rAnim.IsBound()) << "a null reference stays unbound";
  EXPECT_EQ(Anim(dictionary.m_vEntries[2]), before) << "a loaded entry is left as it is";
  // Still one use: LoadAll did not bind the loaded entry a second time.
  EXPECT_EQ(before->GetUseCount(), 1u);

  zCAnimSet* set = dictionary.m_rAnimSet.Get();
  // The test's own use keeps the set alive through ReleaseAll, so its count can still be read. The
  // count goes from 2, one for the dictionary and one for the test, to 1, and DropUse then gives
  // back the last.
  set->AddUse();
  dictionary.ReleaseAll();
  EXPECT_FALSE(dictionary.m_rAnimSet.IsBound());
  for (zCAnimDictionnaryEntry& entry : dictionary.m_vEntries) EXPECT_FALSE(entry.m_rAnim.IsBound());
  EXPECT_EQ(set->GetUseCount(), 1u) << "the dictionary's count is given back";
  set->DropUse();
}

TEST(zCAnimDictionnary, SavedFormsRoundTripInTextAndBinary) {
  BuildRegistry();
  zCAnimDictionnary source;
  // The archive and file need not exist, because nothing in this test binds the reference.
  AddEntry(source, "Walk", "walk_take", false).m_rAnim.Set("Anims"_zl, "hero\\walk.zanm"_zl);
  AddEntry(source, "Idle", "idle_take", false);
  source.m_rAnimSet.Set("Anims"_zl, "hero\\set.zanm"_zl);

  for (int binary = 0; binary < 2; ++binary) {
    SCOPED_TRACE(binary ? "binary" : "text");
    zCAnimDictionnary loaded;
    // An entry that is not in the source, with a bound animation, to show that loading drops old
    // entries instead of adding to them.
    AddEntry(loaded, "stale", "", true);
    const bool ok = binary ? zTestLoadBinary(loaded, zTestSaveBinary(source)) : zTestLoadText(loaded, zTestSaveText(source));
    ASSERT_TRUE(ok);
    ASSERT_EQ(loaded.m_vEntries.GetCount(), 2u) << "a load replaces the entries";
    for (zUInt i = 0; i < 2; ++i) {
      EXPECT_EQ(Str(loaded.m_vEntries[i].m_sEntryName), Str(source.m_vEntries[i].m_sEntryName));
      EXPECT_EQ(Str(loaded.m_vEntries[i].m_sAnimName), Str(source.m_vEntries[i].m_sAnimName));
      EXPECT_TRUE(loaded.m_vEntries[i].m_rAnim == source.m_vEntries[i].m_rAnim);
      // Loading restores the name of the resource but does not fetch it; that is left to LoadAll.
      EXPECT_FALSE(loaded.m_vEntries[i].m_rAnim.IsBound());
    }
    EXPECT_TRUE(loaded.m_rAnimSet == source.m_rAnimSet);
  }

  // Entry name, animation name, then the reference.
  const std::string text = zTestSaveText(source);
  const size_t entryName = text.find("m_sEntryName=Walk");
  const size_t animName = text.find("m_sAnimName=walk_take");
  // The search starts at the animation name, so a match is known to come after it.
  const size_t archive = text.find("Anims", animName);
  ASSERT_NE(entryName, std::string::npos);
  EXPECT_LT(entryName, animName);
  EXPECT_NE(archive, std::string::npos);
}

TEST(zCAnimDictionnary, ALoadNamingAnotherSetLetsTheHeldSetGo) {
  BuildRegistry();
  zCAnimDictionnary other;
  other.m_rAnimSet.Set("Anims"_zl, "boss.zanm"_zl);
  // Saved from a second dictionary, to get a text that differs in the set it names.
  const std::string otherText = zTestSaveText(other);

  zCAnimDictionnary dictionary;
  AddEntry(dictionary, "Idle", "idle", false);
  BindSet(dictionary, {"idle"});
  // This text names the same dynamic set the dictionary already holds, so loading it back leaves
  // the reference equal.
  const std::string sameText = zTestSaveText(dictionary);
  ASSERT_TRUE(zTestLoadText(dictionary, sameText));
  EXPECT_TRUE(dictionary.m_rAnimSet.IsBound()) << "the same reference keeps its set";
  // The entry was replaced by the load, yet it still finds its animation by name in the set that
  // was kept.
  EXPECT_FALSE(dictionary.Find("Idle"_zl).IsEmpty());

  ASSERT_TRUE(zTestLoadText(dictionary, otherText));
  // The new reference differs, so the held set is released. The new one is named but not bound.
  EXPECT_FALSE(dictionary.m_rAnimSet.IsBound());
}

TEST(zCAnimDictionnary, DataStoredAsAPlainSerializableLoadsAsADictionary) {
  BuildRegistry();
  zCAnimDictionnary source;
  AddEntry(source, "Walk", "walk_take", false);
  std::string text = zTestSaveText(source);
  // The class chain of the root: the dictionary's entry, then its parent's.
  const std::string chain = "zCAnimDictionnary[" + std::to_string(zCAnimDictionnary::kClassId) + "](1.0)|zISerializable[" +
                            std::to_string(zISerializable::kClassId) + "](1.0)";
  const size_t at = text.find(chain);
  ASSERT_NE(at, std::string::npos) << text;
  // Leaves a single link with the parent's name and no id, while the member data after it stays
  // that of a dictionary.
  text.replace(at, chain.size(), "zISerializable(1.0)");

  zCAnimDictionnary loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  ASSERT_EQ(loaded.m_vEntries.GetCount(), 1u);
  EXPECT_EQ(Str(loaded.m_vEntries[0].m_sEntryName), "Walk");

  // Any other stranger's name is still refused.
  zCString stored("zCSomethingElse"_zl);
  const zCString& expected = zCAnimDictionnary::GetStaticMetaClass()->GetName();
  zSStoredVersion version{1, 0};
  zInt32 skip = 0;
  zSStoredClassInfo info;
  // The structure holds only pointers, so the name, version and skip count above must outlive the
  // calls that use it.
  info.psStoredName = &stored;
  info.psExpectedName = &expected;
  info.pStoredVersion = &version;
  info.piSkipCount = &skip;
  EXPECT_FALSE(loaded.AcceptStoredClass(&info));
  stored = "zISerializable"_zl;
  // Acceptance is reported in two ways: by the return value and by the skip count, which goes from
  // 0 to 1. The stored name is not rewritten to the expected one.
  EXPECT_TRUE(loaded.AcceptStoredClass(&info));
  EXPECT_EQ(Str(stored), "zISerializable") << "the name stays";
  EXPECT_EQ(skip, 1);
}

TEST(zCAnimDictionnary, ClassesAreDeclaredForTheEditor) {
  BuildRegistry();
  const zCMetaClass* dictionary = zCAnimDictionnary::GetStaticMetaClass();
  const zCMetaClass* entry = zCAnimDictionnaryEntry::GetStaticMetaClass();
  EXPECT_EQ(Str(dictionary->GetLabel()), "Animation Dictionnary");
  EXPECT_EQ(Str(entry->GetLabel()), "Animation dictionary entry");

  const zCMetaMember* entries = zTestFindOwnMember(*dictionary, "m_vEntries");
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(Str(entries->GetLabel()), "Entries");
  // A property is found by its getter and setter names joined with "/"; a read-only one, like the
  // entry name below, by its getter alone.
  const zCMetaMember* animSet = zTestFindOwnMember(*dictionary, "Ui_GetAnimRef/Ui_SetAnimRef");
  ASSERT_NE(animSet, nullptr);
  EXPECT_EQ(Str(animSet->GetLabel()), "Anim set");

  const auto* entryName = dynamic_cast<const zCMetaProperty*>(zTestFindOwnMember(*entry, "GetEntryName"));
  // The cast also gives null when the member is found but is not a property, so this checks both.
  ASSERT_NE(entryName, nullptr);
  EXPECT_EQ(Str(entryName->GetLabel()), "Entry name");
  EXPECT_FALSE(entryName->IsWritable()) << "the entry name is read-only";

  zCAnimDictionnaryEntry value;
  value.m_sEntryName = "Jump"_zl;
  zCString debugName;
  value.GetDebugName(debugName);
  EXPECT_EQ(Str(debugName), "Jump");
  zCValueHolder holder;
  ASSERT_TRUE(entryName->GetValue(&value, holder, 0));
  EXPECT_EQ(Str(*static_cast<const zCString*>(zHolderValueAddress(holder))), "Jump");
  // The holder was filled by the property itself and so has a fitting value; the refusal comes
  // from the missing setter.
  EXPECT_FALSE(entryName->SetValue(&value, holder, 0));
}

TEST(zCAnimDictionnary, TheEditorSetsTheSetReferenceAndLetsTheHeldSetGo) {
  BuildRegistry();
  zCAnimDictionnary dictionary;
  BindSet(dictionary, {"a"});
  const zCResourceRef ref("Anims"_zl, "boss.zanm"_zl, zCAnimSet::GetStaticMetaClass());
  // The setter stores the new reference and releases the old set, but does not bind the new one.
  dictionary.Ui_SetAnimRef(ref);
  EXPECT_FALSE(dictionary.m_rAnimSet.IsBound());
  EXPECT_TRUE(dictionary.Ui_GetAnimRef() == ref);
  EXPECT_TRUE(dictionary.Find("a"_zl).IsEmpty());
}

// The member kinds of the dictionary: its entries' vector is written element by element, its set
// property reads into an owned copy and writes through the setter.
TEST(zCAnimDictionnary, TheEntriesFieldAssignsElementWiseAndTheSetPropertyMovesReferences) {
  BuildRegistry();
  const zCMetaClass* meta = zCAnimDictionnary::GetStaticMetaClass();
  const auto* entries = dynamic_cast<const zCMetaField*>(zTestFindOwnMember(*meta, "m_vEntries"));
  ASSERT_NE(entries, nullptr);
  zSMetaTypeKey key;
  entries->GetType()->AppendTypeKey(key);
  // Compares the whole key, codes and length, so any change to the element or container type shows
  // up here.
  EXPECT_EQ(std::vector<zUInt32>(key.m_auCodes, key.m_auCodes + key.m_u8Count), (std::vector<zUInt32>{0x10cca8c, 0x2108, 0x2d2febf}));

  zCAnimDictionnary source;
  zCAnimDictionnary target;
  for (const char* name : {"a", "b"}) source.m_vEntries.AppendDefault().m_sEntryName = zCStringView::FromSz(name);
  for (const char* name : {"x", "y", "z"}) target.m_vEntries.AppendDefault().m_sEntryName = zCStringView::FromSz(name);
  const zCValueHolder value(entries->GetType(), &source.m_vEntries, false);
  // The target starts with three entries and ends with two: the assignment replaces the vector, it
  // does not merge or append.
  ASSERT_TRUE(entries->SetValue(&target, value, -1));
  ASSERT_EQ(target.m_vEntries.GetCount(), 2u);
  EXPECT_EQ(Str(target.m_vEntries[1].m_sEntryName), "b");
  target.m_vEntries[0].m_sEntryName = "changed"_zl;
  EXPECT_EQ(Str(source.m_vEntries[0].m_sEntryName), "a") << "the copy owns its entries";

  const auto* animSet = dynamic_cast<const zCMetaProperty*>(zTestFindOwnMember(*meta, "Ui_GetAnimRef/Ui_SetAnimRef"));
  ASSERT_NE(animSet, nullptr);
  zCResourceRef ref("Anims"_zl, "boss.zanm"_zl, zCAnimSet::GetStaticMetaClass());
  // Goes through Ui_SetAnimRef, as the direct call in the test above does, but by way of
  // reflection.
  ASSERT_TRUE(animSet->SetValue(&target, zCValueHolder(animSet->GetType(), &ref, false), -1));
  zCValueHolder read;
  ASSERT_TRUE(animSet->GetValue(&target, read, -1));
  EXPECT_TRUE(*static_cast<const zCResourceRef*>(zHolderValueAddress(read)) == ref);
  // The address differs from the member's, so the value read does not follow later changes to the
  // dictionary.
  EXPECT_NE(zHolderValueAddress(read), static_cast<const void*>(&target.m_rAnimSet)) << "an owned copy";
}

TEST(zCAnimSet, FindAnimationComparesNamesExactlyAndAnswersTheFirst) {
  BuildRegistry();
  zCResourceHandle setHandle;
  // The set is fetched through its manager, and setHandle keeps it alive to the end of the test.
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCAnimSet::GetStaticMetaClass()), zTestResourceManager<zCAnimSet>(), 0, setHandle);
  auto* set = static_cast<zCAnimSet*>(setHandle.Get());
  zCAnimSetEntry& run = set->AddEntry("Run"_zl);
  set->AddEntry("Run"_zl);
  ASSERT_NE(run.GetAnimation(), nullptr);
  // AddEntry makes the animation itself: a dynamic one, named after the entry.
  EXPECT_EQ(Str(run.GetAnimation()->m_sName), "Run");
  EXPECT_TRUE(run.GetAnimation()->IsDynamic());

  EXPECT_EQ(set->FindAnimation("Run"_zl).Peek(), set->m_vAnimations[0].m_hAnimation.Peek());
  EXPECT_TRUE(set->FindAnimation("run"_zl).IsEmpty());
  // A name that is only the beginning of an entry's name does not match.
  EXPECT_TRUE(set->FindAnimation("Ru"_zl).IsEmpty());

  // A copied entry shares the animation.
  const zCAnimSetEntry copy(set->m_vAnimations[0]);
  EXPECT_EQ(copy.GetAnimation(), set->m_vAnimations[0].GetAnimation());
  // One use from the entry in the set and one from the copy.
  EXPECT_EQ(copy.GetAnimation()->GetUseCount(), 2u);
}

TEST(zCAnimSet, LoadedEntriesNameTheirAnimationsAfterThemselves) {
  BuildRegistry();
  zCAnimSet source;
  // Only the animation is renamed; the entry stays "Walk". After loading, the animation must be
  // called "Walk" again, so the entry's name wins.
  source.AddEntry("Walk"_zl).GetAnimation()->m_sName = "renamed"_zl;
  source.AddEntry("Idle"_zl);
  zCAnimSet loaded;
  ASSERT_TRUE(zTestLoadBinary(loaded, zTestSaveBinary(source)));
  ASSERT_EQ(loaded.m_vAnimations.GetCount(), 2u);
  EXPECT_EQ(Str(loaded.m_vAnimations[0].GetAnimation()->m_sName), "Walk");
  EXPECT_EQ(Str(loaded.m_vAnimations[1].GetAnimation()->m_sName), "Idle");
  // Loading builds new animations; none are shared with the source.
  EXPECT_NE(loaded.m_vAnimations[0].GetAnimation(), source.m_vAnimations[0].GetAnimation());

  loaded.Unload();
  EXPECT_EQ(loaded.m_vAnimations.GetCount(), 0u);
}

// An entry whose nested animation cannot be read fails, holding a new empty animation that is not
// named after it; the set's load then fails as a whole and, as every failed load, leaves the set as
// it was rather than half read.
TEST(zCAnimSet, AnEntryWhoseAnimationFailsFailsTheLoadAndTheSetKeepsWhatItHeldBefore) {
  BuildRegistry();
  zCResourceHandle sourceHandle, targetHandle;
  const zCResourceRef dynamicSet(">DYN"_zl, zEmptyViewA, zCAnimSet::GetStaticMetaClass());
  zGetResource(dynamicSet, zTestResourceManager<zCAnimSet>(), 0, sourceHandle);
  zGetResource(dynamicSet, zTestResourceManager<zCAnimSet>(), 0, targetHandle);
  auto* source = static_cast<zCAnimSet*>(sourceHandle.Peek());
  auto* target = static_cast<zCAnimSet*>(targetHandle.Peek());
  ASSERT_TRUE(source && target);
  source->AddEntry(V("Walk"));
  source->AddEntry(V("Run"));
  target->AddEntry(V("Idle"));
  std::string text = zTestSaveText(*source);
  // The second animation claims tracks that the file does not hold.
  const size_t second = text.find("uint|Vector.Length=0", text.find("m_sName=Run"));
  ASSERT_NE(second, std::string::npos);
  // The old and new text are both 20 characters long, and only the length digit changes.
  text.replace(second, 20, "uint|Vector.Length=5");

  // The failed load is expected to write errors; capturing them keeps them out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(*target, text));
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(target->m_vAnimations.GetCount(), 1u);
  // Not even "Walk", which could be read, is left behind: the set still holds its own entry with
  // its own animation.
  EXPECT_STREQ(target->m_vAnimations[0].m_sName.GetText(), "Idle");
  ASSERT_NE(target->m_vAnimations[0].GetAnimation(), nullptr);
  EXPECT_STREQ(target->m_vAnimations[0].GetAnimation()->m_sName.GetText(), "Idle");

  // The entry on its own.
  std::string entryText = zTestSaveText(source->m_vAnimations[1]);
  const size_t tracks = entryText.find("uint|Vector.Length=0");
  ASSERT_NE(tracks, std::string::npos);
  entryText.replace(tracks, 20, "uint|Vector.Length=5");
  // Loaded without a set around it, the entry shows the state a failed read leaves, which the
  // set's load above hides.
  zCAnimSetEntry entry;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(entry, entryText));
  testing::internal::GetCapturedStderr();
  ASSERT_NE(entry.GetAnimation(), nullptr) << "the new empty animation stays";
  EXPECT_TRUE(entry.GetAnimation()->m_sName.IsEmpty()) << "a failed animation is not named after its entry";
}

// A copy made through the meta class shares the animation, counts it once more and starts the word
// kept with the handle at zero; destroying the copy gives the count back. A null handle copies as
// null.
TEST(zCAnimSetEntry, ACopySharesTheAnimationWithItsWordAtZeroAndGivesTheCountBackWhenDestroyed) {
  BuildRegistry();
  zCMetaClass* meta = zCAnimSetEntry::GetStaticMetaClass();
  zCAnimSet set;
  zCAnimSetEntry& withAnimation = set.AddEntry("Walk"_zl);
  // Has no animation, so the loop also covers copying a null handle.
  zCAnimSetEntry withoutAnimation;
  withoutAnimation.m_sName = "Idle"_zl;
  for (zCAnimSetEntry* source : {&withAnimation, &withoutAnimation}) {
    SCOPED_TRACE(source->m_sName.GetText());
    // Any value but zero would do; it shows that the copy resets the word and that the source
    // keeps its own.
    source->m_uSpare = 5;
    zCAnimation* animation = source->GetAnimation();
    const zUInt32 uses = animation ? animation->GetUseCount() : 0;
    void* memory = meta->Alloc();
    auto* copy = static_cast<zCAnimSetEntry*>(meta->CopyConstruct(memory, source));
    // CopyConstruct builds in the memory it is given and returns that address; unlike the graph
    // nodes, this class allows the copy.
    ASSERT_EQ(copy, memory);
    EXPECT_EQ(copy->GetAnimation(), animation);
    EXPECT_EQ(copy->m_uSpare, 0u);
    EXPECT_EQ(source->m_uSpare, 5u);
    EXPECT_EQ(Str(copy->m_sName), Str(source->m_sName));
    // Read through the source's pointer, so the count covers both owners. Without an animation
    // both sides are 0 and the check passes trivially.
    EXPECT_EQ(animation ? animation->GetUseCount() : 0u, animation ? uses + 1 : 0u);
    // Runs the destructor, which drops the copy's use, so the count is back at the value noted
    // before copying.
    zDeleteInstance(*meta, copy);
    EXPECT_EQ(animation ? animation->GetUseCount() : 0u, uses);
  }
}

// A copied array member is the copy's own: changing it leaves the source alone, and an empty array
// copies without taking storage.
TEST(zCAnimDictionnary, ACopiedEntryArrayIsIndependentAndAnEmptyOneTakesNoStorage) {
  BuildRegistry();
  zCAnimDictionnary source;
  AddEntry(source, "walk", "Walk", false);
  AddEntry(source, "run", "Run", false);
  zCAnimDictionnary copy(source);
  ASSERT_EQ(copy.m_vEntries.GetCount(), 2u);
  // Separate storage comes first; without it, the rename and the append below would reach the
  // source.
  EXPECT_NE(copy.m_vEntries.GetItems(), source.m_vEntries.GetItems());
  copy.m_vEntries[0].m_sEntryName = "jump"_zl;
  copy.m_vEntries.Append(zCAnimDictionnaryEntry());
  EXPECT_EQ(Str(source.m_vEntries[0].m_sEntryName), "walk");
  EXPECT_EQ(Str(source.m_vEntries[1].m_sEntryName), "run");
  EXPECT_EQ(source.m_vEntries.GetCount(), 2u);

  const zCAnimDictionnary empty;
  const zCAnimDictionnary emptyCopy(empty);
  EXPECT_EQ(emptyCopy.m_vEntries.GetCount(), 0u);
  // Zero capacity and a null item pointer together show that nothing was allocated for the empty
  // copy.
  EXPECT_EQ(emptyCopy.m_vEntries.GetCapacity(), 0u);
  EXPECT_EQ(emptyCopy.m_vEntries.GetItems(), nullptr);
}
