/*
 * Tests the skeleton: the evaluation order derived from parent indices, the turning of poses into
 * model-space matrices, the drawing of bones as lines, and saving to and loading from cache bytes.
 * Bones are added with a parent index and a bind matrix, and Rebuild then works out the order that
 * evaluation follows. Tests that load bytes call BuildSkeletonRegistry first, so that the types in
 * them are known. The helpers at the top build a skeleton, turn it into bytes and load bytes while
 * catching the error output.
 */
#include "engine/scene3d/zSkeleton.h"

#include "common/files/zResourceImporter.h"
#include "common/math/zColor.h"
#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Called by several tests in one process: the manager attribute is added only when
// zBuildTestRegistry answers true. The rows are static, so they outlive the call.
void BuildSkeletonRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zCVec3),
      Z_META_ANNOUNCE(zCMatrix4),      Z_META_ANNOUNCE(zCBox3),        Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCBone),         Z_META_ANNOUNCE(zCSkeleton),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetSkeletonManager());
}

// Bones by name and parent index (-1 for a root), at bind positions, rebuilt.
struct SkeletonBoneSpec {
  const char* name;
  zInt32 parent;
  zCVec3 position;
};

void FillSkeleton(zCSkeleton& skeleton, std::initializer_list<SkeletonBoneSpec> bones) {
  for (const SkeletonBoneSpec& b : bones) {
    zCBone& bone = skeleton.AddBone(zCStringView::FromSz(b.name));
    // The cast turns -1 into the largest zUInt32, which the skeleton takes as having no parent.
    bone.m_uParentId = zUInt32(b.parent);
    // Row 3 of the matrix is its translation, so the bind pose is a pure offset without rotation.
    bone.m_mBind.SetRow(3, b.position);
  }
  skeleton.Rebuild();
}

// The skeleton as a cache file's bytes, as the geometry's file carries it.
std::string SaveSkeletonCache(zCSkeleton& skeleton) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  EXPECT_TRUE(saver.Open(stream) && zSerializeCacheRoot(saver, &skeleton));
  saver.CloseFile();
  // Copies the bytes, because the stream that owns them ends with this function.
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// Loads the bytes and answers the error output.
bool LoadSkeletonCache(zCSkeleton& skeleton, const std::string& bytes, std::string& errors) {
  testing::internal::CaptureStderr();
  // The result is kept until the capture has ended: gtest allows one stderr capture at a time, so
  // leaving early would break the next call.
  const bool ok = zLoadCookedBytes(skeleton, bytes.data(), zUInt32(bytes.size()), "ship.zgeo"_zl);
  errors = testing::internal::GetCapturedStderr();
  return ok;
}

int CountErrorLines(const std::string& text) {
  int n = 0;
  // Counts the marker and not line ends, so two errors on one line would count as two.
  for (zSize at = text.find("Error:"); at != std::string::npos; at = text.find("Error:", at + 1)) ++n;
  return n;
}

zSBonePose Pose(const zCVec3& position, const zCQuaternion& rotation = zCQuaternion::Identity) {
  zSBonePose pose;
  pose.m_oRotation = rotation;
  pose.m_v3Position = position;
  return pose;
}

void ExpectNear(const zCVec3& a, const zCVec3& b) {
  EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f);
  EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f);
}

}  // namespace

TEST(zCSkeleton, ParentsComeFirstAndSiblingsBeforeTheirChildren) {
  zCSkeleton skeleton;
  // A (0) and C (2) are the roots and come first as a run of siblings; then B (1), the child of A,
  // then D (3), the child of B.
  FillSkeleton(skeleton, {{"A", -1, {}}, {"B", 0, {}}, {"C", -1, {}}, {"D", 1, {}}});
  const zCTArray<zUInt32>& order = skeleton.m_vOrder;
  EXPECT_EQ(std::vector<zUInt32>(order.begin(), order.end()), (std::vector<zUInt32>{0, 2, 1, 3}));
  // Depth first over runs of siblings: X's child Y comes before Z, the child of the second root.
  zCSkeleton deeper;
  FillSkeleton(deeper, {{"R1", -1, {}}, {"R2", -1, {}}, {"X", 0, {}}, {"Z", 1, {}}, {"Y", 2, {}}});
  const zCTArray<zUInt32>& o = deeper.m_vOrder;
  // Roots 0 and 1, then X (2) under R1 and at once its child Y (4); Z (3) under R2 comes last.
  EXPECT_EQ(std::vector<zUInt32>(o.begin(), o.end()), (std::vector<zUInt32>{0, 1, 2, 4, 3}));

  EXPECT_EQ(skeleton.FindBoneIndex("C"_zl), 2);
  EXPECT_EQ(skeleton.FindBoneIndex(""_zl), -1);
  zCSkeleton hip;
  FillSkeleton(hip, {{"Hip", -1, {}}});
  EXPECT_EQ(hip.FindBoneIndex("hip"_zl), -1) << "letter case counts";
  EXPECT_EQ(hip.FindBoneIndex("Hip"_zl), 0);
}

