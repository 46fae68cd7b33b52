/*
 * Drives a run track and its background keys through the editor's own add and delete calls,
 * through saving and loading, and through the position arithmetic of a run. The save tests write a
 * tuned track, load it into a fresh one and compare the fields; text for older versions is made by
 * editing a current save line by line. The tests that save, load or add keys register the track
 * and key classes first. The others set a position, a view distance or objective loops directly
 * and check the exact bounds of each query. The property panel is shared state, so the test that
 * sets one also takes it away.
 */
#include "game/run/zVhRunTrack.h"

#include "common/core/zPropertyEditor.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/scene/zStateStore.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A named namespace: the test programs compile their files in batches.
namespace zvhruntrack_test {

// Both meta classes are asked for before the static constructors are invoked. Tests that save,
// load or add a key call this first; the loop arithmetic and binding tests do neither and go
// without it.
void PrepareTrackClasses() {
  zCVhRunTrack::GetStaticMetaClass();
  zCVhTrackBkgKey::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// Every distance away from its default.
void Tune(zCVhRunTrack& track) {
  // The five values also differ from one another, so a value loaded into the wrong field fails its
  // comparison instead of passing by chance.
  track.m_fTrackLength = 777.0f;
  track.m_fUnspawnDist = 88.0f;
  track.m_fViewDist = 66.0f;
  track.m_fPlayerSize = 4.0f;
  track.m_fFogVelocityRatio = 33.0f;
}

// The editor call hands nothing back, so the new key is picked up as the last of the list: with
// two keys after the add, index 1. The list holds pointers, so the returned reference survives
// later adds and ends when that key is deleted.
zCVhTrackBkgKey& AddKey(zCVhRunTrack& track, zFloat dist, zUInt32 index) {
  track.UiAddBkgKey();
  zCVhTrackBkgKey& key = *track.m_vpBkgIndex[track.m_vpBkgIndex.GetCount() - 1];
  key.m_fKeyDist = dist;
  key.m_uBkgIndex = index;
  return key;
}

TEST(zVhRunTrack, RoundTripsWithItsKeysWhichKnowTheTrackThatLoadedThem) {
  PrepareTrackClasses();
  zCVhRunTrack source;
  Tune(source);
  // The farther key is added first, so a load that sorted by distance would put 40 at index 0 and
  // fail the check for 120.
  AddKey(source, 120.0f, 2);
  AddKey(source, 40.0f, 1);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhRunTrack loaded;
    AddKey(loaded, 1.0f, 9);  // replaced by the load
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.m_fTrackLength, 777.0f);
    EXPECT_EQ(loaded.m_fUnspawnDist, 88.0f);
    EXPECT_EQ(loaded.m_fViewDist, 66.0f);
    EXPECT_EQ(loaded.m_fPlayerSize, 4.0f);
    EXPECT_EQ(loaded.m_fFogVelocityRatio, 33.0f);
    ASSERT_EQ(loaded.m_vpBkgIndex.GetCount(), 2u);
    EXPECT_EQ(loaded.m_vpBkgIndex[0]->m_fKeyDist, 120.0f);
    EXPECT_EQ(loaded.m_vpBkgIndex[1]->m_uBkgIndex, 1u);
    // The owner must be the track that did the loading, not the source the keys were saved from.
    for (const zCVhTrackBkgKey* key : loaded.m_vpBkgIndex) EXPECT_EQ(key->m_pOwner, &loaded);
    // Saving again covers what is not compared one by one, such as the first key's index and the
    // second key's distance.
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
}

// The saved text of a track without keys as a file of that minor version holds it: each value that
// version kept and nothing reads now, and none of the fields that came later.
std::string AsVersion(std::string text, int v) {
  // Swaps six characters, so version 9 turns "(1.21)" into "(1.9)". The text must contain that
  // mark, as replace throws for a position past the end.
  text.replace(text.find("(1.21)"), 6, "(1." + std::to_string(v) + ")");
  // Inserts the lines below the first line that mentions the key. After each insert the position
  // moves past the new line, so the given lines keep their order.
  const auto after = [&text](const char* key, const std::vector<std::string>& lines) {
    size_t at = text.find('\n', text.find(key)) + 1;
    for (const std::string& line : lines) at = text.insert(at, "\t" + line + "\n").find('\n', at) + 1;
  };
  // Removes the whole line around the first mention of the key, from just past the previous line
  // break through its own.
  const auto erase = [&text](const char* key) {
    const size_t at = text.find(key);
    const size_t start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', at) + 1 - start);
  };
  if (v < 15) {
    erase("Vector.Length");
  }
  // The inserts that share the m_fPlayerSize line each go directly below it, so a later call lands
  // above an earlier one. Version 12 therefore reads afRankTime three times, then uTemp, then
  // auBonusSpaceCredit three times.
  if (v >= 12 && v <= 19) after("m_fPlayerSize", {"uint|auBonusSpaceCredit=1", "uint|auBonusSpaceCredit=2", "uint|auBonusSpaceCredit=3"});
  if (v >= 12 && v <= 16) after("m_fPlayerSize", {"uint|uTemp=4"});
  if (v >= 11 && v <= 19) after("m_fPlayerSize", {"float|afRankTime=1.000000", "float|afRankTime=2.000000", "float|afRankTime=3.000000"});
  if (v >= 7 && v <= 8) after("m_fPlayerSize", {"float|fTemp=7.000000"});
  if (v >= 18 && v <= 20) after("m_fUnspawnDist", v >= 19 ? std::vector<std::string>{"float|=1.000000", "float|=2.000000"} : std::vector<std::string>{"float|=1.000000"});
  if (v >= 16 && v <= 19) after("m_fTrackLength", {"float|fTrackTime=9.000000"});
  // Fields are erased only after the inserts, which need them as anchors: version 12 puts its old
  // lines below m_fPlayerSize and then loses that line.
  if (v < 14) erase("m_fFogVelocityRatio");
  if (v < 13) erase("m_fPlayerSize");
  if (v < 10) erase("m_fViewDist");
  if (v < 6) {
    erase("m_fUnspawnDist");
    // Everything from the object's opening brace to the m_fTrackLength name goes, then the rest of
    // that line, so the fTemp lines become the first in the object. Version 5 gets five of them,
    // version 4 gets four.
    const size_t open = text.find("{\n", text.find("Object=")) + 2;
    text.erase(open, text.find("m_fTrackLength") - open);
    erase("m_fTrackLength");
    text.insert(open, v == 5 ? "\tfloat|fTemp=1.000000\n\tfloat|fTemp=2.000000\n\tfloat|fTemp=3.000000\n\tfloat|fTemp=4.000000\n\tfloat|fTemp=5.000000\n"
                             : "\tfloat|fTemp=1.000000\n\tfloat|fTemp=2.000000\n\tfloat|fTemp=3.000000\n\tfloat|fTemp=4.000000\n");
  }
  return text;
}

TEST(zVhRunTrack, OlderVersionsDropWhatTheyHeldAndLeaveLaterFieldsAtTheirDefaults) {
  PrepareTrackClasses();
  zCVhRunTrack source;
  Tune(source);
  const std::string saved = zTestSaveText(source);
  // A fresh track supplies the expected defaults, so the test repeats none of their numbers.
  const zCVhRunTrack defaults;
  struct {
    int version;
    // Each flag says whether the version already kept that group: the lengths from 6, the view
    // distance from 10, the player size from 13 and the fog ratio from 14. Version 12 thus has the
    // view but not the player size, and 21 is the unchanged text as a control.
    bool lengths, view, player, fog;
  } const cases[] = {{4, false, false, false, false}, {5, false, false, false, false}, {9, true, false, false, false},
                     {12, true, true, false, false},  {14, true, true, true, true},     {16, true, true, true, true},
                     {18, true, true, true, true},    {19, true, true, true, true},     {20, true, true, true, true},
                     {21, true, true, true, true}};
  for (const auto& c : cases) {
    const std::string text = AsVersion(saved, c.version);
    SCOPED_TRACE(text);
    zCVhRunTrack loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_fTrackLength, c.lengths ? 777.0f : defaults.m_fTrackLength);
    EXPECT_EQ(loaded.m_fUnspawnDist, c.lengths ? 88.0f : defaults.m_fUnspawnDist);
    EXPECT_EQ(loaded.m_fViewDist, c.view ? 66.0f : defaults.m_fViewDist);
    EXPECT_EQ(loaded.m_fPlayerSize, c.player ? 4.0f : defaults.m_fPlayerSize);
    EXPECT_EQ(loaded.m_fFogVelocityRatio, c.fog ? 33.0f : defaults.m_fFogVelocityRatio);
  }
}

