/*
 * Checks that an event track owns its keys, through adding, removing, copying, saving, loading and
 * editing in a property panel. Keys are made through their class objects and handed to a track,
 * which releases them; a second key class counts its create and release hooks to make that
 * visible. Text and binary saves are loaded back, and damaged ones must be refused without
 * changing the track. The counters and the current panel are global, so tests that use them set
 * them first.
 */
#include "engine/scene3d/zEventTrack.h"

#include "common/core/zPropertyEditor.h"
#include "common/math/zVec.h"

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "zTestMemberRows.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keys of a second class, counting their hooks.
int g_iCreated = 0;
// Nothing resets these counters between tests, so a test that reads one must zero it beforehand.
int g_iReleased = 0;

// A second concrete class beside the string key, so that tracks of mixed classes can be tested. It
// is known to the registry once its GetStaticMetaClass has run.
class zCTestFloatKey : public zIEventTrackKey {
  Z_REFLECT_OBJECT(zCTestFloatKey, zIEventTrackKey, 0x7A130001, concrete)
public:
  zFloat m_fValue = 0.0f;
  bool Serialize(zISerializer& serializer) override {
    // The base part goes first, so the time precedes the value in the stream, and a failure there
    // stops the value from being read or written.
    return zIEventTrackKey::Serialize(serializer) && zSerializeFloatMember(serializer, m_fValue, "m_fValue");
  }
  void OnCreate() override { ++g_iCreated; }
  void OnDestroy() override { ++g_iReleased; }
  void Execute(void*) override {}
};

template <class K>
K* NewKey(zFloat time) {
  // Creating the key through its class object matches the way a track releases it. The caller owns
  // the result until it passes it to a track or deletes it with zDeleteInstance.
  K* key = static_cast<K*>(zNewInstance(*K::GetStaticMetaClass()));
  key->m_fTime = time;
  return key;
}

zCEventTrackKeyString* StringKey(zFloat time, const char* name) {
  zCEventTrackKeyString* key = NewKey<zCEventTrackKeyString>(time);
  key->m_sEventName = zCString::FromSz(name);
  return key;
}

// A failure comes back as a marker text instead of a test failure; a later Load or comparison of
// that text then fails and shows it.
std::string Save(zISerializable* root) {
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeRoot(root, "Save")) return "(save failed)";
  return std::string(text.GetText().GetText(), text.GetText().GetLength());
}

// Root name and order of calls mirror Save. The text is only viewed, so data has to stay alive
// until the load returns.
bool Load(const std::string& data, zISerializable* root) {
  zCStringView view;
  view.SetText(data.data(), zUInt32(data.size()));
  zCTStringTextFile text(view);
  zCTextLoader loader;
  return loader.Open(text) && loader.SerializeRoot(root, "Save");
}

} // namespace

TEST(zEventTrack, ClearingReleasesEveryKeyAndTheStorage) {
  zCEventTrack empty;
  empty.ClearKeys();
  EXPECT_EQ(empty.m_vpKeys.GetCount(), 0u);
  // Clearing a track that never held a key must work and leave no storage behind.
  EXPECT_EQ(empty.m_vpKeys.GetCapacity(), 0u);

  g_iCreated = g_iReleased = 0;
  {
    zCEventTrack track;
    track.AddKey(NewKey<zCTestFloatKey>(1.0f));
    track.AddKey(NewKey<zCTestFloatKey>(2.0f));
    track.AddKey(NewKey<zCTestFloatKey>(3.0f));
    EXPECT_EQ(g_iCreated, 3);
    // Taking out index 1 closes the gap and keeps the order: keys 1, 2, 3 become 1, 3, so the key
    // at index 1 now has time 3.
    track.RemoveKey(1u);
    EXPECT_EQ(g_iReleased, 1);
    ASSERT_EQ(track.GetKeyCount(), 2u);
    EXPECT_EQ(track.GetKey(1)->m_fTime, 3.0f);

    // A key that is not in the list is still released.
    track.RemoveKey(NewKey<zCTestFloatKey>(9.0f));
    EXPECT_EQ(g_iReleased, 2);
    track.RemoveKey(track.GetKey(0));
    EXPECT_EQ(track.GetKeyCount(), 1u);
  }
  // Four keys were made: the one removed by index, the stray one, the one removed by pointer, and
  // the last, which the track's destructor releases at the end of the block.
  EXPECT_EQ(g_iReleased, 4);
}

