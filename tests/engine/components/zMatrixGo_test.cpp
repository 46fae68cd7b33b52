/*
 * Checks the game objects that hold a transform, kept either as position and rotation or as a
 * matrix, and the object that adds an extent to a matrix. SetPosition and SetRotation edit the
 * initial transform, which is what gets saved; on the dynamic kinds SetPos and SetRot move a
 * separate current transform, which Register, Start and Stop bring back to the initial one. Each
 * test rebuilds the registry first and then drives its objects directly, without a scene. Exact
 * comparisons are used except where the text form rounds.
 */
#include "engine/components/zMatrixGo.h"

#include "common/math/zRecordingDrawer.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The position-rotation object is abstract in the registry: its cases run on this one.
class zCTransformTestPosRotGo : public zCPosRotGo {
  // It adds no fields, so the body it saves is that of zCPosRotGo alone, which the round trip test
  // compares with the body of the dynamic kind.
  Z_REFLECT_OBJECT(zCTransformTestPosRotGo, zCPosRotGo, 0x7e57e61, concrete)
};

void BuildTransformRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zIGameAtom),    Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),    Z_META_ANNOUNCE(zCGameObject),  Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCDynPosRotGo),   Z_META_ANNOUNCE(zCMatrixGo),    Z_META_ANNOUNCE(zCDynMatrixGo),
      Z_META_ANNOUNCE(zCExtentGo),      Z_META_ANNOUNCE(zCExtentUnion), Z_META_ANNOUNCE(zCTransformTestPosRotGo),
  };
  zBuildTestRegistry(kRows);
}

// The two places differ on every axis, so a copy that misses one component cannot pass.
const zCVec3 kHere(1.0f, 2.0f, 3.0f);
const zCVec3 kThere(7.0f, 8.0f, 9.0f);
// A quarter turn about Y: both parts are the sine and cosine of half the angle, 45 degrees.
const zCQuaternion kQuarterY(0.0f, 0.70710677f, 0.0f, 0.70710677f);

}  // namespace

TEST(zMatrixGo, RunTimeMovesReachOnlyTheDynamicKindsAndTheLifecycleResetsThem) {
  BuildTransformRegistry();
  struct Case {
    const char* name;
    // A factory rather than an object, so that each case runs on a fresh instance.
    std::function<zCGameObject*()> make;
    bool moves;              // SetPos changes what the object holds
    // Moving and answering are separate columns because zCDynPosRotGo does the first without the
    // second: after SetPos its current position is kThere while GetPos still returns kHere.
    bool getPosFollows;      // GetPos answers the current position
    bool unregisterResets;
  } const cases[] = {
      {"zCPosRotGo", [] { return new zCTransformTestPosRotGo(); }, false, false, false},
      {"zCMatrixGo", [] { return new zCMatrixGo(); }, false, false, false},
      {"zCDynPosRotGo", [] { return new zCDynPosRotGo(); }, true, false, true},
      {"zCDynMatrixGo", [] { return new zCDynMatrixGo(); }, true, true, false},
  };
  // The current position of a dynamic kind, the initial one otherwise.
  const auto current = [](zCGameObject& object) {
    // Reads the members directly, since GetPos does not follow the move on every kind. All the
    // returns must have one type, because the lambda's return type is deduced from them.
    if (auto* p = dynamic_cast<zCDynPosRotGo*>(&object)) return p->m_v3CurPos;
    if (auto* m = dynamic_cast<zCDynMatrixGo*>(&object)) return m->m_m4CurTransform.GetTranslation();
    return object.GetPosition();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Owned by this loop and deleted at its end. The checks in between are all EXPECT, which carry
    // on after a failure; an ASSERT would return early and leak the object.
    zCGameObject* object = c.make();
    object->SetPosition(kHere);
    EXPECT_EQ(current(*object), kHere) << "editing the initial transform moves the current one";
    object->SetPos(kThere);
    EXPECT_EQ(object->GetPosition(), kHere);
    EXPECT_EQ(current(*object), c.moves ? kThere : kHere);
    EXPECT_EQ(object->GetPos(), c.getPosFollows ? kThere : kHere);

    // Each lifecycle step after a move: register, start, stop always reset; unregister as the kind says.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Register", [&] { object->Register(); }},
        {"Start", [&] { object->Start(); }},
        {"Stop", [&] { object->Stop(); }},
        {"Unregister", [&] { object->Unregister(); }},
    };
    // The steps run in lifecycle order on the same object, so their order in the table matters.
    for (const auto& [step, run] : steps) {
      SCOPED_TRACE(step);
      // Moved away again before each step; otherwise a step that resets nothing would pass on the
      // reset done by the one before.
      object->SetPos(kThere);
      object->SetRot(kQuarterY);
      run();
      // For example, after Unregister zCDynMatrixGo is still at kThere, while zCDynPosRotGo is
      // back at kHere. The kinds that never move are at kHere either way.
      const bool resets = std::string(step) != "Unregister" || c.unregisterResets;
      EXPECT_EQ(current(*object), (c.moves && !resets) ? kThere : kHere);
    }
    delete object;
  }
}

