// The animated graphic object: its updater membership, skin maps, box and frame step.

#include "engine/particles/zAnimGraphic3dObject.h"

#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/scene3d/zSceneGraph.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// A geometry of one mesh over a two-bone skeleton ("root" at the origin, "tip" 1 up), all held
// by the fixture; the objects under test go before them.
class AnimGraphicObjects : public ::testing::Test {
 protected:
  // Wires the scene, skeleton, mesh and geometry together by hand. The handles point at members of
  // the fixture, so TearDown has to let go of them.
  void SetUp() override {
    // Objects register in the list that this pointer names. A node outside a scene with such a
    // list registers nothing, as the end of the first case shows.
    m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
    zCBone& root = m_oSkeleton.AddBone("root"_zl);
    root.m_sSkinId = "skin_root"_zl;
    zCBone& tip = m_oSkeleton.AddBone("tip"_zl);
    tip.m_sSkinId = "skin_tip"_zl;
    tip.m_uParentId = 0;
    // Row 3 of the matrix is the translation, so the tip is bound one unit above the root.
    tip.m_mBind.SetRow(3, zCVec3(0.0f, 1.0f, 0.0f));
    // The local binds are computed from the bind matrices and parent ids, so both bones must be
    // complete before this loop.
    for (zUInt32 i = 0; i < 2; ++i) m_oSkeleton.ComputeLocalBind(i);
    m_oSkeleton.Rebuild();
    m_oGeometry.m_hSkeleton = &m_oSkeleton;
    m_oGeometry.m_vMeshes.AppendDefault() = &m_oMesh;
    m_oMesh.m_hMeshBuffer = &m_oBuffer;
    m_oGeometry.m_oBox = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    m_rGeometry.GetHandle() = &m_oGeometry;
  }
  // The nodes go first, and their objects with them, while the geometry they use is still there.
  // The handles are then released by hand before the members they point at are destroyed.
  void TearDown() override {
    while (m_oScene.m_oRoot.GetChildCount() != 0) delete m_oScene.m_oRoot.GetChild(0);
    m_rGeometry.Release();
    m_oGeometry.m_vMeshes.Clear();
    m_oGeometry.m_hSkeleton.Release();
    m_oMesh.m_hMeshBuffer.Release();
  }

  // A new object with the geometry on a new node under the root.
  zCAnimGraphic3dObject* Attached() {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&m_oScene.m_oRoot);
    auto* object = new zCAnimGraphic3dObject();
    // The geometry is added before the object joins the node, so it already has its skeleton and
    // skin maps when it enters the scene.
    object->AddGeometry(m_rGeometry);
    node->AddObject(object);
    return object;
  }
  // Gives null when the scene holds no updater with this class id and priority, which is how a
  // case sees that the updater has gone.
  const zIFrameUpdater* Updater() const {
    return m_oScene.m_oUpdaters.FindByIdAndPriority(zCAnimGraphic3dObject::kClassId, -19000);
  }

  zCSkeleton m_oSkeleton;
  zCMeshBuffer m_oBuffer;
  zCMesh m_oMesh;
  zCGeometry m_oGeometry;
  zCTResourceRef<zCGeometry> m_rGeometry;
  // Declared last and so destroyed first, before the geometry and skeleton above it.
  zCSceneGraph m_oScene;
};

TEST_F(AnimGraphicObjects, AttachedObjectsShareOneUpdaterPerSceneUntilTheLastLeaves) {
  zCAnimGraphic3dObject* first = Attached();
  zCAnimGraphic3dObject* second = Attached();
  EXPECT_TRUE(first->IsRegistered());
  ASSERT_EQ(m_oScene.m_oUpdaters.GetCount(), 1u);
  ASSERT_NE(Updater(), nullptr);
  EXPECT_EQ(static_cast<const zCAnimGraphic3dObjectUpdater*>(Updater())->GetObjects().GetCount(), 2u);

  // External matrices take the object out; attaching it again brings it back.
  zSBoneMatrices external;
  second->SetExternalBoneMatrices(&external);
  EXPECT_FALSE(second->IsRegistered());
  // Kept in a local because the node is needed again while the object is off it.
  zI3dGraphNode* node = second->m_pNode;
  node->RemoveObject(second);
  node->AddObject(second);
  EXPECT_TRUE(second->IsRegistered());

  // Deleting the node takes its object along. The second object is still registered, so the shared
  // updater has to stay.
  delete first->m_pNode;
  ASSERT_NE(Updater(), nullptr);
  node->RemoveObject(second);
  EXPECT_EQ(Updater(), nullptr) << "the last object's leaving removes the updater";
  EXPECT_TRUE(m_oScene.m_oUpdaters.IsEmpty());
  // Once removed from its node the object belongs to the caller, so it is deleted here.
  delete second;

  // A node outside any scene's list registers nowhere.
  zCBasic3dGraphNode loose;
  auto* object = new zCAnimGraphic3dObject();
  loose.AddObject(object);
  EXPECT_FALSE(object->IsRegistered());
}

