// The saved forms of animations and their tracks, ".anm.bak" key files, and the importer's track
// building and key reduction.

#include "engine/scene3d/zAnimation.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Runs before each test. The two resource managers are attached only when zBuildTestRegistry
// returns true, so a false return leaves the attributes as they already stand.
void BuildAnimationFileRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec3),         Z_META_ANNOUNCE(zCQuaternion),     Z_META_ANNOUNCE(zCBox3),
      Z_META_ANNOUNCE(zCMatrix4),      Z_META_ANNOUNCE(zCAnimationTrack), Z_META_ANNOUNCE(zCAnimation),
      Z_META_ANNOUNCE(zCAnimSetEntry), Z_META_ANNOUNCE(zCAnimSet),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetAnimationManager());
  zAddResourceManagerAttribute(zTestResourceManager<zCAnimSet>());
}

// The rotation defaults to the identity, so tests that care only about positions can leave it out.
zSBonePose AnimFileKey(zFloat x, zFloat y, zFloat z, const zCQuaternion& rotation = zCQuaternion::Identity) {
  zSBonePose pose;
  pose.m_oRotation = rotation;
  pose.m_v3Position = zCVec3(x, y, z);
  return pose;
}

// Uses the types' own == and takes no tolerance, so tests that allow for rounding must compare
// component by component instead.
bool AnimFileSamePose(const zSBonePose& a, const zSBonePose& b) {
  return a.m_oRotation == b.m_oRotation && a.m_v3Position == b.m_v3Position;
}

// Gives the animation two tracks of three keys each at 0, 1.25 and 2.5 seconds, the last on the
// duration. The times are exact in binary, and the rotation (0, 0.6, 0, 0.8) has unit length
// because 0.36 + 0.64 = 1. AnimFileExpectSame can therefore demand exact equality after a save and
// a load.
void AnimFileFill(zCAnimation& animation) {
  animation.m_sName = "walk"_zl;
  animation.m_fDuration = 2.5f;
  animation.m_oBounds = zCBox3(-1.0f, 0.0f, -2.0f, 1.0f, 3.0f, 2.0f);
  for (const char* name : {"hip", "knee"}) {
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = zCStringView::FromSz(name);
    for (int k = 0; k < 3; ++k) {
      track.m_vKeyTimes.Append(zFloat(k) * 1.25f);
      track.m_vKeys.Append(AnimFileKey(zFloat(k), 0.5f, -zFloat(k), zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f)));
    }
  }
}

// Each count is asserted before the loop that indexes by it, so a short array ends the comparison
// instead of being read past its end. A failed ASSERT leaves only this helper; the calling test
// runs on, already marked as failed.
void AnimFileExpectSame(const zCAnimation& got, const zCAnimation& want) {
  EXPECT_TRUE(got.m_sName.Equals(want.m_sName));
  EXPECT_EQ(got.m_fDuration, want.m_fDuration);
  EXPECT_EQ(got.m_oBounds, want.m_oBounds);
  ASSERT_EQ(got.m_vAnimTracks.GetCount(), want.m_vAnimTracks.GetCount());
  for (zUInt32 t = 0; t < got.m_vAnimTracks.GetCount(); ++t) {
    const zCAnimationTrack& a = got.m_vAnimTracks[t];
    const zCAnimationTrack& b = want.m_vAnimTracks[t];
    EXPECT_TRUE(a.m_sTrackName.Equals(b.m_sTrackName));
    ASSERT_EQ(a.m_vKeyTimes.GetCount(), b.m_vKeyTimes.GetCount());
    ASSERT_EQ(a.m_vKeys.GetCount(), b.m_vKeys.GetCount());
    for (zUInt32 k = 0; k < a.m_vKeys.GetCount(); ++k) {
      EXPECT_EQ(a.m_vKeyTimes[k], b.m_vKeyTimes[k]);
      EXPECT_TRUE(AnimFileSamePose(a.m_vKeys[k], b.m_vKeys[k])) << "track " << t << " key " << k;
    }
  }
}

// Counts occurrences of the marker, so two of them on one line count twice. Each search resumes
// one character after the last hit, which keeps the loop moving forward.
int AnimFileErrorLines(const std::string& text) {
  int n = 0;
  for (zSize at = text.find("Error:"); at != std::string::npos; at = text.find("Error:", at + 1)) ++n;
  return n;
}

