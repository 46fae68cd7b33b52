// The object cine blocs: the object move's eased path, its first update, its fresh start at every
// Begin and its editor drawing; show/hide on lights and other objects; the method call's default arguments and debug
// name; the game call's queue; the value set's own-class bool rule; and damaged or foreign records.

#include "engine/components/zObjectCineBlocs.h"

#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/cine/zCinematic.h"
#include "engine/app/zGame.h"
#include "engine/components/zCameraCineBlocs.h"
#include "engine/components/zMatrixGo.h"
#include "engine/game/zTestCalls.h"
#include "zLightTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class zCObjectBlocTestGame : public zIGame {};

// A dynamic object that counts the run-time writes it receives.
class zCCountingMoveGo : public zCDynPosRotGo {
 public:
  // The write is counted and then passed on to the base class, so a test can check both how often
  // the bloc wrote and the transform the object ended up with.
  void SetPos(const zCVec3& position) override {
    ++m_iPosWrites;
    zCDynPosRotGo::SetPos(position);
  }
  void SetRot(const zCQuaternion& rotation) override {
    ++m_iRotWrites;
    zCDynPosRotGo::SetRot(rotation);
  }
  // The counters only ever grow. A test that plays the bloc a second time must zero them itself
  // before it checks new counts.
  int m_iPosWrites = 0;
  int m_iRotWrites = 0;
};

// Script methods of no parameter and of one float, and a parent and own bool members for the value
// set.
class zCBlocTargetParentGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCBlocTargetParentGo, zCPosRotGo, 0x7E5700A0, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kParentFlagId = 0x7E5700A1;
  // Each class declares its own list on its own meta class, so the parent flag belongs to the
  // parent even when the object is a zCBlocTargetGo. The value set test depends on that split.
  static void StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }
  bool m_bParentFlag = false;
};

// One object offers each kind of member the value set has to tell apart: an own bool field, an own
// bool property, an own float and an inherited bool.
class zCBlocTargetGo : public zCBlocTargetParentGo {
  Z_REFLECT_OBJECT(zCBlocTargetGo, zCBlocTargetParentGo, 0x7E5700A2, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kOwnFlagId = 0x7E5700A3;
  static constexpr zUInt32 kOwnFloatId = 0x7E5700A4;
  static constexpr zUInt32 kSwitchId = 0x7E5700A5;
  static constexpr zUInt32 kPingId = 0x7E5700A6;
  static constexpr zUInt32 kTakeId = 0x7E5700A7;
  static constexpr zUInt32 kTextId = 0x7E5700A8;
  // Fields and the property come from the member list, while the script methods are added one by
  // one. The ids given here are what the method blocs use to name the method they call, so they
  // must stay distinct.
  static void StaticConstructor(zCMetaClass* meta) {
    zDeclareMemberList(meta, GetMemberList());
    Z_META_METHOD(meta, zCBlocTargetGo, Sc_Ping, kPingId);
    Z_META_METHOD(meta, zCBlocTargetGo, Sc_Take, kTakeId, "Value");
    Z_META_METHOD(meta, zCBlocTargetGo, Sc_Text, kTextId, "Text");
  }
  void Sc_Ping() { ++m_iPings; }
  // Arguments are stored rather than only counted, so a test sees both how many calls arrived and
  // what each one carried.
  void Sc_Take(zFloat value) { m_afTaken.push_back(value); }
  void Sc_Text(zSz text) { m_asTexts.push_back(text); }
  bool GetSwitch() const { return m_bSwitch; }
  // Only this setter is listed for the switch, through the property and not the field, so a
  // reflected write has to pass through it.
  void SetSwitch(bool value) { m_bSwitch = value; }

  bool m_bOwnFlag = false;
  zFloat m_fOwnFloat = 0.5f;
  bool m_bSwitch = false;
  int m_iPings = 0;
  std::vector<zFloat> m_afTaken;
  std::vector<std::string> m_asTexts;
};

Z_MEMBER_LIST(zCBlocTargetParentGo, Z_FIELD(m_bParentFlag, zCBlocTargetParentGo::kParentFlagId, nullptr))
Z_MEMBER_LIST(zCBlocTargetGo,
  Z_FIELD(m_bOwnFlag, zCBlocTargetGo::kOwnFlagId, nullptr),
  Z_FIELD(m_fOwnFloat, zCBlocTargetGo::kOwnFloatId, nullptr),
  Z_PROPERTY(GetSwitch, SetSwitch, zCBlocTargetGo::kSwitchId, nullptr))

void BuildObjectBlocRegistry() {
  // The two local target classes are announced along with the engine classes because their members
  // and methods are looked up by id through their meta classes.
  BuildLightGoRegistry({Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion), Z_META_ANNOUNCE(zCMatrix4),
                        Z_META_ANNOUNCE(zIGoPtr), Z_META_ANNOUNCE(zCTriBool), Z_META_ANNOUNCE(zCPosRotGo),
                        Z_META_ANNOUNCE(zCDynPosRotGo), Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zIDurationCineBloc),
                        Z_META_ANNOUNCE(zCCinematic), Z_META_ANNOUNCE(zCGameScene), Z_META_ANNOUNCE(zCGameLevel),
                        Z_META_ANNOUNCE(zCGoDelegate), Z_META_ANNOUNCE(zISerializableCall0),
                        Z_META_ANNOUNCE(zCSerializableCallSignal0), Z_META_ANNOUNCE(zIGameCall),
                        Z_META_ANNOUNCE(zCGameCallSignal), Z_META_ANNOUNCE(zCRecordingTestCall),
                        Z_META_ANNOUNCE(zCCineBlocDummyAnim), Z_META_ANNOUNCE(zCShowHideCineBloc),
                        Z_META_ANNOUNCE(zCCineBlocDelegate), Z_META_ANNOUNCE(zCCineBlocGameCall),
                        Z_META_ANNOUNCE(zCCineBlocObjectValueSet), Z_META_ANNOUNCE(zCBlocTargetParentGo),
                        Z_META_ANNOUNCE(zCBlocTargetGo)});
}

