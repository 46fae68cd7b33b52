/*
 * Checks the access interfaces through which an editor picks, moves, scales, rotates, deletes and
 * duplicates elements. Picking is driven by a volume, a box plus a frame, that the test stores in
 * a global and a test access reports back. Other tests look adapters up by element, aspect and
 * inheritance, and join the volumes of a selection. The picking tests share that global, so each
 * one resets it before use.
 */
#include "common/math/zEditAccess.h"

#include "common/math/zGeomQueries.h"
#include "common/math/zLine3dAdapters.h"
#include "common/reflection/zMetaTypedMembers.h"

#include "zRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The box that the test pick access reports.
zSPickVolume g_oReported;

// The element is ignored and the answer is always true, so whether there is something to pick
// depends on the reported box alone.
zBool ReportVolume(const zCMetaElementRef&, zSPickVolume& volume) {
  volume = g_oReported;
  return true;
}

struct zCTestPick : zCFuncPick3dAccess {
  zCTestPick() { m_pfnFunc = &ReportVolume; }
};

// An element without a value; it is enough for accesses that do not look at it.
zCMetaElementRef NoValue() { return zCMetaElementRef(zCValueHolder(), nullptr, 0); }

// Side planes that keep -1 <= x <= 1 and -1 <= y <= 1 in front.
zCSelectionPyramid UnitRegion() {
  zCSelectionPyramid region;
  // A point is in front when normal · point is at least the distance: x >= -1 here, and -x >= -1,
  // that is x <= 1, for the next plane.
  region.m_aPlanes[0] = zCPlane({1, 0, 0}, -1);
  region.m_aPlanes[1] = zCPlane({-1, 0, 0}, -1);
  region.m_aPlanes[2] = zCPlane({0, 1, 0}, -1);
  region.m_aPlanes[3] = zCPlane({0, -1, 0}, -1);
  return region;
}

class zCTestMover {
public:
  Z_REFLECT(zCTestMover, zCNullClass, 0x7A120001, concrete)
  zCVec3 m_v3Position;
};

// Names its member through a settable pointer, so a test can choose the field that the inherited
// Move changes.
class zCTestFieldMove : public zCFieldMove3dAccess {
public:
  zCMetaMember* m_pMember = nullptr;
  zCMetaMember* GetMember() override { return m_pMember; }
};

} // namespace

TEST(zEditAccess, AVolumeWithoutExtentAnswersNothingToPickToBothTests) {
  // The second and third boxes have their minimum above their maximum on one axis, x and z, from 2
  // down to 1. One such axis is enough to make the box invalid.
  const zCBox3 boxes[] = {zCBox3(), zCBox3(2, 0, 0, 1, 1, 1), zCBox3(0, 0, 2, 1, 1, 1), zCBox3::Empty};
  zCTestPick pick;
  for (const zCBox3& box : boxes) {
    g_oReported = zSPickVolume();
    g_oReported.m_b3Box = box;
    // Nothing to pick is a different answer from a miss: it says that the element offers no usable
    // volume, wherever the segment runs.
    EXPECT_EQ(pick.PickSegment(NoValue(), {-10, 0.5f, 0.5f}, {10, 0.5f, 0.5f}, nullptr), zPICK_NOTHING);
    EXPECT_EQ(pick.PickRegion(NoValue(), UnitRegion()), zPICK_NOTHING);
  }
}

TEST(zEditAccess, SegmentsArePickedInTheVolumesFrame) {
  zCTestPick pick;
  g_oReported = zSPickVolume();
  g_oReported.m_b3Box = zCBox3(-1, -1, -1, 1, 1, 1);
  zFloat fraction = -1.0f;
  // Starting inside hits at once; ending exactly on the near face hits at the end.
  EXPECT_EQ(pick.PickSegment(NoValue(), {0, 0, 0}, {5, 0, 0}, &fraction), zPICK_HIT);
  EXPECT_EQ(fraction, 0.0f);
  EXPECT_EQ(pick.PickSegment(NoValue(), {-3, 0, 0}, {-1, 0, 0}, &fraction), zPICK_HIT);
  // The fraction runs along the segment: from x = -3 to -1 the face at -1 is reached at the very
  // end, so it is 1.
  EXPECT_FLOAT_EQ(fraction, 1.0f);
  EXPECT_EQ(pick.PickSegment(NoValue(), {-3, 2, 0}, {3, 2, 0}, &fraction), zPICK_MISS);

  // Turned 45 degrees about y, the box reaches x = sqrt(2) on the x axis.
  zCMatrix4::SetRotationQuat(g_oReported.m_m4Transform, zCQuaternion(0, std::sin(zPI / 8), 0, std::cos(zPI / 8)));
  // The quaternion holds half the angle, hence pi/8 for 45 degrees. The segment enters through the
  // face at y = -1, which is 4 of its 10 units along, so the fraction is 0.4.
  EXPECT_EQ(pick.PickSegment(NoValue(), {1.2f, -5, 0}, {1.2f, 5, 0}, &fraction), zPICK_HIT);
  EXPECT_NEAR(fraction, 0.4f, 1e-5f);
  // 1.5 lies beyond sqrt(2), about 1.41, so the turned box is missed. The fraction pointer may be
  // null.
  EXPECT_EQ(pick.PickRay(NoValue(), {1.5f, -5, 0}, {1.5f, 5, 0}, nullptr), zPICK_MISS);
}

