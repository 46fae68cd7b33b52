// Trail objects: heads feeding trails, ageing and dying points, the ribbon mesh, its draw item, and
// the scene updaters of trail and rope objects.

#include "engine/particles/zTrailGraphic3dObject.h"

#include "engine/particles/zRopeTrail3dObject.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/zSceneGraph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A quarter is exact in binary floating point, so the ages below can be compared for equality.
const zSTimePair kQuarter{0.25f, 0.0f};

// A fresh head at the origin, pushed nowhere yet.
zSTrailHead* NewHead(zCTrailGraphic3dObject& object, zFloat life = 1.0f) {
  zSTrailHead* head = object.CreateTrail(life, 1.0f);
  // The first placement fixes the trail's start, so later calls to SetPosition move only the head.
  head->SetPosition(zCVec3(0.0f, 0.0f, 0.0f));
  return head;
}

// X positions from the oldest point to the newest, the order in which the trail stores them.
std::vector<zFloat> Xs(const zSTrail& trail) {
  std::vector<zFloat> xs;
  for (const zSTrailPoint& p : trail.m_aPoints) xs.push_back(p.m_v3Position.m_fX);
  return xs;
}

// Remaining life of each point, in the same order; a point is dead at 0 or below.
std::vector<zFloat> Times(const zSTrail& trail) {
  std::vector<zFloat> times;
  for (const zSTrailPoint& p : trail.m_aPoints) times.push_back(p.m_fTime);
  return times;
}

// Keeps a copy of each submitted item instead of queueing it for drawing, so the tests can inspect
// items without a window.
struct RecordingLayer : zCViewRenderLayer {
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    m_vItems.push_back(item);
    return true;
  }
  std::vector<zSRenderItem> m_vItems;
};

// Builds a point by hand for tests that need no head. Its side and velocity keep their defaults.
zSTrailPoint Point(zFloat x, zFloat time, const zCColor& colour = zCColor()) {
  zSTrailPoint p;
  p.m_v3Position = zCVec3(x, 0.0f, 0.0f);
  p.m_fTime = time;
  p.m_cColor = colour;
  return p;
}

}  // namespace

