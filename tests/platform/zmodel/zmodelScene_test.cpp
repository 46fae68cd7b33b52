// The scene record: axis conversion, index checks, hand-built scenes and the evaluator.
#include "platform/zmodel/zmodelApi.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(const zmodel::Vec3& p, double x, double y, double z, const std::string& what = {}) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

TEST(zmodelScene, AnAxisSystemMapsUpToYFrontToZAndRightToX) {
  struct Case {
    const char* what;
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
    const zmodel::Matrix m = zmodel::AxisUnitTransform(c.axis, c.unit);
    ExpectPoint(m.TransformPoint(c.in), c.out.x, c.out.y, c.out.z, c.what);
  }
}

TEST(zmodelScene, PolygonCornersOutOfRangeAnswerMinusOne) {
  zmodel::Mesh mesh;
  mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.AddPolygon({0, 1, 2});
  mesh.AddPolygon({0, 2, 7});  // 7 is no control point
  EXPECT_EQ(mesh.GetPolygonCount(), 2);
  EXPECT_EQ(mesh.GetPolygonVertex(0, 2), 2);
  EXPECT_EQ(mesh.GetPolygonVertex(1, 2), -1);
  EXPECT_EQ(mesh.GetPolygonVertex(0, 3), -1);
  EXPECT_EQ(mesh.GetPolygonVertex(2, 0), -1);
  EXPECT_EQ(mesh.GetPolygonVertex(-1, 0), -1);
  EXPECT_EQ(mesh.GetPolygonSize(5), 0);
}

TEST(zmodelScene, AHandBuiltSceneComposesGlobalsAndEvaluatesTakes) {
  zmodel::Scene scene;
  const int root = scene.AddRoot(zmodel::Matrix::Scale(0.01, 0.01, 0.01));
  const int hips = scene.AddNode(root, "Hips", zmodel::NodeKind::Skeleton, zmodel::Matrix::Translation(0, 100, 0));
  const int hand = scene.AddNode(hips, "Hand", zmodel::NodeKind::Skeleton, zmodel::Matrix::Translation(50, 0, 0));
  ExpectPoint(scene.nodes[size_t(hand)].global.TransformPoint({}), 0.5, 1, 0);
  EXPECT_EQ(scene.nodes[size_t(hips)].children, (std::vector<int>{hand}));

  zmodel::Take take;
  take.name = "Walk";
  take.stop = 2 * zmodel::kTimeUnitsPerSecond;
  zmodel::Channel channel;
  channel.node = hips;
  channel.positionTimes = {0, 2 * zmodel::kTimeUnitsPerSecond};
  channel.positions = {{0, 100, 0}, {0, 200, 0}};
  take.channels.push_back(channel);
  scene.takes.push_back(take);

  const std::int64_t second = zmodel::kTimeUnitsPerSecond;
  struct Case {
    int take;
    std::int64_t time;
    double handY;
  };
  // Halfway through the keys, before the first, after the last, and without a take.
  for (const Case& c : {Case{0, second, 1.5}, Case{0, -second, 1.0}, Case{0, 5 * second, 2.0}, Case{-1, second, 1.0},
                        Case{3, second, 1.0}}) {
    ExpectPoint(scene.EvaluateGlobal(hand, c.take, c.time).TransformPoint({}), 0.5, c.handY, 0,
                std::to_string(c.take) + "@" + std::to_string(c.time));
  }
  // A channel that keys only the position keeps the node's rotation and scale.
  scene.nodes[size_t(hips)].local = zmodel::Matrix::Product(zmodel::Matrix::Scale(2, 2, 2),
                                                            zmodel::Matrix::Translation(0, 100, 0));
  ExpectPoint(scene.EvaluateLocal(hips, 0, 0).TransformPoint({1, 0, 0}), 2, 100, 0);
  EXPECT_EQ(scene.EvaluateLocal(99, 0, 0), zmodel::Matrix());
}

TEST(zmodelScene, TheMemoryBackendHandsOutItsScenesByPath) {
  zmodel::MemoryBackend memory;
  zmodel::Scene scene;
  scene.AddRoot();
  scene.unitScale = 0.5;
  memory.Add("/data/Hull.fbx", scene);
  zmodel::SetBackend(&memory);
  zmodel::Scene read;
  std::string error;
  EXPECT_TRUE(zmodel::GetBackend().Read("/data/Hull.fbx", read, error));
  EXPECT_EQ(read.unitScale, 0.5);
  EXPECT_FALSE(zmodel::GetBackend().Read("/data/Other.fbx", read, error));
  EXPECT_FALSE(error.empty());
  zmodel::SetBackend(nullptr);
  EXPECT_EQ(dynamic_cast<zmodel::AssimpBackend*>(&zmodel::GetBackend()) != nullptr, true);
}

}  // namespace