TEST(zCSkeleton, RebuildRefusesParentsOutOfRangeAndCycles) {
  struct Case {
    const char* what;
    std::vector<zInt32> parents;
    bool ok;
  };
  // With three bones, index 3 is the first one out of range. In the last row bone 0 is a proper
  // root, so the check must also notice bones that no root leads to.
  const Case cases[] = {
      {"well formed", {-1, 0, 1}, true},
      {"parent index equal to the count", {-1, 3, 0}, false},
      {"two-bone cycle", {1, 0}, false},
      {"own parent", {-1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCSkeleton skeleton;
    for (zInt32 parent : c.parents) skeleton.AddBone("b"_zl).m_uParentId = zUInt32(parent);
    EXPECT_EQ(skeleton.Rebuild(), c.ok);
    // The order is all or nothing: a refused skeleton is left with an empty one, not with the part
    // that could be sorted.
    EXPECT_EQ(skeleton.m_vOrder.GetCount(), c.ok ? c.parents.size() : 0u);
  }
}

TEST(zCSkeleton, PosesBecomeModelSpaceMatricesLocalTimesParent) {
  zCSkeleton skeleton;
  FillSkeleton(skeleton, {{"root", -1, {}}, {"child", 0, {}}, {"grandchild", 1, {}}});
  zSBonePosePair pose;
  // Positions are relative to the parent: (0, 2, 0), (0, 1, 0) and (1, 0, 0) add up to (0, 3, 0)
  // for the child and (1, 3, 0) for the grandchild.
  pose.m_vBonePoses.Append(Pose(zCVec3(0.0f, 2.0f, 0.0f)));
  pose.m_vBonePoses.Append(Pose(zCVec3(0.0f, 1.0f, 0.0f)));
  pose.m_vBonePoses.Append(Pose(zCVec3(1.0f, 0.0f, 0.0f)));
  pose.m_oRootDelta = Pose(zCVec3(5.0f, 0.0f, 0.0f));
  zSBoneMatrices out;
  out.Init();
  skeleton.ComputeBoneMatrices(pose, out);
  ASSERT_EQ(out.m_vMatrices.GetCount(), 3u);
  EXPECT_EQ(out.m_vMatrices[1].GetTranslation(), zCVec3(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(out.m_vMatrices[2].GetTranslation(), zCVec3(1.0f, 3.0f, 0.0f));
  // The root delta goes to its own matrix and is not mixed into the bones, whose x would otherwise
  // be 5 larger.
  EXPECT_EQ(out.m_mRoot.GetTranslation(), zCVec3(5.0f, 0.0f, 0.0f));

  // The child turned a quarter about Z carries the grandchild's x onto y.
  const zFloat h = std::sqrt(0.5f);
  pose.m_vBonePoses[1].m_oRotation.m_fZ = h;
  pose.m_vBonePoses[1].m_oRotation.m_fW = h;
  skeleton.ComputeBoneMatrices(pose, out);
  // The offset (1, 0, 0) turns into (0, 1, 0) and is added to the child's (0, 3, 0). The bounds
  // then span the three bone origins, y 2 to 4.
  ExpectNear(out.m_vMatrices[2].GetTranslation(), zCVec3(0.0f, 4.0f, 0.0f));
  ExpectNear(out.m_oBounds.m_v3Min, zCVec3(0.0f, 2.0f, 0.0f));
  ExpectNear(out.m_oBounds.m_v3Max, zCVec3(0.0f, 4.0f, 0.0f));
  EXPECT_EQ(out.m_vMatrices[2][15], 1.0f);

  // A pose of the wrong size frees the matrices and keeps the bounds and the root matrix.
  const zCBox3 bounds = out.m_oBounds;
  for (zUInt32 size : {2u, 0u}) {
    pose.m_vBonePoses.Resize(size);
    skeleton.ComputeBoneMatrices(pose, out);
    EXPECT_EQ(out.m_vMatrices.GetCount(), 0u);
    EXPECT_EQ(out.m_oBounds, bounds);
    EXPECT_EQ(out.m_mRoot.GetTranslation(), zCVec3(5.0f, 0.0f, 0.0f));
  }

  // Everything at the origin: the bounds are the single point.
  pose.m_vBonePoses.Resize(3);
  for (zSBonePose& p : pose.m_vBonePoses) p = Pose(zCVec3());
  // The root delta is still (5, 0, 0), so a single point at the origin also shows that the bounds
  // leave it out.
  skeleton.ComputeBoneMatrices(pose, out);
  EXPECT_EQ(out.m_oBounds, zCBox3(zCVec3()));
}

TEST(zCSkeleton, DrawingAPoseGivesOneLinePerBoneFromTheRootsAtTheOrigin) {
  zCSkeleton skeleton;
  // Bind positions are in model space: arm's line starts at its parent's (0, 1, 0), while the two
  // roots start at the origin.
  FillSkeleton(skeleton, {{"root", -1, zCVec3(0.0f, 1.0f, 0.0f)}, {"arm", 0, zCVec3(1.0f, 1.0f, 0.0f)},
                          {"other root", -1, zCVec3(0.0f, 0.0f, 2.0f)}});
  zSBoneMatrices bind;
  skeleton.CopyBindMatrices(bind);
  zCRecordingDrawer drawer;
  skeleton.DrawPose(zCMatrix4::Identity, drawer, bind.m_vMatrices, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  ASSERT_EQ(drawer.Count("LineColoured"), 3u);
  std::vector<zCVec3> starts;
  for (const auto& call : drawer.calls)
    if (call.op == "LineColoured") starts.push_back(call.points[0]);
  EXPECT_EQ(starts, (std::vector<zCVec3>{zCVec3(), zCVec3(0.0f, 1.0f, 0.0f), zCVec3()}));

  // A bone whose parent has no matrix ends the drawing.
  bind.m_vMatrices.Resize(1);
  zCSkeleton reversed;
  // hand is bone 0 and has a matrix, but its parent is bone 1 and the array was cut to one entry.
  FillSkeleton(reversed, {{"hand", 1, {}}, {"root", -1, {}}});
  zCRecordingDrawer cut;
  reversed.DrawPose(zCMatrix4::Identity, cut, bind.m_vMatrices, zCColor());
  EXPECT_EQ(cut.Count("LineColoured"), 0u);
}

TEST(zCSkeleton, SavedBonesLoadBackWithTheirOrder) {
  BuildSkeletonRegistry();
  zCSkeleton source;
  FillSkeleton(source, {{"hip", -1, zCVec3(0.0f, 1.0f, 0.0f)}, {"leg", 0, zCVec3(0.0f, 0.5f, 0.0f)}});
  source.GetBone(1).m_sSkinId = "skin_leg"_zl;
  source.GetBone(1).m_mSkinOffset.SetRow(3, zCVec3(0.0f, -0.5f, 0.0f));
  source.GetBone(1).m_mLocalBind.SetRow(3, zCVec3(0.0f, -0.5f, 0.0f));
  zCSkeleton loaded;
  std::string errors;
  ASSERT_TRUE(LoadSkeletonCache(loaded, SaveSkeletonCache(source), errors)) << errors;
  ASSERT_EQ(loaded.GetBoneCount(), 2u);
  for (zUInt32 i = 0; i < 2; ++i) {
    const zCBone& a = source.GetBone(i);
    const zCBone& b = loaded.GetBone(i);
    EXPECT_TRUE(a.m_sName.Equals(b.m_sName));
    EXPECT_TRUE(a.m_sSkinId.Equals(b.m_sSkinId));
    EXPECT_EQ(a.m_mSkinOffset, b.m_mSkinOffset);
    EXPECT_EQ(a.m_mBind, b.m_mBind);
    EXPECT_EQ(a.m_mLocalBind, b.m_mLocalBind);
    EXPECT_EQ(a.m_uParentId, b.m_uParentId);
    // The back pointer must name the skeleton loaded into, not the one that was saved.
    EXPECT_EQ(b.m_pSkeleton, &loaded);
  }
  EXPECT_EQ(loaded.m_vOrder.GetCount(), 2u);
  // The box around the bind positions (0, 1, 0) and (0, 0.5, 0): y 0.5 to 1 and no extent in x and
  // z.
  EXPECT_EQ(loaded.m_oBindBox, zCBox3(0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f));

  // A file from before the box was stored gets it from the bones: the older writer stored minor 0
  // and no box (the six floats taken out of a save).
  source.m_oBindBox = zCBox3(-9.0f, -9.0f, -9.0f, 9.0f, 9.0f, 9.0f);
  zCMetaClass* meta = zCSkeleton::GetStaticMetaClass();
  // The meta class is shared by the whole process, so the version is put back right after this one
  // save.
  meta->SetVersion(1, 0);
  std::string old = SaveSkeletonCache(source);
  meta->SetVersion(1, 1);
  const zFloat minusNine = -9.0f;
  const zSize box = old.find(std::string(reinterpret_cast<const char*>(&minusNine), sizeof(zFloat)));
  ASSERT_NE(box, std::string::npos);
  // The search found the first of the three minimum values; the box is six floats in a row from
  // there.
  old.erase(box, 6 * sizeof(zFloat));
  zCSkeleton fromOld;
  ASSERT_TRUE(LoadSkeletonCache(fromOld, old, errors)) << errors;
  EXPECT_EQ(fromOld.m_oBindBox, zCBox3(0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f));
  zCSkeleton fromNew;
  ASSERT_TRUE(LoadSkeletonCache(fromNew, SaveSkeletonCache(source), errors));
  EXPECT_EQ(fromNew.m_oBindBox, source.m_oBindBox) << "a stored box is kept";
}

TEST(zCSkeleton, DamagedFilesAreRefusedWithOneErrorLine) {
  BuildSkeletonRegistry();
  auto withParents = [](std::vector<zInt32> parents) {
    zCSkeleton skeleton;
    // Rebuild is left out on purpose: the bad parents have to reach the file, so that the load is
    // what refuses them.
    for (zInt32 parent : parents) skeleton.AddBone("b"_zl).m_uParentId = zUInt32(parent);
    return SaveSkeletonCache(skeleton);
  };
  const std::string good = withParents({-1, 0, 1});

  // The bone count word: where a save of one bone first differs from a save of none.
  const std::string none = withParents({});
  const std::string one = withParents({-1});
  zSize at = 0;
  while (at < none.size() && none[at] == one[at]) ++at;
  // Makes sure the right word was found: a count of 1, low byte first. The length is passed
  // because the zero bytes would end a plain string.
  ASSERT_EQ(one.substr(at, 4), std::string("\x01\x00\x00\x00", 4));
  std::string huge = good;
  // This is 2147483647, far more bones than the bytes can hold.
  huge.replace(at, 4, std::string("\xFF\xFF\xFF\x7F", 4));

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"parent index equal to the bone count", withParents({-1, 3, 0})},
      {"two-bone cycle", withParents({1, 0})},
      {"truncated", good.substr(0, good.size() - 20)},
      {"huge bone count", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCSkeleton skeleton;
    std::string errors;
    EXPECT_FALSE(LoadSkeletonCache(skeleton, c.bytes, errors));
    EXPECT_EQ(CountErrorLines(errors), 1) << errors;
    EXPECT_NE(errors.find("ship.zgeo"), std::string::npos) << errors;
    // No bones may remain from a load that failed part of the way.
    EXPECT_EQ(skeleton.GetBoneCount(), 0u);
  }
}

TEST(zCSkeleton, AChainOfAHundredThousandBonesLoadsAndEvaluates) {
  BuildSkeletonRegistry();
  constexpr zUInt32 kCount = 100000;
  zCSkeleton chain;
  // One chain with each bone under the one before it: code that recursed once per bone would go
  // 100000 calls deep.
  for (zUInt32 i = 0; i < kCount; ++i) chain.AddBone("b"_zl).m_uParentId = i == 0 ? zCBone::kNoParent : i - 1;
  ASSERT_TRUE(chain.Rebuild());
  zCSkeleton loaded;
  std::string errors;
  ASSERT_TRUE(LoadSkeletonCache(loaded, SaveSkeletonCache(chain), errors)) << errors;
  ASSERT_EQ(loaded.m_vOrder.GetCount(), kCount);
  // In a single chain the order equals the index order, so the last bone comes last.
  EXPECT_EQ(loaded.m_vOrder[kCount - 1], kCount - 1);
}
