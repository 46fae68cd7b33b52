// The scene record: axis conversion, index checks, hand-built scenes and the evaluator.
#include "platform/zmodel/zmodelApi.h"

#include "zTestMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises the scene record without any file: the axis and unit matrix, polygon lookups, node
// transforms, take evaluation, the in-memory back-end and the byte form. Scenes are built by hand
// from the root down, because a child is added by its parent's index and its global transform is
// ready as soon as it is added. Vectors are rows, so in a matrix product the left factor applies
// first. The last test saves and loads the scene from FullScene, then damages bytes and indices
// one at a time and expects each load to be refused.
void ExpectPoint(const zmodel::Vec3& p, double x, double y, double z, const std::string& what = {}) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

TEST(zmodelScene, AnAxisSystemMapsUpToYFrontToZAndRightToX) {
  struct Case {
    const char* what;
    // Three pairs of axis number and sign: up, front, right. {2, 1, 1, -1, 0, 1} therefore reads
    // as up +Z, front -Y, right +X.
    zmodel::AxisSystem axis;
    double unit;
    zmodel::Vec3 in, out;
  };
  const Case cases[] = {
      {"Y up is the engine's", {1, 1, 2, 1, 0, 1}, 1, {1, 2, 3}, {1, 2, 3}},
      {"Z up, front -Y", {2, 1, 1, -1, 0, 1}, 1, {0, 0, 1}, {0, 1, 0}},
      {"Z up, front -Y, y axis", {2, 1, 1, -1, 0, 1}, 1, {0, 1, 0}, {0, 0, -1}},
      {"centimetres", {1, 1, 2, 1, 0, 1}, 0.01, {100, 0, 0}, {1, 0, 0}},
      // Two axes the same cannot be a system: only the unit applies.
      {"broken axes", {1, 1, 1, 1, 0, 1}, 2, {1, 2, 3}, {2, 4, 6}},
  };
  for (const Case& c : cases) {
    // The front axis goes to +Z. With front -Y, the source point (0, 1, 0) looks backwards and
    // lands at (0, 0, -1). The unit multiplies the result: 100 at 0.01 gives 1.
    const zmodel::Matrix m = zmodel::AxisUnitTransform(c.axis, c.unit);
    ExpectPoint(m.TransformPoint(c.in), c.out.x, c.out.y, c.out.z, c.what);
  }
}

TEST(zmodelScene, APolygonOutOfRangeHasNoCorners) {
  zmodel::Mesh mesh;
  mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  zAddTestPolygon(mesh, {0, 1, 2});
  // Two corners make no face, but the size is reported as stored; nothing here drops or repairs
  // the polygon.
  zAddTestPolygon(mesh, {0, 2});
  EXPECT_EQ(mesh.GetPolygonCount(), 2);
  EXPECT_EQ(mesh.GetPolygonSize(1), 2);
  // Index 2 is one past the last polygon. It and -1 both answer 0, so a loop over the corners of a
  // wrong polygon does nothing.
  EXPECT_EQ(mesh.GetPolygonSize(2), 0);
  EXPECT_EQ(mesh.GetPolygonSize(-1), 0);
}

TEST(zmodelScene, AHandBuiltSceneComposesGlobalsAndEvaluatesTakes) {
  zmodel::Scene scene;
  const int root = scene.AddRoot(zmodel::Matrix::Scale(0.01, 0.01, 0.01));
  const int hips = scene.AddNode(root, "Hips", zmodel::NodeKind::Skeleton, zmodel::Matrix::Translation(0, 100, 0));
  const int hand = scene.AddNode(hips, "Hand", zmodel::NodeKind::Skeleton, zmodel::Matrix::Translation(50, 0, 0));
  // The hand's origin goes through the chain from the inside out: 50 along x, then 100 up from the
  // hips, then the root's 0.01, which gives (0.5, 1, 0).
  ExpectPoint(scene.nodes[size_t(hand)].global.TransformPoint({}), 0.5, 1, 0);
  EXPECT_EQ(scene.nodes[size_t(hips)].children, (std::vector<int>{hand}));

  zmodel::Take take;
  take.name = "Walk";
  take.stop = 2 * zmodel::kTimeUnitsPerSecond;
  zmodel::Channel channel;
  channel.node = hips;
  // Times and positions run in parallel, one time for each value, in rising order.
  channel.positionTimes = {0, 2 * zmodel::kTimeUnitsPerSecond};
  channel.positions = {{0, 100, 0}, {0, 200, 0}};
  take.channels.push_back(channel);
  scene.takes.push_back(take);

  const std::int64_t second = zmodel::kTimeUnitsPerSecond;
  struct Case {
    int take;
    std::int64_t time;
    // The hips' height times the root's 0.01. Midway between the keys it is 150, so 1.5; outside
    // them the nearest key holds, 100 or 200, so 1.0 or 2.0. Takes -1 and 3 do not exist, and the
    // rest pose gives 1.0.
    double handY;
  };
  // Halfway through the keys, before the first, after the last, and without a take.
  for (const Case& c : {Case{0, second, 1.5}, Case{0, -second, 1.0}, Case{0, 5 * second, 2.0}, Case{-1, second, 1.0},
                        Case{3, second, 1.0}}) {
    // The hand has no channel. It moves because its parent does, so this fails if the evaluation
    // looks at the node alone.
    ExpectPoint(scene.EvaluateGlobal(hand, c.take, c.time).TransformPoint({}), 0.5, c.handY, 0,
                std::to_string(c.take) + "@" + std::to_string(c.time));
  }
  // All nodes at once give what each gives alone.
  std::vector<zmodel::Matrix> globals;
  scene.EvaluateGlobals(0, second, globals);
  ASSERT_EQ(globals.size(), scene.nodes.size());
  for (int n = 0; n < int(scene.nodes.size()); ++n)
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(globals[size_t(n)].m[i], scene.EvaluateGlobal(n, 0, second).m[i], 1e-12) << n;
  // A channel that keys only the position keeps the node's rotation and scale.
  scene.nodes[size_t(hips)].local = zmodel::Matrix::Product(zmodel::Matrix::Scale(2, 2, 2),
                                                            zmodel::Matrix::Translation(0, 100, 0));
  // The point is doubled to (2, 0, 0), then moved by the key at time 0 to (2, 100, 0). Losing the
  // scale would leave x at 1.
  ExpectPoint(scene.EvaluateLocal(hips, 0, 0).TransformPoint({1, 0, 0}), 2, 100, 0);
  // A node index out of range answers with the identity.
  EXPECT_EQ(scene.EvaluateLocal(99, 0, 0), zmodel::Matrix());
}