TEST_F(AnimGraphicObjects, SkinBonesMapByTheirSkinIdsAndTheLastNameWins) {
  // The mesh's own bone order is tip, an unknown name, root, tip again. It differs from the
  // skeleton's order on purpose, so that a map which merely copied indices would fail.
  m_oBuffer.m_oTriMesh.m_asBoneNames.Append(zCString("skin_tip"_zl));
  m_oBuffer.m_oTriMesh.m_asBoneNames.Append(zCString("nobody"_zl));
  m_oBuffer.m_oTriMesh.m_asBoneNames.Append(zCString("skin_root"_zl));
  m_oBuffer.m_oTriMesh.m_asBoneNames.Append(zCString("skin_tip"_zl));
  m_oBuffer.m_fMaxDistanceBoneToVx = 0.25f;
  zCAnimGraphic3dObject object;
  object.AddGeometry(m_rGeometry);
  EXPECT_EQ(object.GetSkeleton(), &m_oSkeleton);
  EXPECT_EQ(object.m_fSkinningRadius, 0.25f);
  ASSERT_EQ(object.m_vSkinMaps.GetCount(), 1u);
  const zSSkinMap& map = object.m_vSkinMaps[0];
  const zUInt32 none = zSSkinMap::kNone;
  // Read by mesh bone: 0 is the tip (1), 1 matches no skeleton bone, 2 is the root (0) and 3 is
  // the tip again (1).
  EXPECT_EQ(std::vector<zUInt32>(map.m_vSkinToSkeleton.begin(), map.m_vSkinToSkeleton.end()),
            (std::vector<zUInt32>{1, none, 0, 1}));
  // Read by skeleton bone: the root is mesh bone 2. The tip is named by mesh bones 0 and 3, and
  // the later one is kept.
  EXPECT_EQ(std::vector<zUInt32>(map.m_vSkeletonToSkin.begin(), map.m_vSkeletonToSkin.end()),
            (std::vector<zUInt32>{2, 3}));
  // The bind pose until something plays.
  ASSERT_EQ(object.GetBoneMatrices().m_vMatrices.GetCount(), 2u);
  // The matrices hold the bind pose as soon as the geometry is added, with no step of the scene.
  EXPECT_EQ(object.GetBoneMatrices().m_vMatrices[1].GetTranslation(), zCVec3(0.0f, 1.0f, 0.0f));

  object.RemoveGeometry(m_rGeometry);
  EXPECT_EQ(object.GetSkeleton(), nullptr) << "no geometry left, no skeleton";
  EXPECT_TRUE(object.m_vSkinMaps.IsEmpty());
}

TEST_F(AnimGraphicObjects, TheBoxComesFromTheBoneBounds) {
  // The first row grows each side by 0.5, so y from 0 to 2 becomes -0.5 to 2.5. In the second row
  // the geometry's box is 2 wide, so x from 0 to 1 becomes -2 to 3. The third takes the geometry's
  // box as it is, without widening.
  const struct {
    const char* what;
    zFloat radius;
    zCBox3 bones;
    zCBox3 expected;
  } cases[] = {
      {"widened by the skinning radius", 0.5f, zCBox3(-1.0f, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f),
       zCBox3(-1.5f, -0.5f, -0.5f, 1.5f, 2.5f, 0.5f)},
      {"without one, by the geometry's largest extent", 0.0f, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f),
       zCBox3(-2.0f, -2.0f, -2.0f, 3.0f, 3.0f, 2.0f)},
      {"no bone positions: the geometry's box", 0.0f, zCBox3::Empty, zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Attached, because the object takes over the radius when the geometry is added.
    m_oBuffer.m_fMaxDistanceBoneToVx = c.radius;
    zCAnimGraphic3dObject* object = Attached();
    zSBoneMatrices external;
    external.m_oBounds = c.bones;
    object->SetExternalBoneMatrices(&external);
    EXPECT_EQ(object->m_oBox, c.expected);
    // The object's own box changes at once, but the node's local box is compared only after this
    // update of the transforms.
    m_oScene.m_oRoot.UpdateTransforms(false);
    EXPECT_EQ(object->m_pNode->m_oLocalBox, c.expected);
    // Each pass removes its node, so no object is left pointing at this pass's external matrices.
    delete object->m_pNode;
  }
}