TEST(zMatrixGo, SetRotationRewritesTheRotationRowsOnly) {
  BuildTransformRegistry();
  // A matrix object holding a scale of 2 keeps its translation and loses its scale.
  zCMatrixGo matrix;
  // Elements 0, 5 and 10 are the diagonal of the 4 by 4 matrix, so this is an even scale of 2.
  for (int i : {0, 5, 10}) matrix.m_m4InitTransform.value[i] = 2.0f;
  // The fourth element of the second row lies outside the 3 by 3 rotation part, so SetRotation
  // must leave it as it is.
  matrix.m_m4InitTransform.value[7] = 0.5f;
  matrix.SetPosition(kHere);
  matrix.SetRotation(kQuarterY);
  // The values are those of float arithmetic, not ideal ones: 0.70710677 squared and doubled
  // rounds to 0.99999994, and 1 minus that is 5.9604645e-08 instead of 0. The 0.5 is the element
  // set above.
  const zFloat rows[12] = {5.9604645e-08f, 0.0f, -0.99999994f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f,
                           0.99999994f,    0.0f, 5.9604645e-08f, 0.0f};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(matrix.m_m4InitTransform[i], rows[i]) << "element " << i;
  EXPECT_EQ(matrix.GetPosition(), kHere);
  EXPECT_EQ(matrix.GetRotation(), kQuarterY);
  // The loop stops before the last row, so its translation is checked through GetPosition and its
  // corner element here.
  EXPECT_EQ(matrix.m_m4InitTransform[15], 1.0f);

  // On the dynamic matrix object it also carries the initial translation into the current matrix,
  // undoing an earlier run-time move; turning at run time leaves the initial matrix alone.
  zCDynMatrixGo dynamic;
  dynamic.SetPosition(kHere);
  dynamic.SetPos(kThere);
  dynamic.SetRotation(kQuarterY);
  EXPECT_EQ(dynamic.GetPos(), kHere);
  EXPECT_EQ(dynamic.GetRot(), kQuarterY);
  EXPECT_EQ(dynamic.m_m4CurTransform, dynamic.m_m4InitTransform);
  // Turned back at run time: element 0 of the current matrix becomes 1, while element 8 of the
  // initial one still holds the quarter turn.
  dynamic.SetRot(zCQuaternion::Identity);
  EXPECT_EQ(dynamic.m_m4CurTransform[0], 1.0f);
  EXPECT_EQ(dynamic.m_m4InitTransform[8], 0.99999994f);
  EXPECT_EQ(dynamic.GetRotation(), kQuarterY);
}