TEST(zCTrailGraphic3dObject, TheFirstPushRunsFromTheStartToTheHeadAndBoundsOnlyTheHead) {
  zCTrailGraphic3dObject object;
  zSTrailHead* head = object.CreateTrail(2.0f, 1.0f);
  EXPECT_EQ(head->m_oPoint.m_fTime, 2.0f);
  EXPECT_EQ(head->m_pTrail->m_fInitialLife, 2.0f);
  head->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  head->SetPosition(zCVec3(20.0f, 0.0f, 0.0f));
  EXPECT_EQ(head->m_v3Start, zCVec3(1.0f, 2.0f, 3.0f)) << "only the first placement is the start";
  // The first push on an empty trail adds two points, the start and the head, so there is a
  // segment to draw straight away. The box below joins the zeroed box with the head's edges at
  // (20, -1, 0) and (20, 1, 0). Had the start at (1, 2, 3) counted, the box would reach 2 in y and
  // 3 in z.
  zITrailGraphic3dObject::UpdateTrailHead(*head);
  const zSTrail& trail = *head->m_pTrail;
  ASSERT_EQ(trail.m_aPoints.GetCount(), 2u);
  EXPECT_EQ(trail.m_aPoints[0].m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(trail.m_aPoints[1].m_v3Position, zCVec3(20.0f, 0.0f, 0.0f));
  // The trail's box starts zeroed and takes the head's edges, not the start's.
  EXPECT_EQ(trail.m_oBounds, zCBox3(0.0f, -1.0f, 0.0f, 20.0f, 1.0f, 0.0f));
}

TEST(zCTrailGraphic3dObject, AHeadWithinTheMinimumDistanceOnlyMovesTheLastPoint) {
  zCTrailGraphic3dObject object;
  zSTrailHead* head = NewHead(object);
  zITrailGraphic3dObject::UpdateTrailHead(*head);
  // The distance is measured from the committed point at 0, not from the last position of the
  // head. All three places are within the minimum, so the second point slides along to 9.5 and no
  // third one appears.
  for (zFloat x : {3.0f, 6.0f, 9.5f}) {
    head->SetPosition(zCVec3(x, 0.0f, 0.0f));
    zITrailGraphic3dObject::UpdateTrailHead(*head);
  }
  EXPECT_EQ(Xs(*head->m_pTrail), (std::vector<zFloat>{0.0f, 9.5f}));
  // A side that turns further than the minimum change commits a point even without moving.
  head->m_oPoint.m_v3Side = zCVec3(0.0f, 0.0f, 1.0f);
  zITrailGraphic3dObject::UpdateTrailHead(*head);
  EXPECT_EQ(Xs(*head->m_pTrail), (std::vector<zFloat>{0.0f, 9.5f, 9.5f}));
  // The side turns back and the head moves 20.5 in the same push, which commits one point and not
  // two.
  head->m_oPoint.m_v3Side = zCVec3(0.0f, 1.0f, 0.0f);
  head->SetPosition(zCVec3(30.0f, 0.0f, 0.0f));
  zITrailGraphic3dObject::UpdateTrailHead(*head);
  EXPECT_EQ(Xs(*head->m_pTrail), (std::vector<zFloat>{0.0f, 9.5f, 9.5f, 30.0f}));
}

TEST(zCTrailGraphic3dObject, AFullTrailDropsItsOldestPointAndAMaximumBelowTwoActsAsTwo) {
  // A limit of 0 or 1 still leaves two points, the fewest that make a segment.
  struct Case {
    zUInt32 max;
    zUInt expected;
  } const cases[] = {{100, 100}, {3, 3}, {2, 2}, {1, 2}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    zCTrailGraphic3dObject object;
    zSTrailHead* head = NewHead(object);
    head->m_uMaxPoints = c.max;
    // Tracks the largest count seen after each push, so a trail that went over its limit and
    // shrank later would still fail.
    zUInt most = 0;
    for (int i = 1; i <= 150; ++i) {
      // Steps of 20 exceed the minimum distance, so every push commits a point.
      head->SetPosition(zCVec3(20.0f * zFloat(i), 0.0f, 0.0f));
      zITrailGraphic3dObject::UpdateTrailHead(*head);
      most = std::max<zUInt>(most, head->m_pTrail->m_aPoints.GetCount());
    }
    const zSTrail& trail = *head->m_pTrail;
    EXPECT_EQ(most, c.expected);
    ASSERT_EQ(trail.m_aPoints.GetCount(), c.expected);
    EXPECT_EQ(trail.m_aPoints.GetLast().m_v3Position.m_fX, 3000.0f);
    // The points that stay are the newest ones, 20 apart and ending at 3000. With a limit of 3
    // they are 2960, 2980 and 3000, and 20 * (151 - 3) gives the first.
    EXPECT_EQ(trail.m_aPoints[0].m_v3Position.m_fX, 20.0f * zFloat(151 - c.expected));
    // The dropped points touched the box's low end: it follows the points that stay.
    EXPECT_EQ(trail.m_oBounds.m_v3Min.m_fX, trail.m_aPoints[0].m_v3Position.m_fX);
    EXPECT_EQ(trail.m_oBounds.m_v3Max.m_fX, 3000.0f);
  }
}

TEST(zCTrailGraphic3dObject, ADestroyedHeadsPointsAgeAndGoOneAFrameUntilTwoDeadOnesGoTogether) {
  zCTrailGraphic3dObject object;
  zSTrailHead* head = NewHead(object);
  head->m_pTrail->m_fDamping = 0.0f;
  for (int i = 1; i <= 4; ++i) {
    head->SetPosition(zCVec3(20.0f * zFloat(i), 0.0f, 0.0f));
    object.Update(&kQuarter);
  }
  // The trail belongs to the object's tank and not to the head, so this reference is still good
  // after DestroyTrail; the head pointer must not be used from there on.
  const zSTrail& trail = *head->m_pTrail;
  // Existing points age before the head pushes, so the newest still has its full life of 1. The
  // first push made two points at once, which is why the first two ages are equal.
  EXPECT_EQ(Times(trail), (std::vector<zFloat>{0.25f, 0.25f, 0.5f, 0.75f, 1.0f}));
  object.DestroyTrail(head);
  EXPECT_TRUE(object.m_apHeads.IsEmpty());
  ASSERT_EQ(object.GetTank().GetTrails().GetCount(), 1u) << "the trail stays and fades out";
  // The last push compares the head with the point before the last (20 away): it commits once more.
  EXPECT_EQ(Xs(trail), (std::vector<zFloat>{0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 80.0f}));

  // One dead point stays at the front as long as the next one lives, since the ribbon's end is
  // worked out between the two. The first point goes once its successor is dead as well. From
  // -0.25, 0, 0.25, 0.5, 0.5 the first is dropped, leaving the second row. In the last step both
  // remaining points are at -0.25 and go together.
  const std::vector<std::vector<zFloat>> expected = {
      {0.0f, 0.25f, 0.5f, 0.75f, 0.75f}, {0.0f, 0.25f, 0.5f, 0.5f}, {0.0f, 0.25f, 0.25f}, {0.0f, 0.0f}, {}};
  for (const std::vector<zFloat>& times : expected) {
    object.Update(&kQuarter);
    EXPECT_EQ(Times(trail), times);
  }
  EXPECT_EQ(trail.m_aPoints.GetCapacity(), 0u) << "an emptied trail holds no storage";
  EXPECT_EQ(object.GetMeshBuffer()->m_oTriMesh.GetNbVertices(), 0u);
}

TEST(zCTrailGraphic3dObject, PointsDriftWithTheirDampedVelocity) {
  zCTrailGraphic3dObject object;
  zSTrail& trail = object.GetTank().AddTrail();
  trail.m_fDamping = 2.0f;
  // The trail is filled by hand and has no head, so the update only ages and moves the points.
  // Damping comes before the move: 4 becomes 2, and 2 * 0.25 gives 0.5. Moving first would give 1.
  for (int i = 0; i < 2; ++i) trail.m_aPoints.Append(Point(0.0f, 1.0f)).m_v3Velocity = zCVec3(4.0f, 0.0f, 0.0f);
  object.Update(&kQuarter);
  // f = 1 - 2 * 0.25; the velocity halves, then moves the point a quarter of it.
  EXPECT_EQ(trail.m_aPoints[0].m_v3Velocity, zCVec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(trail.m_aPoints[0].m_v3Position, zCVec3(0.5f, 0.0f, 0.0f));
  EXPECT_EQ(trail.m_aPoints[1].m_fTime, 0.75f);
}

// Three points give 6 vertices and two quads, two points give 4 vertices and one quad. Each quad
// takes four triangles, two for each face, so the ribbon shows from both sides. The second trail's
// indices go on at 6, and no triangle joins the two trails.
TEST(zCTrailGraphic3dObject, EachTrailBuildsTwoVerticesAPointAndBothWindingsOfEachQuad) {
  zCTrailTank tank;
  zSTrail& first = tank.AddTrail();
  first.m_fInitialLife = 2.0f;
  for (int i = 0; i < 3; ++i) first.m_aPoints.Append(Point(zFloat(i), 2.0f - zFloat(i)));
  first.m_oBounds = zCBox3(0.0f, -1.0f, 0.0f, 2.0f, 1.0f, 0.0f);
  tank.AddTrail();  // empty: nothing
  zSTrail& second = tank.AddTrail();
  for (int i = 0; i < 2; ++i) second.m_aPoints.Append(Point(5.0f + zFloat(i), 1.0f));
  // The depth of 3 comes from no point. It shows in the result only if BuildMesh joins the stored
  // boxes rather than measuring the vertices.
  second.m_oBounds = zCBox3(5.0f, -1.0f, 0.0f, 6.0f, 1.0f, 3.0f);

  zCMeshBuffer buffer;
  buffer.m_oTriMesh.m_aVertices.AppendDefault(7);  // a previous frame's ribbon goes
  zCBox3 bounds;
  zITrailGraphic3dObject::BuildMesh(tank, buffer, bounds);
  const zSTriangleMesh& mesh = buffer.m_oTriMesh;
  ASSERT_EQ(mesh.GetNbVertices(), 6u + 4u);
  ASSERT_EQ(mesh.GetNbTriangles(), 8u + 4u);
  const zUInt expected[][3] = {{0, 1, 2}, {2, 1, 0}, {2, 1, 3}, {3, 1, 2}, {2, 3, 4}, {4, 3, 2},
                               {4, 3, 5}, {5, 3, 4}, {6, 7, 8}, {8, 7, 6}, {8, 7, 9}, {9, 7, 8}};
  for (zUInt i = 0; i < 12; ++i) {
    const zSTriangle& t = mesh.m_aTriangles[i];
    EXPECT_EQ((std::vector<zUInt>{t.m_uIndex0, t.m_uIndex1, t.m_uIndex2}),
              (std::vector<zUInt>{expected[i][0], expected[i][1], expected[i][2]}))
        << i;
  }
  // +side with v = 1, -side with v = 0; u is the time over the trail's initial life.
  EXPECT_EQ(mesh.m_aVertices[2].m_v3Position, zCVec3(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(mesh.m_aVertices[3].m_v3Position, zCVec3(1.0f, -1.0f, 0.0f));
  EXPECT_EQ(mesh.m_aVertices[2].m_v2TexCoord, zCVec2(0.5f, 1.0f));
  EXPECT_EQ(mesh.m_aVertices[3].m_v2TexCoord, zCVec2(0.5f, 0.0f));
  EXPECT_EQ(mesh.m_aVertices[0].m_v2TexCoord, zCVec2(1.0f, 1.0f));
  EXPECT_EQ(mesh.m_aVertices[6].m_v3Position, zCVec3(5.0f, 1.0f, 0.0f));
  EXPECT_EQ(bounds, zCBox3(0.0f, -1.0f, 0.0f, 6.0f, 1.0f, 3.0f)) << "the trails' stored boxes";
}

// The end lies at -time0 / (time1 - time0) of the way to the second point. From -0.25 to 0.75 that
// is a quarter, so x = 2.5 of 10. Equal times would divide by zero, so the first point's own place
// is used.
TEST(zCTrailGraphic3dObject, ADyingFirstPointGivesAnEndWhereTheTimeCrossesZero) {
  struct Case {
    const char* what;
    zFloat time0, time1;
    zFloat x;
  } const cases[] = {
      {"halfway", -0.5f, 0.5f, 5.0f},
      {"a quarter", -0.25f, 0.75f, 2.5f},
      {"two equal times: the first point stands", -0.5f, -0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCTrailTank tank;
    zSTrail& trail = tank.AddTrail();
    trail.m_aPoints.Append(Point(0.0f, c.time0, zCColor(2.0f, -1.0f, 0.5f, 1.5f)));
    trail.m_aPoints.Append(Point(10.0f, c.time1, zCColor(2.0f, -1.0f, 0.5f, 1.5f)));
    zCMeshBuffer buffer;
    zCBox3 bounds;
    zITrailGraphic3dObject::BuildMesh(tank, buffer, bounds);
    // Vertices 0 and 1 are the computed end and have u = 0, the end of life. Their colour is
    // clamped, while vertex 2 belongs to the second point and keeps its colour even outside 0..1.
    const zSVertex& top = buffer.m_oTriMesh.m_aVertices[0];
    const zSVertex& bottom = buffer.m_oTriMesh.m_aVertices[1];
    EXPECT_FLOAT_EQ(top.m_v3Position.m_fX, c.x);
    EXPECT_EQ(top.m_v3Position.m_fY, 1.0f);
    EXPECT_EQ(bottom.m_v3Position.m_fY, -1.0f);
    EXPECT_EQ(top.m_v2TexCoord, zCVec2(0.0f, 1.0f));
    EXPECT_EQ(bottom.m_v2TexCoord, zCVec2(0.0f, 0.0f));
    EXPECT_EQ(top.m_oColor, zCColor(1.0f, 0.0f, 0.5f, 1.0f)) << "clamped to 0..1";
    EXPECT_EQ(buffer.m_oTriMesh.m_aVertices[2].m_oColor, zCColor(2.0f, -1.0f, 0.5f, 1.5f)) << "the rest as they are";
  }
}

TEST(zCTrailGraphic3dObject, TheUpdateDeclaresTheRibbonsStreamsAndAnObjectWithoutTrailsTouchesNothing) {
  zCTrailGraphic3dObject idle;
  idle.Update(&kQuarter);
  // The mask still has all bits set, which shows that the update returned before declaring any
  // streams.
  EXPECT_EQ(idle.GetMeshBuffer()->m_uStreamMask, 0xFFFFFFFFu) << "no trail and no vertex: nothing to do";

  zCTrailGraphic3dObject object;
  zSTrailHead* head = NewHead(object);
  head->SetPosition(zCVec3(20.0f, 0.0f, 0.0f));
  object.Update(&kQuarter);
  const zCMeshBuffer& buffer = *object.GetMeshBuffer();
  EXPECT_EQ(buffer.m_uStreamMask, 29u);
  // Masked with 29, because only the ribbon's own streams have to be marked dirty; other bits may
  // be set too.
  EXPECT_EQ(buffer.m_uDirtyStreams & 29u, 29u);
  // The start and the head make one quad, so four triangles.
  EXPECT_EQ(buffer.m_oTriMesh.GetNbTriangles(), 4u);
  EXPECT_EQ(object.m_oMeshBounds, head->m_pTrail->m_oBounds);
}

TEST(zCTrailGraphic3dObject, ClearingFreesHeadsAndTrailsEmptiesBothBoxesAndTheNextUpdateDrawsNothing) {
  zCBasic3dGraphNode node;
  auto* object = new zCTrailGraphic3dObject();
  // The node takes the object over and deletes it with itself, so the test has no delete of its
  // own.
  node.AddObject(object);
  NewHead(*object)->SetPosition(zCVec3(20.0f, 0.0f, 0.0f));
  NewHead(*object)->SetPosition(zCVec3(0.0f, 0.0f, 20.0f));
  object->Update(&kQuarter);
  RecordingLayer layer;
  object->SubmitTo(layer, node);
  // Both trails share one mesh and therefore one item.
  ASSERT_EQ(layer.m_vItems.size(), 1u);
  ASSERT_FALSE(object->m_oMeshBounds == zCBox3::Empty);

  object->Clear();
  EXPECT_TRUE(object->m_apHeads.IsEmpty());
  EXPECT_TRUE(object->GetTank().GetTrails().IsEmpty());
  EXPECT_EQ(object->m_oMeshBounds, zCBox3::Empty);
  EXPECT_EQ(object->m_oWorldBounds, zCBox3::Empty);
  // There are no trails left, but the mesh still holds the last frame's vertices. The update must
  // therefore run once more to empty it, and only then does submitting give no item.
  object->Update(&kQuarter);
  layer.m_vItems.clear();
  object->SubmitTo(layer, node);
  EXPECT_TRUE(layer.m_vItems.empty()) << "the cleared ribbon is not drawn again";
  // New trails start afresh after a clear.
  zSTrailHead* head = NewHead(*object);
  head->SetPosition(zCVec3(5.0f, 0.0f, 0.0f));
  object->Update(&kQuarter);
  EXPECT_EQ(object->GetTank().GetTrails().GetCount(), 1u);
}

TEST(zCTrailGraphic3dObject, DrawingSubmitsOneItemBoxedInTheWorldOrNothingWithoutTriangles) {
  // A node placed 5 along z.
  struct PlacedNode : zCBasic3dGraphNode {
    // Writes the world matrix directly, so no parent node or transform update is needed.
    void Place(const zCVec3& t) { zCMatrix4::SetTranslation(m_mWorld, t); }
  } node;
  auto* object = new zCTrailGraphic3dObject();
  node.AddObject(object);
  RecordingLayer layer;
  object->SubmitTo(layer, node);
  EXPECT_TRUE(layer.m_vItems.empty()) << "no triangle, no item";

  zSTrailHead* head = NewHead(*object);
  head->SetPosition(zCVec3(20.0f, 0.0f, 0.0f));
  object->Update(&kQuarter);
  node.Place(zCVec3(0.0f, 0.0f, 5.0f));
  zCMaterial material;
  // Opposite modes for the two shadow settings, so swapping them on the way to the item would be
  // noticed.
  material.m_bCastsShadows.m_iValue = 0;
  material.m_bReceivesShadow.m_iValue = 1;
  object->GetMaterial().GetHandle() = &material;
  object->SubmitTo(layer, node);
  ASSERT_EQ(layer.m_vItems.size(), 1u);
  const zSRenderItem& item = layer.m_vItems[0];
  EXPECT_EQ(item.m_pMeshBuffer, object->GetMeshBuffer());
  EXPECT_EQ(item.m_pMaterial, &material);
  // The mesh box is flat at z = 0 in the node's space; the node's shift moves it to z = 5 and
  // leaves x and y alone.
  EXPECT_EQ(item.m_oBox, zCBox3(0.0f, -1.0f, 5.0f, 20.0f, 1.0f, 5.0f));
  EXPECT_EQ(object->m_oWorldBounds, item.m_oBox);
  EXPECT_EQ(item.m_bCastsShadows, 0u) << "the material's mode 0 clears the flag";
  EXPECT_EQ(item.m_bReceivesShadows, 1u);
  // The material is a local declared after the node, so it is destroyed first. The handle has to
  // let go of it before the node deletes the object.
  object->GetMaterial().GetHandle().Release();
}

TEST(zCTrailGraphic3dObject, TrailAndRopeObjectsEachJoinTheirClasssUpdaterWhileAttached) {
  zCSceneGraph scene;
  // Set before the objects are attached, since they register through this list.
  scene.m_pUpdateList = &scene.m_oUpdaters;
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&scene.m_oRoot);
  auto* trail = new zCTrailGraphic3dObject();
  auto* rope = new zCRopeTrail3dObject();
  node->AddObject(trail);
  node->AddObject(rope);
  EXPECT_TRUE(trail->IsRegistered());
  EXPECT_TRUE(rope->IsRegistered());
  ASSERT_EQ(scene.m_oUpdaters.GetCount(), 2u);
  // Both updaters have the same priority and differ by id, so each class is looked up with its
  // own.
  const zIFrameUpdater* trails = scene.m_oUpdaters.FindByIdAndPriority(0x12c3, -20000);
  const zIFrameUpdater* ropes = scene.m_oUpdaters.FindByIdAndPriority(0x4e67568, -20000);
  ASSERT_NE(trails, nullptr);
  ASSERT_NE(ropes, nullptr);
  // The cast is unchecked and relies on the id above belonging to the trail updater.
  EXPECT_EQ(static_cast<const zCTrailGraphic3dObjectUpdater*>(trails)->GetObjects().GetCount(), 1u);

  // The scene's frame runs them.
  zSTrailHead* head = NewHead(*trail);
  zCVec3 start(0.0f, 0.0f, 0.0f), end(10.0f, 0.0f, 0.0f);
  zSRope* r = rope->CreateRope(start, end, 4);
  scene.Update(&kQuarter);
  // The scene's update alone pushed the head: the start and the head are the trail's two points.
  EXPECT_EQ(head->m_pTrail->m_aPoints.GetCount(), 2u);
  EXPECT_NE(r->m_pTrail->m_aPoints[1].m_v3Position.m_fX, 8.75f);

  // Removing an object returns it to the caller, which is why the trail is deleted here by hand.
  // The rope is still attached and goes with the node, and its updater, then without objects,
  // leaves the list as well.
  node->RemoveObject(trail);
  EXPECT_EQ(scene.m_oUpdaters.FindByIdAndPriority(0x12c3, -20000), nullptr) << "the last one out takes it away";
  EXPECT_FALSE(trail->IsRegistered());
  delete trail;
  delete node;
  EXPECT_TRUE(scene.m_oUpdaters.IsEmpty());
}