TEST(zEventTrack, CopiesOwnKeysOfTheirOwn) {
  // The source lives on the heap so that it can be deleted before the copies are read; a copy that
  // shared its keys would then point at freed memory.
  zCEventTrack* first = new zCEventTrack();
  first->AddKey(StringKey(1.5f, "Boom"));
  first->AddKey(NewKey<zCTestFloatKey>(2.0f));
  zCEventTrack copy(*first);
  zCEventTrack assigned;
  assigned = *first;
  // Growing the source after copying shows that the copies have lists of their own: they must stay
  // at two keys.
  first->AddKey(NewKey<zCTestFloatKey>(3.0f));
  EXPECT_EQ(first->GetKeyCount(), 3u);
  delete first;

  for (const zCEventTrack* track : {&copy, &assigned}) {
    ASSERT_EQ(track->GetKeyCount(), 2u);
    EXPECT_EQ(track->GetKey(0)->GetClassId(), zCEventTrackKeyString::kClassId);
    EXPECT_TRUE(static_cast<zCEventTrackKeyString*>(track->GetKey(0))->m_sEventName.Equals("Boom"_zl));
    EXPECT_EQ(track->GetKey(1)->GetClassId(), zCTestFloatKey::kClassId);
  }
}

TEST(zEventTrack, CreatingKeysByClassIdAcceptsOnlyKeyClasses) {
  zCEventTrack track;
  EXPECT_EQ(track.Ui_GetKeyBaseClassId(), 0x06819E60u);
  // Asking for the class object registers the class, so the id can be found when the key is
  // created.
  zCEventTrackKeyString::GetStaticMetaClass();
  track.Ui_CreateKey(zCEventTrackKeyString::kClassId);
  // The id belongs to a known class, but one that does not derive from the key base, so nothing
  // may be added.
  track.Ui_CreateKey(zCEventTrack::kClassId);
  track.Ui_CreateKey(zIEventTrackKey::kClassId); // abstract: nothing to make
  track.Ui_CreateKey(0x7FFFFFF1);
  ASSERT_EQ(track.GetKeyCount(), 1u);
  EXPECT_EQ(track.GetKey(0)->GetClassId(), zCEventTrackKeyString::kClassId);
}

TEST(zEventTrack, KeysNameThemselvesByTimeAndLabel) {
  // The string key has both a label and an event name, and the event name wins. The float key has
  // no label, so its class name is shown.
  zCEventTrackKeyString::GetStaticMetaClass()->SetLabel("String key"_zl);
  zCTestFloatKey::GetStaticMetaClass();
  zCEventTrack track;
  track.AddKey(StringKey(1.5f, "Boom"));
  track.AddKey(NewKey<zCTestFloatKey>(2.0f));
  zCString text;
  track.GetKey(0)->GetDebugName(text);
  EXPECT_TRUE(text.Equals("1.5s : Boom"_zl)) << text.GetText();
  track.GetKey(1)->GetDebugName(text);
  EXPECT_TRUE(text.Equals("2s : zCTestFloatKey"_zl)) << text.GetText();
}

TEST(zEventTrack, AStringKeyThatFailsOnItsNameKeepsTheTimeItRead) {
  zCEventTrackKeyString key;
  zCRecordingSerializer loader(false);
  // Only the time is supplied, so the read of the name runs out of input. A key does not roll
  // back: it keeps the new time, and it is the owner's task to discard a half-read key.
  loader.Feed({"2.5"});
  EXPECT_FALSE(key.Serialize(loader));
  EXPECT_EQ(key.m_fTime, 2.5f);
  EXPECT_TRUE(key.m_sEventName.IsEmpty());
}

