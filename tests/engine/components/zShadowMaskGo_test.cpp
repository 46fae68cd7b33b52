// The spot-light shadow mask: the cone's half angle for boxes ahead of and around the light, the
// proximity rule, the mask stack of one light, activation before the light is bound, camera
// switches told through the camera context, the cine bloc, and damaged records.

#include "engine/components/zShadowMaskGo.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/cine/zCinematic.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "zLightTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives shadow masks against one spot light and reads the outcome from the light's own node. The
// fixture places the lamp and a camera context in a scene; a test then adds masks that find the
// lamp by name when they register. Being active and being in force are separate states: the first
// is the mask's own flag, the second shows as the mask flag, angle, axis and apex on the light.
// Activation, a move, a camera switch or a cinematic bloc can put a mask in force. The light must
// be among the scene's objects when the mask resolves its names, or the mask has nothing to limit.
void BuildShadowMaskRegistry() {
  BuildLightGoRegistry({Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion), Z_META_ANNOUNCE(zCMatrix4),
                        Z_META_ANNOUNCE(zIGoPtr), Z_META_ANNOUNCE(zCMatrixGo), Z_META_ANNOUNCE(zCCameraGameObject),
                        Z_META_ANNOUNCE(zCCameraSceneContext), Z_META_ANNOUNCE(zCGameScene), Z_META_ANNOUNCE(zCGameLevel),
                        Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zIDurationCineBloc), Z_META_ANNOUNCE(zCCinematic),
                        Z_META_ANNOUNCE(zCSpotLightShadowMaskGo), Z_META_ANNOUNCE(zCSpotLightShadowMaskCineBloc)});
}

class ShadowMask : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildShadowMaskRegistry();
    // The context joins the scene before any mask registers, because a mask starts listening for
    // camera switches at its registration.
    m_oScene.AddContext(&m_oContext);
    Place(&m_oLamp, "Lamp");
    m_oLamp.Register();
  }
  void TearDown() override {
    for (zCGameObject* object : m_vpRegistered)
      if (object->IsRegistered()) object->Unregister();
    m_oLamp.Unregister();
    m_oScene.m_vpObjects.Clear();
    // The context is declared after the scene and so is destroyed first; it is taken out here
    // while both still exist.
    m_oScene.RemoveContext(&m_oContext);
  }
  // Names the object and lists it in the scene without registering it. The name is what target
  // names such as "Lamp" are resolved against, so an object must be placed before whatever refers
  // to it registers.
  template <class T>
  T* Place(T* object, const char* name) {
    object->m_sGoName = zCString(name);
    object->m_pScene = &m_oScene;
    m_oScene.m_vpObjects.Append(object);
    return object;
  }
  // A mask of the lamp, centred at the point, registered in the scene.
  void AddMask(zCSpotLightShadowMaskGo& mask, const zCVec3& centre, const zCVec3& halfSize = zCVec3(1.0f, 1.0f, 1.0f),
               const char* camera = "") {
    // Target names, size and position are all set before Register, which resolves the names, so
    // the mask enters the scene with its final shape.
    Place(&mask, "Mask");
    mask.m_pLight.SetTargetName("Lamp"_zl);
    mask.m_pCamera.SetTargetName(zCString(camera));
    mask.m_v3HalfSize = halfSize;
    mask.SetPosition(centre);
    mask.Register();
    m_vpRegistered.push_back(&mask);
  }
  // Returns a reference to the light's node, so each call reads the state the masks have left
  // there at that moment.
  const zC3dLightBase& Node() const { return m_oLamp.m_oSpot.m_oLight; }
  // Switches the context to the camera (null: none) as a frame does.
  void SwitchTo(zCCameraGameObject* camera) {
    const zSTimePair frame{0.1f, 1.0f};
    // The request is made between the two halves of the frame, and the tests look at the light
    // only after PostUpdate. A frame without a request leaves the context with no camera.
    m_oContext.PreUpdate(&frame);
    if (camera) m_oContext.RequestCamera(camera, 0.0f);
    m_oContext.PostUpdate(&frame);
  }

  zCGameScene m_oScene;
  zCCameraSceneContext m_oContext;
  zCSpotLightGo m_oLamp;
  std::vector<zCGameObject*> m_vpRegistered;
};

