// The Assimp back-end: files written by the test, read into the layer's scene record.
#include "platform/zmodel/zmodelApi.h"
#include "zTestFolder.h"
#include "zTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// Writes small model files into a temporary folder, reads them back through AssimpBackend::Read
// and checks the zmodel::Scene that results. Sources are scenes built in memory and exported, or
// literal file text. Positions are mostly checked after node.global has been applied, so the
// header's unit and axes, the node transforms and the control points are tested as one chain. Each
// loop round starts with a new Scene and error string, so nothing carries over from the read
// before. The last two tests feed damaged, missing and oversized files, where a refusal is a false
// return with a reason in error.
void ExpectNear(const zmodel::Vec3& p, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-6) << what;
  EXPECT_NEAR(p.y, y, 1e-6) << what;
  EXPECT_NEAR(p.z, z, 1e-6) << what;
}

// The first mesh node of the scene and the global position of its first control point.
zmodel::Vec3 FirstPointInScene(const zmodel::Scene& scene) {
  // Nodes are taken in list order, and at(0) throws on a mesh without control points instead of
  // reading past its end.
  for (const zmodel::Node& node : scene.nodes)
    if (node.kind == zmodel::NodeKind::Mesh && node.mesh >= 0)
      return node.global.TransformPoint(scene.meshes[size_t(node.mesh)].controlPoints.at(0));
  // ADD_FAILURE marks the test as failed but lets it run on. The fatal ASSERT macros cannot be
  // used here because they need a function that returns void. The caller then compares against the
  // origin.
  ADD_FAILURE() << "no mesh node";
  return {};
}

TEST(zmodelAssimp, AnFbxHeaderSetsTheUnitAndTheAxesOfEveryGlobalTransform) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<const char*, const char*>> header;
    double unitScale;
    zmodel::Vec3 firstPoint, zPoint;  // where (100, 0, 0) and (0, 0, 1) land
  };
  // UnitScaleFactor counts centimetres per unit, so 1 gives a unitScale of 0.01 and x = 100 lands
  // at 1, while 100 gives 1.0 and leaves the numbers alone. In the third row axis 2 is up, so the
  // point (0, 0, 1) lands on Y, and axis 0 still points right, so (100, 0, 0) stays where it is.
  const Case cases[] = {
      {"centimetres", {{"UnitScaleFactor", "1"}}, 0.01, {1, 0, 0}, {0, 0, 0.01}},
      {"metres", {{"UnitScaleFactor", "100"}}, 1.0, {100, 0, 0}, {0, 0, 1}},
      {"Z up",
       {{"UnitScaleFactor", "100"}, {"UpAxis", "2"}, {"FrontAxis", "1"}, {"FrontAxisSign", "-1"}, {"CoordAxis", "0"}},
       1.0,
       {100, 0, 0},
       {0, 1, 0}},
  };
  zTestFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir / "Hull.fbx";
    ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene({{"Hull", zTestTriangle()}}), path, c.header)) << c.what;
    zmodel::Scene scene;
    std::string error;
    ASSERT_TRUE(zmodel::AssimpBackend().Read(path, scene, error)) << c.what << ": " << error;
    EXPECT_NEAR(scene.unitScale, c.unitScale, 1e-9) << c.what;
    ExpectNear(FirstPointInScene(scene), c.firstPoint.x, c.firstPoint.y, c.firstPoint.z, c.what);
    // Node 0 is the root, which makes the exported mesh node number 1. The check relies on the
    // control points keeping the order in which the triangle was written: point 1 is the one at
    // (0, 0, 1).
    const zmodel::Node& hull = scene.nodes.at(1);
    ExpectNear(hull.global.TransformPoint(scene.meshes.at(0).controlPoints.at(1)), c.zPoint.x, c.zPoint.y,
                c.zPoint.z, c.what);
  }
}