TEST(zEditAccess, AZeroLengthSegmentIsTestedAsAPoint) {
  zCTestPick pick;
  zCMatrix4 turned;
  zCMatrix4::SetRotationQuat(turned, zCQuaternion(0, std::sin(zPI / 8), 0, std::cos(zPI / 8)));
  struct Case {
    zCMatrix4 frame;
    zCVec3 point;
    zInt result;
  };
  // In the last row a face of the turned box looks along the diagonal x = z at distance 1, while
  // (1.2, 0, 1.2) is about 1.7 away, so the point is outside.
  const Case cases[] = {
      {zCMatrix4::Identity, {0, 0, 0}, zPICK_HIT},
      {zCMatrix4::Identity, {1, 0.5f, -1}, zPICK_HIT},  // on a corner edge
      {zCMatrix4::Identity, {1.2f, 0, 0}, zPICK_MISS},
      {zCMatrix4::Identity, {0, -3, 0}, zPICK_MISS},
      {turned, {1.2f, 0, 0}, zPICK_HIT},  // the turned box reaches x = sqrt(2)
      {turned, {1.2f, 0, 1.2f}, zPICK_MISS},
  };
  for (const Case& c : cases) {
    g_oReported = zSPickVolume();
    g_oReported.m_m4Transform = c.frame;
    g_oReported.m_b3Box = zCBox3(-1, -1, -1, 1, 1, 1);
    // -1 is no valid fraction, so it reveals whether the call wrote to it.
    zFloat fraction = -1.0f;
    EXPECT_EQ(pick.PickSegment(NoValue(), c.point, c.point, &fraction), c.result) << c.point.m_fX << " " << c.point.m_fZ;
    EXPECT_EQ(fraction, c.result == zPICK_HIT ? 0.0f : -1.0f) << "a miss leaves the fraction alone";
  }
}

TEST(zEditAccess, RegionsPickWhatIsNotWhollyBehindASidePlane) {
  zCTestPick pick;
  g_oReported = zSPickVolume();
  g_oReported.m_b3Box = zCBox3(0.5f, 0.5f, 0, 3, 3, 1);
  // The box runs from 0.5 to 3 and sticks out past x = 1 and y = 1, but a part in front of each
  // plane is enough for a hit.
  EXPECT_EQ(pick.PickRegion(NoValue(), UnitRegion()), zPICK_HIT);
  g_oReported.m_b3Box = zCBox3(1.5f, 0, 0, 3, 1, 1);
  // From x = 1.5 to 3 the box lies wholly behind the plane that keeps x <= 1.
  EXPECT_EQ(pick.PickVolume(NoValue(), UnitRegion()), zPICK_MISS);
  // Carried into the world by its frame first.
  zCMatrix4::SetTranslation(g_oReported.m_m4Transform, {-2, 0, 0});
  // The frame moves the box by -2 to x from -0.5 to 1, back inside the region, though its local
  // box is unchanged.
  EXPECT_EQ(pick.PickRegion(NoValue(), UnitRegion()), zPICK_HIT);
}

TEST(zEditAccess, DefaultAnswersAllowEverything) {
  zCThickLine3dPtScale3dAdapter scale;
  zCLine3dPtMove3dAdapter move;
  zCLine3dPtDeleteAdapter remove;
  zCLine3dPtDuplicateAdapter duplicate;
  // Starting from zeros shows that the defaults really write the axes.
  zSEditAxes axes{0, 0, 0};
  move.GetEditAxes(axes, NoValue());
  EXPECT_EQ(axes, zSEditAxes({1, 1, 1}));
  scale.GetAxisMask(axes, NoValue());
  // The points of a thick line scale along x and z, not y.
  EXPECT_EQ(axes, zSEditAxes({1, 0, 1}));
  EXPECT_TRUE(remove.CanDelete(NoValue()));
  EXPECT_TRUE(duplicate.CanDuplicate(NoValue()));

  struct zCTestRotate : zIRotate3dAccess {
    void Rotate(const zCMetaElementRef&, void*, const zCVec3&, zFloat) override {}
  } rotate;
  zCQuaternion q(1, 2, 3, 4);
  // The default answer replaces the odd start value with the identity.
  rotate.GetGizmoRotation(NoValue(), q);
  EXPECT_EQ(q, zCQuaternion::Identity);
}