// The angle is set by the corners of the box's nearest face. For the first case that face lies at
// z = 10 - 1 = 9 and its corners are sqrt(1 + 1) off the axis, so atan(1.41421 / 9) = 0.15586.
// With a half height of 2 it is atan(sqrt(1 + 4) / 9) = 0.24352. The last box reaches from z =
// -0.5 to 1.5 and encloses the light, so the angle stops at pi/2 - 0.01 = 1.5607964.
TEST_F(ShadowMask, TheHalfAngleHoldsTheWholeBoxUpToJustBelowARightAngle) {
  const struct {
    const char* what;
    zCVec3 centre, halfSize;
    zFloat angle;
  } cases[] = {{"2x2x2 box ten ahead", zCVec3(0.0f, 0.0f, 10.0f), zCVec3(1.0f, 1.0f, 1.0f), 0.1558604f},
               {"2x4x2 box ten ahead", zCVec3(0.0f, 0.0f, 10.0f), zCVec3(1.0f, 2.0f, 1.0f), 0.2435212f},
               {"box around the light", zCVec3(0.0f, 0.0f, 0.5f), zCVec3(1.0f, 1.0f, 1.0f), 1.5607964f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCSpotLightShadowMaskGo mask;
    AddMask(mask, c.centre, c.halfSize);
    EXPECT_NEAR(mask.ComputeHalfAngle(), c.angle, 1e-5f);
    mask.Sc_Activate();
    ASSERT_TRUE(Node().m_bShadowMask);
    EXPECT_NEAR(Node().m_fMaskAngle, c.angle, 1e-5f);
    // The axis is the unit direction from the lamp at the origin to the box's centre, whatever the
    // distance: (0, 0, 10) and (0, 0, 0.5) both give (0, 0, 1).
    EXPECT_EQ(Node().m_v3MaskAxis, zCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Node().m_v3MaskApex, zCVec3(0.0f, 0.0f, 0.0f));
    // Unregistering also clears the light for the next case, which expects its own angle there.
    mask.Unregister();
    EXPECT_FALSE(Node().m_bShadowMask) << "a mask leaving the scene stops limiting the light";
  }
  zCSpotLightShadowMaskGo unbound;
  // Without a bound light there is no apex to measure from, and the result is a fixed pi/4, or 45
  // degrees.
  EXPECT_NEAR(unbound.ComputeHalfAngle(), 0.7853982f, 1e-7f);
}

TEST_F(ShadowMask, AMaskAtTheLightNeverComesIntoForceAndDrawsNoLine) {
  zCSpotLightShadowMaskGo mask;
  // The centre is sqrt(3 * 0.05 * 0.05), about 0.087, from the light, which counts as being at it.
  // The box centred 0.5 away in the half-angle test does not.
  AddMask(mask, zCVec3(0.05f, 0.05f, 0.05f));
  mask.Sc_Activate();
  // The activation is remembered even though the light is not limited, and that is what lets the
  // later move take effect without a second activation.
  EXPECT_TRUE(mask.IsActive());
  EXPECT_FALSE(Node().m_bShadowMask);
  zCRecordingDrawer drawer;
  mask.DrawDebug(drawer);
  EXPECT_EQ(drawer.Count("Line"), 0u);
  // Moved away it comes into force with its move, and draws the line from the light to its centre.
  mask.SetPosition(zCVec3(0.0f, 0.0f, 5.0f));
  EXPECT_TRUE(Node().m_bShadowMask);
  mask.DrawDebug(drawer);
  ASSERT_EQ(drawer.Count("Line"), 1u);
  EXPECT_EQ(drawer.calls.back().points, (std::vector<zCVec3>{zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 5.0f)}));
  EXPECT_EQ(drawer.calls.back().colour, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  // A hidden light shows no line.
  m_oLamp.SetVisible(false);
  mask.DrawDebug(drawer);
  // The drawer is the same one throughout and its count adds up, so staying at one means the last
  // call drew no further line.
  EXPECT_EQ(drawer.Count("Line"), 1u);
}

// Whether the drawer drew the line from the light at the origin to the point.
bool DrewLineTo(const zCRecordingDrawer& drawer, const zCVec3& to) {
  // Drawing a selection produces other calls too, so the exact line is searched for instead of
  // counted. The points are compared in order, from the light to the centre.
  for (const zCRecordingDrawer::zSCall& call : drawer.calls)
    if (call.op == "Line" && call.points == std::vector<zCVec3>{zCVec3(0.0f, 0.0f, 0.0f), to}) return true;
  return false;
}

TEST_F(ShadowMask, TheSelectionShowsTheLineAndConeOnlyWithDetailsAndAwayFromTheLight) {
  zCSpotLightShadowMaskGo mask;
  AddMask(mask, zCVec3(0.0f, 0.0f, 10.0f));
  const struct {
    const char* what;
    bool selected;
    zCVec3 centre;
    bool line;
  } cases[] = {{"selected", true, zCVec3(0.0f, 0.0f, 10.0f), true},
               {"hovered only", false, zCVec3(0.0f, 0.0f, 10.0f), false},
               {"selected at the light", true, zCVec3(0.0f, 0.05f, 0.0f), false}};
  // Every case is hovered and only the selection flag and the centre change, so a missing line
  // comes from one of those two. The last centre is 0.05 from the light, within the range that
  // counts as being at it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mask.SetPosition(c.centre);
    zSGoDrawParams params;
    params.m_bSelected = c.selected;
    params.m_bHovered = 1;
    zCRecordingDrawer drawer;
    mask.DrawSelection(drawer, params);
    EXPECT_EQ(DrewLineTo(drawer, c.centre), c.line);
    EXPECT_GT(drawer.calls.size(), 0u) << "the box is always drawn";
  }
}