TEST(zmodelAssimp, TheFrameRateComesFromTheTimeMode) {
  struct Case {
    // An initializer_list does not own its pairs. They last as long as the cases array because it
    // is initialised in place; a list assigned from a temporary later would dangle.
    std::initializer_list<std::pair<const char*, const char*>> header;
    // Frames per second. Mode 14 takes its rate from CustomFrameRate, so 12 gives 12; a rate of -1
    // is unusable and falls back to 30, the same answer as for mode 0.
    double rate;
  };
  // The exporter writes the mode 11 (24 per second); mode 0 names no rate.
  const Case cases[] = {{{}, 24},
                        {{{"TimeMode", "0"}}, 30},
                        {{{"TimeMode", "10"}}, 25},
                        {{{"TimeMode", "14"}, {"CustomFrameRate", "12"}}, 12},
                        {{{"TimeMode", "14"}, {"CustomFrameRate", "-1"}}, 30}};
  zTestFolder dir;
  for (const Case& c : cases) {
    ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene({{"Hull", zTestTriangle()}}), dir / "a.fbx", c.header));
    zmodel::Scene scene;
    std::string error;
    ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / "a.fbx", scene, error)) << error;
    EXPECT_DOUBLE_EQ(scene.frameRate, c.rate);
  }
}

TEST(zmodelAssimp, NodesComeInPreOrderWithKindsMeshesAndMaterials) {
  zTestFolder dir;
  aiMatrix4x4 moved;
  // Assimp keeps a translation in the last column of its matrix, while the scene record has it in
  // elements 12 to 14, so finding the 500 there also shows that the matrix was turned round on the
  // way in.
  aiMatrix4x4::Translation(aiVector3D(0, 0, 500), moved);
  auto source = zMakeTestScene({{"Hull", zTestTriangle(), aiMatrix4x4(), "Hull"},
                                {"Engine", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                 moved, "engine"}});
  ASSERT_TRUE(zWriteTestFbx(*source, dir / "Ship.fbx", {{"UnitScaleFactor", "100"}}));
  zmodel::Scene scene;
  std::string error;
  ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / "Ship.fbx", scene, error)) << error;
  // Root, Hull and Engine. This has to be a fatal check, since the lines below index the nodes
  // directly.
  ASSERT_EQ(scene.nodes.size(), 3u);
  EXPECT_EQ(scene.nodes[0].parent, -1);
  EXPECT_EQ(scene.nodes[1].name, "Hull");
  EXPECT_EQ(scene.nodes[2].name, "Engine");
  // Children are held as indices into scene.nodes, in file order, and the root is marked by a
  // parent of -1.
  EXPECT_EQ(scene.nodes[0].children, (std::vector<int>{1, 2}));
  const zmodel::Node& engine = scene.nodes[2];
  EXPECT_EQ(engine.kind, zmodel::NodeKind::Mesh);
  EXPECT_TRUE(engine.visible);
  EXPECT_NEAR(engine.global.m[14], 500, 1e-6);  // row vectors: the translation in elements 12 to 14
  ASSERT_GE(engine.mesh, 0);
  const zmodel::Mesh& mesh = scene.meshes[size_t(engine.mesh)];
  // The link runs both ways: the node names its mesh, and the mesh names the node by index.
  EXPECT_EQ(mesh.ownerNode, 2);
  // The two triangles share the places (0, 0, 0) and (0, 1, 0), yet all six points are expected:
  // equal positions are not merged.
  EXPECT_EQ(mesh.controlPoints.size(), 6u);
  EXPECT_EQ(mesh.GetPolygonCount(), 2);
  for (int p = 0; p < mesh.GetPolygonCount(); ++p) EXPECT_EQ(mesh.GetPolygonSize(p), 3) << "triangulated";
  EXPECT_EQ(mesh.materials.mapping, zmodel::Mapping::ByPolygon);
  EXPECT_EQ(mesh.materials.reference, zmodel::Reference::IndexToDirect);
  // One entry per polygon, because the mapping is ByPolygon; both triangles use entry 0.
  EXPECT_EQ(mesh.materials.index, (std::vector<int>{0, 0}));
  ASSERT_EQ(engine.materials.size(), 1u);
  // The node's list holds indices into scene.materials, so the name is reached through it and not
  // by the node's own position.
  EXPECT_EQ(scene.materials.at(size_t(engine.materials[0])).name, "engine");
}

