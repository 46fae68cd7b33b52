// The skin import: the skeleton a skinned mesh brings, the four influences per vertex, palettes and
// skinning margins. Scenes are built in memory, plus one ASCII FBX written through Assimp.
#include "common/core/zLogCapture.h"
#include "engine/render/zMeshBuffer.h"
#include "zFbxImportTest.h"
#include "zTestModels.h"

#include <algorithm>
#include <cmath>

namespace {

using zmodel::Matrix;
using zmodel::NodeKind;

// A scene with a skeleton root under the scene root and mesh nodes skinned to its bones.
struct zSSkinScene : zSTestScene {
  // The base part, with the scene and its root, is initialised before these members, so root is
  // already valid here. SkinMaterial is static and thus needs nothing of the object under
  // construction.
  int skeleton = scene.AddNode(root, "Skel", NodeKind::Skeleton, Matrix());
  int material = Material(SkinMaterial());

  static zmodel::Material SkinMaterial() {
    zmodel::Material m;
    m.name = "Skin";
    return m;
  }

  int Bone(int parent, const char* name, const Matrix& local = Matrix(), NodeKind kind = NodeKind::Skeleton) {
    return scene.AddNode(parent, name, kind, local);
  }
  // A cluster linking the node with its global transform as the link.
  static zmodel::Cluster Cluster(const zmodel::Scene& scene, int node, std::vector<int> indices,
                                 std::vector<double> weights) {
    zmodel::Cluster cluster;
    cluster.linkNode = node;
    // Copies the node's global matrix as it is at this moment. A negative node gives a cluster
    // that links no bone and has an identity link.
    cluster.transformLink = node >= 0 ? scene.nodes[size_t(node)].global : Matrix();
    cluster.indices = std::move(indices);
    cluster.weights = std::move(weights);
    return cluster;
  }
  // The mesh hangs under the scene root, not under the skeleton, so only its clusters tie it to
  // the bones. All meshes made here share one material, and the tests with two skins count on both
  // ending up in one buffer.
  int SkinnedMesh(const char* name, zmodel::Mesh mesh, std::vector<zmodel::Cluster> clusters) {
    mesh.skins.emplace_back().clusters = std::move(clusters);
    return MeshNode(root, name, std::move(mesh), {material});
  }
};

class zFbxSkinImportTest : public zFbxImportTest {
 protected:
  bool Import(const zmodel::Scene& scene, zCGeometry& geometry) {
    // The back-end is emptied in place, not replaced, because SetUp registered its address. That
    // lets a test import several scenes in a loop under the same file name.
    m_memory = zmodel::MemoryBackend();
    m_memory.Add(Ships("Body.fbx"), scene);
    zCFbxImporter importer;
    return importer.Import(Ref("Body.fbx"), zCGeometry::GetStaticMetaClass(), &geometry);
  }
  static const zCSkeleton& SkeletonOf(const zCGeometry& geometry) {
    // Needs a geometry that has a skeleton; where that is itself in question, the test asserts on
    // Peek first.
    return *static_cast<const zCSkeleton*>(geometry.GetSkeleton().Peek());
  }
  static zCMeshBuffer& BufferOf(const zCGeometry& geometry, zUInt32 mesh = 0) {
    return *zMeshBufferOf(zMeshOf(geometry.GetMesh(mesh))->m_hMeshBuffer);
  }
  // The vertex at the position (vertices keep their control point's position here).
  static const zSVertex* VertexAt(const zCGeometry& geometry, const zCVec3& at) {
    // Compares positions exactly, which works because the tests place their points at whole
    // numbers. The first match is returned, and null if no mesh has a vertex there.
    for (zUInt32 m = 0; m < geometry.GetMeshCount(); ++m)
      for (const zSVertex& v : BufferOf(geometry, m).m_oTriMesh.m_aVertices)
        if (v.m_v3Position == at) return &v;
    return nullptr;
  }
};

// Point 0 is weighted by five bones while a vertex has four slots. B0 to B3 fill the slots, then
// B4 arrives and pushes out B3, the lightest. Both weigh 0.05, so a newcomer that is merely as
// heavy still gets in.
TEST_F(zFbxSkinImportTest, AFifthInfluenceReplacesTheLightestAndSharesItsWeightOut) {
  zSSkinScene s;
  int bones[5];
  const char* names[5] = {"B0", "B1", "B2", "B3", "B4"};
  for (int i = 0; i < 5; ++i) bones[i] = s.Bone(s.skeleton, names[i]);
  const double weights[5] = {0.4, 0.3, 0.2, 0.05, 0.05};
  std::vector<zmodel::Cluster> clusters;
  for (int i = 0; i < 5; ++i) clusters.push_back(zSSkinScene::Cluster(s.scene, bones[i], {0}, {weights[i]}));
  // B3 also moves point 1 alone, so it stays in the palette after losing point 0.
  clusters[3].indices.push_back(1);
  clusters[3].weights.push_back(1.0);
  s.SkinnedMesh("Body", Triangle(), clusters);
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));

  const zSVertex* v = VertexAt(geometry, zCVec3(0, 0, 0));
  ASSERT_NE(v, nullptr);
  // B3's 0.05 is shared among the three slots that stay, at 0.333 each: 0.05 * 0.333 = 0.01665, so
  // 0.4 becomes 0.41665. The tolerance of 1e-6 is tight enough to tell this from an exact third,
  // 0.016667. The newcomer in the last slot keeps its own 0.05.
  const zFloat expected[4] = {0.41665f, 0.31665f, 0.21665f, 0.05f};
  // These are places in the palette. B4 is at 4, not 3, because B3 keeps its place through point
  // 1.
  const zUInt8 expectedBones[4] = {0, 1, 2, 4};
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_NEAR(v->m_aSkinWeights[slot], expected[slot], 1e-6) << slot;
    EXPECT_EQ(v->m_aSkinBones[slot], expectedBones[slot]) << slot;
  }
  // Point 2 is in no cluster, so its vertex must have zeros in all four slots.
  const zSVertex* untouched = VertexAt(geometry, zCVec3(0, 1, 0));
  ASSERT_NE(untouched, nullptr);
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(untouched->m_aSkinWeights[slot], 0.0f);
    EXPECT_EQ(untouched->m_aSkinBones[slot], 0);
  }
  // The palette names the bones in order of first use.
  const zCTArray<zCString>& palette = BufferOf(geometry).m_oTriMesh.m_asBoneNames;
  ASSERT_EQ(palette.GetCount(), 5u);
  for (zUInt32 i = 0; i < 5; ++i) EXPECT_STREQ(palette[i].GetText(), names[i]);
}