TEST(zEventTrack, TracksSaveAndLoadKeysOfSeveralClassesInOrder) {
  zCEventTrack track;
  // An empty name is included because it must survive the round trip as an empty string, without
  // shifting the keys after it.
  track.AddKey(StringKey(1.0f, ""));
  zCTestFloatKey* f = NewKey<zCTestFloatKey>(2.0f);
  f->m_fValue = 7.0f;
  track.AddKey(f);
  track.AddKey(StringKey(3.0f, "Go"));
  const std::string text = Save(&track);

  zCEventTrack loaded;
  // The load has to replace this key, not append to it: three keys are expected afterwards, not
  // four.
  loaded.AddKey(StringKey(9.0f, "old"));
  ASSERT_TRUE(Load(text, &loaded)) << text;
  ASSERT_EQ(loaded.GetKeyCount(), 3u);
  EXPECT_EQ(loaded.GetKey(0)->GetClassId(), zCEventTrackKeyString::kClassId);
  EXPECT_TRUE(static_cast<zCEventTrackKeyString*>(loaded.GetKey(0))->m_sEventName.IsEmpty());
  EXPECT_EQ(static_cast<zCTestFloatKey*>(loaded.GetKey(1))->m_fValue, 7.0f);
  EXPECT_TRUE(static_cast<zCEventTrackKeyString*>(loaded.GetKey(2))->m_sEventName.Equals("Go"_zl));
  EXPECT_EQ(Save(&loaded), text);
}

TEST(zEventTrack, ALoadRefusesLinksThatAreNotKeysOrRepeatAKey) {
  zCEventTrack source;
  source.AddKey(StringKey(1.0f, "a"));
  source.AddKey(StringKey(2.0f, "b"));
  const std::string text = Save(&source);
  // Both items naming the first table object: the track would own one key twice.
  std::string twice = text;
  const std::size_t at = twice.find("&1");
  ASSERT_NE(at, std::string::npos) << text;
  twice.replace(at, 2, "&0");
  zCEventTrack loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Load(twice, &loaded));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Error: the event track's keys cannot be read"), std::string::npos) << errors;
  // The first link alone would be valid, but the repeated one fails the load as a whole, so not
  // even one key is kept.
  EXPECT_EQ(loaded.GetKeyCount(), 0u);
}

TEST(zEventTrack, AStringKeyCopiedThroughItsClassHasTheTimeAndAnOwnedEqualName) {
  zCEventTrackKeyString* key = StringKey(0.75f, "Spark");
  zCMetaClass* meta = zCEventTrackKeyString::GetStaticMetaClass();
  // Alloc supplies raw storage and CopyConstruct builds the copy in it, so the pair stands in for
  // a plain new and is undone by zDeleteInstance.
  auto* copy = static_cast<zCEventTrackKeyString*>(meta->CopyConstruct(meta->Alloc(), key));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_fTime, 0.75f);
  EXPECT_TRUE(copy->m_sEventName.Equals(key->m_sEventName));
  // Equal text at different addresses shows that the name was duplicated. Deleting the source next
  // would otherwise leave the copy with a dangling name.
  EXPECT_NE(copy->m_sEventName.GetText(), key->m_sEventName.GetText());
  zDeleteInstance(*meta, key);
  EXPECT_TRUE(copy->m_sEventName.Equals("Spark"_zl)) << "the copy's name outlives the source";
  zDeleteInstance(*meta, copy);
}

TEST(zEventTrack, ATrackCopiedThroughItsClassOwnsNewKeysAndBothFreeTheirOwn) {
  zCMetaClass* meta = zCEventTrack::GetStaticMetaClass();
  auto* track = static_cast<zCEventTrack*>(zNewInstance(*meta));
  track->AddKey(StringKey(1.0f, "A"));
  track->AddKey(NewKey<zCTestFloatKey>(2.0f));
  auto* copy = static_cast<zCEventTrack*>(meta->CopyConstruct(meta->Alloc(), track));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetKeyCount(), 2u);
  for (zUInt i = 0; i < 2; ++i) {
    EXPECT_NE(copy->GetKey(i), track->GetKey(i));
    EXPECT_EQ(copy->GetKey(i)->m_fTime, track->GetKey(i)->m_fTime);
  }
  // Each track frees only its own keys: no key is freed twice (the sanitizer build checks it).
  zDeleteInstance(*meta, track);
  EXPECT_EQ(copy->GetKey(1)->m_fTime, 2.0f);
  zDeleteInstance(*meta, copy);
}