void ExpectPoint(const zCVec3& v, const zCVec3& expected, zFloat tolerance = 1e-5f) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

// The same rotation, whichever sign the quaternion carries.
void ExpectTurn(const zCQuaternion& q, const zCQuaternion& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between the two
  // rotations. A quaternion and its negative are the same rotation but give 1 and -1, hence the
  // absolute value. The tolerance of 1e-5 lets through a difference of about 0.009 radians.
  const zFloat dot = q.m_fX * expected.m_fX + q.m_fY * expected.m_fY + q.m_fZ * expected.m_fZ + q.m_fW * expected.m_fW;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f);
}

zCQuaternion TurnAboutY(zFloat angle) { return zCQuaternion(0.0f, std::sin(angle / 2.0f), 0.0f, std::cos(angle / 2.0f)); }

// The second value is the time that matters to a bloc: a four-second move updated with 2.0 there
// is halfway. The first is the frame step, 0.1 in the updates below.
const zSTimePair kAtStart{0.0f, 0.0f};

// Tests place named objects in the scene, make a bloc owned by the cinematic, and then drive
// Prepare, Begin, Update, End and Release by hand. The bloc finds its objects by name through the
// cinematic's scene, so that link has to be in place before a bloc is used.
class ObjectCineBlocs : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildObjectBlocRegistry();
    m_oScene.m_pGame = &m_oGame;
    m_oCine.SetContext(&m_oScene, nullptr);
  }
  // Objects placed by a test are mostly locals of its body and are already destroyed here.
  // Emptying the list leaves the scene no pointers to dead objects when it is destroyed in its
  // turn.
  void TearDown() override { m_oScene.m_vpObjects.Clear(); }

  // The scene gets a plain pointer, so the caller keeps ownership and the object must stay alive
  // while it is listed. Name and scene are set here, but registering is left to the test. The
  // returned pointer allows a chained SetPosition.
  template <class T>
  T* Place(T* object, const char* name) {
    object->m_sGoName = zCString(name);
    object->m_pScene = &m_oScene;
    m_oScene.m_vpObjects.Append(object);
    return object;
  }
  // Without an owner cinematic the bloc would have no scene in which to look up its target names.
  // No phase is run here; the test calls them itself.
  template <class B>
  std::unique_ptr<B> NewBloc() {
    auto bloc = std::make_unique<B>();
    bloc->m_pOwnerCinematic = &m_oCine;
    return bloc;
  }
  // A move of the target between the two markers, eased, over four seconds.
  std::unique_ptr<zCCineBlocDummyAnim> NewMove(const char* target, const char* from, const char* to) {
    auto bloc = NewBloc<zCCineBlocDummyAnim>();
    bloc->m_pTarget.SetTargetName(zCString(target));
    bloc->m_pPoint1.SetTargetName(zCString(from));
    bloc->m_pPoint2.SetTargetName(zCString(to));
    // With four seconds, a time of 1 is a quarter of the way and 2 is half, before easing is
    // applied.
    bloc->m_fDuration = 4.0f;
    bloc->m_bEaseInOut = true;
    return bloc;
  }

  zCObjectBlocTestGame m_oGame;
  zCGameScene m_oScene;
  zCCinematic m_oCine;
};