TEST(zVhRunTrack, ACutShortTrackFailsWithOneErrorLine) {
  PrepareTrackClasses();
  zCVhRunTrack source;
  Tune(source);
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST(zVhRunTrack, TheEditorAddsKeysAtTheEndAndAKeyDeletesItselfKeepingTheOthersInOrder) {
  PrepareTrackClasses();
  zCVhRunTrack track;
  AddKey(track, 10.0f, 1);
  zCVhTrackBkgKey& second = AddKey(track, 20.0f, 2);
  AddKey(track, 30.0f, 3);
  EXPECT_EQ(second.m_pOwner, &track);
  EXPECT_EQ(second.m_fKeyDist, 20.0f);
  // The call frees the key, so the reference must not be used from here on.
  second.UiDeleteKey();
  ASSERT_EQ(track.m_vpBkgIndex.GetCount(), 2u);
  EXPECT_EQ(track.m_vpBkgIndex[0]->m_uBkgIndex, 1u);
  EXPECT_EQ(track.m_vpBkgIndex[1]->m_uBkgIndex, 3u);

  // A key without a track, or whose track does not hold it, only frees itself (the sanitizer
  // build tells a key freed twice or never).
  zNewOwnedItem<zCVhTrackBkgKey>()->UiDeleteKey();
  zCVhRunTrack other;
  AddKey(other, 5.0f, 5);
  zCVhTrackBkgKey* stranger = zNewOwnedItem<zCVhTrackBkgKey>();
  stranger->m_pOwner = &other;
  stranger->UiDeleteKey();
  EXPECT_EQ(other.m_vpBkgIndex.GetCount(), 1u);
}

// An open property panel hears of every key the editor adds or deletes, so the document is marked
// changed and the list it shows follows.
TEST(zVhRunTrack, AddingOrDeletingAKeyMarksTheOpenPanelChangedAndRefreshesIt) {
  PrepareTrackClasses();
  // Counts the two notifications separately. AddKey writes the distance and index straight into
  // the fields, so only the editor's add itself is counted.
  struct CountingPanel : zIPropertyPanel {
    void MarkChanged() override { ++m_iMarks; }
    void Refresh() override { ++m_iRefreshes; }
    int m_iMarks = 0;
    int m_iRefreshes = 0;
  } panel;
  zCVhRunTrack track;
  zCPropertyEditor::SetCurrentPanel(&panel);
  zCVhTrackBkgKey& key = AddKey(track, 10.0f, 1);
  EXPECT_EQ(panel.m_iMarks, 1);
  EXPECT_EQ(panel.m_iRefreshes, 1);
  key.UiDeleteKey();
  EXPECT_EQ(panel.m_iMarks, 2);
  EXPECT_EQ(panel.m_iRefreshes, 2);
  // The current panel outlives the test while this one is a local, so it has to be unset before it
  // goes out of scope.
  zCPropertyEditor::SetCurrentPanel(nullptr);
  EXPECT_TRUE(track.m_vpBkgIndex.IsEmpty());
}

TEST(zVhRunTrack, LoopArithmeticTestsEachObjectiveAgainstTheGivenPosition) {
  zCVhRunTrack track;
  track.m_aoObjectiveLoops.Append({200.0f, 30.0f});
  track.m_aoObjectiveLoops.Append({400.0f, 10.0f});
  // The track keeps its default length here: 960 and the loops' 30 and 10 make 1000.
  EXPECT_EQ(track.GetLengthWithoutLoops(), 960.0f);
  // A loop comes off once the position reaches its start plus its length, so 229 stays and 230
  // becomes 200. 410 loses both and gives 370; testing the second loop against the already reduced
  // 380 would have left it in.
  const struct {
    zFloat p, done;
  } subtract[] = {{235.0f, 205.0f}, {229.0f, 229.0f}, {230.0f, 200.0f}, {410.0f, 370.0f}, {0.0f, 0.0f}};
  for (const auto& c : subtract) EXPECT_EQ(track.SubtractLoopsDone(c.p), c.done) << c.p;
  // A loop is added when its start lies after q and not after p. From 200 to 400 only the second
  // counts, giving 410; from 199 to 200 the first counts, giving 230.
  const struct {
    zFloat p, q, passed;
  } add[] = {{410.0f, 150.0f, 450.0f}, {400.0f, 200.0f, 410.0f}, {199.0f, 0.0f, 199.0f}, {200.0f, 199.0f, 230.0f}};
  // The sum is not tested again: 410 + 30 passes no key beyond 410.
  for (const auto& c : add) EXPECT_EQ(track.AddLoopsPassed(c.p, c.q), c.passed) << c.p << " from " << c.q;
}

TEST(zVhRunTrack, ViewBackgroundKeysAndTrackObjectsFollowTheirBounds) {
  PrepareTrackClasses();
  zCVhRunTrack track;
  track.m_fViewDist = 50.0f;
  track.m_fTrackPos = 100.0f;
  // The two arguments act as the sides of a right triangle, the second measured from the track
  // position. 30 and 140 - 100 = 40 give exactly 50, which is out, while 39.9 gives about 49.92
  // and is in.
  EXPECT_TRUE(track.IsInView(30.0f, 139.9f));
  EXPECT_FALSE(track.IsInView(30.0f, 140.0f)) << "a distance of exactly the view distance is out";
  EXPECT_FALSE(track.IsInView(50.0f, 100.0f));

  AddKey(track, 50.0f, 1);
  AddKey(track, 50.0f, 2);
  AddKey(track, 80.0f, 3);
  // A step takes the keys after its start up to and including its end, so steps laid end to end
  // apply each key once.
  track.ApplyBackgroundKeys(0.0f, 60.0f);
  EXPECT_EQ(track.m_uCurrentBkgIndex, 2u) << "the later key of one distance decides";
  track.ApplyBackgroundKeys(50.0f, 79.0f);
  EXPECT_EQ(track.m_uCurrentBkgIndex, 2u) << "a key at the start of the step was passed before";
  track.ApplyBackgroundKeys(79.0f, 80.0f);
  EXPECT_EQ(track.m_uCurrentBkgIndex, 3u);

  // The offset is the distance scaled so that L reaches half the span: 15 of 15 gives 750 of 1500,
  // and 0 gives 0.
  zFloat offset = 1.0f;
  EXPECT_TRUE(zVhPlaceTrackObject(100.0f, 115.0f, 15.0f, 1500.0f, offset)) << "at position + L: shown";
  EXPECT_FLOAT_EQ(offset, 750.0f);
  EXPECT_FALSE(zVhPlaceTrackObject(100.0f, 85.0f, 15.0f, 1500.0f, offset)) << "at position - L: hidden";
  EXPECT_TRUE(zVhPlaceTrackObject(100.0f, 100.0f, 15.0f, 1500.0f, offset));
  EXPECT_FLOAT_EQ(offset, 0.0f);
}

TEST(zVhRunTrack, BindingTakesTheRadarRangeAsLookAheadAndStartsAtZero) {
  zCVhRunTrack track;
  track.m_fTrackPos = 70.0f;
  track.m_aoObjectiveLoops.Append({1.0f, 1.0f});
  track.BindToScene();
  EXPECT_EQ(track.m_fSpawnAhead, 20.0f) << "without a run manager the default stays";
  zCVhLibraryGo library;
  library.m_fRadarRange = 42.0f;
  zCVhRunManager manager;
  manager.m_pLibrary = &library;
  track.m_pRunManager = &manager;
  track.BindToScene();
  EXPECT_EQ(track.m_fSpawnAhead, 42.0f);
  EXPECT_EQ(track.m_fTrackPos, 0.0f);
  // Loops recorded before the binding are dropped, so they do not count in the new run.
  EXPECT_TRUE(track.m_aoObjectiveLoops.IsEmpty());
}

TEST(zVhRunTrack, TheDebugViewDrawsAxisTicksCirclesAndKeys) {
  PrepareTrackClasses();
  zCVhRunTrack track;
  track.m_fTrackLength = 1000.0f;
  AddKey(track, 250.0f, 1);
  zCRecordingDrawer drawer;
  const zCVec3 at(5.0f, 0.0f, 0.0f);
  track.DrawDebug(at, drawer);
  // The axis, the cross at 0, 100 ticks (0 to 990) and the key.
  ASSERT_EQ(drawer.Count("LineColoured"), 103u);
  const auto& axis = drawer.calls[0];
  EXPECT_EQ(axis.points[1], zCVec3(5.0f, 0.0f, 1000.0f));
  EXPECT_EQ(axis.value, 0.1f);
  // Finds the first tick at z. Yellow lines are skipped because a key may share the place, and the
  // first two calls because they are the axis and the cross. If nothing matches, the axis comes
  // back.
  const auto tickAt = [&](zFloat z) {
    for (const auto& c : drawer.calls)
      if (c.op == "LineColoured" && c.points[0].m_fZ == z && c.colour != zCColor(1.0f, 1.0f, 0.0f, 1.0f) &&
          &c != &drawer.calls[0] && &c != &drawer.calls[1])
        return c;
    return drawer.calls[0];
  };
  EXPECT_EQ(tickAt(100.0f).points[0].m_fX, 3.0f) << "every hundred reaches two across";
  EXPECT_EQ(tickAt(150.0f).colour, zCColor(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(tickAt(160.0f).colour, zCColor(0.25f, 0.25f, 0.25f, 1.0f));
  EXPECT_EQ(drawer.calls.back().colour, zCColor(1.0f, 1.0f, 0.0f, 1.0f)) << "the keys come last";
  // A key reaches three across, from 5 to 2, one more than the ticks at the hundreds.
  EXPECT_EQ(drawer.calls.back().points[0], zCVec3(2.0f, 0.0f, 250.0f));
}

}  // namespace zvhruntrack_test
