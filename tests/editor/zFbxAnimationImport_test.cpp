// The animation and animation-set import: the take chosen, the sample times, the corrections of
// the settings, ".afbx" list files and damaged sources. Scenes are built in memory, plus ASCII FBX
// files written through Assimp.
#include "common/core/zLogCapture.h"
#include "zFbxImportTest.h"
#include "zTestModels.h"

#include <algorithm>
#include <cmath>

namespace {

using zmodel::Matrix;
using zmodel::NodeKind;

// Take and key times are whole numbers of this unit; times given in seconds are multiplied by it
// and then cut to an integer.
constexpr std::int64_t kSecond = zmodel::kTimeUnitsPerSecond;

// A take whose one channel moves the node along x by 100 per second from 0 to the end (seconds).
zmodel::Take MovingTake(const char* name, int node, double start, double stop) {
  zmodel::Take take;
  take.name = name;
  take.start = std::int64_t(start * double(kSecond));
  take.stop = std::int64_t(stop * double(kSecond));
  zmodel::Channel& channel = take.channels.emplace_back();
  channel.node = node;
  // The keys span 0 to 10 seconds whatever the take's range, so a take from 1 to 3 seconds moves
  // the node from x = 100 to x = 300.
  channel.positionTimes = {0, std::int64_t(10 * kSecond)};
  channel.positions = {{0, 0, 0}, {1000, 0, 0}};
  return take;
}

// A take holding the node at its place.
zmodel::Take StillTake(const char* name, int node, const zmodel::Vec3& at) {
  zmodel::Take take;
  take.name = name;
  // Only the stop is set, and the single key at time 0 holds the position for the whole take.
  take.stop = kSecond;
  zmodel::Channel& channel = take.channels.emplace_back();
  channel.node = node;
  channel.positionTimes = {0};
  channel.positions = {at};
  return take;
}

// Root, the bone "Hips" under it, and "Hand" under Hips.
struct zSAnimScene {
  // The order of the members matters: initializers run from top to bottom, and each node needs the
  // scene and its parent's index. Hand ends up at (1, 3, 3) globally, from (1, 2, 3) plus (0, 1,
  // 0).
  zmodel::Scene scene;
  int root = scene.AddRoot();
  int hips = scene.AddNode(root, "Hips", NodeKind::Skeleton, Matrix::Translation(1, 2, 3));
  int hand = scene.AddNode(hips, "Hand", NodeKind::Null, Matrix::Translation(0, 1, 0));
};

// A quaternion and its negative are the same rotation, so the size of the dot product is compared
// with 1, not its sign.
bool SameRotation(const zCQuaternion& a, const zCQuaternion& b) {
  return std::fabs(std::fabs(zCQuaternion::Dot(a, b)) - 1.0f) < 1e-5f;
}

// Imports scenes from the in-memory back-end through the same references the importer is given.
// Register has to run before ImportAnimation, and a case that reuses a path has to replace the
// back-end first.
class zFbxAnimationImportTest : public zFbxImportTest {
 protected:
  void SetUp() override {
    zFbxImportTest::SetUp();
    std::filesystem::create_directories(m_dir / "Ships/Anims");
  }
  // The file the reference names, registered with the scene in the memory back-end (whose first
  // scene of a path is the one read: each case starts with an empty back-end).
  std::string Register(const char* stream, const zmodel::Scene& scene) {
    zCString file;
    Ref(stream).GetFilePath(file);
    m_memory.Add(file.GetText(), scene);
    // The path is handed back so that a test can also put a real file there.
    return file.GetText();
  }
  // A fresh importer for each call, so no case depends on what an earlier import left in it.
  bool ImportAnimation(const char* stream, zCAnimation& animation) {
    zCFbxImporter importer;
    return importer.Import(Ref(stream), zCAnimation::GetStaticMetaClass(), &animation);
  }
  // Null when no track has the name; callers assert on that before they use the result. The
  // pointer leads into the animation and is good only as long as its track list is unchanged.
  const zCAnimationTrack* Track(const zCAnimation& animation, const char* name) {
    for (const zCAnimationTrack& track : animation.m_vAnimTracks)
      if (track.m_sTrackName.Equals(zCStringView::FromSz(name))) return &track;
    return nullptr;
  }
};

TEST_F(zFbxAnimationImportTest, TheTakeIsChosenByTheResourceNameElseTheFirst) {
  struct Case {
    const char* stream;
    const char* take;
  };
  // "walk" finds the take "Walk", so case is ignored. No take is called "Jump", so the first one,
  // "Idle", is used.
  for (const Case& c : {Case{"Anims\\walk.fbx", "Walk"}, Case{"Anims\\Jump.fbx", "Idle"}}) {
    m_memory = zmodel::MemoryBackend();
    zSAnimScene s;
    for (const char* name : {"Idle", "Walk", "Run"}) s.scene.takes.push_back(StillTake(name, s.hips, {0, 0, 0}));
    Register(c.stream, s.scene);
    zCAnimation animation;
    ASSERT_TRUE(ImportAnimation(c.stream, animation)) << c.stream;
    EXPECT_STREQ(animation.m_sName.GetText(), c.take) << c.stream;
  }
}

TEST_F(zFbxAnimationImportTest, SampleTimesRunAtTheFrameRateOverTheChosenRange) {
  struct Case {
    const char* what;
    double rate;
    const char* settings;  // the folder's zImport.ini
    zUInt32 times;
    zFloat duration;
    zFloat last;
  };
  // The take runs from 1 to 3 seconds. Without a start setting the duration is its own length, 2,
  // but the keys run from time 0 to its end at 3: at 30 per second that is 90 steps and 91 keys.
  // With the range set to 1 to 2, the times are counted from the chosen start: 30 steps, 31 keys,
  // the last at 1.
  const Case cases[] = {
      {"24 fps, no start setting", 24, "", 72, 2.0f, 3.0f},
      {"30 fps, no start setting", 30, "", 91, 2.0f, 3.0f},
      {"30 fps from 1 to 2", 30, "[Walk]\nAnimStartTime=1\nAnimEndTime=2\n", 31, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    m_memory = zmodel::MemoryBackend();
    zSAnimScene s;
    s.scene.frameRate = c.rate;
    s.scene.takes.push_back(MovingTake("Walk", s.hips, 1.0, 3.0));
    Register("Anims\\Walk.fbx", s.scene);
    // Written for each case, even with no text, so that no case reads the settings of the one
    // before.
    zWriteTestFile(Ships("Anims/zImport.ini"), c.settings);
    zCAnimation animation;
    ASSERT_TRUE(ImportAnimation("Anims\\Walk.fbx", animation)) << c.what;
    EXPECT_STREQ(animation.m_sName.GetText(), "Walk") << c.what;
    EXPECT_FLOAT_EQ(animation.m_fDuration, c.duration) << c.what;
    // Hips moves at every sample and keeps every key; Hand moves only with it, so its local keys
    // repeat and merge into one.
    const zCAnimationTrack* hips = Track(animation, "Hips");
    ASSERT_NE(hips, nullptr) << c.what;
    // An assertion rather than an expectation, because the indexes below rely on this count.
    ASSERT_EQ(hips->m_vKeyTimes.GetCount(), c.times) << c.what;
    EXPECT_EQ(hips->m_vKeyTimes[0], 0.0f) << c.what;
    EXPECT_NEAR(hips->m_vKeyTimes[1], 1.0f / zFloat(c.rate), 1e-6) << c.what;
    EXPECT_EQ(hips->m_vKeyTimes[c.times - 1], c.last) << c.what;
    const zCAnimationTrack* hand = Track(animation, "Hand");
    ASSERT_NE(hand, nullptr) << c.what;
    EXPECT_EQ(hand->m_vKeys.GetCount(), 1u) << c.what;
    EXPECT_EQ(hand->m_vKeys[0].m_v3Position, zCVec3(0, 1, 0)) << c.what;
  }
}

TEST_F(zFbxAnimationImportTest, SettingsCorrectEveryBonesKeys) {
  // The scene's mesh lies turned a quarter about Y: the reference rotation of "ApplyMeshRot".
  const Matrix meshTurn = {{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}};
  zCQuaternion quarterX;
  // The factor turns degrees into radians: 90 becomes about 1.5708.
  zCQuaternion::SetFromEuler(quarterX, zCVec3(90 * 0.01745329238474369f, 0, 0));
  zCMatrix4 turnX;
  zCMatrix4::SetRotationQuat(turnX, quarterX);
  ASSERT_NEAR(std::fabs(turnX.GetRow(1).m_fZ), 1.0f, 1e-6);  // a quarter turn about X carries Y onto Z
  enum class Turn { None, QuarterX, Mesh };
  struct Case {
    const char* what;
    const char* settings;
    zCVec3 position;
    Turn turn;
  };
  // The bone rests at (1, 2, 3). A bone scale of 2 and an animation scale of 0.5 on Y multiply, 2
  // * 2 * 0.5 = 2, and leave it unchanged; the animation scale alone gives 1; the offset adds 4 to
  // Z, 3 + 4 = 7. Turns change the rotation only, never the expected position.
  const Case cases[] = {
      {"none", "", zCVec3(1, 2, 3), Turn::None},
      {"bone scale 2 and animation scale 0.5 on Y", "[Hips]\nTrackEvalScaleY=2\n[All]\nAnimEvalScaleY=0.5\n",
       zCVec3(1, 2, 3), Turn::None},
      {"animation scale 0.5 on Y in the take section", "[Still]\nAnimEvalScaleY=0.5\n", zCVec3(1, 1, 3), Turn::None},
      {"offset", "[All]\nTrackEvalTransZ=4\n", zCVec3(1, 2, 7), Turn::None},
      {"turn by 90 about X for every bone", "[All]\nTrackEvalRotX=90\n", zCVec3(1, 2, 3), Turn::QuarterX},
      {"the mesh's rotation first, the translation kept", "[Hips]\nApplyMeshRot=1\n", zCVec3(1, 2, 3), Turn::Mesh},
      {"ApplyMeshRot only in the bone's own section", "[All]\nApplyMeshRot=1\n", zCVec3(1, 2, 3), Turn::None},
  };
  for (const Case& c : cases) {
    m_memory = zmodel::MemoryBackend();
    zSAnimScene s;
    // The mesh is in the scene for every case, so its rotation may reach the keys only where the
    // bone's own section asks for it.
    s.scene.AddNode(s.root, "Hull", NodeKind::Mesh, meshTurn);
    s.scene.takes.push_back(StillTake("Still", s.hips, {1, 2, 3}));
    Register("Anims\\Still.fbx", s.scene);
    // These settings sit in a file named after the source, beside it, not in the folder's
    // zImport.ini.
    zWriteTestFile(Ships("Anims/Still.fbx.ini"), c.settings);
    zCAnimation animation;
    ASSERT_TRUE(ImportAnimation("Anims\\Still.fbx", animation)) << c.what;
    const zCAnimationTrack* hips = Track(animation, "Hips");
    ASSERT_NE(hips, nullptr) << c.what;
    // A bone that stands still keeps one key, since equal neighbours are merged.
    ASSERT_EQ(hips->m_vKeys.GetCount(), 1u) << c.what;
    const zSBonePose& key = hips->m_vKeys[0];
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(key.m_v3Position[a], c.position[a], 1e-5) << c.what << " axis " << a;
    const zCMatrix4 expected = c.turn == Turn::QuarterX ? turnX
                               : c.turn == Turn::Mesh   ? zFbxMatrixToMatrix4(meshTurn)
                                                        : zCMatrix4::Identity;
    zCMatrix4 turned;
    zCMatrix4::SetRotationQuat(turned, key.m_oRotation);
    // Rotations are compared as matrices, which do not depend on the quaternion's sign. Only the
    // three rows and columns of the turn count.
    for (int row = 0; row < 3; ++row)
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(turned.GetRow(row)[a], expected.GetRow(row)[a], 1e-5) << c.what << " row " << row;
    // The correction of section "All" reaches every bone.
    const zCAnimationTrack* hand = Track(animation, "Hand");
    ASSERT_NE(hand, nullptr) << c.what;
    zCQuaternion handTurn;
    // Hand turns only in the case that sets the rotation for every bone; the mesh's rotation, set
    // for Hips alone, must not reach it.
    zCQuaternion::SetFromMatrix(handTurn, c.turn == Turn::QuarterX ? turnX : zCMatrix4::Identity);
    EXPECT_TRUE(SameRotation(hand->m_vKeys[0].m_oRotation, handTurn)) << c.what;
    // The box holds the bones' global positions and the origin.
    EXPECT_EQ(animation.m_oBounds.m_v3Min, zCVec3(0, 0, 0)) << c.what;
    // Hips is at (1, 2, 3) and Hand at (1, 3, 3). The expected box is the same in every case, so
    // scales, offsets and turns from the settings do not enter it.
    EXPECT_EQ(animation.m_oBounds.m_v3Max, zCVec3(1, 3, 3)) << c.what;
  }
}

TEST_F(zFbxAnimationImportTest, ThePelvisOfOneToolsSourcesKeepsItsTranslationUnscaled) {
  struct Case {
    const char* stream;
    const char* bone;
    zFloat y;
  };
  // The bone's parent doubles everything: a bone's translation takes that scale, except the
  // pelvis of a source whose path names the tool.
  const Case cases[] = {
      {"Anims\\Run.fbx", "Bip01 Pelvis", 2.0f},
      {"KBlaze\\Run.fbx", "Bip01 Pelvis", 1.0f},
      {"KBlaze\\Run.fbx", "Bip01 Spine", 2.0f},
      {"KBlaze\\Run.fbx", "bip01 pelvis", 2.0f},
  };
  // The fixture creates only the Anims folder.
  std::filesystem::create_directories(m_dir / "Ships/KBlaze");
  for (const Case& c : cases) {
    m_memory = zmodel::MemoryBackend();
    zmodel::Scene scene;
    const int root = scene.AddRoot();
    // A bone one unit up under this node is expected at 2 * 1 = 2, or at 1 where the scale is left
    // out. That exception needs both the folder in the path and the bone's name in exact case: the
    // lower-case name gets 2.
    const int scaler = scene.AddNode(root, "Scaler", NodeKind::Null, Matrix::Scale(2, 2, 2));
    const int bone = scene.AddNode(scaler, c.bone, NodeKind::Skeleton, Matrix::Translation(0, 1, 0));
    scene.takes.push_back(StillTake("Run", bone, {0, 1, 0}));
    Register(c.stream, scene);
    zCAnimation animation;
    ASSERT_TRUE(ImportAnimation(c.stream, animation)) << c.stream << " " << c.bone;
    // Scaler gets no track, although it is a Null like Hand in the other scene: it stands above
    // the bone, not below one.
    ASSERT_EQ(animation.m_vAnimTracks.GetCount(), 1u);
    EXPECT_FLOAT_EQ(animation.m_vAnimTracks[0].m_vKeys[0].m_v3Position.m_fY, c.y) << c.stream << " " << c.bone;
  }
}

TEST_F(zFbxAnimationImportTest, ListFilesNameTheirModelBesideThem) {
  struct Case {
    const char* what;
    const char* list;  // null: no list file
    bool model;        // Walk.fbx exists
    bool result;
  };
  const Case cases[] = {
      {"a name without extension", "[FBX]\nFileName=Walk\n", true, true},
      {"no FileName", "[FBX]\nAnimName=Walk\n", true, false},
      {"no list file", nullptr, true, false},
      {"no model file", "[FBX]\nFileName=Walk\n", false, false},
      {"a name climbing out of the archive", "[FBX]\nFileName=..\\..\\x.fbx\n", true, false},
      {"an absolute name", "[FBX]\nFileName=/tmp/x.fbx\n", true, false},
  };
  for (const Case& c : cases) {
    // Clears what the previous case wrote; removing a file that does not exist is no error here.
    std::filesystem::remove(Ships("Anims/Walk.afbx"));
    std::filesystem::remove(Ships("Anims/Walk.fbx"));
    m_memory = zmodel::MemoryBackend();
    if (c.list) zWriteTestFile(Ships("Anims/Walk.afbx"), c.list);
    zSAnimScene s;
    s.scene.takes.push_back(StillTake("Idle", s.hips, {0, 0, 0}));
    s.scene.takes.push_back(StillTake("Walk", s.hips, {0, 0, 0}));
    // Register runs as part of this call, so without a model both the file on disk and the scene
    // in the back-end are missing.
    if (c.model) zWriteTestFile(Register("Anims\\Walk.fbx", s.scene), "model");
    // The file the climbing name leads to does exist, on disk and in the back-end. The import
    // therefore has to fail because of the name, not for want of a file.
    zWriteTestFile(m_dir / "x.fbx", "model");
    Register("..\\x.fbx", s.scene);
    // Starts after the set-up, so only what the import logs is counted.
    zCLogCapture log;
    zCAnimation animation;
    EXPECT_EQ(ImportAnimation("Anims\\Walk.afbx", animation), c.result) << c.what;
    const std::string written = log.Written();
    // A refused list is reported in exactly one line, and a good one logs nothing.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), c.result ? 0 : 1) << c.what << ": " << written;
    EXPECT_EQ(animation.m_vAnimTracks.IsEmpty(), !c.result) << c.what;
  }
}

TEST_F(zFbxAnimationImportTest, SourcesWithoutUsableTakesAnswerTrueWithNoTracks) {
  struct Case {
    const char* what;
    std::vector<zmodel::Take> takes;
    size_t lines;
  };
  // Stops at -1 second, before its start at 0. The node is given by number because the scene it
  // goes into is only built inside the loop.
  zmodel::Take reversed = MovingTake("Back", 1, 0.0, -1.0);
  zmodel::Take empty;
  empty.name = "Empty";
  empty.stop = kSecond;
  const Case cases[] = {
      {"no takes", {}, 0},
      {"a take without layers", {empty}, 0},
      {"a take stopping before it starts", {reversed}, 1},
  };
  for (const Case& c : cases) {
    m_memory = zmodel::MemoryBackend();
    zSAnimScene s;
    s.scene.takes = c.takes;
    Register("Anims\\Walk.fbx", s.scene);
    zCLogCapture log;
    zCAnimation animation;
    // A readable source with nothing to sample counts as success. Only the reversed range is worth
    // a log line, so callers have to look at the tracks, not at the result, to learn whether there
    // is any animation.
    EXPECT_TRUE(ImportAnimation("Anims\\Walk.fbx", animation)) << c.what;
    EXPECT_TRUE(animation.m_vAnimTracks.IsEmpty()) << c.what;
    const std::string written = log.Written();
    EXPECT_EQ(size_t(std::count(written.begin(), written.end(), '\n')), c.lines) << c.what << ": " << written;
  }
}

TEST_F(zFbxAnimationImportTest, AnAnimationSetGetsOneEntryPerTakeWithKeys) {
  zSAnimScene s;
  zmodel::Take empty;
  empty.name = "Empty";
  // The take without channels sits in the middle: it must be skipped without leaving a gap, so
  // "Run" becomes entry 1.
  s.scene.takes = {MovingTake("Walk", s.hips, 0, 1), empty, StillTake("Run", s.hips, {0, 0, 0})};
  Register("Anims\\Moves.fbx", s.scene);
  zCAnimSet set;
  zCFbxImporter importer;
  ASSERT_TRUE(importer.Import(Ref("Anims\\Moves.fbx"), zCAnimSet::GetStaticMetaClass(), &set));
  ASSERT_EQ(set.m_vAnimations.GetCount(), 2u);
  const char* names[2] = {"Walk", "Run"};
  for (zUInt32 i = 0; i < 2; ++i) {
    EXPECT_STREQ(set.m_vAnimations[i].m_sName.GetText(), names[i]);
    const zCAnimation* animation = set.m_vAnimations[i].GetAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_STREQ(animation->m_sName.GetText(), names[i]);
    // Both Hips and Hand get a track, though each take has a channel for Hips alone.
    EXPECT_EQ(animation->m_vAnimTracks.GetCount(), 2u) << names[i];
  }
}

TEST_F(zFbxAnimationImportTest, AnAsciiFbxTakeGivesOneTrackFollowingTheNode) {
  ASSERT_TRUE(zWriteTestFbx(*zMakeTestAnimatedScene(), Ships("Anims/Walk.fbx"), {{"UnitScaleFactor", "100"}}));
  // Drops the in-memory back-end, so that the importer reads the file just written.
  zmodel::SetBackend(nullptr);
  zCAnimation animation;
  ASSERT_TRUE(ImportAnimation("Anims\\Walk.fbx", animation));
  EXPECT_STREQ(animation.m_sName.GetText(), "Walk");
  EXPECT_NEAR(animation.m_fDuration, 2.0f, 1e-3);
  ASSERT_EQ(animation.m_vAnimTracks.GetCount(), 1u);
  const zCAnimationTrack& track = animation.m_vAnimTracks[0];
  EXPECT_STREQ(track.m_sTrackName.GetText(), "Bone");
  // Guards the first and last keys used below, which should be two different ones.
  ASSERT_GE(track.m_vKeys.GetCount(), 2u);
  // A straight rise at a steady speed: the thinning keeps the ends.
  const zSBonePose& first = track.m_vKeys[0];
  const zSBonePose& last = track.m_vKeys[track.m_vKeys.GetCount() - 1];
  EXPECT_NEAR(first.m_v3Position.m_fY, 0.0f, 1e-3);
  EXPECT_NEAR(last.m_v3Position.m_fY, 100.0f, 1e-2);
  EXPECT_NEAR(track.m_vKeyTimes[track.m_vKeyTimes.GetCount() - 1], 2.0f, 1e-3);
  zSBonePose middle;
  // Half way through a steady rise from 0 to 100 over two seconds, so about 50. This holds however
  // many keys the thinning left in between.
  ASSERT_TRUE(track.Sample(1.0f, false, middle));
  EXPECT_NEAR(middle.m_v3Position.m_fY, 50.0f, 0.5);
}

TEST_F(zFbxAnimationImportTest, ATruncatedSourceFailsWithOneLine) {
  ASSERT_TRUE(zWriteTestFbx(*zMakeTestAnimatedScene(), Ships("Anims/Walk.fbx")));
  const std::string whole = zReadTestFile(Ships("Anims/Walk.fbx"));
  // Half of a valid file: it begins like a proper source and breaks off inside its data.
  zWriteTestFile(Ships("Anims/Walk.fbx"), whole.substr(0, whole.size() / 2));
  zmodel::SetBackend(nullptr);
  // Both kinds of target are tried on the same damaged file. The log capture lives inside the
  // loop, so each import has to account for its own single line.
  for (const bool set : {false, true}) {
    zCLogCapture log;
    zCAnimation animation;
    zCAnimSet animations;
    zCFbxImporter importer;
    const bool ok = set ? importer.Import(Ref("Anims\\Walk.fbx"), zCAnimSet::GetStaticMetaClass(), &animations)
                        : importer.Import(Ref("Anims\\Walk.fbx"), zCAnimation::GetStaticMetaClass(), &animation);
    EXPECT_FALSE(ok) << set;
    EXPECT_TRUE(animation.m_vAnimTracks.IsEmpty());
    EXPECT_TRUE(animations.m_vAnimations.IsEmpty());
    const std::string written = log.Written();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  }
}

}  // namespace