namespace {

// Counts occurrences of the word rather than lines, so two on one line count as two. Starting
// again at at + 1 moves past the last hit and ends the loop.
int CountTrackErrorLines(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("Error:"); at != std::string::npos; at = text.find("Error:", at + 1)) ++n;
  return n;
}

// A track holding a string key and a float key, saved in the binary format.
std::string SaveTwoClassTrackBinary() {
  zCEventTrack track;
  track.AddKey(StringKey(0.5f, "Fire"));
  zCTestFloatKey* f = NewKey<zCTestFloatKey>(1.25f);
  f->m_fValue = -3.0f;
  track.AddKey(f);
  return zTestSaveBinary(track);
}

void PutWord(std::string& bytes, std::size_t at, zUInt32 value) {
  // A fatal assertion leaves only this helper: the caller goes on with its bytes unchanged.
  ASSERT_LE(at + 4, bytes.size());
  std::memcpy(bytes.data() + at, &value, 4);
}

}  // namespace

TEST(zEventTrack, ABinaryTrackLoadsBackItsKeysWithTheirClassesInOrder) {
  const std::string bytes = SaveTwoClassTrackBinary();
  zCEventTrack loaded;
  loaded.AddKey(StringKey(9.0f, "old"));
  ASSERT_TRUE(zTestLoadBinary(loaded, bytes));
  ASSERT_EQ(loaded.GetKeyCount(), 2u);
  ASSERT_EQ(loaded.GetKey(0)->GetClassId(), zCEventTrackKeyString::kClassId);
  EXPECT_EQ(loaded.GetKey(0)->m_fTime, 0.5f);
  EXPECT_TRUE(static_cast<zCEventTrackKeyString*>(loaded.GetKey(0))->m_sEventName.Equals("Fire"_zl));
  ASSERT_EQ(loaded.GetKey(1)->GetClassId(), zCTestFloatKey::kClassId);
  EXPECT_EQ(loaded.GetKey(1)->m_fTime, 1.25f);
  EXPECT_EQ(static_cast<zCTestFloatKey*>(loaded.GetKey(1))->m_fValue, -3.0f);
  // Saving again must give identical bytes, which also covers parts not compared above, such as
  // the class table and the links.
  EXPECT_EQ(zTestSaveBinary(loaded), bytes);
}

// The track is the root, stored last: its record ends with the key count, one link per key and
// the end word.
TEST(zEventTrack, ACutOrOverlongBinaryTrackFailsWithOneErrorLineAndKeepsItsKeys) {
  const std::string good = SaveTwoClassTrackBinary();
  // Counted back from the end: 4 bytes of end word, two links of 4 bytes each, and the 4-byte
  // count itself, so the count starts 16 bytes before the end.
  const std::size_t countAt = good.size() - 4 - 2 * 4 - 4;
  struct Case {
    std::string what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Gives 12 cuts, keeping 0 to 11 of the 12 bytes that hold the count and the two links.
  for (std::size_t cut = countAt; cut < good.size() - 4; ++cut) {
    cases.push_back({"cut after " + std::to_string(cut - countAt) + " bytes of the keys", good.substr(0, cut)});
  }
  // The count promises far more links than the two stored, so the load has to fail on the missing
  // data with a single error instead of reading or reserving that much.
  std::string huge = good;
  PutWord(huge, countAt, 0x7FFFFFFF);
  cases.push_back({"count 0x7FFFFFFF", huge});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCEventTrack track;
    // An existing key makes a rollback visible: a track that was cleared before the failure would
    // show 0 keys here, not 1.
    track.AddKey(StringKey(9.0f, "old"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(track, c.bytes));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountTrackErrorLines(errors), 1) << errors;
    // Nothing of the failed load stays: the track holds what it held before.
    ASSERT_EQ(track.GetKeyCount(), 1u);
    EXPECT_EQ(track.GetKey(0)->m_fTime, 9.0f);
    EXPECT_TRUE(static_cast<zCEventTrackKeyString*>(track.GetKey(0))->m_sEventName.Equals("old"_zl));
  }
}