TEST_F(ShadowMask, DeactivatingAnEarlierMaskLeavesTheLaterOneInForce) {
  // Both masks share one centre and differ only in half height, 1 against 2, so the angle on the
  // light tells which is in force: 0.15586 for near, 0.24352 for far.
  zCSpotLightShadowMaskGo near, far;
  AddMask(near, zCVec3(0.0f, 0.0f, 10.0f));
  AddMask(far, zCVec3(0.0f, 0.0f, 10.0f), zCVec3(1.0f, 2.0f, 1.0f));
  near.Sc_Activate();
  far.Sc_Activate();
  EXPECT_NEAR(Node().m_fMaskAngle, 0.2435212f, 1e-5f);
  // The earlier mask's entry is removed from beneath the later one. The angle has to stay at
  // 0.24352, so removal must go by mask and not simply take the latest entry.
  near.Sc_Deactivate();
  EXPECT_TRUE(Node().m_bShadowMask);
  EXPECT_NEAR(Node().m_fMaskAngle, 0.2435212f, 1e-5f);
  far.Sc_Deactivate();
  EXPECT_FALSE(Node().m_bShadowMask);
  // Deactivating twice or before activating changes nothing.
  far.Sc_Deactivate();
  EXPECT_FALSE(far.IsActive());
}