// Every test here starts from a built registry and ends with the test resources reset, so nothing
// a test loaded reaches the next one.
class AnimationFiles : public ::testing::Test {
 protected:
  void SetUp() override { BuildAnimationFileRegistry(); }
  void TearDown() override {
    zTestResetResources();
  }
};

// Each format loads into its own fresh animation, so members left over from the text load cannot
// make the binary load look complete.
TEST_F(AnimationFiles, AnimationsAndTracksComeBackFromBothFormats) {
  zCAnimation saved;
  AnimFileFill(saved);
  {
    zCAnimation loaded;
    ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(saved)));
    AnimFileExpectSame(loaded, saved);
  }
  {
    zCAnimation loaded;
    ASSERT_TRUE(zTestLoadBinary(loaded, zTestSaveBinary(saved)));
    AnimFileExpectSame(loaded, saved);
  }
  // The text names the members in their order, the bounds last.
  const std::string text = zTestSaveText(saved);
  // find returns the first occurrence, so the order checked is that of the first track name. That
  // position needs no check of its own: npos is the largest value, so a missing track name would
  // fail the comparison with the duration below.
  const zSize name = text.find("m_sName"), tracks = text.find("m_sTrackName"), duration = text.find("m_fDuration");
  ASSERT_NE(name, std::string::npos);
  ASSERT_NE(duration, std::string::npos);
  EXPECT_LT(name, tracks);
  EXPECT_LT(tracks, duration);
}