// Only Hand has a cluster, yet its ancestors Twist and Skel become bones too. They are appended
// while walking up from the bone, so a child stands before its parent and the root comes last.
TEST_F(zFbxSkinImportTest, EveryNodeUpToTheSkeletonRootBecomesABoneWithItsBinds) {
  zSSkinScene s;
  const int twist = s.Bone(s.skeleton, "Twist", Matrix::Translation(0, 1, 0), NodeKind::Null);
  const int hand = s.Bone(twist, "Hand", Matrix::Translation(0, 2, 0));
  s.SkinnedMesh("Body", Triangle(), {zSSkinScene::Cluster(s.scene, hand, {0, 1, 2}, {1, 1, 1})});
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  const zCSkeleton& skeleton = SkeletonOf(geometry);
  ASSERT_EQ(skeleton.GetBoneCount(), 3u);
  const char* order[3] = {"Hand", "Twist", "Skel"};
  for (zUInt32 i = 0; i < 3; ++i) {
    EXPECT_STREQ(skeleton.GetBone(i).m_sName.GetText(), order[i]);
    EXPECT_STREQ(skeleton.GetBone(i).m_sSkinId.GetText(), order[i]);
    EXPECT_EQ(skeleton.GetBone(i).m_pSkeleton, &skeleton);
  }
  EXPECT_EQ(skeleton.GetBone(0).m_uParentId, 1u);  // the null node between the bone and the root
  EXPECT_EQ(skeleton.GetBone(1).m_uParentId, 2u);
  EXPECT_EQ(skeleton.GetBone(2).m_uParentId, zCBone::kNoParent);  // the scene root holds no skeleton
  const zCBone& handBone = skeleton.GetBone(0);
  // Twist sits at y = 1 and Hand 2 above it, so Hand's bind is at 3 and its skin offset, the
  // inverse, at -3. The local bind is relative to the parent bone: 3 - 1 = 2.
  EXPECT_EQ(handBone.m_mBind.GetTranslation(), zCVec3(0, 3, 0));
  EXPECT_EQ(handBone.m_mSkinOffset.GetTranslation(), zCVec3(0, -3, 0));
  EXPECT_EQ(handBone.m_mLocalBind.GetTranslation(), zCVec3(0, 2, 0));
  EXPECT_FALSE(skeleton.m_vOrder.IsEmpty());  // rebuilt
  EXPECT_EQ(skeleton.m_bFlag, 0);
}