TEST(zEditAccess, FunctionVariantsWithoutAFunctionOfferNothingAndChangeNothing) {
  zCFuncPick3dAccess pick;
  zSPickVolume volume;
  // The volume is filled beforehand so that a failed call which still touches it is noticed.
  zCMatrix4::SetTranslation(volume.m_m4Transform, {3, 0, 0});
  volume.m_b3Box = zCBox3(-1, -1, -1, 1, 1, 1);
  const zSPickVolume filled = volume;
  EXPECT_FALSE(pick.GetPickVolume(NoValue(), volume));
  EXPECT_EQ(volume.m_m4Transform, filled.m_m4Transform);
  EXPECT_EQ(volume.m_b3Box, filled.m_b3Box);
  EXPECT_EQ(pick.PickSegment(NoValue(), {-10, 0, 0}, {10, 0, 0}, nullptr), zPICK_NOTHING);
  EXPECT_EQ(pick.PickRegion(NoValue(), UnitRegion()), zPICK_NOTHING);

  zCFuncDraw3dAccess draw;
  zCRecordingDrawer drawer;
  draw.Draw(NoValue(), drawer, zSGoDrawParams());
  EXPECT_TRUE(drawer.calls.empty());

  // The move variant is the one the registry can make by class id, without a function.
  zCMetaClass* meta = zCTestMover::GetStaticMetaClass();
  zCTestMover mover;
  mover.m_v3Position = {1, 2, 3};
  const zCMetaElementRef e(zCValueHolder(meta, &mover, false), nullptr, 0);
  zCMetaClass* moveMeta = zCFuncMove3dAccess::GetStaticMetaClass();
  // Memory and construction are separate steps in the meta class, so the end of the test has to
  // call Destroy first and then Free.
  auto* move = static_cast<zCFuncMove3dAccess*>(moveMeta->Construct(moveMeta->Alloc()));
  ASSERT_NE(move, nullptr);
  // No function is set yet, so the call must return without touching the element.
  move->Move(e, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(mover.m_v3Position, zCVec3(1, 2, 3));
  // The element refers to the local mover itself, so the change is visible there afterwards.
  move->m_pfnFunc = [](const zCMetaElementRef& ref, const zCVec3& delta) { zElementValueAs<zCTestMover>(ref).m_v3Position += delta; };
  move->Move(e, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(mover.m_v3Position, zCVec3(1.5f, 2.5f, 3.5f));
  moveMeta->Destroy(move);
  moveMeta->Free(move);
}

TEST(zEditAccess, AFieldMoveAddsTheDeltaToTheMember) {
  zCMetaClass* meta = zCTestMover::GetStaticMetaClass();
  zCTestFieldMove move;
  move.m_pMember = Z_META_FIELD(meta, zCTestMover, m_v3Position, 0);
  zCTestMover mover;
  mover.m_v3Position = {1, 2, 3};
  const zCMetaElementRef e(zCValueHolder(meta, &mover, false), nullptr, 0);
  // Each component is added on its own: 1 + 0.5, 2 - 2 and 3 + 10.
  move.Move(e, {0.5f, -2, 10});
  EXPECT_EQ(mover.m_v3Position, zCVec3(1.5f, 0, 13));
}

TEST(zEditAccess, AdaptersAreFoundUnderTheirAspectAndInheritedOnlyWhenAsked) {
  zCMetaClass* line = zCLine3d::GetStaticMetaClass();
  zCMetaClass* thick = zCThickLine3d::GetStaticMetaClass();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zAttachLine3dAdapters(line);
  zAttachThickLine3dAdapters(thick);
  zAttachLine3dAdapters(line); // a second registration attaches nothing more
  // The count is still 13 after the second attach. The thick line counts its own four and not
  // those of its base.
  EXPECT_EQ(line->GetAdapters().m_uCount, 13u);
  EXPECT_EQ(thick->GetAdapters().m_uCount, 4u);

  zCThickLine3d value;
  zCMetaAspect* point = zGetLine3dAspect(zLINE3D_POINT_ASPECT);
  const zCMetaElementRef whole(zCValueHolder(thick, &value, false), nullptr, 0);
  const zCMetaElementRef vertex(zCValueHolder(thick, &value, false), point, 0);
  // A null aspect stands for the whole object and is replaced by the root aspect, which the thick
  // line shares with the line.
  EXPECT_EQ(whole.m_pAspect, line->GetRootAspect());

  // Passing false limits the search to the class's own adapters. The thick line has no move
  // adapter for the whole object, so the line's is found when inheritance is allowed.
  EXPECT_EQ(zGetElementAccess<zIMove3dAccess>(whole, false), nullptr);
  EXPECT_NE(dynamic_cast<zCLine3dMove3dAdapter*>(zGetElementAccess<zIMove3dAccess>(whole)), nullptr);
  EXPECT_NE(dynamic_cast<zCThickLine3dPtPick3dAdapter*>(zGetElementAccess<zIPick3dAccess>(vertex, false)), nullptr);
  EXPECT_NE(dynamic_cast<zCLine3dPtMove3dAdapter*>(zGetElementAccess<zIMove3dAccess>(vertex)), nullptr);
  EXPECT_EQ(zGetElementAccess<zIRotate3dAccess>(vertex), nullptr);
  // Without a value there is no class to search, and the answer is null rather than a failure.
  EXPECT_EQ(zGetElementAccess<zIMove3dAccess>(NoValue()), nullptr);

  // The thick line's own scale adapter; delete and segment duplicate come from the line, and only
  // when inheriting. A plain line has no scale adapter at all.
  const zCMetaElementRef segment(zCValueHolder(thick, &value, false), zGetLine3dAspect(zLINE3D_SEGMENT_ASPECT), 0);
  EXPECT_NE(dynamic_cast<zCThickLine3dPtScale3dAdapter*>(zGetElementAccess<zIScale3dAccess>(vertex)), nullptr);
  EXPECT_NE(dynamic_cast<zCLine3dPtDeleteAdapter*>(zGetElementAccess<zIDeleteAccess>(vertex)), nullptr);
  EXPECT_EQ(zGetElementAccess<zIDeleteAccess>(vertex, false), nullptr);
  EXPECT_NE(dynamic_cast<zCLine3dSegmentDuplicateAdapter*>(zGetElementAccess<zIDuplicateAccess>(segment)), nullptr);
  zCLine3d plain;
  const zCMetaElementRef plainVertex(zCValueHolder(line, &plain, false), point, 0);
  EXPECT_EQ(zGetElementAccess<zIScale3dAccess>(plainVertex), nullptr);
  EXPECT_NE(zGetElementAccess<zIDeleteAccess>(plainVertex), nullptr);
}

TEST(zEditAccess, SelectionBoundsJoinTheValidVolumesInWorldSpace) {
  zCMetaClass* meta = zCLine3d::GetStaticMetaClass();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  // Attaching again adds nothing, so this test works whether or not an earlier one has already
  // attached the adapters.
  zAttachLine3dAdapters(meta);
  zCLine3d a, b, empty;
  a.AddPoint({-1, 0, 0});
  a.AddPoint({1, 2, 0});
  b.AddPoint({5, -3, 1});
  b.AddPoint({6, 0, 4});
  const zCMetaElementRef ra(zCValueHolder(meta, &a, false), nullptr, 0);
  const zCMetaElementRef rb(zCValueHolder(meta, &b, false), nullptr, 0);
  const zCMetaElementRef rEmpty(zCValueHolder(meta, &empty, false), nullptr, 0);

  zSPickVolume out;
  // A null array is fine with a count of 0; the result is the empty box in the identity frame.
  zGetSelectionBounds(nullptr, 0, out);
  EXPECT_EQ(out.m_b3Box, zCBox3::Empty);
  EXPECT_EQ(out.m_m4Transform, zCMatrix4::Identity);

  const zCMetaElementRef* one[] = {&ra};
  zGetSelectionBounds(one, 1, out);
  EXPECT_EQ(out.m_b3Box, zCBox3(-1, 0, 0, 1, 2, 0));

  // The line without points has the zero box: it is left out rather than pulling in the origin.
  const zCMetaElementRef* several[] = {&rEmpty, &rb, &ra};
  zGetSelectionBounds(several, 3, out);
  // The join takes the lowest and highest value per axis, for example y from -3 of b to 2 of a.
  EXPECT_EQ(out.m_b3Box, zCBox3(-1, -3, 0, 6, 2, 4));
  const zCMetaElementRef* none[] = {&rEmpty, &rEmpty};
  zGetSelectionBounds(none, 2, out);
  // When elements are given but none has a valid volume, the result is the zero box and not the
  // empty one.
  EXPECT_TRUE(out.m_b3Box.IsZero());
}

TEST(zEditAccess, TheOlderBoxNameFillsTheVolumeOfTheAccess) {
  zCTestPick pick;
  g_oReported = zSPickVolume();
  g_oReported.m_b3Box = zCBox3(-1, -2, -3, 1, 2, 3);
  zCMatrix4::SetTranslation(g_oReported.m_m4Transform, {4, 5, 6});
  zSPickVolume volume;
  // The older name has to deliver the frame as well as the box.
  EXPECT_TRUE(pick.GetPickBox(NoValue(), volume));
  EXPECT_EQ(volume.m_b3Box, g_oReported.m_b3Box);
  EXPECT_EQ(volume.m_m4Transform, g_oReported.m_m4Transform);
}