TEST(zmodelAssimp, ATakeKeepsItsBareNameItsLengthAndTheSkeletonItMoves) {
  zTestFolder dir;
  auto source = zMakeTestAnimatedScene();
  ASSERT_TRUE(zWriteTestFbx(*source, dir / "Walk.fbx", {{"UnitScaleFactor", "100"}}));
  zmodel::Scene scene;
  std::string error;
  ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / "Walk.fbx", scene, error)) << error;
  ASSERT_EQ(scene.takes.size(), 1u);
  const zmodel::Take& take = scene.takes[0];
  EXPECT_EQ(take.name, "Walk");
  // The take lasts two seconds. Times are whole time units, so both sides are turned into doubles,
  // and the tolerance is a thousandth of a second in those same units.
  EXPECT_NEAR(double(take.stop), 2.0 * double(zmodel::kTimeUnitsPerSecond), 1e-3 * double(zmodel::kTimeUnitsPerSecond));
  // The bone is looked up by name so that the test does not depend on where it falls in the node
  // list. If no node matches, the -1 stops the test before it is used as an index.
  int boneNode = -1;
  for (size_t i = 0; i < scene.nodes.size(); ++i)
    if (scene.nodes[i].name == "Bone") boneNode = int(i);
  ASSERT_GE(boneNode, 0);
  EXPECT_EQ(scene.nodes[size_t(boneNode)].kind, zmodel::NodeKind::Skeleton);
  EXPECT_EQ(scene.nodes[1].kind, zmodel::NodeKind::Mesh);
  // One channel for the one node that moves. The mesh node must not get a channel of its own.
  ASSERT_EQ(take.channels.size(), 1u);
  EXPECT_EQ(take.channels[0].node, boneNode);
  ASSERT_EQ(take.channels[0].positions.size(), 2u);  // both keys lie within the take
  EXPECT_NEAR(take.channels[0].positions[1].y, 100, 1e-6);
}

TEST(zmodelAssimp, ABoneOfSeveralMeshesOfANodeIsOneClusterLinkedAtItsBindPlace) {
  zTestFolder dir;
  // Two materials on one node: each mesh of the node weights its points to the bone "Arm", which
  // sits 1 along x from the node, itself 5 along z. (The FBX exporter may give each mesh a node of
  // its own; either way every skinned node has one cluster per bone, for all its points.)
  auto source = zMakeTestScene({{"Body", zTestTriangle(), aiMatrix4x4(), "Skin"}, {"Other", zTestTriangle(), aiMatrix4x4(), "Cloth"}});
  aiNode* body = source->mRootNode->mChildren[0];
  aiMatrix4x4::Translation(aiVector3D(0, 0, 5), body->mTransformation);
  // The aiNode destructor releases mMeshes with delete[], so the old array is freed here and its
  // replacement must come from new[].
  delete[] body->mMeshes;
  body->mNumMeshes = 2;
  body->mMeshes = new unsigned[2]{0, 1};
  // Mesh 1 now hangs from Body, so Other gives it up. Setting the count to zero is enough; the
  // array itself is still freed with the node.
  source->mRootNode->mChildren[1]->mNumMeshes = 0;
  aiNode* arm = new aiNode("Arm");
  // Arm is a child of the root and not of Body, so its transform carries the whole offset: Body's
  // 5 along z plus its own 1 along x.
  aiMatrix4x4::Translation(aiVector3D(1, 0, 5), arm->mTransformation);
  // addChildren copies the pointer and sets the parent, so passing the address of a local is fine.
  // From here on the scene owns the node and deletes it.
  source->mRootNode->addChildren(1, &arm);
  for (unsigned m = 0; m < 2; ++m) {
    aiMesh* mesh = source->mMeshes[m];
    mesh->mNumBones = 1;
    mesh->mBones = new aiBone*[1];
    // Each mesh deletes its own bones, so the two need separate aiBone objects even though both
    // name the same node.
    aiBone* bone = new aiBone;
    bone->mName = aiString("Arm");
    // The offset matrix leads from mesh space to bone space, the inverse of the bone's place
    // relative to the node: the bone is at +1 along x, so the offset is -1. Undoing it and adding
    // the node's (0, 0, 5) gives the bind place (1, 0, 5) checked below.
    aiMatrix4x4::Translation(aiVector3D(-1, 0, 0), bone->mOffsetMatrix);
    bone->mNumWeights = 3;
    bone->mWeights = new aiVertexWeight[3]{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
    mesh->mBones[0] = bone;
  }
  ASSERT_TRUE(zWriteTestFbx(*source, dir / "Body.fbx", {{"UnitScaleFactor", "100"}}));
  zmodel::Scene scene;
  std::string error;
  ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / "Body.fbx", scene, error)) << error;
  // Counts the nodes that were really examined. Without the final check on it, a scene that lost
  // its skins would skip every round and pass.
  size_t skinned = 0;
  for (const zmodel::Node& node : scene.nodes) {
    if (node.mesh < 0) continue;
    const zmodel::Mesh& mesh = scene.meshes[size_t(node.mesh)];
    if (mesh.skins.empty()) continue;
    ++skinned;
    ASSERT_EQ(mesh.skins[0].clusters.size(), 1u) << node.name;
    const zmodel::Cluster& cluster = mesh.skins[0].clusters[0];
    // Every point has a weight, so the cluster lists as many indices as there are control points:
    // 3 if the exporter split the meshes over two nodes, 6 if they stayed on one.
    EXPECT_EQ(cluster.indices.size(), mesh.controlPoints.size()) << node.name;
    ASSERT_GE(cluster.linkNode, 0);
    EXPECT_EQ(scene.nodes[size_t(cluster.linkNode)].name, "Arm");
    ExpectNear({cluster.transformLink.m[12], cluster.transformLink.m[13], cluster.transformLink.m[14]}, 1, 0, 5,
               node.name);
  }
  EXPECT_GE(skinned, 1u);
}