// The links are built scale first, then translation, so both keep (1, 2, 3) unscaled. The
// flattened one has a zero axis and therefore no inverse.
TEST_F(zFbxSkinImportTest, BindMatricesLoseUniformScaleAndSingularOnesAreTheirOwnInverse) {
  struct Case {
    const char* what;
    Matrix link;
    bool singular;
  };
  const Case cases[] = {
      {"scaled by 2", Matrix::Product(Matrix::Scale(2, 2, 2), Matrix::Translation(1, 2, 3)), false},
      {"flattened", Matrix::Product(Matrix::Scale(1, 0, 1), Matrix::Translation(1, 2, 3)), true},
  };
  for (const Case& c : cases) {
    zSSkinScene s;
    const int bone = s.Bone(s.skeleton, "Bone");
    zmodel::Cluster cluster = zSSkinScene::Cluster(s.scene, bone, {0}, {1});
    // Replaces the link the helper took from the node, so the bind under test comes from the
    // cluster and not from the node's own transform.
    cluster.transformLink = c.link;
    s.SkinnedMesh("Body", Triangle(), {cluster});
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
    const zCBone& b = SkeletonOf(geometry).GetBone(0);
    EXPECT_EQ(b.m_mBind.GetTranslation(), zCVec3(1, 2, 3)) << c.what;
    if (c.singular) {
      // With no inverse to be had, the offset is the bind matrix itself. The length checks below
      // are skipped because the flattened row has length 0.
      EXPECT_EQ(b.m_mSkinOffset, b.m_mBind) << c.what;
      continue;
    }
    const zCVec3 lengths = zCMatrix4::GetRowLengths(b.m_mBind);
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(lengths[row], 1.0f, 1e-6) << c.what;
    // Shows that the scale is removed before inverting: the inverse of the matrix with its factor
    // 2 left in would have the translation (-0.5, -1, -1.5).
    EXPECT_EQ(b.m_mSkinOffset.GetTranslation(), zCVec3(-1, -2, -3)) << c.what;
  }
}

// Both meshes bring a skeleton of their own, and the one imported later is kept whole: First is
// not merged into it and cannot be found.
TEST_F(zFbxSkinImportTest, TheLaterSkinnedMeshGivesTheSkeletonAndTheMarginIsTheWeightedDistance) {
  zSSkinScene s;
  const int first = s.Bone(s.skeleton, "First");
  const int second = s.Bone(s.skeleton, "Second");
  s.SkinnedMesh("A", Triangle(2), {zSSkinScene::Cluster(s.scene, first, {0}, {0.25})});
  // Point 0 lies at (2, 0, 0), 2.0 from the link's translation at the origin.
  s.SkinnedMesh("B", Triangle(2), {zSSkinScene::Cluster(s.scene, second, {0}, {0.5})});
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  const zCSkeleton& skeleton = SkeletonOf(geometry);
  EXPECT_EQ(skeleton.FindBoneIndex("Second"_zl), 0);
  EXPECT_EQ(skeleton.FindBoneIndex("First"_zl), -1);
  // The margin is weight times distance: 0.5 * 2.0 = 1.0 for mesh B. Mesh A gives only 0.25 * 2.0
  // = 0.5, and the plain distance would be 2.0.
  EXPECT_FLOAT_EQ(BufferOf(geometry).m_fMaxDistanceBoneToVx, 1.0f);
}