TEST(zMatrixGo, EachKindRoundTripsAndTheDynamicKindsSaveNothingMore) {
  BuildTransformRegistry();
  zCDynPosRotGo dynPosRot;
  dynPosRot.SetPosition(kHere);
  dynPosRot.SetRotation(kQuarterY);
  // Moves the current position away from the initial one, so that it would show in the saved text
  // or in a loaded copy if it were written.
  dynPosRot.SetPos(kThere);
  zCTransformTestPosRotGo posRot;
  posRot.SetPosition(kHere);
  posRot.SetRotation(kQuarterY);
  zCDynMatrixGo dynMatrix;
  dynMatrix.SetPosition(kHere);
  dynMatrix.SetRotation(kQuarterY);
  dynMatrix.SetPos(kThere);
  zCMatrixGo matrix;
  matrix.SetPosition(kHere);
  matrix.SetRotation(kQuarterY);
  zCExtentGo extent;
  extent.SetPosition(kHere);
  extent.SetRotation(kQuarterY);
  zCExtentUnion::SetSphere(extent.m_oExtent, 2.5f);

  // The dynamic kinds save their base's fields and nothing more.
  const auto body = [](zCGameObject& object) {
    const std::string text = zTestSaveText(object);
    return text.substr(text.find("\n{"));
  };
  EXPECT_EQ(body(dynPosRot), body(posRot));
  EXPECT_EQ(body(dynMatrix), body(matrix));
  // The extent follows the rotation.
  const std::string extentText = zTestSaveText(extent);
  // The last m_fW is the end of the saved rotation: the matrix elements must come before it and
  // the extent's type after it.
  const size_t w = extentText.rfind("m_fW");
  ASSERT_NE(w, std::string::npos) << extentText;
  EXPECT_LT(extentText.rfind("value[]"), w);
  EXPECT_GT(extentText.find("iType"), w) << extentText;

  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    // The text form keeps six decimals.
    const zFloat tolerance = binary ? 0.0f : 1e-6f;
    // X is compared exactly in both forms, because zero loses nothing when written as decimals.
    const auto expectRotation = [tolerance](const zCQuaternion& q) {
      EXPECT_NEAR(q.m_fY, kQuarterY.m_fY, tolerance);
      EXPECT_NEAR(q.m_fW, kQuarterY.m_fW, tolerance);
      EXPECT_EQ(q.m_fX, 0.0f);
    };
    // The source is saved and loaded in the same form, chosen by the loop's flag; the result is
    // false when the load fails.
    const auto roundTrip = [binary](zCGameObject& source, zCGameObject& loaded) {
      return binary ? zTestLoadBinary(loaded, zTestSaveBinary(source)) : zTestLoadText(loaded, zTestSaveText(source));
    };
    zCDynPosRotGo loadedDynPosRot;
    ASSERT_TRUE(roundTrip(dynPosRot, loadedDynPosRot));
    EXPECT_EQ(loadedDynPosRot.GetPosition(), kHere);
    expectRotation(loadedDynPosRot.GetRotation());
    // Register copies the loaded initial transform into the current one, so the object stands at
    // kHere and not at kThere, where the source had been moved.
    loadedDynPosRot.Register();
    EXPECT_EQ(loadedDynPosRot.m_v3CurPos, kHere) << "a loaded object starts from its initial transform";
    loadedDynPosRot.Unregister();
    zCDynMatrixGo loadedDynMatrix;
    ASSERT_TRUE(roundTrip(dynMatrix, loadedDynMatrix));
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(loadedDynMatrix.m_m4InitTransform[i], dynMatrix.m_m4InitTransform[i], tolerance) << i;
    loadedDynMatrix.Register();
    EXPECT_EQ(loadedDynMatrix.GetPos(), kHere);
    loadedDynMatrix.Unregister();
    zCMatrixGo loadedMatrix;
    ASSERT_TRUE(roundTrip(matrix, loadedMatrix));
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(loadedMatrix.m_m4InitTransform[i], matrix.m_m4InitTransform[i], tolerance) << i;
    // The matrix object answers for its rotation as well as its matrix, so both are checked after
    // the load.
    expectRotation(loadedMatrix.GetRotation());
    zCExtentGo loadedExtent;
    ASSERT_TRUE(roundTrip(extent, loadedExtent));
    EXPECT_EQ(loadedExtent.m_oExtent.iType, zCExtentUnion::Sphere);
    EXPECT_EQ(loadedExtent.m_oExtent.m_fSphereRadius, 2.5f);
    EXPECT_EQ(loadedExtent.GetPosition(), kHere);
    zCTransformTestPosRotGo loadedPosRot;
    ASSERT_TRUE(roundTrip(posRot, loadedPosRot));
    expectRotation(loadedPosRot.GetRotation());
  }

  // The old spelling of the position-rotation class is taken for the base of a dynamic object too.
  const std::string text = zTestSaveText(dynPosRot);
  zCDynPosRotGo renamed;
  EXPECT_TRUE(zTestLoadText(renamed, zTestReplace(text, "|zCPosRotGo[", "|zCPosRotGO["))) << text;
  EXPECT_EQ(renamed.GetPosition(), kHere);
  // Only that one other spelling is accepted: the all lower case name is refused, so the match
  // does not simply ignore case.
  zCDynPosRotGo misspelt;
  EXPECT_FALSE(zTestLoadText(misspelt, zTestReplace(text, "|zCPosRotGo[", "|zcposrotgo[")));
}