// ---------------------------------------------------------------------------------------------------
// Object animation

TEST_F(ObjectCineBlocs, AnEasedMoveIsHalfwayAtHalfTimeAndAtTheEndMarkerFromItsEnd) {
  zCPosRotGo from, to;
  zCCountingMoveGo target;
  Place(&from, "From");
  Place(&to, "To")->SetPosition(zCVec3(4.0f, 2.0f, 0.0f));
  // The From marker keeps its default place and rotation, so the move runs from the origin with no
  // turn to (4, 2, 0) with a quarter turn about Y.
  to.SetRotation(TurnAboutY(1.5707964f));
  Place(&target, "Target");
  auto bloc = NewMove("Target", "From", "To");
  bloc->Prepare();
  EXPECT_FALSE(bloc->m_pTarget.IsBound()) << "pointers resolve at Begin";
  bloc->Begin(kAtStart);
  // Time over duration gives 0, 0.5, 1 and 1.5. The ease leaves one half at one half, so 2 seconds
  // gives (2, 1, 0) and half of the quarter turn, 0.7853982. The 1.5 is held at 1, so the target
  // stays at the end marker after the move has run out.
  const struct {
    zFloat t;
    zCVec3 position;
    zFloat angle;
  } cases[] = {{0.0f, zCVec3(0.0f, 0.0f, 0.0f), 0.0f},
               {2.0f, zCVec3(2.0f, 1.0f, 0.0f), 0.7853982f},
               {4.0f, zCVec3(4.0f, 2.0f, 0.0f), 1.5707964f},
               {6.0f, zCVec3(4.0f, 2.0f, 0.0f), 1.5707964f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    bloc->Update(zSTimePair{0.1f, c.t});
    ExpectPoint(target.m_v3CurPos, c.position);
    ExpectTurn(target.m_qCurRot, TurnAboutY(c.angle));
  }
  // Eased, a quarter of the time is less than a quarter of the way.
  bloc->Update(zSTimePair{0.1f, 1.0f});
  // Time has gone back from 6 seconds to 1, so the pose has to be worked out from the time given
  // and not built up from earlier updates. An unblended, linear move would put X at exactly 1,
  // which the next check rules out.
  EXPECT_NEAR(target.m_v3CurPos.m_fX, 4.0f * zCineCameraEase(0.25f), 1e-5f);
  EXPECT_LT(target.m_v3CurPos.m_fX, 1.0f);
  bloc->End(kAtStart);
  // End leaves the target where the last update put it, a quarter of the time in; it does not jump
  // to the end marker.
  ExpectPoint(target.m_v3CurPos, zCVec3(4.0f * zCineCameraEase(0.25f), 2.0f * zCineCameraEase(0.25f), 0.0f));

  // Markers moved between two plays give the second play its new path.
  to.SetPosition(zCVec3(0.0f, 0.0f, 8.0f));
  // A new Begin is enough to pick up the moved marker, with no Release or Prepare in between.
  // Halfway from the origin to (0, 0, 8) is (0, 0, 4).
  bloc->Begin(kAtStart);
  bloc->Update(zSTimePair{0.1f, 2.0f});
  ExpectPoint(target.m_v3CurPos, zCVec3(0.0f, 0.0f, 4.0f));
  bloc->End(kAtStart);
  bloc->Release();
}

TEST_F(ObjectCineBlocs, MarkersAtOnePlaceWriteTheRotationOnlyAfterTheFirstUpdate) {
  zCPosRotGo from, to;
  zCCountingMoveGo target;
  Place(&from, "From")->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  Place(&to, "To")->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  to.SetRotation(TurnAboutY(1.0f));
  Place(&target, "Target");
  auto bloc = NewMove("Target", "From", "To");
  // Prepare is left out on purpose here: a move resolves its pointers at Begin, so it can play
  // without it.
  bloc->Begin(kAtStart);
  for (zFloat t : {0.0f, 1.0f, 2.0f}) bloc->Update(zSTimePair{0.1f, t});
  EXPECT_EQ(target.m_iPosWrites, 1) << "the first update places the target at the marker";
  // The rotations still differ by one radian, so all three updates write it, while the position is
  // written just by the first.
  EXPECT_EQ(target.m_iRotWrites, 3);
  ExpectPoint(target.m_v3CurPos, zCVec3(1.0f, 2.0f, 3.0f));

  // Equal transforms: the first update writes both, then nothing.
  to.SetRotation(zCQuaternion::Identity);
  // The counts still hold 1 and 3 from the first play and would spoil the checks below.
  target.m_iPosWrites = target.m_iRotWrites = 0;
  // Begin makes the next update a first update again, even though the earlier play was never
  // ended. The position is therefore written once more although the target already stands there,
  // and the second update then writes neither value.
  bloc->Begin(kAtStart);
  for (zFloat t : {0.0f, 1.0f}) bloc->Update(zSTimePair{0.1f, t});
  EXPECT_EQ(target.m_iPosWrites, 1);
  EXPECT_EQ(target.m_iRotWrites, 1);
}

TEST_F(ObjectCineBlocs, AMoveWithAnUnresolvedObjectDoesNothingAndAStaticTargetStays) {
  zCPosRotGo from, to, still;
  zCCountingMoveGo target;
  Place(&from, "From");
  Place(&to, "To")->SetPosition(zCVec3(4.0f, 0.0f, 0.0f));
  Place(&target, "Target");
  Place(&still, "Still")->SetPosition(zCVec3(9.0f, 9.0f, 9.0f));
  const struct {
    const char *target, *from, *to;
  } unresolved[] = {{"Nobody", "From", "To"}, {"Target", "Nobody", "To"}, {"Target", "From", "Nobody"}};
  // Exactly one of the three names is unknown in each row, so a single missing object must be
  // enough to stop the move. The counters are not reset between rows, so a write in one row also
  // fails the later ones.
  for (const auto& c : unresolved) {
    SCOPED_TRACE(std::string(c.target) + " " + c.from + " " + c.to);
    auto bloc = NewMove(c.target, c.from, c.to);
    bloc->Begin(kAtStart);
    bloc->Update(zSTimePair{0.1f, 2.0f});
    bloc->End(kAtStart);
    EXPECT_EQ(target.m_iPosWrites + target.m_iRotWrites, 0);
  }
  // A target destroyed during the bloc is not written to.
  {
    // This target is on the heap so that it can be destroyed between Begin and Update, which a
    // local could not be.
    auto gone = std::make_unique<zCCountingMoveGo>();
    Place(gone.get(), "Gone");
    auto bloc = NewMove("Gone", "From", "To");
    bloc->Begin(kAtStart);
    // Place appends, so the object is the last entry. It has to leave the list before it is
    // destroyed, or the scene would keep a dangling pointer.
    m_oScene.m_vpObjects.RemoveAt(m_oScene.m_vpObjects.GetCount() - 1);
    gone.reset();
    // Nothing told the bloc that its target was gone; the pointer has to notice by itself. The
    // update that follows has no counter left to check, so what it shows is that the bloc gets
    // through without using the dead object.
    EXPECT_FALSE(bloc->m_pTarget.IsBound());
    bloc->Update(zSTimePair{0.1f, 2.0f});
  }
  // A plain position-rotation object has no run-time transform to move.
  auto bloc = NewMove("Still", "From", "To");
  bloc->Begin(kAtStart);
  bloc->Update(zSTimePair{0.1f, 2.0f});
  // The object starts at (9, 9, 9), well off the path between the origin and (4, 0, 0), so a write
  // by the move would show.
  ExpectPoint(still.GetPos(), zCVec3(9.0f, 9.0f, 9.0f));
}

TEST_F(ObjectCineBlocs, TheMoveDrawsAFlatCircleAtEachMarkerAndTheLineBetweenWithoutBinding) {
  zCPosRotGo from, to;
  Place(&from, "From")->SetPosition(zCVec3(1.0f, 0.5f, 2.0f));
  Place(&to, "To")->SetPosition(zCVec3(4.0f, 0.5f, 6.0f));
  zSGoDrawParams selection;
  selection.m_oDrawParams.m_cColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  selection.m_oDrawParams.m_fWidth = 2.0f;
  // The target plays no part in the drawing.
  auto bloc = NewMove("Nobody", "From", "To");
  zCRecordingDrawer drawer;
  bloc->DrawDebug(drawer, selection);
  // A circle about +Y: the drawer's axes (0, 1, 0) x (1, 1, 1) and that x (0, 1, 0), both flat.
  const zCVec3 u(1.0f, 0.0f, -1.0f), v(1.0f, 0.0f, 1.0f);
  // Calls are compared index by index, so the order of circle, line, circle is part of the check.
  // Points are compared without tolerance because the marker positions should reach the drawer
  // unchanged.
  const struct {
    const char* op;
    std::vector<zCVec3> points;
    zFloat value;
  } expected[] = {{"CircleAxes", {from.GetPosition(), u, v}, 0.25f},
                  {"Line", {from.GetPosition(), to.GetPosition()}, 2.0f},
                  {"CircleAxes", {to.GetPosition(), u, v}, 0.25f}};
  // The size is asserted first because the loop indexes the recorded calls and would read past the
  // end if one were missing.
  ASSERT_EQ(drawer.calls.size(), std::size(expected));
  for (zSize i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const zCRecordingDrawer::zSCall& call = drawer.calls[i];
    EXPECT_EQ(call.op, expected[i].op);
    EXPECT_EQ(call.points, expected[i].points);
    EXPECT_EQ(call.value, expected[i].value);
    EXPECT_EQ(call.params.m_cColor, selection.m_oDrawParams.m_cColor);
    EXPECT_EQ(call.params.m_fWidth, 2.0f);
  }
  // The bloc was neither prepared nor begun, so the markers were looked up for the drawing alone.
  // Had the drawing bound them, the pointers would stay bound or active afterwards.
  EXPECT_FALSE(bloc->m_pPoint1.IsBound() || bloc->m_pPoint2.IsBound() || bloc->m_pPoint1.IsActive());

  // A marker that does not resolve draws nothing at all.
  for (const auto& [first, second] : {std::pair("Nobody", "To"), std::pair("From", "Nobody")}) {
    SCOPED_TRACE(std::string(first) + " " + second);
    // One marker of each pair does exist, so a circle drawn for it before the other is found
    // missing would be caught.
    auto unresolved = NewMove("Nobody", first, second);
    zCRecordingDrawer none;
    unresolved->DrawDebug(none, selection);
    EXPECT_TRUE(none.calls.empty());
  }
}

// ---------------------------------------------------------------------------------------------------
// Show/hide

TEST_F(ObjectCineBlocs, AForcedLightStaysLitThroughTheBlocAndGetsItsCameraSwitchBackAtTheEnd) {
  // Both earlier states are tried because End must give back what was there, not a fixed value.
  for (const bool litBefore : {false, true}) {
    SCOPED_TRACE(litBefore);
    zCSpotLightGo light;
    Place(&light, "Lamp");
    light.Register();
    light.SetCameraVisibility(litBefore);
    auto bloc = NewBloc<zCShowHideCineBloc>();
    bloc->m_pGo.SetTargetName("Lamp"_zl);
    bloc->m_bForceLightVisibility = true;
    bloc->Prepare();
    bloc->Begin(kAtStart);
    EXPECT_TRUE(light.GetCameraVisibility());
    EXPECT_TRUE(light.m_oSpot.m_oLight.IsVisible());
    // Begin has to record the switch before it turns the light on. Recorded afterwards, the value
    // would be true in both passes.
    EXPECT_EQ(bloc->m_oLightVisibilityBefore.m_iValue, litBefore ? zCTriBool::kTrue : zCTriBool::kFalse);
    for (int frame = 0; frame < 3; ++frame) {
      light.SetCameraVisibility(false);  // a camera switching the light off every frame
      bloc->Update(zSTimePair{0.1f, 0.1f * zFloat(frame)});
      // Forcing the light on just once at Begin would fail at frame 0, since the switch was turned
      // off right before this update.
      EXPECT_TRUE(light.GetCameraVisibility()) << frame;
    }
    bloc->End(kAtStart);
    // The camera switch and the object's own visibility are separate. With litBefore true the
    // switch goes back to on, yet the light is still hidden by the checks below.
    EXPECT_EQ(light.GetCameraVisibility(), litBefore);
    EXPECT_FALSE(light.IsVisible()) << "hidden at the end";
    EXPECT_FALSE(light.m_oSpot.m_oLight.IsVisible());
    EXPECT_NE(bloc->m_oLightVisibilityBefore.m_iValue, zCTriBool::kNeither) << "the record is kept after End";
    bloc->Release();
    // The light dies at the end of each pass. Left in the list, it could still be found under the
    // name Lamp when the next pass looks for its own light.
    m_oScene.m_vpObjects.Clear();
    light.Unregister();
  }
}

TEST_F(ObjectCineBlocs, ShowHideOnAnotherObjectShowsAndHidesItAndTouchesNothingElse) {
  zCPosRotGo object;
  Place(&object, "Crate");
  ASSERT_TRUE(object.IsVisible()) << "visible before Begin";
  auto bloc = NewBloc<zCShowHideCineBloc>();
  bloc->m_pGo.SetTargetName("Crate"_zl);
  bloc->m_bForceLightVisibility = true;
  bloc->Prepare();
  // Hiding the object after Prepare makes sure that Begin is what shows it again.
  object.SetVisible(false);
  bloc->Begin(kAtStart);
  EXPECT_TRUE(object.IsVisible());
  bloc->Update(zSTimePair{0.1f, 0.5f});
  // The force switch is on, but this target is not a light, so no earlier state is recorded.
  EXPECT_EQ(bloc->m_oLightVisibilityBefore.m_iValue, zCTriBool::kNeither);
  bloc->End(kAtStart);
  EXPECT_FALSE(object.IsVisible());
  bloc->Release();
  // Release drops the binding but keeps the target name, which is why the debug name below is
  // still Crate.
  EXPECT_FALSE(bloc->m_pGo.IsBound());
  EXPECT_EQ(bloc->GetDuration(), 1.0f);
  zCString name;
  bloc->GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "Crate");
}