TEST(zEventTrack, ABinaryTrackOfANewerMinorOrAnotherMajorIsRefused) {
  const std::string good = SaveTwoClassTrackBinary();
  // The track's class entry: its name, then its id, major and minor.
  std::string entry = "zCEventTrack";
  const zUInt32 id = zCEventTrack::kClassId;
  // Searching for the name with the id behind it finds the class entry itself, not some other
  // mention of the name.
  entry.append(reinterpret_cast<const char*>(&id), 4);
  const std::size_t at = good.find(entry);
  ASSERT_NE(at, std::string::npos);
  const std::size_t majorAt = at + entry.size();
  struct Case {
    zUInt32 major, minor;
    bool ok;
  };
  // Only 1.0 loads. A higher minor is refused, and so is a major that is either higher or lower.
  for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 0, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    std::string bytes = good;
    PutWord(bytes, majorAt, c.major);
    PutWord(bytes, majorAt + 4, c.minor);
    zCEventTrack track;
    testing::internal::CaptureStderr();
    EXPECT_EQ(zTestLoadBinary(track, bytes), c.ok);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountTrackErrorLines(errors), c.ok ? 0 : 1) << errors;
    // The track starts empty, so a refused load must leave it with no keys, while an accepted one
    // brings both.
    EXPECT_EQ(track.GetKeyCount(), c.ok ? 2u : 0u);
  }
}

namespace {

// Each test starts with a new registry; a class declares its members only while it has none, so a
// test may ask twice.
template <class T>
void DeclareOnce() {
  zCMetaClass* meta = T::GetStaticMetaClass();
  // An empty field list is the sign that the members are not declared yet. The guard works only
  // for classes that declare at least one field; for others a second call would run
  // StaticConstructor again.
  if (meta->GetFields().IsEmpty()) T::StaticConstructor(meta);
}

void DeclareTrackClasses() {
  DeclareOnce<zIEventTrackKey>();
  DeclareOnce<zCEventTrackKeyString>();
  DeclareOnce<zCEventTrack>();
}

}  // namespace

TEST(zEventTrack, ThePanelSeesTheKeysBeforeTheAddNewEntryAndKeyTimesInSeconds) {
  DeclareTrackClasses();
  // Each row lists only the members a class declares itself, so the inherited time does not appear
  // under the string key. The order counts too: the panel shows the keys first, then the entry
  // that adds one.
  const struct {
    const zCMetaClass* meta;
    const char* label;
    std::vector<std::string> members;
  } classes[] = {
      {zIEventTrackKey::GetStaticMetaClass(), "Event track key", {"field m_fTime '' seconds [] flags=0x12"}},
      {zCEventTrackKeyString::GetStaticMetaClass(), "String key", {"field m_sEventName '' - [] flags=0x12"}},
      {zCEventTrack::GetStaticMetaClass(),
       "Event track",
       {"field m_vpKeys 'Keys' - [] flags=0x12", "property Ui_GetKeyBaseClassId/Ui_CreateKey 'Add new' - [] flags=0x6"}},
  };
  for (const auto& c : classes) {
    EXPECT_STREQ(c.meta->GetLabel().GetText(), c.label);
    EXPECT_EQ(zTestDescribeMembers(*c.meta), c.members) << c.label;
  }
  // A property has no single field name, so it is looked up by its getter and setter names joined
  // with a slash.
  const zCMetaMember* add = zTestFindOwnMember(*zCEventTrack::GetStaticMetaClass(), "Ui_GetKeyBaseClassId/Ui_CreateKey");
  ASSERT_NE(add, nullptr);
  EXPECT_STREQ(add->GetIcon().GetText(), "@ui\\Button-Add-icon.png");
}