TEST_F(zFbxSkinImportTest, BuiltVerticesNameThroughThePaletteTheBonesTheirWeightsNamed) {
  struct Influence {
    zCVec3 at;
    const char* bone;
  };
  struct Case {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // Each fills a fresh scene.
    void (*build)(zSSkinScene&);
    std::vector<Influence> expected;  // the one bone moving each vertex
  };
  const Case cases[] = {
      // The palette holds all four names in skeleton order until the build drops B0 and B2.
      {"bones used out of skeleton order, two not at all",
       [](zSSkinScene& s) {
         // B0 and B2 have clusters without points, so they become bones but move nothing. Once
         // they are dropped, the palette has two names left, and a vertex still holding B3's old
         // place 3 would point beyond its end.
         const int b0 = s.Bone(s.skeleton, "B0"), b1 = s.Bone(s.skeleton, "B1");
         const int b2 = s.Bone(s.skeleton, "B2"), b3 = s.Bone(s.skeleton, "B3");
         s.SkinnedMesh("Body", Triangle(), {zSSkinScene::Cluster(s.scene, b0, {}, {}),
                                            zSSkinScene::Cluster(s.scene, b1, {2}, {1}),
                                            zSSkinScene::Cluster(s.scene, b2, {}, {}),
                                            zSSkinScene::Cluster(s.scene, b3, {0, 1}, {1, 1})});
       },
       {{{0, 0, 0}, "B3"}, {{1, 0, 0}, "B3"}, {{0, 1, 0}, "B1"}}},
      // The first skin leaves Foot at the head of the shared buffer's palette, so the later skin's
      // bones sit there one place after their skeleton indices. The later skin also reaches the
      // first mesh's vertices, which record the same control-point numbers.
      {"a second skin in the buffer of a first",
       [](zSSkinScene& s) {
         // The later skin names Hand first and then Arm, so in the skeleton they are 0 and 1,
         // while in the palette behind Foot they are 1 and 2. Using a skeleton index as a palette
         // place would name the wrong bone. Foot loses all its vertices to the later skin and must
         // then leave the palette.
         const int arm = s.Bone(s.skeleton, "Arm");
         const int hand = s.Bone(arm, "Hand");
         const int foot = s.Bone(s.skeleton, "Foot");
         s.SkinnedMesh("A", Triangle(0), {zSSkinScene::Cluster(s.scene, foot, {0, 1, 2}, {1, 1, 1})});
         s.SkinnedMesh("B", Triangle(2), {zSSkinScene::Cluster(s.scene, hand, {0}, {1}),
                                          zSSkinScene::Cluster(s.scene, arm, {1, 2}, {1, 1})});
       },
       {{{0, 0, 0}, "Hand"},
        {{1, 0, 0}, "Arm"},
        {{0, 1, 0}, "Arm"},
        {{2, 0, 0}, "Hand"},
        {{3, 0, 0}, "Arm"},
        {{2, 1, 0}, "Arm"}}},
  };
  for (const Case& c : cases) {
    zSSkinScene s;
    c.build(s);
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
    ASSERT_EQ(geometry.GetMeshCount(), 1u) << c.what;
    const zSTriangleMesh& triangles = BufferOf(geometry).m_oTriMesh;
    const zCTArray<zCString>& palette = triangles.m_asBoneNames;
    for (const Influence& i : c.expected) {
      const zSVertex* v = VertexAt(geometry, i.at);
      ASSERT_NE(v, nullptr) << c.what;
      EXPECT_EQ(v->m_aSkinWeights[0], 1.0f) << c.what << ": " << i.bone;
      // Has to stop the test on failure, because the next line uses this value as an index into
      // the palette.
      ASSERT_LT(v->m_aSkinBones[0], palette.GetCount()) << c.what << ": " << i.bone;
      EXPECT_STREQ(palette[v->m_aSkinBones[0]].GetText(), i.bone) << c.what;
      EXPECT_GE(SkeletonOf(geometry).FindBoneIndex(zCStringView::FromSz(i.bone)), 0) << c.what << ": " << i.bone;
    }
    // Every name left in the palette moves some vertex.
    for (zUInt32 p = 0; p < palette.GetCount(); ++p)
      EXPECT_TRUE(std::any_of(triangles.m_aVertices.begin(), triangles.m_aVertices.end(),
                              [&](const zSVertex& v) { return v.m_aSkinWeights[0] > 0.0f && v.m_aSkinBones[0] == p; }))
          << c.what << ": " << palette[p].GetText();
  }
}