TEST_F(ObjectCineBlocs, AShowHideRecordOfOneZeroLoadsWithTheSwitchesAtTheirDefaults) {
  zCShowHideCineBloc source;
  source.m_pGo.SetTargetName("Crate"_zl);
  // Both switches are set against their defaults of true and false, so a switch missing from an
  // old record shows up as a changed value after loading.
  source.m_bWarnIfNotFound = false;
  source.m_bForceLightVisibility = true;
  std::string text = zTestSaveText(source);
  const std::string header = "zCShowHideCineBloc[127740851](1.2)";
  ASSERT_NE(text.find(header), std::string::npos) << text;
  for (const char* version : {"1.0", "1.1"}) {
    SCOPED_TRACE(version);
    // Older records are made from the current text by changing the version and cutting the lines
    // that version did not have. Version 1.0 lacks both switches and 1.1 only the force switch, so
    // 1.1 still loads the stored false for the warning and 1.0 falls back to true.
    std::string old = zCineTestReplace(text, header, "zCShowHideCineBloc[127740851](" + std::string(version) + ")");
    if (std::string(version) == "1.0") old = zCineTestReplace(old, "\tbool|m_bWarnIfNotFound=0\n", "");
    old = zCineTestReplace(old, "\tbool|m_bForceLightVisibility=1\n", "");
    zCShowHideCineBloc loaded;
    ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
    EXPECT_STREQ(loaded.m_pGo.GetTargetName().GetText(), "Crate");
    EXPECT_EQ(loaded.m_bWarnIfNotFound, std::string(version) == "1.0");
    EXPECT_FALSE(loaded.m_bForceLightVisibility);
  }
}