// One second moving the root from the origin to x = 2.
void MoveRootAlongX(zCAnimation& animation) {
  // Only the root gets a track. The tip keeps its bind offset from the root and moves along with
  // it.
  zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
  track.m_sTrackName = "root"_zl;
  track.m_vKeyTimes.Append(0.0f);
  track.m_vKeyTimes.Append(1.0f);
  track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(0.0f, 0.0f, 0.0f)});
  track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(2.0f, 0.0f, 0.0f)});
  animation.m_fDuration = 1.0f;
}

TEST_F(AnimGraphicObjects, TheSceneStepPlaysTheAnimationAndAPauseKeepsThePose) {
  zCAnimation animation;
  MoveRootAlongX(animation);

  zCAnimGraphic3dObject* object = Attached();
  const zSTimePair paused{0.0f, 0.0f}, half{0.5f, 0.5f};
  // Nothing playing: the bind pose, whatever was shown before.
  m_oScene.Update(&half);
  EXPECT_EQ(object->GetBoneMatrices().m_vMatrices[1].GetTranslation(), zCVec3(0.0f, 1.0f, 0.0f));

  object->Play(&animation, false);
  // Half of the one-second move from 0 to 2 puts the root at x = 1.
  m_oScene.Update(&half);
  // A reference to the object's own array, so the checks below read the new pose after each update
  // without fetching it again.
  const zCTArray<zCMatrix4>& bones = object->GetBoneMatrices().m_vMatrices;
  ASSERT_EQ(bones.GetCount(), 2u);
  EXPECT_NEAR(bones[0].GetTranslation().m_fX, 1.0f, 1e-5f);
  EXPECT_NEAR(bones[1].GetTranslation().m_fX, 1.0f, 1e-5f) << "the child follows its root";
  const zCBox3 box = object->m_oBox;
  m_oScene.Update(&paused);
  EXPECT_NEAR(bones[0].GetTranslation().m_fX, 1.0f, 1e-5f) << "a paused scene keeps the pose";
  EXPECT_EQ(object->m_oBox, box);
  m_oScene.Update(&half);
  // The pause added no time, so the second half second ends exactly on the last key, at x = 2.
  EXPECT_NEAR(bones[0].GetTranslation().m_fX, 2.0f, 1e-5f);

  // The draw records carry the pose.
  m_oBuffer.m_oTriMesh.m_asBoneNames.Append(zCString("skin_root"_zl));
  m_oBuffer.m_oTriMesh.m_aVertices.Append(zSVertex());
  // The bone name was added to the mesh after the object had built its maps. Removing the geometry
  // and adding it again builds them anew.
  object->RemoveGeometry(m_rGeometry);
  object->AddGeometry(m_rGeometry);
  // Stores a copy of each submitted record and accepts it. The records point into the object, so
  // they are checked before its node is deleted.
  struct RecordingLayer : zCViewRenderLayer {
    bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
      m_vItems.push_back(item);
      return true;
    }
    std::vector<zSRenderItem> m_vItems;
  } layer;
  object->SubmitTo(layer, *object->m_pNode);
  ASSERT_EQ(layer.m_vItems.size(), 1u);
  EXPECT_EQ(layer.m_vItems[0].m_pSkeleton, &m_oSkeleton);
  EXPECT_EQ(layer.m_vItems[0].m_pBoneMatrices, &object->GetBoneMatrices().m_vMatrices);
  ASSERT_NE(layer.m_vItems[0].m_pBoneIndices, nullptr);
  // Mesh bone 0 is "skin_root", which is bone 0 of the skeleton.
  EXPECT_EQ((*layer.m_vItems[0].m_pBoneIndices)[0], 0u);
  delete object->m_pNode;
}