TEST(zmodelAssimp, OtherFormatsLoadWithoutAConversion) {
  zTestFolder dir;
  auto source = zMakeTestScene({{"Hull", zTestTriangle()}});
  struct Case {
    const char* format;
    const char* file;
  };
  for (const Case& c : {Case{"obj", "Hull.obj"}, Case{"collada", "Hull.dae"}, Case{"3ds", "Hull.3ds"}}) {
    ASSERT_TRUE(zWriteTestModel(*source, c.format, dir / c.file)) << c.format;
    zmodel::Scene scene;
    std::string error;
    ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / c.file, scene, error)) << c.file << ": " << error;
    EXPECT_EQ(scene.unitScale, 1.0) << c.file;
    // The points are summed over all meshes, so the result does not depend on how a format divides
    // the model. A total of 3 also shows that none was repeated.
    size_t points = 0;
    for (const zmodel::Mesh& mesh : scene.meshes) points += mesh.controlPoints.size();
    EXPECT_EQ(points, 3u) << c.file;
  }
  // The OBJ's library names the material and its texture path as written.
  zWriteTestFile(dir / "Box.obj", "mtllib Box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Steel\nf 1 2 3\n");
  // The library must be on disk under the name given by mtllib before the OBJ is read. The texture
  // itself is never written, so its path can come from nowhere but the text.
  zWriteTestFile(dir / "Box.mtl", "newmtl Steel\nKd 1 0 0\nmap_Kd textures/steel.png\n");
  zmodel::Scene scene;
  std::string error;
  ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / "Box.obj", scene, error)) << error;
  // The material is searched for by name, as an importer may put others beside it. The flag
  // catches the case where none matches and the checks in the loop never run.
  bool found = false;
  for (const zmodel::Material& m : scene.materials)
    if (m.name == "Steel") {
      found = true;
      EXPECT_EQ(m.diffuseTexture, "textures/steel.png");
      EXPECT_EQ(m.diffuseColor.x, 1.0);
    }
  EXPECT_TRUE(found);
}

TEST(zmodelAssimp, ADxf3dFaceIsOneTriangle) {
  zTestFolder dir;
  // The upper-case extension is deliberate: choosing the reader must not depend on case.
  zWriteTestFile(dir / "Plate.DXF", zTestDxfTriangle());
  zmodel::Scene scene;
  std::string error;
  ASSERT_TRUE(zmodel::AssimpBackend().Read(dir / "Plate.DXF", scene, error)) << error;
  int polygons = 0;
  for (const zmodel::Mesh& mesh : scene.meshes) polygons += mesh.GetPolygonCount();
  // A 3DFACE record has four corners, and a triangle repeats one of them. The repeated corner must
  // not turn into a second polygon.
  EXPECT_EQ(polygons, 1);
}