// ---------------------------------------------------------------------------------------------------
// Invoke a method

TEST_F(ObjectCineBlocs, AMethodBlocCallsItsMethodOnceAtBeginWithDefaultArguments) {
  zCBlocTargetGo target;
  Place(&target, "Target");
  const struct {
    zUInt32 method;
    int pings;
    std::vector<zFloat> taken;
    std::vector<std::string> texts;
  } cases[] = {{zCBlocTargetGo::kPingId, 1, {}, {}},
               {zCBlocTargetGo::kTakeId, 0, {0.0f}, {}},
               {zCBlocTargetGo::kTextId, 0, {}, {""}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    target.m_iPings = 0;
    target.m_afTaken.clear();
    target.m_asTexts.clear();
    auto bloc = NewBloc<zCCineBlocDelegate>();
    bloc->m_oDelegate.m_uMethodId = c.method;
    bloc->m_oDelegate.m_oTarget.SetTargetName("Target"_zl);
    bloc->Prepare();
    // The method is bound at Prepare already, unlike the pointers of a move, which wait for Begin.
    ASSERT_NE(bloc->m_oDelegate.GetBoundMethod(), nullptr);
    bloc->Begin(kAtStart);
    bloc->Update(zSTimePair{0.1f, 0.1f});
    bloc->End(kAtStart);
    // Update and End have run by now, so exact counts also prove that neither of them calls the
    // method again.
    EXPECT_EQ(target.m_iPings, c.pings);
    EXPECT_EQ(target.m_afTaken, c.taken);
    EXPECT_EQ(target.m_asTexts, c.texts);
    EXPECT_EQ(bloc->GetDuration(), 0.0f);
    EXPECT_FALSE(bloc->HasDuration());
    bloc->Release();
    EXPECT_EQ(bloc->m_oDelegate.GetBoundTarget(), nullptr);
  }
}

TEST_F(ObjectCineBlocs, AMethodBlocWhoseTargetIsMissingSaysNotFoundAndCallsNothing) {
  // This object is in the scene under another name, so a call that reached the wrong target would
  // be counted.
  zCBlocTargetGo target;
  Place(&target, "Target");
  auto bloc = NewBloc<zCCineBlocDelegate>();
  bloc->m_oDelegate.m_uMethodId = zCBlocTargetGo::kPingId;
  bloc->m_oDelegate.m_oTarget.SetTargetName("Nobody"_zl);
  bloc->Prepare();
  zCString name;
  bloc->GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "[not found]Nobody.");
  bloc->Begin(kAtStart);
  EXPECT_EQ(target.m_iPings, 0);
  bloc->Release();
  // Found and bound: the name and the method.
  bloc->m_oDelegate.m_oTarget.SetTargetName("Target"_zl);
  // The earlier Release makes the bloc ready for a second Prepare, which resolves the new target
  // name.
  bloc->Prepare();
  bloc->GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "Target.Sc_Ping");
  bloc->Release();
}