// Files written before the keys were rotations hold matrices; files before the bounds have none.
TEST_F(AnimationFiles, OlderVersionsLoadMatricesAsKeysAndLeaveTheBoundsZero) {
  // Two keys: the identity moved to (1, 2, 3), and a quarter turn about Y moved to (4, 5, 6).
  const float matrices[2][16] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1},
                                 {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 5, 6, 1}};
  // The (1.0) after the animation and track class ids marks the old layout; current saves carry
  // 1.1 in both places. Inside the track, the first length of 2 belongs to the key times and the
  // second to the matrices appended below.
  std::string text =
      "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n"
      "Object=zCAnimation[5533](1.0)|zIResource[6070](1.1)|zISerializable[1941868](1.0)|\n{\n"
      "\ttxt|m_sName=old\n\t\tuint|Vector.Length=1\n"
      "\t\tVector.Item[0]=zCAnimationTrack[5624](1.0)|zISerializable[1941868](1.0)|\n\t\t{\n"
      "\t\t\ttxt|m_sTrackName=hip\n\t\t\t\tuint|Vector.Length=2\n"
      "\t\t\t\tfloat|Vector.Item[0]=0.000000\n\t\t\t\tfloat|Vector.Item[1]=0.500000\n"
      "\t\t\t\tuint|Vector.Length=2\n";
  // Writes 16 floats per matrix, row by row, with the translation in elements 12 to 14. to_string
  // prints six decimals, which loses nothing because every element is a whole number.
  for (const auto& m : matrices)
    for (float v : m) text += "\t\t\t\t\tfloat|value[]=" + std::to_string(v) + "\n";
  // Closes the track, then gives the duration and closes the animation with no bounds after it.
  text += "\t\t}\n\tfloat|m_fDuration=0.500000\n}\n";

  zCAnimation loaded;
  // A box different from the default is put in before the load, so a loader that reset or
  // overwrote the bounds would show.
  loaded.m_oBounds = zCBox3(1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f);
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_oBounds, zCBox3(1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f)) << "a version-0 file has no bounds to read";
  EXPECT_EQ(loaded.m_fDuration, 0.5f);
  ASSERT_EQ(loaded.m_vAnimTracks.GetCount(), 1u);
  const zCAnimationTrack& track = loaded.m_vAnimTracks[0];
  ASSERT_EQ(track.m_vKeys.GetCount(), 2u);
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[0], AnimFileKey(1.0f, 2.0f, 3.0f)));
  const zSBonePose& turned = track.m_vKeys[1];
  EXPECT_EQ(turned.m_v3Position, zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_NEAR(turned.m_oRotation.m_fX, 0.0f, 1e-6f);
  // q and -q are the same rotation, so only the magnitude is compared here. A quarter turn has a
  // half angle of 45 degrees, so Y and W are both sqrt(0.5), about 0.7071.
  EXPECT_NEAR(std::fabs(turned.m_oRotation.m_fY), std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(turned.m_oRotation.m_fZ, 0.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(turned.m_oRotation.m_fW), std::sqrt(0.5f), 1e-6f);
  // Taken as it stands, without a change of axes: the matrix's own rotation.
  zCMatrix4 m;
  for (int i = 0; i < 16; ++i) m.value[i] = matrices[1][i];
  zCQuaternion expected;
  zCQuaternion::SetFromMatrix(expected, m);
  // Exact equality also fixes the sign that the fabs checks above leave open: the loader must give
  // the same quaternion as SetFromMatrix does for the stored matrix.
  EXPECT_EQ(turned.m_oRotation, expected);
}

// Each case damages a copy of one good binary save. The load must return false, report a single
// error and leave no track behind, not even one it had finished before reaching the damage.
TEST_F(AnimationFiles, DamagedDataIsRefusedWithOneErrorAndNoHalfReadTrack) {
  zCAnimation saved;
  AnimFileFill(saved);
  const std::string bytes = zTestSaveBinary(saved);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Keeps the first two thirds of the bytes, so the data ends before the loader has all it needs.
  cases.push_back({"truncated", bytes.substr(0, bytes.size() * 2 / 3)});
  {
    // One key time fewer than keys: the second track's time count is stored as 2.
    std::string damaged = bytes;
    // The explicit length of 4 is needed because the literal contains zero bytes; built from the
    // pointer alone, the string would end after its first byte.
    const std::string three("\x03\x00\x00\x00", 4);
    const zSize first = damaged.find(three);
    ASSERT_NE(first, std::string::npos);
    damaged[first] = '\x02';
    cases.push_back({"times and keys differ in count", damaged});
  }
  {
    std::string damaged = bytes;
    const std::string three("\x03\x00\x00\x00", 4);
    const zSize first = damaged.find(three);
    // Read as a little-endian 32-bit number, these four bytes are 2147483647. The position needs
    // no check here, since the same search over the same bytes was asserted in the block above.
    damaged.replace(first, 4, std::string("\xff\xff\xff\x7f", 4));
    cases.push_back({"a huge count", damaged});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCAnimation loaded;
    // The capture surrounds just the load and is ended before the expectations, so the count
    // covers this case alone and failure messages still reach the real stderr.
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadBinary(loaded, c.bytes);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(AnimFileErrorLines(errors), 1) << errors;
    EXPECT_TRUE(loaded.m_vAnimTracks.IsEmpty());
  }
}

// Samples a, a, a, b at times 0 to 3 become two keys: a at 2, the end of its run, and b at 3.
TEST_F(AnimationFiles, BuildingFromSamplesKeepsTheLastTimeOfARunOfEqualSamples) {
  const zSBonePose a = AnimFileKey(1.0f, 2.0f, 3.0f), b = AnimFileKey(1.0f, 2.0f, 4.0f);
  zCTArray<zFloat> times;
  zCTArray<zSBonePose> poses;
  for (int i = 0; i < 4; ++i) {
    times.Append(zFloat(i));
    poses.Append(i < 3 ? a : b);
  }
  zCAnimationTrack track;
  // A key already in the track shows that building replaces the old contents; if it appended, the
  // counts below would be 3.
  track.m_vKeyTimes.Append(9.0f);
  track.m_vKeys.Append(b);
  track.BuildFromSamples(times, poses);
  ASSERT_EQ(track.m_vKeyTimes.GetCount(), 2u);
  ASSERT_EQ(track.m_vKeys.GetCount(), 2u);
  EXPECT_EQ(track.m_vKeyTimes[0], 2.0f);
  EXPECT_EQ(track.m_vKeyTimes[1], 3.0f);
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[0], a));
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[1], b));

  // Empty samples are valid input and clear the track, including the two keys just built.
  track.BuildFromSamples(zCTArray<zFloat>(), zCTArray<zSBonePose>());
  EXPECT_TRUE(track.m_vKeys.IsEmpty());
  EXPECT_TRUE(track.m_vKeyTimes.IsEmpty());
}