TEST(zMatrixGo, AnExtentObjectBoundsAndDrawsItsExtentUnderItsInitialMatrix) {
  BuildTransformRegistry();
  zCExtentGo extent;
  extent.SetPosition(kHere);
  // Half extents become a box from minus to plus each value. The position stays in the bounds'
  // matrix and is not added to the box.
  extent.m_oExtent.m_v3HalfExtents = zCVec3(1.0f, 2.0f, 3.0f);
  zSBounds bounds;
  extent.GetBounds(bounds);
  EXPECT_EQ(bounds.m_m4Transform, extent.m_m4InitTransform);
  EXPECT_EQ(bounds.m_oBox.m_v3Min, zCVec3(-1.0f, -2.0f, -3.0f));
  EXPECT_EQ(bounds.m_oBox.m_v3Max, zCVec3(1.0f, 2.0f, 3.0f));
  // The scale multiplies each axis separately: X goes from 1 to 2, while a factor of 1 leaves the
  // others alone.
  extent.ScaleExtent(zCVec3(2.0f, 1.0f, 1.0f));
  EXPECT_EQ(extent.m_oExtent.m_v3HalfExtents.m_fX, 2.0f);

  zCExtentUnion::SetSphere(extent.m_oExtent, 4.0f);
  zCRecordingDrawer drawer;
  extent.DrawDebug(drawer);
  EXPECT_TRUE(drawer.calls.empty()) << "nothing before Start";
  extent.Start();
  extent.DrawDebug(drawer);
  // An ASSERT, because the lines below index the first recorded call and need it to exist.
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"Sphere"});
  EXPECT_EQ(drawer.calls[0].colour, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(drawer.calls[0].matrix, extent.m_m4InitTransform);
  EXPECT_EQ(drawer.calls[0].value, 4.0f);
  // The selection cases below run on the stopped object: unlike DrawDebug, DrawSelection draws
  // without a Start in force.
  extent.Stop();

  // Selected or hovered: the whole shape; neither: its footprint. Always the record's first colour.
  const zCColor red(1.0f, 0.0f, 0.0f, 1.0f);
  struct Case {
    zUInt8 selected, hovered;
    const char* op;
  } const cases[] = {{1, 0, "Sphere"}, {0, 1, "Sphere"}, {0, 0, "CircleAxes"}};
  for (const Case& c : cases) {
    // A new drawer for each case, so the recorded calls are those of this case alone.
    zCRecordingDrawer selection;
    zSGoDrawParams params;
    params.m_bSelected = c.selected;
    params.m_bHovered = c.hovered;
    params.m_cColor = red;
    // A different second colour, so that drawing with the wrong one of the two would fail the
    // check for red.
    params.m_cSecondColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
    extent.DrawSelection(selection, params);
    ASSERT_EQ(selection.Ops(), std::vector<std::string>{c.op}) << int(c.selected) << int(c.hovered);
    EXPECT_EQ(selection.calls[0].colour, red);
    EXPECT_EQ(selection.calls[0].params.m_bWireframe, 1);
  }
}