TEST(zmodelScene, RotationKeysTurnAtAnEvenRate) {
  zmodel::Scene scene;
  const int root = scene.AddRoot();
  const int hips = scene.AddNode(root, "Hips", zmodel::NodeKind::Skeleton, zmodel::Matrix());
  zmodel::Take take;
  zmodel::Channel& channel = take.channels.emplace_back();
  channel.node = hips;
  channel.rotationTimes = {0, zmodel::kTimeUnitsPerSecond};
  // The sine and cosine of 45 degrees, half the turn, as a quaternion needs them; w comes last.
  const double half = std::sqrt(0.5);
  channel.rotations = {{0, 0, 0, 1}, {0, 0, half, half}};  // a quarter turn about Z
  // The take is copied into the scene here, so the channel has to be filled before this line.
  scene.takes.push_back(take);
  // A quarter of the way, a quarter of the turn: 22.5 degrees (a normalised blend of the two keys
  // would give 21.6).
  const zmodel::Matrix m = scene.EvaluateLocal(hips, 0, zmodel::kTimeUnitsPerSecond / 4);
  // With row vectors, the first row is where the X axis goes, so its y and x give the angle. The
  // sign is dropped below, as the test is about the rate and not the direction.
  const double angle = std::atan2(m.m[1], m.m[0]) * 180.0 / 3.14159265358979323846;
  EXPECT_NEAR(std::fabs(angle), 22.5, 1e-9);
}

TEST(zmodelScene, TheMemoryBackendHandsOutItsScenesByPath) {
  zmodel::MemoryBackend memory;
  zmodel::Scene scene;
  scene.AddRoot();
  scene.unitScale = 0.5;
  memory.Add("/data/Hull.fbx", scene);
  // The back-end is set by address and this one is a local, so it must be taken out again before
  // the test returns.
  zmodel::SetBackend(&memory);
  zmodel::Scene read;
  std::string error;
  // Not a fatal check: leaving early would skip the reset below and keep a pointer to a dead
  // object for later tests.
  EXPECT_TRUE(zmodel::GetBackend().Read("/data/Hull.fbx", read, error));
  EXPECT_EQ(read.unitScale, 0.5);
  EXPECT_FALSE(zmodel::GetBackend().Read("/data/Other.fbx", read, error));
  EXPECT_FALSE(error.empty());
  // Null brings back the default back-end, which the cast below identifies as the Assimp one.
  zmodel::SetBackend(nullptr);
  EXPECT_EQ(dynamic_cast<zmodel::AssimpBackend*>(&zmodel::GetBackend()) != nullptr, true);
}