TEST_F(AnimationFiles, ReducingKeysDropsInnerKeysCloseToBothNeighbours) {
  const zCQuaternion q(0.0f, 0.6f, 0.0f, 0.8f);
  // The same rotation as q with every sign flipped. The case below expects all three keys to stay,
  // so the key comparison does not treat the two as equal.
  const zCQuaternion minusQ(0.0f, -0.6f, 0.0f, -0.8f);
  // Off by 1e-4 in one component: close enough for an angle tolerance of 0.01, but not for a
  // tolerance of zero.
  const zCQuaternion slightly(0.0f, 0.6f + 1e-4f, 0.0f, 0.8f);
  struct Case {
    const char* what;
    std::vector<zSBonePose> keys;
    zFloat distance, angle;
    std::vector<int> kept;  // indices of the input keys that stay
  };
  // Only inner keys may go, and only when close to both neighbours. In "within the tolerances" the
  // middle key lies 0.05 from each end, under the limit of 0.1, and is dropped. In "a close key
  // next to a far one stays", key 1 equals key 0 but lies 5 from key 2, and key 2 is placed
  // likewise, so both remain. Two keys have no inner key, whatever the tolerance.
  const Case cases[] = {
      {"four equal keys keep the first and the last",
       {AnimFileKey(1, 0, 0, q), AnimFileKey(1, 0, 0, q), AnimFileKey(1, 0, 0, q), AnimFileKey(1, 0, 0, q)}, 0.0f, 0.0f, {0, 3}},
      {"q and -q are far apart", {AnimFileKey(0, 0, 0, q), AnimFileKey(0, 0, 0, minusQ), AnimFileKey(0, 0, 0, q)}, 0.1f, 0.1f, {0, 1, 2}},
      {"within the tolerances", {AnimFileKey(0, 0, 0, q), AnimFileKey(0.05f, 0, 0, slightly), AnimFileKey(0.1f, 0, 0, q)}, 0.1f, 0.01f, {0, 2}},
      {"a zero tolerance wants exact equality", {AnimFileKey(0, 0, 0, q), AnimFileKey(0, 0, 0, slightly), AnimFileKey(0, 0, 0, q)}, 0.0f, 0.0f, {0, 1, 2}},
      {"beyond the distance", {AnimFileKey(0, 0, 0), AnimFileKey(1, 0, 0), AnimFileKey(2, 0, 0)}, 0.5f, 0.1f, {0, 1, 2}},
      {"a close key next to a far one stays", {AnimFileKey(0, 0, 0), AnimFileKey(0, 0, 0), AnimFileKey(5, 0, 0), AnimFileKey(5, 0, 0)}, 0.1f, 0.1f, {0, 1, 2, 3}},
      {"two keys stay", {AnimFileKey(0, 0, 0), AnimFileKey(0, 0, 0)}, 1.0f, 1.0f, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCAnimationTrack track;
    for (zSize i = 0; i < c.keys.size(); ++i) {
      // The time of each key is its input index, so the times left after reduction tell which keys
      // survived and that times and keys were removed together.
      track.m_vKeyTimes.Append(zFloat(i));
      track.m_vKeys.Append(c.keys[i]);
    }
    track.ReduceKeys(c.distance, c.angle);
    ASSERT_EQ(track.m_vKeys.GetCount(), c.kept.size());
    ASSERT_EQ(track.m_vKeyTimes.GetCount(), c.kept.size());
    for (zSize i = 0; i < c.kept.size(); ++i) {
      EXPECT_EQ(track.m_vKeyTimes[zUInt32(i)], zFloat(c.kept[i]));
      EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[zUInt32(i)], c.keys[zSize(c.kept[i])]));
    }
  }
}