TEST_F(ShadowMask, AMaskActivatedBeforeItsLightIsBoundWaitsForTheNextActivationSwitchOrMove) {
  zCCameraGameObject camera;
  Place(&camera, "Cam");
  const struct {
    const char* what;
    int step;  // 0 reactivation, 1 the mask's camera becoming current, 2 a move
  } cases[] = {{"reactivation", 0}, {"camera switch", 1}, {"move", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the list hides the lamp from the name lookup while the lamp itself stays
    // registered. The camera is dropped as well and has to be placed again before the mask looks
    // it up.
    m_oScene.m_vpObjects.Clear();
    Place(&camera, "Cam");
    zCSpotLightShadowMaskGo mask;
    AddMask(mask, zCVec3(0.0f, 0.0f, 10.0f), zCVec3(1.0f, 1.0f, 1.0f), "Cam");
    ASSERT_FALSE(mask.m_pLight.IsBound()) << "the lamp is not in the scene's objects";
    mask.Sc_Activate();
    EXPECT_TRUE(mask.IsActive());
    EXPECT_FALSE(Node().m_bShadowMask);
    m_oScene.m_vpObjects.Append(&m_oLamp);
    // Called a second time to resolve the names again, now that the lamp can be found.
    mask.PostRegister();
    ASSERT_TRUE(mask.m_pLight.IsBound());
    EXPECT_FALSE(Node().m_bShadowMask) << "binding alone puts nothing in force";
    if (c.step == 0) {
      mask.Sc_Deactivate();
      mask.Sc_Activate();
    } else if (c.step == 1) {
      SwitchTo(&camera);
    } else {
      mask.SetPosition(zCVec3(0.0f, 0.0f, 9.0f));
    }
    EXPECT_TRUE(Node().m_bShadowMask);
    mask.Unregister();
    // Leaves no camera current, so that switching to the mask's camera in a later case is a real
    // change.
    SwitchTo(nullptr);
  }
}

TEST_F(ShadowMask, ActivationThenItsCameraLeaveOneEntryAndAnotherCameraTakesItAway) {
  zCCameraGameObject own, other;
  Place(&own, "Cam");
  Place(&other, "Other");
  zCSpotLightShadowMaskGo mask;
  AddMask(mask, zCVec3(0.0f, 0.0f, 10.0f), zCVec3(1.0f, 1.0f, 1.0f), "Cam");
  // Registration alone made the mask a listener of the context, before any activation.
  ASSERT_EQ(m_oContext.m_lCameraListeners.GetCount(), 1u);
  mask.Sc_Activate();
  SwitchTo(&own);
  EXPECT_TRUE(Node().m_bShadowMask);
  // The mask was put in force twice, by activation and by its camera. If that had left two
  // entries, this single deactivation would leave the light limited.
  mask.Sc_Deactivate();
  EXPECT_FALSE(Node().m_bShadowMask) << "one entry, taken away once";

  // Camera changes do not read the active flag: its camera puts it in force, another takes it away.
  SwitchTo(&other);
  SwitchTo(&own);
  EXPECT_TRUE(Node().m_bShadowMask);
  SwitchTo(&other);
  EXPECT_FALSE(Node().m_bShadowMask);
  mask.Unregister();
  EXPECT_EQ(m_oContext.m_lCameraListeners.GetCount(), 0u);
}

TEST_F(ShadowMask, AMaskDestroyedWithoutUnregisteringTakesItselfAwayAndStopsListening) {
  auto mask = std::make_unique<zCSpotLightShadowMaskGo>();
  Place(mask.get(), "Mask");
  mask->m_pLight.SetTargetName("Lamp"_zl);
  mask->SetPosition(zCVec3(0.0f, 0.0f, 10.0f));
  mask->Register();
  mask->Sc_Activate();
  ASSERT_TRUE(Node().m_bShadowMask);
  ASSERT_EQ(m_oContext.m_lCameraListeners.GetCount(), 1u);
  // The mask was the last object placed, so the last entry is its pointer. It leaves the list
  // before the mask is deleted; placing anything after the mask would make this remove the wrong
  // object.
  m_oScene.m_vpObjects.RemoveAt(m_oScene.m_vpObjects.GetCount() - 1);
  // Deletion alone, with no Unregister before it, has to remove both the mask's entry on the light
  // and its listener in the context.
  mask.reset();
  EXPECT_FALSE(Node().m_bShadowMask);
  EXPECT_EQ(m_oContext.m_lCameraListeners.GetCount(), 0u);
}

TEST_F(ShadowMask, StartActivatesAMaskActiveOnStartAndStopTakesItAway) {
  zCSpotLightShadowMaskGo mask;
  // Start reads this switch, so it is set before the mask is added and started.
  mask.m_bActiveOnStart = true;
  AddMask(mask, zCVec3(0.0f, 0.0f, 10.0f));
  mask.Start();
  EXPECT_TRUE(mask.IsActive());
  EXPECT_TRUE(Node().m_bShadowMask);
  mask.Stop();
  EXPECT_FALSE(mask.IsActive());
  EXPECT_FALSE(Node().m_bShadowMask);
}

// The calls follow a bloc's life: Prepare resolves the mask's name through the cinematic's scene,
// Begin activates the mask, End deactivates it and Release drops the binding. SetContext must come
// before Prepare, which otherwise has no scene to search.
TEST_F(ShadowMask, TheCineBlocPutsTheMaskInForceForItsLength) {
  zCSpotLightShadowMaskGo mask;
  AddMask(mask, zCVec3(0.0f, 0.0f, 10.0f));
  zCCinematic cinematic;
  cinematic.SetContext(&m_oScene, nullptr);
  zCSpotLightShadowMaskCineBloc bloc;
  bloc.m_pOwnerCinematic = &cinematic;
  bloc.m_pShadowMask.SetTargetName("Mask"_zl);
  EXPECT_EQ(bloc.GetDuration(), 1.0f);
  zCString name;
  bloc.GetDebugName(name);
  // The debug name is the target name itself and is available before Prepare has bound anything.
  EXPECT_STREQ(name.GetText(), "Mask");
  bloc.Prepare();
  ASSERT_EQ(bloc.m_pShadowMask.Get(), &mask);
  const zSTimePair start{0.0f, 0.0f};
  bloc.Begin(start);
  EXPECT_TRUE(mask.IsActive());
  EXPECT_TRUE(Node().m_bShadowMask);
  bloc.Update(zSTimePair{0.1f, 0.5f});
  bloc.End(start);
  EXPECT_FALSE(mask.IsActive());
  EXPECT_FALSE(Node().m_bShadowMask);
  bloc.Release();
  EXPECT_FALSE(bloc.m_pShadowMask.IsBound());
}

TEST_F(ShadowMask, RegistrationNamesTheIconFlagAndBothScriptMethods) {
  zCMetaClass* meta = zCSpotLightShadowMaskGo::GetStaticMetaClass();
  EXPECT_STREQ(meta->GetIcon().GetText(), "ui\\shadowmask.png");
  EXPECT_TRUE(meta->HasFlags(4));
  const zCMetaMethod* activate = meta->FindMethodById(0x66a79d1, false);
  const zCMetaMethod* deactivate = meta->FindMethodById(0x66a79d2, false);
  ASSERT_NE(activate, nullptr);
  ASSERT_NE(deactivate, nullptr);
  EXPECT_STREQ(activate->GetName().GetText(), "Sc_Activate");
  EXPECT_EQ(activate->GetParameterCount(), 0u);
  zCSpotLightShadowMaskGo mask;
  AddMask(mask, zCVec3(0.0f, 0.0f, 10.0f));
  // Invoked through the metadata with no arguments, as a script would do it, and judged by the
  // effect on the light.
  ASSERT_TRUE(activate->Invoke(&mask, zEmptyArguments(), nullptr));
  EXPECT_TRUE(Node().m_bShadowMask);
  ASSERT_TRUE(deactivate->Invoke(&mask, zEmptyArguments(), nullptr));
  EXPECT_FALSE(Node().m_bShadowMask);
}

TEST_F(ShadowMask, CutOrForeignRecordsOfTheMaskAndItsBlocAreRefusedWithOneLine) {
  zCSpotLightShadowMaskGo mask;
  mask.m_pLight.SetTargetName("Lamp"_zl);
  mask.m_pCamera.SetTargetName("Cam"_zl);
  mask.m_bActiveOnStart = true;
  // The three sizes differ so that a depth of 3 can be found in the saved text and not be mistaken
  // for another value.
  mask.m_v3HalfSize = zCVec3(1.0f, 2.0f, 3.0f);
  zCSpotLightShadowMaskCineBloc bloc;
  bloc.m_pShadowMask.SetTargetName("Mask"_zl);
  zCineTestExpectRecordChecks(mask, false);
  zCineTestExpectRecordChecks(bloc, false);
  // The saved order: the matrix object's fields, the light, the start switch, the camera, the size.
  const std::string text = zTestSaveText(mask);
  // Both references save their name under the same key, so the values Lamp and Cam tell them
  // apart. A text that is not found gives npos, the largest size_t; since each position must be
  // below the next and the last is not npos, the chain also proves that all four are present.
  const size_t light = text.find("m_sTargetName=Lamp"), start = text.find("m_bActiveOnStart=1"),
               camera = text.find("m_sTargetName=Cam"), size = text.find("m_fZ=3.000000");
  EXPECT_LT(light, start);
  EXPECT_LT(start, camera);
  EXPECT_LT(camera, size);
  EXPECT_NE(size, std::string::npos);
}

}  // namespace