// ---------------------------------------------------------------------------------------------------
// Game call

TEST_F(ObjectCineBlocs, AGameCallQueuesItsEnabledCallsFromTheCinematicsOriginUntilReleased) {
  // Due times are the scene time plus each call's delay: 3 + 0.5 gives 3.5 and 3 + 2 gives 5. The
  // time must be set before Begin queues the calls.
  m_oScene.m_oTime = zSTimePair{0.1f, 3.0f};
  // The cinematic's origin is moved away from zero so that the sender position found in each
  // queued call can be traced back to it.
  zCMatrix4::SetRotationTranslation(zCQuaternion::Identity, zCVec3(5.0f, 6.0f, 7.0f), m_oCine.m_mReferenceTransform);
  auto bloc = NewBloc<zCCineBlocGameCall>();
  zCRecordingTestCall* soon = zNewTestCall("soon", 0.5f);
  zCRecordingTestCall* later = zNewTestCall("later", 2.0f);
  // With no delay this call would be the first one due, so it would head the queue if the enable
  // switch were ignored.
  zCRecordingTestCall* off = zNewTestCall("off", 0.0f);
  off->m_bEnable = false;
  for (zCRecordingTestCall* call : {soon, later, off}) bloc->m_oGameSignal.AddCall(call);
  bloc->Prepare();
  EXPECT_EQ(bloc->m_oGameSignal.GetScene(), &m_oScene);
  bloc->Begin(kAtStart);
  // End comes straight after Begin, yet the queue checked next is still full; only Release takes
  // the calls out.
  bloc->End(kAtStart);
  std::vector<std::pair<std::string, zFloat>> queued;
  // The queue is a linked list walked from the earliest due call. The cast holds because the test
  // added no other type of call.
  for (const zSScheduledCall* entry = m_oScene.m_oCallScheduler.GetFirstDue(); entry; entry = entry->m_pNext) {
    queued.emplace_back(static_cast<zCRecordingTestCall*>(entry->m_pCall)->m_sName, entry->m_fDueTime);
    EXPECT_EQ(entry->m_oContext.m_pGame, &m_oGame);
    EXPECT_EQ(entry->m_oContext.m_pScene, &m_oScene);
    EXPECT_EQ(entry->m_oContext.m_pSender, nullptr);
    ExpectPoint(entry->m_oContext.m_vSenderPos, zCVec3(5.0f, 6.0f, 7.0f));
  }
  EXPECT_EQ(queued, (std::vector<std::pair<std::string, zFloat>>{{"soon", 3.5f}, {"later", 5.0f}}));
  bloc->Release();
  EXPECT_EQ(m_oScene.m_oCallScheduler.GetFirstDue(), nullptr) << "released, nothing stays queued";
  EXPECT_EQ(bloc->m_oGameSignal.GetScene(), nullptr);

  // A cinematic without a scene fires into nothing.
  zCCinematic alone;
  // The same bloc moves to a cinematic with no scene. The fixture's scene is the one checked,
  // since a link left over from the first play would queue calls there.
  bloc->m_pOwnerCinematic = &alone;
  bloc->Prepare();
  bloc->Begin(kAtStart);
  EXPECT_EQ(m_oScene.m_oCallScheduler.GetFirstDue(), nullptr);
  bloc->Release();
}