// The saved text carries version 1.1. A higher minor version and a different major version are
// tried on the animation and on its track, and all of them must fail without leaving any tracks.
TEST_F(AnimationFiles, NewerOrForeignVersionsAreRefusedWithOneError) {
  zCAnimation saved;
  AnimFileFill(saved);
  const std::string text = zTestSaveText(saved);
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"zCAnimation[5533](1.1)", "zCAnimation[5533](1.2)"},
      {"zCAnimation[5533](1.1)", "zCAnimation[5533](2.1)"},
      {"zCAnimationTrack[5624](1.1)", "zCAnimationTrack[5624](1.2)"},
      {"zCAnimationTrack[5624](1.1)", "zCAnimationTrack[5624](2.0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string changed = zTestReplace(text, c.from, c.to);
    // Makes sure the replacement found its text. Should the saved version ever change, the test
    // stops here instead of loading an unaltered file.
    ASSERT_NE(changed, text);
    zCAnimation loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, changed);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(AnimFileErrorLines(errors), 1) << errors;
    EXPECT_TRUE(loaded.m_vAnimTracks.IsEmpty());
  }
}

// ---------------------------------------------------------------------------------------------------
// ".anm.bak" key files

zCAnimationTrack& ParsedTrack(zCAnimation& animation, const std::string& text) {
  // The parser appends one track even if not a single group can be read, and the zero-key cases
  // rely on this for GetLast. The returned reference points into the animation, so it must not
  // outlive it.
  zParseAnmBak(animation, text.data(), text.size());
  return animation.m_vAnimTracks.GetLast();
}

// Three groups of 16 numbers, each a 4x4 matrix row by row with the position in its last row.
// Between them they mix LF, CRLF, tabs and doubled blanks, end without a newline, and write
// numbers with signs, exponents and in hexadecimal form.
const char kAnmBakThreeKeys[] =
    "1 0 0 0 0 1 0 0 0 0 -1 0 5 6 7 1\n"
    "1.0 0.0 0.0 0.0\r\n0.0 1.0 0.0 0.0\r\n0.0 0.0 -1.0 0.0\r\n-2.5e0 +0.5 1e1 1\r\n"
    "\t1 0 0 0  0 1 0 0  0 0 -1 0  0x1p3 0 0 1";

// Key k stands at k / 24 seconds, so the three keys lie at 0, 0.0416667 and 0.0833333. The parser
// leaves the duration and the bounds alone, even though the last key falls far short of the 3
// seconds set here.
TEST_F(AnimationFiles, AnmBakTextGivesOneUnnamedTrackOfKeysEvery24thOfASecond) {
  zCAnimation animation;
  animation.m_fDuration = 3.0f;
  animation.m_vAnimTracks.Append(zCAnimationTrack()).m_sTrackName = "before"_zl;
  const zCAnimationTrack& track = ParsedTrack(animation, kAnmBakThreeKeys);
  ASSERT_EQ(animation.m_vAnimTracks.GetCount(), 2u) << "appended to the tracks already there";
  EXPECT_TRUE(track.m_sTrackName.IsEmpty());
  ASSERT_EQ(track.m_vKeyTimes.GetCount(), 3u);
  EXPECT_EQ(track.m_vKeyTimes[0], 0.0f);
  EXPECT_EQ(track.m_vKeyTimes[1], 0.041666668f);
  EXPECT_EQ(track.m_vKeyTimes[2], 0.083333336f);
  // The third row is negated before the rotation is taken: (0, 0, -1) becomes +Z, no turn.
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[0], AnimFileKey(5.0f, 6.0f, 7.0f)));
  // The second group writes its position as -2.5e0, +0.5 and 1e1; the third writes its X as 0x1p3,
  // which is 1 x 2^3 = 8.
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[1], AnimFileKey(-2.5f, 0.5f, 10.0f)));
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[2], AnimFileKey(8.0f, 0.0f, 0.0f)));
  EXPECT_EQ(animation.m_fDuration, 3.0f);
  EXPECT_EQ(animation.m_oBounds, zCBox3());
}