TEST_F(AnimGraphicObjects, AnOwnerSteppedObjectLeavesTheSceneAndTurnsBonesBeforeTheSkinning) {
  zCAnimation animation;
  MoveRootAlongX(animation);

  zCAnimGraphic3dObject* object = Attached();
  // From here on the owner has to call AdvancePose, change the working pose if it wants to, and
  // then call SkinPose. The matrices that are drawn come from that last call.
  object->SetSteppedByOwner(true);
  EXPECT_FALSE(object->IsRegistered());
  zI3dGraphNode* node = object->m_pNode;
  node->RemoveObject(object);
  node->AddObject(object);
  EXPECT_FALSE(object->IsRegistered()) << "attaching again keeps an owner-stepped object out";

  const zSTimePair paused{0.0f, 0.0f}, half{0.5f, 0.5f};
  const zCTArray<zCMatrix4>& bones = object->GetBoneMatrices().m_vMatrices;
  // Nothing playing: the bind pose as local poses, which a turn of the root carries to the tip.
  ASSERT_TRUE(object->AdvancePose(&half));
  // The turn is made on the root's local pose, so it reaches the tip only when SkinPose combines
  // the bones. A quarter turn about z takes the tip from (0, 1, 0) to (-1, 0, 0).
  zTurnPoseBone(object->GetWorkingPose(), 0, zCVec3(0.0f, 0.0f, 1.0f), 1.5707964f);
  object->SkinPose();
  ASSERT_EQ(bones.GetCount(), 2u);
  EXPECT_NEAR(bones[1].GetTranslation().m_fX, -1.0f, 1e-5f) << "the tip, 1 up, turned a quarter about z";
  EXPECT_NEAR(bones[1].GetTranslation().m_fY, 0.0f, 1e-5f);

  object->Play(&animation, false);
  // The scene no longer moves it: only the owner's steps do.
  m_oScene.Update(&half);
  EXPECT_NEAR(bones[1].GetTranslation().m_fX, -1.0f, 1e-5f);
  EXPECT_FALSE(object->AdvancePose(&paused)) << "a pause advances nothing";
  // The working pose is filled again from the animation, so a turn lasts for one step and must be
  // repeated after each advance. The root is at x = 1 and not 2, which shows that the scene update
  // above did not move the animation's time on.
  ASSERT_TRUE(object->AdvancePose(&half));
  object->SkinPose();
  EXPECT_NEAR(bones[0].GetTranslation().m_fX, 1.0f, 1e-5f) << "the animation's pose";
  EXPECT_NEAR(bones[1].GetTranslation().m_fX, 1.0f, 1e-5f) << "the earlier turn gone";

  // Given back to the scene, the scene steps it again.
  object->SetSteppedByOwner(false);
  EXPECT_TRUE(object->IsRegistered());
  // Playback goes on from where the owner left it, at 0.5, and reaches the last key.
  m_oScene.Update(&half);
  EXPECT_NEAR(bones[0].GetTranslation().m_fX, 2.0f, 1e-5f);
  delete object->m_pNode;
}

TEST(AnimPoseTurns, ATurnComposesAfterTheBonesRotationAndSkipsBonesOutsideThePose) {
  zSBonePosePair pose;
  zResizeBonePoseArray(pose.m_vBonePoses, 2);
  // Bone 1 already a quarter turned about y (+z towards +x).
  pose.m_vBonePoses[1].m_oRotation = zCQuaternion::RotationY(1.5707964f);
  struct Case {
    zInt32 bone;
    zCVec3 axis;
    zFloat angle;
    zCVec3 expectedZ;  // where bone 1's z axis points after the turn
  };
  // The second row tells the two orders apart. Turning about z after the bone's rotation takes z
  // to x and then to y, while the other order would leave it at x.
  const Case cases[] = {
      {1, zCVec3(0, 1, 0), 1.5707964f, zCVec3(0, 0, -1)},  // two quarters about y: a half turn
      {1, zCVec3(0, 0, 1), 1.5707964f, zCVec3(0, 1, 0)},   // R first (z to x), then x to y about z
      {1, zCVec3(0, 1, 0), 0.0f, zCVec3(1, 0, 0)},         // no turn
      {2, zCVec3(0, 1, 0), 1.0f, zCVec3(1, 0, 0)},         // no such bone
      {-1, zCVec3(0, 1, 0), 1.0f, zCVec3(1, 0, 0)},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row, so turns do not add up from one row to the next.
    zSBonePosePair turned = pose;
    zTurnPoseBone(turned, c.bone, c.axis, c.angle);
    zCVec3 z;
    zCQuaternion::GetAxisZ(turned.m_vBonePoses[1].m_oRotation, z);
    EXPECT_NEAR(z.m_fX, c.expectedZ.m_fX, 1e-5f) << c.bone << " " << c.angle;
    EXPECT_NEAR(z.m_fY, c.expectedZ.m_fY, 1e-5f) << c.bone << " " << c.angle;
    EXPECT_NEAR(z.m_fZ, c.expectedZ.m_fZ, 1e-5f) << c.bone << " " << c.angle;
    // Bone 0 must stay untouched in every row, also when the index is out of range.
    EXPECT_EQ(turned.m_vBonePoses[0].m_oRotation, zCQuaternion::Identity);
  }
}

}  // namespace