TEST(zmodelAssimp, BadSourcesAreRefusedWithAReason) {
  zTestFolder dir;
  ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene({{"Hull", zTestTriangle()}}), dir / "whole.fbx"));
  const std::string whole = zReadTestFile(dir / "whole.fbx");
  const std::string noise = zTestNoise(4096, 7);
  struct Case {
    const char* file;
    // A std::string keeps its length, so bytes of value zero inside the noise do not cut it short.
    std::string bytes;
  };
  const Case cases[] = {
      {"empty.fbx", ""},
      {"cut.fbx", whole.substr(0, whole.size() / 2)},
      {"noise.fbx", noise},
      {"model.ply", "ply\nformat ascii 1.0\nelement vertex 0\nend_header\n"},
      {"nothing.obj", "this is no model\n"},
  };
  for (const Case& c : cases) {
    zWriteTestFile(dir / c.file, c.bytes);
    zmodel::Scene scene;
    // A value that no default or read here would give. If it is still there afterwards, the
    // refused read did not write to the scene.
    scene.unitScale = 42;
    std::string error;
    EXPECT_FALSE(zmodel::AssimpBackend().Read(dir / c.file, scene, error)) << c.file;
    EXPECT_FALSE(error.empty()) << c.file;
    // The reason has to fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.file;
    EXPECT_EQ(scene.unitScale, 42) << c.file;  // untouched
  }
  std::string error;
  zmodel::Scene scene;
  EXPECT_FALSE(zmodel::AssimpBackend().Read(dir / "missing.fbx", scene, error));
  // One byte over the limit, as a sparse file: refused before anything reads it.
  const std::string huge = dir / "huge.fbx";
  zWriteTestFile(huge, "");
  // resize_file needs an existing file, hence the empty write before it.
  std::filesystem::resize_file(huge, zmodel::kMaxSourceBytes + 1);
  EXPECT_FALSE(zmodel::AssimpBackend().Read(huge, scene, error));
  // The exact text proves that the size limit refused the file. A parser would also reject a file
  // of zeros, but with another reason.
  EXPECT_EQ(error, "larger than 256 MiB");
  zWriteTestFile(dir / "upper.FBX", whole);
  // The same bytes that load as whole.fbx, so this differs from a plain good read in nothing but
  // the case of the extension.
  EXPECT_TRUE(zmodel::AssimpBackend().Read(dir / "upper.FBX", scene, error)) << error;
}

TEST(zmodelAssimp, AFileCutAnywhereReadsOrIsRefused) {
  zTestFolder dir;
  auto source = zMakeTestScene({{"Hull", zTestTriangle()}});
  struct Format {
    const char* exporter;
    const char* file;
  };
  for (const Format& f : {Format{"fbxa", "whole.fbx"}, Format{"collada", "whole.dae"}, Format{"3ds", "whole.3ds"}}) {
    ASSERT_TRUE(zWriteTestModel(*source, f.exporter, dir / f.file));
    const std::string whole = zReadTestFile(dir / f.file);
    // "whole." is six characters long, so "whole.fbx" gives "fbx". A new row must keep that stem.
    const std::string ext = std::string(f.file).substr(6);
    // Every 61st length: enough to cut inside every record of these small files.
    for (size_t length = 0; length < whole.size(); length += 61) {
      const std::string cut = dir / ("cut." + ext);
      zWriteTestFile(cut, whole.substr(0, length));
      zmodel::Scene scene;
      std::string error;
      // Either outcome is accepted, since a cut may fall where the rest still makes a model. What
      // is tested is that the read returns at all, and gives a reason when it refuses.
      if (!zmodel::AssimpBackend().Read(cut, scene, error)) {
        EXPECT_FALSE(error.empty()) << length;
      }
    }
  }
}

}  // namespace