// ---------------------------------------------------------------------------------------------------
// Value set

TEST_F(ObjectCineBlocs, AValueSetWritesOnlyABoolMemberOfTheTargetsOwnClass) {
  zCBlocTargetGo target;
  Place(&target, "Target");
  // To be written, a member must be a bool and be declared by the target's own class. The parent's
  // field fails on the class, the float on the type, and id 0 names no member.
  const struct {
    const char* what;
    zUInt32 id;
    bool ownFlag, parentFlag, sw;
  } cases[] = {{"own field", zCBlocTargetGo::kOwnFlagId, true, false, false},
               {"own property", zCBlocTargetGo::kSwitchId, false, false, true},
               {"parent's field", zCBlocTargetParentGo::kParentFlagId, false, false, false},
               {"float field", zCBlocTargetGo::kOwnFloatId, false, false, false},
               {"id 0", 0, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The bloc writes true, so all flags start at false to make a write visible and to clear the
    // result of the previous row.
    target.m_bOwnFlag = target.m_bParentFlag = target.m_bSwitch = false;
    target.m_fOwnFloat = 0.5f;
    auto bloc = NewBloc<zCCineBlocObjectValueSet>();
    bloc->m_pTargetGoPtr.SetTargetName("Target"_zl);
    bloc->m_uMetaMemberId = c.id;
    bloc->m_bBoolValue = true;
    bloc->Prepare();
    bloc->Begin(kAtStart);
    bloc->End(kAtStart);
    EXPECT_EQ(target.m_bOwnFlag, c.ownFlag);
    EXPECT_EQ(target.m_bParentFlag, c.parentFlag);
    EXPECT_EQ(target.m_bSwitch, c.sw);
    EXPECT_EQ(target.m_fOwnFloat, 0.5f);
    bloc->Release();
  }
  zCCineBlocObjectValueSet bloc;
  // A duration of 0.1 is reported even though HasDuration is false, so code that needs to know
  // whether the bloc lasts must ask HasDuration and not compare the duration with zero.
  EXPECT_FLOAT_EQ(bloc.GetDuration(), 0.1f);
  EXPECT_FALSE(bloc.HasDuration());
}

// ---------------------------------------------------------------------------------------------------
// Records

TEST_F(ObjectCineBlocs, CutOrForeignRecordsOfEachBlocAreRefusedWithOneLineAndNoneIsCopied) {
  zCCineBlocDummyAnim move;
  move.m_pTarget.SetTargetName("Target"_zl);
  zCShowHideCineBloc show;
  show.m_pGo.SetTargetName("Crate"_zl);
  zCCineBlocDelegate method;
  method.m_oDelegate.m_uMethodId = zCBlocTargetGo::kPingId;
  zCCineBlocGameCall call;
  call.m_oGameSignal.AddCall(zNewTestCall("a", 1.0f));
  zCCineBlocObjectValueSet set;
  set.m_uMetaMemberId = 7;
  // The casts give the list one common type, which the compiler cannot deduce from five different
  // bloc pointers.
  for (zICineBloc* bloc : {static_cast<zICineBloc*>(&move), static_cast<zICineBloc*>(&show), static_cast<zICineBloc*>(&method),
                           static_cast<zICineBloc*>(&call), static_cast<zICineBloc*>(&set)})
    zCineTestExpectRecordChecks(*bloc, false);
}

// A cinematic whose second show/hide record is damaged is refused with one line and keeps the
// blocs it had.
TEST_F(ObjectCineBlocs, ACinematicWithADamagedObjectBlocKeepsWhatItHad) {
  zCCinematic source;
  for (const char* name : {"One", "Two"}) {
    // These blocs are created through their meta class instead of on the stack because they are
    // handed over to the cinematic's list.
    auto* bloc = static_cast<zCShowHideCineBloc*>(zNewInstance(*zCShowHideCineBloc::GetStaticMetaClass()));
    bloc->m_pOwnerCinematic = &source;
    bloc->m_pGo.SetTargetName(zCString(name));
    source.m_vpBlocs.Append(bloc);
  }
  std::string text = zTestSaveGraphText(source);
  const size_t second = text.find("m_sTargetName=Two");
  ASSERT_NE(second, std::string::npos);
  const std::string flagLine = "bool|m_bWarnIfNotFound=1";
  // The search starts at the second bloc's name, since the first bloc's record has the same flag
  // line and would be found first from the top.
  const size_t flag = text.find(flagLine, second);
  ASSERT_NE(flag, std::string::npos);
  text.replace(flag, flagLine.size(), "bool|m_bWarnIfNotFound=maybe");
  zCCinematic loaded;
  // A bloc of a different class from those in the text lets the last check tell a kept bloc from a
  // loaded one.
  auto* had = static_cast<zCCineBlocDummyAnim*>(zNewInstance(*zCCineBlocDummyAnim::GetStaticMetaClass()));
  had->m_pOwnerCinematic = &loaded;
  loaded.m_vpBlocs.Append(had);
  const std::vector<std::string> errors = zCineTestErrorLines([&] { EXPECT_FALSE(zTestLoadGraphText(loaded, text)); });
  EXPECT_EQ(errors.size(), 1u);
  // One bloc left means that the undamaged first record was not taken over either. The count is
  // asserted because the next line reads entry 0.
  ASSERT_EQ(loaded.m_vpBlocs.GetCount(), 1u);
  EXPECT_EQ(loaded.m_vpBlocs[0]->GetMetaClass(), zCCineBlocDummyAnim::GetStaticMetaClass());
}

}  // namespace