TEST_F(AnimationFiles, AnmBakReadingStopsAtTheFirstIncompleteGroup) {
  // Groups completed before the stop are kept. The 40 characters of the cut text hold the first
  // line, 33 with its newline, and "1.0 0.0" of the next group, so one key results. In the comma
  // case the second group breaks off after its "1". Numbers out of float range still count as
  // read.
  const struct {
    const char* what;
    std::string text;
    zUInt32 keys;
  } cases[] = {
      {"a first number that does not parse", "x 1 0 0 0 1 0 0 0 0 -1 0 5 6 7 1\n", 0},
      {"empty", "", 0},
      {"a group cut short", std::string(kAnmBakThreeKeys).substr(0, 40), 1},
      {"a comma as decimal mark", "1 0 0 0 0 1 0 0 0 0 -1 0 5 6 7 1\n1,5 0 0 0 0 1 0 0 0 0 -1 0 5 6 7 1\n", 1},
      {"huge and tiny numbers", "1e60 0 0 0 0 1 0 0 0 0 -1 0 1e-60 -1e60 7 1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCAnimation animation;
    const zCAnimationTrack& track = ParsedTrack(animation, c.text);
    EXPECT_EQ(track.m_vKeys.GetCount(), c.keys);
    EXPECT_EQ(track.m_vKeyTimes.GetCount(), c.keys);
  }
  zCAnimation animation;
  const zCAnimationTrack& track = ParsedTrack(animation, "1e60 0 0 0 0 1 0 0 0 0 -1 0 1e-60 -1e60 7 1");
  // 1e-60 is too small for a float and becomes 0, while -1e60 is too large and becomes minus
  // infinity.
  EXPECT_EQ(track.m_vKeys[0].m_v3Position, zCVec3(0.0f, -HUGE_VALF, 7.0f)) << "as the C library reads them";
}

TEST_F(AnimationFiles, AnmBakReadsTheSameUnderACommaDecimalLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  // Locale names differ between systems, so several spellings are tried and the first one accepted
  // stays in force. A refused name leaves the locale unchanged, so the skip below has nothing to
  // restore.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no comma-decimal locale installed";
  zCAnimation animation;
  const zCAnimationTrack& track = ParsedTrack(animation, kAnmBakThreeKeys);
  // Restored before the first assertion, so a failure that ends the test cannot leave the comma
  // locale to the tests after it.
  std::setlocale(LC_NUMERIC, previous.c_str());
  ASSERT_EQ(track.m_vKeys.GetCount(), 3u);
  EXPECT_TRUE(AnimFileSamePose(track.m_vKeys[1], AnimFileKey(-2.5f, 0.5f, 10.0f)));
}

TEST_F(AnimationFiles, LoadingAnAnmBakResourceReadsItsFileAndAMissingOneFails) {
  zTestFolder root;
  std::filesystem::create_directories(root / "Anim");
  zTestFolder::Write(root / "Anim/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  zTestFolder::Write(root / "Anim/walk.anm.bak", kAnmBakThreeKeys);
  // The data root is shared by the whole process, so the old one is kept and put back at the end.
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  // Scanned after the folder is filled and the root is set, since the resources below are looked
  // up through the archives found here.
  zScanArchiveFolders(zEmptyViewA);

  zCResourceHandle walk, missing;
  zGetResource(zCResourceRef("Anim"_zl, "walk.anm.bak"_zl, zCAnimation::GetStaticMetaClass()), zGetAnimationManager(),
               0, walk);
  auto* animation = static_cast<zCAnimation*>(walk.Peek());
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->m_vAnimTracks.GetCount(), 1u);
  EXPECT_EQ(animation->m_vAnimTracks[0].m_vKeys.GetCount(), 3u);
  // Only the ending is compared, so a folder in front of the file name is accepted.
  EXPECT_TRUE(std::string(animation->m_sName.GetText()).ends_with("walk.anm.bak")) << "named after its file";

  zGetResource(zCResourceRef("Anim"_zl, "gone.anm.bak"_zl, zCAnimation::GetStaticMetaClass()), zGetAnimationManager(),
               0, missing);
  auto* gone = static_cast<zCAnimation*>(missing.Peek());
  ASSERT_NE(gone, nullptr);
  // The handle for the missing file still holds an animation object, so the loader can be called
  // on it directly to see both its false result and the untouched tracks.
  EXPECT_FALSE(zLoadAnmBak(*gone));
  EXPECT_TRUE(gone->m_vAnimTracks.IsEmpty()) << "nothing appended when the file cannot be opened";
  // Both handles let go before the manager destroys its resources, and the archives go before the
  // old root returns.
  walk.Release();
  missing.Release();
  zGetAnimationManager().DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
}

}  // namespace