// One point per bone gives 300 bones, more than a vertex's byte-sized bone slots can name. The
// skeleton still keeps them all, plus Skel; only the weights of the excess bones are lost.
TEST_F(zFbxSkinImportTest, BonesPastTheByteRangeLoseTheirInfluencesWithOneWarning) {
  zSSkinScene s;
  constexpr int kBones = 300;
  zmodel::Mesh mesh;
  std::vector<zmodel::Cluster> clusters;
  for (int i = 0; i < kBones; ++i) {
    mesh.controlPoints.push_back({double(i), 0, 0});
    // Every third point closes a triangle over the last three. All points lie on the x axis, so
    // the triangles have no area, and their vertices must come through the import all the same.
    if (i % 3 == 2) zAddTestPolygon(mesh, {i - 2, i - 1, i});
    const std::string name = "Bone" + std::to_string(i);
    clusters.push_back(zSSkinScene::Cluster(s.scene, s.Bone(s.skeleton, name.c_str()), {i}, {1}));
  }
  s.SkinnedMesh("Body", mesh, clusters);
  zCLogCapture log;
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  EXPECT_EQ(SkeletonOf(geometry).GetBoneCount(), zUInt32(kBones + 1));
  for (int i = 0; i < kBones; ++i) {
    const zSVertex* v = VertexAt(geometry, zCVec3(zFloat(i), 0, 0));
    ASSERT_NE(v, nullptr) << i;
    const zFloat sum = v->m_aSkinWeights[0] + v->m_aSkinWeights[1] + v->m_aSkinWeights[2] + v->m_aSkinWeights[3];
    // Bones 0 to 254 keep their full weight. Bone 255 is already refused although the number would
    // fit in a byte, so 45 points end up without any weight.
    EXPECT_EQ(sum, i < 255 ? 1.0f : 0.0f) << i;
  }
  const std::string written = log.Written();
  // One warning stands for all 45 lost influences, so the log does not grow with the number of
  // bones.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  EXPECT_NE(written.find("Warn"), std::string::npos) << written;
}

TEST_F(zFbxSkinImportTest, DamagedSkinsEndWithoutACrash) {
  struct Case {
    const char* what;
    // Only the sign is used: any value from 0 up links the bone created in the loop.
    int link;        // -1: the cluster links no node
    int point;       // the control point weighted
    zUInt32 bones;   // bones of the finished skeleton
    size_t lines;    // log lines
  };
  // Point 7 does not exist in a mesh of three points, so the influence is dropped with one log
  // line, while Bone and Skel still make a skeleton of two. A cluster without a node is passed
  // over silently and leaves a skeleton that exists but has no bones.
  const Case cases[] = {
      {"a control point beyond the mesh", 2, 7, 2, 1},
      {"a cluster without a bone", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    zSSkinScene s;
    const int bone = s.Bone(s.skeleton, "Bone");
    zmodel::Cluster cluster = zSSkinScene::Cluster(s.scene, c.link < 0 ? -1 : bone, {c.point}, {1});
    s.SkinnedMesh("Body", Triangle(), {cluster});
    zCLogCapture log;
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
    ASSERT_NE(geometry.GetSkeleton().Peek(), nullptr) << c.what;
    EXPECT_EQ(SkeletonOf(geometry).GetBoneCount(), c.bones) << c.what;
    const std::string written = log.Written();
    EXPECT_EQ(size_t(std::count(written.begin(), written.end(), '\n')), c.lines) << c.what << ": " << written;
    for (const zSVertex& v : BufferOf(geometry).m_oTriMesh.m_aVertices) EXPECT_EQ(v.m_aSkinWeights[0], 0.0f) << c.what;
  }
}

TEST_F(zFbxSkinImportTest, AnAsciiFbxOfAOneBoneSkinGivesThatBoneAndFullWeights) {
  auto source = zMakeTestSkinnedScene();
  ASSERT_TRUE(zWriteTestFbx(*source, Ships("Body.fbx")));
  // SetUp installed the memory back-end, which knows nothing of the file just written. It has to
  // be taken out before the import so that the file itself is read. For the same reason the
  // fixture's own Import, which feeds that back-end, is not used here.
  zmodel::SetBackend(nullptr);
  zCGeometry geometry;
  zCFbxImporter importer;
  ASSERT_TRUE(importer.Import(Ref("Body.fbx"), zCGeometry::GetStaticMetaClass(), &geometry));
  ASSERT_NE(geometry.GetSkeleton().Peek(), nullptr);
  const zCSkeleton& skeleton = SkeletonOf(geometry);
  ASSERT_EQ(skeleton.GetBoneCount(), 1u);
  EXPECT_STREQ(skeleton.GetBone(0).m_sName.GetText(), "Arm");
  ASSERT_EQ(geometry.GetMeshCount(), 1u);
  const zSTriangleMesh& triangles = BufferOf(geometry).m_oTriMesh;
  ASSERT_EQ(triangles.GetNbVertices(), 3u);
  for (const zSVertex& v : triangles.m_aVertices) {
    // The weights have been through the text of a file, so they are compared with a small
    // tolerance and not exactly.
    EXPECT_FLOAT_EQ(v.m_aSkinWeights[0], 1.0f);
    EXPECT_EQ(v.m_aSkinBones[0], 0);
  }
}

}  // namespace