// A scene with a field of every kind set: nodes, a skinned mesh with layer elements, a material and
// a take.
zmodel::Scene FullScene() {
  zmodel::Scene scene;
  scene.sourceAxis = {2, 1, 1, -1, 0, 1};
  scene.unitScale = 0.01;
  scene.frameRate = 24;
  // The nodes get the indices 0 for the root, 1 for the bone and 2 for the hull. The damage cases
  // below count on these numbers.
  const int root = scene.AddRoot();
  const int bone = scene.AddNode(root, "Bone", zmodel::NodeKind::Skeleton, zmodel::Matrix::Translation(0, 1, 0));
  const int hull = scene.AddNode(root, "Hull", zmodel::NodeKind::Mesh, zmodel::Matrix::Scale(2, 2, 2));
  zmodel::Mesh mesh;
  mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  zAddTestPolygon(mesh, {0, 1, 2});
  // One shared normal and an index for each of the three corners. The UVs below are Direct, one
  // per control point, and so need no index.
  mesh.normals = {true, zmodel::Mapping::ByPolygonVertex, zmodel::Reference::IndexToDirect, {{0, 0, 1}}, {0, 0, 0}};
  mesh.uvs = {true, zmodel::Mapping::ByVertice, zmodel::Reference::Direct, {{0.25, 0.75}, {1, 0}, {0, 1}}, {}};
  mesh.materials = {true, zmodel::Mapping::AllSame, zmodel::Reference::IndexToDirect, {0}, {0}};
  zmodel::Cluster cluster;
  cluster.linkNode = bone;
  cluster.indices = {0, 2};
  cluster.weights = {0.5, 1};
  mesh.skins.push_back({{cluster}});
  scene.AddMesh(hull, mesh);
  scene.nodes[size_t(hull)].materials = {0};
  scene.materials.push_back({"Steel", true, {1, 0, 0}, {0, 1, 0}, "steel.png", "steel_n.png", ""});
  zmodel::Take take;
  take.name = "Walk";
  take.stop = zmodel::kTimeUnitsPerSecond;
  zmodel::Channel channel;
  channel.node = bone;
  channel.rotationTimes = {0};
  channel.rotations = {{0, 0, 0, 1}};
  take.channels.push_back(channel);
  scene.takes.push_back(take);
  return scene;
}

TEST(zmodelScene, ASceneCrossesAsBytesWholeAndDamagedBytesAreRefused) {
  const zmodel::Scene scene = FullScene();
  const std::string bytes = zmodel::SaveSceneBytes(scene);
  zmodel::Scene read;
  ASSERT_TRUE(zmodel::LoadSceneBytes(bytes, read));
  // Saving again and comparing covers every field that is written. A field left out by both
  // directions would slip through, which is why some values are also compared one by one.
  EXPECT_EQ(zmodel::SaveSceneBytes(read), bytes);
  EXPECT_EQ(read.nodes[2].name, "Hull");
  EXPECT_EQ(read.meshes[0].skins[0].clusters[0].weights, (std::vector<double>{0.5, 1}));
  EXPECT_EQ(read.materials[0].normalTexture, "steel_n.png");
  EXPECT_EQ(read.takes[0].channels[0].node, 1);

  // Cut anywhere, or with a byte more: refused, and the output untouched.
  for (size_t length = 0; length < bytes.size(); ++length) {
    zmodel::Scene untouched;
    untouched.unitScale = 42;
    // Every prefix is tried, the empty one included, so each length and count in the format gets
    // cut at some point.
    EXPECT_FALSE(zmodel::LoadSceneBytes(std::string_view(bytes).substr(0, length), untouched)) << length;
    EXPECT_EQ(untouched.unitScale, 42);
  }
  // The loader must use up its input exactly; bytes left over count as damage.
  EXPECT_FALSE(zmodel::LoadSceneBytes(bytes + "x", read));

  // Indices the scene would hand out that point nowhere.
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so each case can carry its own
    // edit.
    void (*damage)(zmodel::Scene&);
  };
  // The bad values sit just past the limits where they can: control points run from 0 to 2, so
  // corner 3 is wrong; the polygon has three corners, so an end of 4 is wrong; nodes run from 0 to
  // 2, so bone 3 is wrong. Parent 2 for node 1 does exist, but a parent has to come before its
  // children.
  const Case cases[] = {
      {"corner", [](zmodel::Scene& s) { s.meshes[0].polygonVertices[2] = 3; }},
      {"polygon end", [](zmodel::Scene& s) { s.meshes[0].polygonStarts.back() = 4; }},
      {"node mesh", [](zmodel::Scene& s) { s.nodes[2].mesh = 1; }},
      {"node material", [](zmodel::Scene& s) { s.nodes[2].materials = {-1}; }},
      {"child", [](zmodel::Scene& s) { s.nodes[0].children.push_back(9); }},
      {"parent after child", [](zmodel::Scene& s) { s.nodes[1].parent = 2; }},
      {"cluster point", [](zmodel::Scene& s) { s.meshes[0].skins[0].clusters[0].indices[1] = 7; }},
      {"cluster weights", [](zmodel::Scene& s) { s.meshes[0].skins[0].clusters[0].weights.pop_back(); }},
      {"cluster bone", [](zmodel::Scene& s) { s.meshes[0].skins[0].clusters[0].linkNode = 3; }},
      {"channel node", [](zmodel::Scene& s) { s.takes[0].channels[0].node = -1; }},
  };
  for (const Case& c : cases) {
    // A new scene each round, so that one damage alone explains the refusal. Saving does not
    // object to it; the check is made on loading.
    zmodel::Scene damaged = FullScene();
    c.damage(damaged);
    EXPECT_FALSE(zmodel::LoadSceneBytes(zmodel::SaveSceneBytes(damaged), read)) << c.what;
  }
}

}  // namespace