TEST(zEventTrack, WritingTheKeysFieldGivesTheTrackKeysOfItsOwn) {
  DeclareTrackClasses();
  const zCMetaMember* keys = zTestFindOwnMember(*zCEventTrack::GetStaticMetaClass(), "m_vpKeys");
  ASSERT_NE(keys, nullptr);
  auto* source = new zCEventTrack();
  source->AddKey(StringKey(1.0f, "A"));
  source->AddKey(NewKey<zCTestFloatKey>(2.0f));
  zCEventTrack target;
  target.AddKey(StringKey(9.0f, "old"));
  zCValueHolder value;
  // With index -1 the field is read and written as a whole list, so both keys travel in one value.
  ASSERT_TRUE(keys->GetValue(source, value, -1));
  ASSERT_TRUE(keys->SetValue(&target, value, -1));
  // Emptying the holder before the checks shows that the target does not depend on anything the
  // holder kept.
  value.Clear();
  ASSERT_EQ(target.GetKeyCount(), 2u);
  for (zUInt i = 0; i < 2; ++i) {
    EXPECT_NE(target.GetKey(i), source->GetKey(i));
    EXPECT_EQ(target.GetKey(i)->GetClassId(), source->GetKey(i)->GetClassId());
    EXPECT_EQ(target.GetKey(i)->m_fTime, source->GetKey(i)->m_fTime);
  }
  EXPECT_TRUE(static_cast<zCEventTrackKeyString*>(target.GetKey(0))->m_sEventName.Equals("A"_zl));
  // Each track frees only its own keys: no key is freed twice (the sanitizer build checks it).
  delete source;
  EXPECT_EQ(target.GetKey(1)->m_fTime, 2.0f);
}

namespace {

// Counts the two notifications separately, so a missing or doubled call to either one shows up.
class zCCountingPanel : public zIPropertyPanel {
 public:
  void MarkChanged() override { ++m_iMarked; }
  void Refresh() override { ++m_iRefreshed; }
  int m_iMarked = 0;
  int m_iRefreshed = 0;
};

}  // namespace

TEST(zEventTrack, CreatingAKeyTellsTheCurrentPanelOnceAndOnlyWhenAKeyWasMade) {
  // The classes are registered first so that their ids can be found. The vector is among them on
  // purpose: it is a known class that is not a key, a different case from the unknown id.
  zCEventTrackKeyString::GetStaticMetaClass();
  zCTestFloatKey::GetStaticMetaClass();
  zCVec3::GetStaticMetaClass();
  const struct {
    zUInt32 id;
    const char* what;
    bool made;
  } cases[] = {
      {0x681ab4d, "string key", true},    {zCTestFloatKey::kClassId, "float key", true},
      {0x6819e60, "abstract key", false}, {0x1cbad1, "vector", false},
      {zCEventTrack::kClassId, "track", false}, {0x7FFFFFF1, "unknown id", false},
  };
  for (const auto& c : cases) {
    zCCountingPanel panel;
    zCPropertyEditor::SetCurrentPanel(&panel);
    g_iCreated = 0;
    zCEventTrack track;
    track.Ui_CreateKey(c.id);
    // The panel lives on this iteration's stack, so the global pointer is reset before the
    // assertion below, which may leave the test early and would otherwise leave it dangling.
    zCPropertyEditor::SetCurrentPanel(nullptr);
    ASSERT_EQ(track.GetKeyCount(), c.made ? 1u : 0u) << c.what;
    if (c.made) {
      EXPECT_EQ(track.GetKey(0)->GetClassId(), c.id) << c.what;
    }
    EXPECT_EQ(panel.m_iMarked, c.made ? 1 : 0) << c.what;
    EXPECT_EQ(panel.m_iRefreshed, c.made ? 1 : 0) << c.what;
    // Only the float key counts its creation, so the string key expects 0 here although a key was
    // made.
    EXPECT_EQ(g_iCreated, c.id == zCTestFloatKey::kClassId ? 1 : 0) << c.what;
  }
  // Outside the editor there is no panel to tell.
  zCEventTrack track;
  track.Ui_CreateKey(0x681ab4d);
  EXPECT_EQ(track.GetKeyCount(), 1u);
}
