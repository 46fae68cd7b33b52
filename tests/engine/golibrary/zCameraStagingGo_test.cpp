// Camera stagings: when a staging takes part (its list), what leaving the list tells the camera
// context, the detection its state save keeps, the zone it tests, and the context's debug object.

#include "engine/golibrary/zCameraStagingGo.h"

#include "common/math/zRecordingDrawer.h"
#include "common/core/zValidation.h"
#include "engine/golibrary/zBasicSignalGo.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zDetectorGo.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs camera stagings in a small scene and checks when they are listed, when they enter and leave
// the camera context, and which one wins the scene's camera. zSStagingWorld builds the scene with
// a recording context, which writes each enter and leave to the static log returned here and then
// lets the real context act. A frame tests the listed stagings' zones against their activators,
// tells the context, and the context picks a winner and its camera. Later tests enter stagings in
// the context directly, and the saved-form tests rebuild the files of older versions.
std::vector<std::string>& StagingLog() {
  static std::vector<std::string> s_log;
  return s_log;
}

// A camera context that notes every staging entering and leaving it.
class zCRecordingCameraContext : public zCCameraSceneContext {
 public:
  // The note is written before the base class acts, so the log keeps the order of the calls. The
  // name is copied, and the entry stays readable after the staging is gone.
  void EnterStaging(zCCameraStagingGO* staging) override {
    StagingLog().push_back("enter " + std::string(staging->m_sGoName.GetText()));
    zCCameraSceneContext::EnterStaging(staging);
  }
  void LeaveStaging(zCCameraStagingGO* staging) override {
    StagingLog().push_back("leave " + std::string(staging->m_sGoName.GetText()));
    zCCameraSceneContext::LeaveStaging(staging);
  }
};

void PrepareStagingClasses() {
  zPrepareGameClasses<zCPosRotGo, zIImmaterialGo, zIGoState, zCGoStateBuffer, zCCameraGameObject, zCCameraStagingGoState,
                      zCCameraStagingGO, zCCameraSceneContextDebugObject, zCGoStateDetectorGo, zCDetectorGo, zCBasicSignalGo>();
}

// A scene with the recording context, a camera "Cam", an activator "Ship" (an inactive detector,
// for its position, at the origin) and a staging "Stage" naming both, whose zone is the default
// box around the origin.
struct zSStagingWorld {
  zSStagingWorld() {
    PrepareStagingClasses();
    // The log is static and outlives each test, so it is emptied here and again after the
    // teardown, which may add leaves of its own.
    StagingLog().clear();
    world.scene.AddContext(&context);
    camera = world.Add<zCCameraGameObject>("Cam", 0);
    ship = world.Add<zCDetectorGo>("Ship", 0);
    ship->m_bInitiallyActive = false;
    // Height 5 is the middle of the default box, which runs from 0 to 10. At height 0 the
    // activator's radius of 0.5 would stick out below the box, and the first frame would not count
    // it as fully inside.
    ship->SetPosition(zCVec3(0.0f, 5.0f, 0.0f));
    staging = world.Add<zCCameraStagingGO>("Stage", 0);
    staging->m_oActivatorPtr.SetTargetName(zCString("Ship"));
    staging->m_oCameraPtr.SetTargetName(zCString("Cam"));
    // Pointers hold target names until they are bound. Everything the staging names is added
    // before this call; objects that a test adds later need Refresh on the pointers that name
    // them.
    world.scene.PostRegisterAll();
    world.scene.Start();
  }
  ~zSStagingWorld() {
    zTestEndWorld(world);
    world.scene.RemoveContext(&context);
    StagingLog().clear();
  }
  void Frame() {
    const zSTimePair time{0.1f, 0.0f};
    world.scene.Update(&time);
  }
  bool InList() const {
    const auto* list = zCCameraStagingGoList::Find(world.scene);
    // A scene may have no staging list at all, and Find then gives null, which counts as not
    // listed.
    return list && list->GetObjects().Find(staging, nullptr);
  }

  zCRecordingCameraContext context;
  zSTestWorld world;
  zCCameraGameObject* camera = nullptr;
  zCDetectorGo* ship = nullptr;
  zCCameraStagingGO* staging = nullptr;
};

using zVLog = std::vector<std::string>;

TEST(zCameraStagingGO, TheDefaultsAreTheOnesDesignersStartFrom) {
  PrepareStagingClasses();
  zCCameraStagingGO staging;
  EXPECT_EQ(staging.m_oActivationBox.m_m4Transform, zCMatrix4::Identity);
  EXPECT_EQ(staging.m_oActivationBox.m_b3Box.m_v3Min, zCVec3(-30.0f, 0.0f, -30.0f));
  EXPECT_EQ(staging.m_oActivationBox.m_b3Box.m_v3Max, zCVec3(30.0f, 10.0f, 30.0f));
  // Files of older versions rely on these defaults: a field that a version did not save yet comes
  // back with the value set here, such as radius 0.5 or priority 0.
  EXPECT_EQ(staging.m_fTargetRadius, 0.5f);
  EXPECT_EQ(staging.m_fTransitionTime, 0.0f);
  EXPECT_EQ(staging.m_iPriority, 0);
  EXPECT_TRUE(staging.m_bDetectionEnabledOnStart);
  EXPECT_FALSE(staging.m_bDetectionRestrictedToMasterLevel);
  EXPECT_EQ(staging.m_iForcedMode, zCCameraStagingGO::kNotForced);
  EXPECT_EQ(staging.m_oCameraPtr.GetOwner(), &staging);
  EXPECT_EQ(staging.m_oParentPtr.GetRequiredClass(), zCCameraStagingGO::GetStaticMetaClass());
  EXPECT_EQ(staging.m_oCameraPtr.GetRequiredClass(), zCCameraGameObject::GetStaticMetaClass());
}

TEST(zCameraStagingGO, ForcedDeactivationKeepsItOutOfTheListUntilTheForcingIsRemoved) {
  zSStagingWorld w;
  ASSERT_TRUE(w.staging->m_bListed);
  EXPECT_TRUE(w.InList());
  w.staging->Sc_ForceDeactivated();
  EXPECT_FALSE(w.InList());
  // Forcing is tried in both directions, because each change has to work out the listing anew from
  // the forced mode, the detection and the pointers.
  w.staging->Sc_ForceActivated();
  EXPECT_TRUE(w.InList());
  w.staging->Sc_ForceDeactivated();
  w.staging->Sc_DisableDetection();
  w.staging->Sc_EnableDetection();
  EXPECT_FALSE(w.InList()) << "detection changes nothing while forced off";
  // Without forcing, the detection decides again. It was switched off and on while the staging was
  // forced off, so it is on by now and the staging comes back.
  w.staging->Sc_NoForcedActivation();
  EXPECT_TRUE(w.InList());
  // One object after several rounds of leaving and joining: the staging was not added twice.
  EXPECT_EQ(zCCameraStagingGoList::Find(w.world.scene)->GetObjects().GetCount(), 1u);

  // Without a camera it never takes part.
  w.staging->m_oCameraPtr.SetTargetName(zCString("Nobody"));
  w.staging->Sc_ForceActivated();
  EXPECT_FALSE(w.InList());
}

TEST(zCameraStagingGO, ForcedActiveWithoutAnActivatorIsListedAndHoldsNothing) {
  zSStagingWorld w;
  w.staging->m_oActivatorPtr.SetTargetName(zCString("Nobody"));
  // Changing the pointer's name does not move the staging out of the list by itself here;
  // UpdateListing works the listing out again.
  w.staging->UpdateListing();
  EXPECT_FALSE(w.InList()) << "detection needs an activator";
  w.staging->Sc_ForceActivated();
  EXPECT_TRUE(w.InList());
  w.Frame();
  // With no activator there is no position to test, so a frame leaves the staging empty and the
  // context hears nothing.
  EXPECT_FALSE(w.staging->m_bInside);
  EXPECT_EQ(StagingLog(), zVLog{});
}

TEST(zCameraStagingGO, TheZoneIsEnteredFullyInsideAndLeftFullyOutside) {
  // The zone has a band around its faces in which the earlier state holds. With the face at x = 30
  // and a radius of 0.5, entering needs x + 0.5 within 30, and leaving needs x - 0.5 beyond it. So
  // 30.4 stays inside (29.9), 30.6 leaves (30.1), 29.6 does not enter yet (30.1) and 29.4 does
  // (29.9). Without the band, an activator resting on the face could enter and leave in turn.
  zSStagingWorld w;
  w.Frame();
  EXPECT_EQ(StagingLog(), zVLog{"enter Stage"});
  EXPECT_EQ(w.context.m_pWinningStaging, w.staging);
  // On the face: still inside, as long as the activator's radius reaches in.
  w.ship->SetPosition(zCVec3(30.4f, 5.0f, 0.0f));
  w.Frame();
  EXPECT_TRUE(w.staging->m_bInside);
  w.ship->SetPosition(zCVec3(30.6f, 5.0f, 0.0f));
  w.Frame();
  EXPECT_EQ(StagingLog(), (zVLog{"enter Stage", "leave Stage"}));
  EXPECT_EQ(w.context.m_pWinningStaging, nullptr);
  w.ship->SetPosition(zCVec3(29.6f, 5.0f, 0.0f));
  w.Frame();
  EXPECT_FALSE(w.staging->m_bInside) << "not fully inside yet";
  w.ship->SetPosition(zCVec3(29.4f, 5.0f, 0.0f));
  w.Frame();
  EXPECT_TRUE(w.staging->m_bInside);
}

TEST(zCameraStagingGO, DisablingDetectionWhileInsideLeavesTheContextOnceAndTheList) {
  zSStagingWorld w;
  // Set by hand, as no frame has run. That is why the log holds a leave without an enter before
  // it.
  w.staging->m_bInside = true;
  w.staging->Sc_DisableDetection();
  EXPECT_EQ(StagingLog(), zVLog{"leave Stage"});
  EXPECT_FALSE(w.staging->m_bInside);
  EXPECT_FALSE(w.InList());
  // The first disabling cleared m_bInside, so neither a second one nor the scene's stop reports
  // another leave.
  w.staging->Sc_DisableDetection();
  w.world.scene.Stop();
  EXPECT_EQ(StagingLog(), zVLog{"leave Stage"});
}

TEST(zCameraStagingGO, AStagingDisabledByScriptComesBackDisabledFromItsState) {
  zSStagingWorld w;
  w.staging->Sc_DisableDetection();
  EXPECT_EQ(w.staging->GetStateMetaClass(), zCCameraStagingGoState::GetStaticMetaClass());
  zCCameraStagingGoState state;
  w.staging->SaveState(&state);
  EXPECT_FALSE(state.m_bDetectionEnabled);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCCameraStagingGoState loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(state)));
    // A new run starts with detection on; the applied state turns it off again.
    w.world.scene.Stop();
    w.world.scene.Start();
    ASSERT_TRUE(w.InList());
    w.staging->ApplyState(&loaded);
    EXPECT_FALSE(w.staging->m_bDetectionEnabled);
    EXPECT_FALSE(w.InList());
  }
}

TEST(zCameraStagingGO, AStateBufferWrittenAndReadBackRestoresAnInactiveDetectorAndADisabledStaging) {
  zSStagingWorld w;
  auto* detector = w.world.Add<zCDetectorGo>("D", 0);
  ASSERT_TRUE(detector->m_bActive);
  detector->Sc_DisableDetection();
  w.staging->Sc_DisableDetection();
  zCGoArray targets;
  targets.Append(detector);
  targets.Append(w.staging);
  targets.Append(w.camera);
  zCGoStateBuffer saved;
  // Prepare gives each target a slot at its own index, null for an object without a state. Saving
  // and applying use the same indices, so the targets must keep their order between the two.
  saved.Prepare(targets);
  ASSERT_EQ(saved.m_vpGoStates.GetCount(), 3u);
  ASSERT_EQ(saved.m_vpGoStates[2], nullptr) << "the camera keeps no state";
  // The loop stops before index 2, the camera's null slot. That slot is still written, and the
  // count of 3 after loading shows that it comes back.
  for (zUInt i = 0; i < 2; ++i) targets[i]->SaveState(saved.m_vpGoStates[i]);

  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGoStateBuffer loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(saved)));
    ASSERT_EQ(loaded.m_vpGoStates.GetCount(), 3u);
    // A new run: both start enabled and listed; the states turn them off again.
    w.world.scene.Stop();
    w.world.scene.Start();
    // Ship is a detector too but starts inactive, so D is the only one listed. When D's state
    // turns it off, the list has no member left and Find gives null.
    ASSERT_EQ(zTestListed<zCDetectorGoList>(w.world.scene), 1u);
    ASSERT_TRUE(w.InList());
    for (zUInt i = 0; i < 2; ++i) targets[i]->ApplyState(loaded.m_vpGoStates[i]);
    EXPECT_FALSE(detector->m_bActive);
    EXPECT_EQ(zCDetectorGoList::Find(w.world.scene), nullptr);
    EXPECT_FALSE(w.staging->m_bDetectionEnabled);
    EXPECT_FALSE(w.InList());
  }
}

TEST(zCameraStagingGO, ARestrictedStagingInAStreamedLevelStaysPassiveUntilItsLevelBecomesAMaster) {
  zSStagingWorld w;
  w.staging->m_bDetectionRestrictedToMasterLevel = true;
  // The flag is set directly, so the listing has to be worked out again by hand. The level's
  // SetActive calls below do that without help.
  w.staging->UpdateListing();
  EXPECT_TRUE(w.InList()) << "the test world's levels are masters";
  w.Frame();
  ASSERT_EQ(w.context.m_pWinningStaging, w.staging);
  // Streamed in beside another master: no longer a master, the staging leaves at once.
  w.world.levels[0]->SetActive(false);
  EXPECT_FALSE(w.InList());
  // No frame has run since the level changed: leaving the list also takes the staging out of the
  // context, which gives up its winner at once.
  EXPECT_EQ(w.context.m_pWinningStaging, nullptr);
  w.Frame();
  EXPECT_EQ(w.context.m_pWinningStaging, nullptr) << "passive while its activator is inside";
  w.world.levels[0]->SetActive(true);
  EXPECT_TRUE(w.InList());
  w.Frame();
  EXPECT_EQ(w.context.m_pWinningStaging, w.staging);
  // An unrestricted staging ignores the level's state; an unregistered one no longer follows it.
  w.staging->m_bDetectionRestrictedToMasterLevel = false;
  w.world.levels[0]->SetActive(false);
  EXPECT_TRUE(w.InList());
  w.staging->Unregister();
  w.world.levels[0]->SetActive(true);
  EXPECT_FALSE(w.InList());
  // Registered again so that the world is torn down with the staging in place, as it was set up.
  w.staging->Register();
}

TEST(zCameraStagingGO, ValidationNamesEachPointerThatFindsNothing) {
  zSStagingWorld w;
  for (zIGoPtr* pointer : {static_cast<zIGoPtr*>(&w.staging->m_oActivatorPtr), static_cast<zIGoPtr*>(&w.staging->m_oParentPtr),
                           static_cast<zIGoPtr*>(&w.staging->m_oCameraPtr)})
    pointer->SetTargetName(zCString("a:Nobody"));
  zCValidationReport report;
  w.staging->Validate(0, &report);
  std::vector<std::string> texts;
  // Each text, then the pointer check's details.
  for (zUInt i = 0; i < report.GetMessages().GetCount(); ++i) {
    const std::string text = report.GetMessages()[i].m_sText.GetText();
    // Cuts each message at its first colon, so the comparison rests on the fixed wording and not
    // on the details behind it. A message without a colon would be kept whole, since npos takes
    // the rest of the string.
    texts.push_back(text.substr(0, text.find(':')));
  }
  // The order is part of the check: activator, parent, camera. The wording has to match to the
  // letter, so a changed message needs a change here.
  EXPECT_EQ(texts, (std::vector<std::string>{"Camera staging has an unknown activator", "Camera staging has unknown an parent staging",
                                             "Camera staging has unknown camera"}));
}

TEST(zCameraStagingGO, SettingTheRotationKeepsTheZonesScale) {
  PrepareStagingClasses();
  zCCameraStagingGO staging;
  zCMatrix4::SetScaleRotationTranslation(zCVec3(2.0f, 3.0f, 4.0f), zCQuaternion::Identity, zCVec3(1.0f, 2.0f, 3.0f),
                                         staging.m_oActivationBox.m_m4Transform);
  // A turn by 90 degrees about y: the sine and cosine of half the angle, 45 degrees, are both
  // 0.7071.
  const zCQuaternion quarterTurnY(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  staging.SetRotation(quarterTurnY);
  // The zone's matrix also holds the staging's position and rotation. Its row lengths are the
  // scale, and SetRotation has to put them back after replacing the rotation, or the zone would
  // shrink to a scale of 1.
  const zCVec3 scale = zCMatrix4::GetRowLengths(staging.m_oActivationBox.m_m4Transform);
  EXPECT_NEAR(scale.m_fX, 2.0f, 1e-5f);
  EXPECT_NEAR(scale.m_fY, 3.0f, 1e-5f);
  EXPECT_NEAR(scale.m_fZ, 4.0f, 1e-5f);
  EXPECT_EQ(staging.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  const zCQuaternion back = staging.GetRotation();
  // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
  EXPECT_NEAR(std::abs(zCQuaternion::Dot(back, quarterTurnY)), 1.0f, 1e-5f);
}

TEST(zCameraStagingGO, OneFrameRunsTheStagingsBeforeTheDetectorsAndSignals) {
  zSStagingWorld w;
  // The filter is handed over as a plain function, so its lambda can't capture anything. A static
  // pointer can be used inside it without a capture.
  static std::vector<std::string>* s_pLog = &StagingLog();
  // The provider is set just for the adding of D and taken away right after, so that Ship, added
  // earlier, and later tests go without the logging filter.
  zCDetectorGo::SetTargetFilterProvider([](zCDetectorGo*) -> zCDetectorGo::zFnTargetFilter {
    return [](zCDetectorGo*, zCGameObject*) {
      s_pLog->push_back("detector");
      return true;
    };
  });
  auto* detector = w.world.Add<zCDetectorGo>("D", 0);
  zCDetectorGo::SetTargetFilterProvider(nullptr);
  detector->m_pTarget.SetTargetName(zCString("Ship"));
  // Ship stands 5 units from the origin, well within a sphere of radius 10 there, so the detector
  // has a target to pass to its filter in the first frame.
  zCExtentUnion::SetSphere(detector->m_oExtent, 10.0f);
  auto* signal = w.world.Add<zCBasicSignalGo>("S", 0);
  signal->m_bTriggerEveryFrame = true;
  signal->Start();
  w.Frame();
  EXPECT_EQ(StagingLog(), (zVLog{"enter Stage", "detector"}));
  // The updaters in the order they run: the staging list, then the detectors' and the signals'.
  const zIFrameUpdater* stagings = w.world.scene.m_oUpdaters.FindById(kCameraStagingGoList.uClassId);
  ASSERT_NE(stagings, nullptr);
  std::vector<zUInt32> after;
  for (zIFrameUpdater* updater = stagings->GetNext(); !zCTIntrusiveList<zIFrameUpdater>::AtEnd(updater); updater = updater->GetNext())
    after.push_back(updater->GetId());
  for (zUInt32 id : {kDetectorGoList.uClassId, kBasicSignalGoList.uClassId})
    EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << std::hex << id;
}

// The colours of the lines a drawing made; one entry per colour, in the order first drawn.
std::vector<zCColor> LineColours(const zCRecordingDrawer& drawer) {
  std::vector<zCColor> colours;
  for (const auto& call : drawer.calls)
    if (std::find(colours.begin(), colours.end(), call.colour) == colours.end()) colours.push_back(call.colour);
  return colours;
}

TEST(zCameraStagingGO, TheZoneIsDrawnInTheColourOfItsState) {
  zSStagingWorld w;
  const zCColor yellow(1.0f, 1.0f, 0.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f),
      red(1.0f, 0.0f, 0.0f, 1.0f);
  // Each call draws into a new recorder, so colours of an earlier state can't mix in. Comparing
  // with a list of one colour also shows that the whole drawing uses just that colour.
  auto drawn = [&] {
    zCRecordingDrawer drawer;
    w.staging->DrawDebug(drawer);
    return LineColours(drawer);
  };
  // Yellow while the staging is listed with nobody inside: Ship stands in the zone, but no frame
  // has tested it yet.
  EXPECT_EQ(drawn(), std::vector<zCColor>{yellow});
  w.Frame();
  EXPECT_EQ(drawn(), std::vector<zCColor>{green}) << "the activator is inside";
  w.staging->Sc_DisableDetection();
  EXPECT_EQ(drawn(), std::vector<zCColor>{grey});
  w.staging->Sc_EnableDetection();
  w.staging->m_oCameraPtr.SetTargetName(zCString("Nobody"));
  // A missing camera outranks the detection, which has just been switched on again.
  EXPECT_EQ(drawn(), std::vector<zCColor>{red});

  zSBounds bounds;
  w.staging->GetBounds(bounds);
  EXPECT_EQ(bounds.m_m4Transform, w.staging->m_oActivationBox.m_m4Transform);
  EXPECT_EQ(bounds.m_oBox.m_v3Min, zCVec3(-30.0f, 0.0f, -30.0f));
  EXPECT_EQ(bounds.m_oBox.m_v3Max, zCVec3(30.0f, 10.0f, 30.0f));
}

TEST(zCameraStagingGO, TheSelectionShowsTheActivatorsRadiusAndLinesToCameraAndParent) {
  zSStagingWorld w;
  w.camera->SetPosition(zCVec3(0.0f, 20.0f, 0.0f));
  auto* parent = w.world.Add<zCCameraStagingGO>("Parent", 0);
  parent->SetPosition(zCVec3(100.0f, 0.0f, 0.0f));
  w.staging->m_oParentPtr.SetTargetName(zCString("Parent"));
  // Parent was added after the scene bound its pointers, so the name has to be looked up again.
  w.staging->m_oParentPtr.Refresh();
  zCRecordingDrawer drawer;
  w.staging->DrawSelection(drawer, zSGoDrawParams());
  // The middle of the default box: x and z from -30 to 30, y from 0 to 10. Parent's zone has the
  // same box moved by 100 along x, so its line ends at (100, 5, 0).
  const zCVec3 centre(0.0f, 5.0f, 0.0f);
  std::vector<std::vector<zCVec3>> lines;
  for (const auto& call : drawer.calls)
    if (call.op == "Line" && call.points[0] == centre) lines.push_back(call.points);
  // Ship stands exactly at the centre, so the line to the activator starts and ends at the same
  // point.
  EXPECT_EQ(lines, (std::vector<std::vector<zCVec3>>{{centre, zCVec3(0.0f, 20.0f, 0.0f)}, {centre, zCVec3(0.0f, 5.0f, 0.0f)},
                                                      {centre, zCVec3(100.0f, 5.0f, 0.0f)}}))
      << "to the camera, the activator and the parent's zone";
  ASSERT_EQ(drawer.Count("Sphere"), 1u);
  for (const auto& call : drawer.calls) {
    if (call.op == "Sphere") {
      EXPECT_EQ(call.value, 0.5f);
      EXPECT_EQ(call.points[0], zCVec3(0.0f, 5.0f, 0.0f)) << "around the activator";
    }
  }
}

TEST(zCameraStagingGO, ItsDebugNameJoinsItsNameAndItsCameras) {
  PrepareStagingClasses();
  // An empty name is replaced by "Staging", but an empty camera name empties the whole result,
  // even with a name set. The camera's name comes from the pointer's target name, so no camera
  // object is needed.
  const struct {
    const char* name;
    const char* camera;
    const char* debugName;
  } cases[] = {{"Hall", "Cam", "Hall-Cam"}, {"", "Cam", "Staging-Cam"}, {"Hall", "", ""}};
  for (const auto& c : cases) {
    zCCameraStagingGO staging;
    staging.m_sGoName = zCString(c.name);
    staging.m_oCameraPtr.SetTargetName(zCString(c.camera));
    // Starts with other text, so the last case shows that the result is cleared and not just left
    // alone.
    zCString out("stale");
    staging.GetDebugName(out);
    EXPECT_STREQ(out.GetText(), c.debugName);
  }
}

TEST(zCameraSceneContext, ItDrawsTheWinningZoneGrownByATenthOnEverySide) {
  zSStagingWorld w;
  zCRecordingDrawer none;
  w.context.DebugDraw(&none);
  EXPECT_TRUE(none.calls.empty()) << "no staging wins yet";
  w.Frame();
  zCRecordingDrawer drawer;
  w.context.DebugDraw(&drawer);
  ASSERT_FALSE(drawer.calls.empty());
  // Starts above every coordinate drawn, so the first point replaces it and the loop ends with the
  // lowest corner.
  zCVec3 low(1e9f, 1e9f, 1e9f);
  for (const auto& call : drawer.calls)
    for (const zCVec3& p : call.points) low = zCVec3(std::min(low.m_fX, p.m_fX), std::min(low.m_fY, p.m_fY), std::min(low.m_fZ, p.m_fZ));
  // The tenth is a length, not a share: -30 - 0.1 = -30.1, where ten per cent would give -33. The
  // y value shows the same, 0 - 0.1 = -0.1.
  EXPECT_NEAR(low.m_fX, -30.1f, 1e-4f);
  EXPECT_NEAR(low.m_fY, -0.1f, 1e-4f);
  EXPECT_NEAR(low.m_fZ, -30.1f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------------
// Winning stagings and the camera they hand the scene

// Adds a staging of the world, watching its ship, with its own camera and box.
zCCameraStagingGO* AddStaging(zSStagingWorld& w, const char* name, const char* camera, zInt32 priority,
                              const zCBox3& box = zCBox3(-30.0f, 0.0f, -30.0f, 30.0f, 10.0f, 30.0f)) {
  auto* staging = w.world.Add<zCCameraStagingGO>(name, 0);
  staging->m_oActivatorPtr.SetTargetName(zCString("Ship"));
  staging->m_oCameraPtr.SetTargetName(zCString(camera));
  staging->m_iPriority = priority;
  staging->m_oActivationBox.m_b3Box = box;
  // The scene bound its pointers and started before this staging existed, so both steps are done
  // by hand. The pointers come first, because a staging without its camera or activator is not
  // listed. The camera must therefore be in the world before this is called.
  staging->m_oActivatorPtr.Refresh();
  staging->m_oCameraPtr.Refresh();
  staging->Start();
  return staging;
}

zCCameraGameObject* AddCamera(zSStagingWorld& w, const char* name, const zCVec3& eye) {
  auto* camera = w.world.Add<zCCameraGameObject>(name, 0);
  camera->SetPosition(eye);
  camera->m_v3Target = zCVec3(0.0f, 0.0f, -100.0f);
  return camera;
}

void SetParent(zCCameraStagingGO* child, zCCameraStagingGO* parent) {
  child->m_oParentPtr.SetTargetName(parent->m_sGoName);
  child->m_oParentPtr.Refresh();
  // The link goes by name, so this also catches a name that finds another object. A failed ASSERT
  // returns from this helper only; the calling test goes on.
  ASSERT_EQ(child->m_oParentPtr.Get(), parent);
}

// The box of the second staging: x from 10 to 20, inside the first one's.
const zCBox3 kInnerBox(10.0f, 0.0f, -5.0f, 20.0f, 10.0f, 5.0f);
// Inside both boxes, with room for the activator's radius of 0.5: x = 15 lies between 10 and 20
// and also within 30.
const zCVec3 kInInner(15.0f, 5.0f, 0.0f);
// 10 units short of the inner box, far more than the radius, so going there leaves the inner
// staging in a single frame.
const zCVec3 kInOuterOnly(0.0f, 5.0f, 0.0f);

TEST(zCameraStagingWinner, AHigherPriorityWinsWhileEnteredAndHandsBackWithTheOtherOnesTransition) {
  zSStagingWorld w;
  w.staging->m_iPriority = 1;
  w.staging->m_fTransitionTime = 0.5f;
  AddCamera(w, "Cam2", zCVec3(10.0f, 0.0f, 0.0f));
  zCCameraStagingGO* inner = AddStaging(w, "Inner", "Cam2", 2, kInnerBox);
  inner->m_fTransitionTime = 2.0f;
  // Ship is still at x = 0, so just the outer staging is entered, although the inner one has the
  // higher priority.
  w.Frame();
  EXPECT_EQ(w.context.m_pWinningStaging, w.staging);
  EXPECT_EQ(w.context.m_pCurrentCamera, w.camera) << "the first switch cuts";

  w.ship->SetPosition(kInInner);
  w.Frame();
  // The outer staging stays entered as well; priority 2 beats its 1. That is why it can take the
  // camera back as soon as the inner one is left.
  EXPECT_EQ(w.context.m_pWinningStaging, inner);
  EXPECT_STREQ(w.context.m_pCurrentCamera->m_sGoName.GetText(), "Cam2");
  EXPECT_EQ(w.context.m_fTransitionDuration, 2.0f);

  w.ship->SetPosition(kInOuterOnly);
  w.Frame();
  EXPECT_EQ(w.context.m_pWinningStaging, w.staging);
  EXPECT_EQ(w.context.m_pCurrentCamera, w.camera);
  EXPECT_EQ(w.context.m_fTransitionDuration, 0.5f) << "the transition of the staging switched to";
  EXPECT_TRUE(w.camera->IsCurrent());
  EXPECT_STREQ(w.context.m_pDebugObject->Ui_GetStaging().GetText(), "Stage");
}

TEST(zCameraStagingWinner, TheSceneCameraBlendsOverTheTransitionTime) {
  zSStagingWorld w;
  const zCVec3 a(0.0f, 0.0f, 0.0f), b(10.0f, 4.0f, -2.0f);
  w.camera->SetPosition(a);
  w.camera->m_v3Target = zCVec3(0.0f, 0.0f, -100.0f);
  AddCamera(w, "Cam2", b);
  zCCameraStagingGO* inner = AddStaging(w, "Inner", "Cam2", 2, kInnerBox);
  inner->m_fTransitionTime = 2.0f;
  w.Frame();
  ASSERT_EQ(w.context.m_pCurrentCamera, w.camera);
  w.ship->SetPosition(kInInner);
  // Five frames of 0.1 s make 0.5 s, a quarter of the transition, and the frame that switches
  // already counts.
  for (int i = 0; i < 5; ++i) w.Frame();
  // 0.5 s of 2: (1 - cos(pi / 4)) / 2.
  const zFloat e = 0.1464466f;
  // The blend is eased, not linear: (1 - 0.7071) / 2 = 0.1464, so x has gone 10 * 0.1464 = 1.464
  // of its way, where a linear blend would be at 2.5.
  const zCVec3 eye = w.context.m_oCamera.m_v3Position;
  EXPECT_NEAR(eye.m_fX, a.m_fX + (b.m_fX - a.m_fX) * e, 1e-4f);
  EXPECT_NEAR(eye.m_fY, a.m_fY + (b.m_fY - a.m_fY) * e, 1e-4f);
  EXPECT_NEAR(eye.m_fZ, a.m_fZ + (b.m_fZ - a.m_fZ) * e, 1e-4f);
  // 15 more frames bring the sum to 2 s, the full transition time.
  for (int i = 0; i < 15; ++i) w.Frame();
  EXPECT_NEAR((w.context.m_oCamera.m_v3Position - b).GetNorm(), 0.0f, 1e-4f) << "there after 2 s";
}

// The context's choice alone, with stagings entered and left in a given order; ancestors as set.
TEST(zCameraStagingWinner, NoStagingTakesTheCameraFromOneNestedInIt) {
  // Each row sets up three stagings and plays its steps on the context with no frame in between,
  // so the zones play no part. Take the row where no parent displaces its child: A wins, B is A's
  // parent and can't take over despite priority 5, and C, a stranger with 9, does. When C leaves,
  // A and B remain, and A wins again although 5 is more than 0.
  const struct {
    const char* name;
    zInt32 priorities[3];   // of A, B, C
    int parents[3];         // index of each one's parent, or -1
    const char* steps;      // "+A" enters A, "-A" leaves A
    const char* winner;     // after the steps; "" none
  } cases[] = {
      {"a child of lower priority entered in its winning parent", {1, 0, 0}, {-1, 0, -1}, "+A+B", "A"},
      {"a parent of higher priority entered while its child wins", {0, 5, 0}, {1, -1, -1}, "+A+B", "A"},
      {"without the parent link the higher priority wins", {0, 5, 0}, {-1, -1, -1}, "+A+B", "B"},
      {"equal priorities keep the earlier winner", {3, 3, 0}, {-1, -1, -1}, "+A+B", "A"},
      {"leaving, the higher priority of the rest wins", {1, 0, 2}, {-1, -1, -1}, "+B+A+C-C", "A"},
      {"leaving, no parent displaces its child", {0, 5, 9}, {1, -1, -1}, "+A+B+C-C", "A"},
      {"leaving the last one, none wins", {0, 0, 0}, {-1, -1, -1}, "+A-A", ""},
      {"a loser leaving changes nothing", {2, 1, 0}, {-1, -1, -1}, "+A+B-B", "A"},
      // A and B name each other: the search for ancestors ends after 21 steps.
      {"a cyclic parent chain ends the search", {0, 0, 1}, {1, 0, -1}, "+A+C", "C"},
      {"a cyclic chain still finds the ancestor", {0, 5, 0}, {1, 0, -1}, "+A+B", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSStagingWorld w;
    zCCameraStagingGO* s[3] = {AddStaging(w, "A", "Cam", c.priorities[0]), AddStaging(w, "B", "Cam", c.priorities[1]),
                               AddStaging(w, "C", "Cam", c.priorities[2])};
    // Parents are linked once all three exist, since a row may name a later staging as parent or
    // make two name each other.
    for (int i = 0; i < 3; ++i)
      if (c.parents[i] >= 0) SetParent(s[i], s[c.parents[i]]);
    // A step is two characters long, a sign and a letter; the letter minus 'A' is the index into
    // s, so "+C" enters s[2].
    for (const char* step = c.steps; *step; step += 2) {
      zCCameraStagingGO* staging = s[step[1] - 'A'];
      if (step[0] == '+') w.context.EnterStaging(staging);
      else w.context.LeaveStaging(staging);
    }
    EXPECT_STREQ(w.context.m_pWinningStaging ? w.context.m_pWinningStaging->m_sGoName.GetText() : "", c.winner);
    // The list holds what was entered and not left.
    for (zCCameraStagingGO* staging : s)
      if (staging->IsInContextList()) w.context.LeaveStaging(staging);
    // A, B and C are the only ones entered, as the world's own staging needs a frame for that.
    // Once they have left, nothing may remain.
    EXPECT_TRUE(w.context.m_lContainingStagings.IsEmpty());
  }
}

TEST(zCameraStagingWinner, ForcingTheWinnerOffHandsTheCameraToTheNextOneAtOnce) {
  zSStagingWorld w;
  AddCamera(w, "Cam2", zCVec3(10.0f, 0.0f, 0.0f));
  zCCameraStagingGO* inner = AddStaging(w, "Inner", "Cam2", 2, kInnerBox);
  w.ship->SetPosition(kInInner);
  w.Frame();
  ASSERT_EQ(w.context.m_pWinningStaging, inner);
  inner->Sc_ForceDeactivated();
  // Checked before the next frame: the context picks the next winner inside the leave itself. The
  // current camera is checked after a frame has run.
  EXPECT_EQ(w.context.m_pWinningStaging, w.staging);
  w.Frame();
  EXPECT_EQ(w.context.m_pCurrentCamera, w.camera);
  inner->Sc_NoForcedActivation();
  w.Frame();
  EXPECT_EQ(w.context.m_pWinningStaging, inner) << "back in the list, it enters again";
}

TEST(zCameraStagingWinner, AStagingWhoseActivatorIsNotBoundNeverWins) {
  zSStagingWorld w;
  w.staging->m_oActivatorPtr.SetTargetName(zCString("Nobody"));
  // Forced active, the staging is listed without an activator, so it is the missing activator and
  // not the listing that keeps it from winning.
  w.staging->Sc_ForceActivated();
  for (int i = 0; i < 3; ++i) w.Frame();
  EXPECT_EQ(w.context.m_pWinningStaging, nullptr);
  EXPECT_EQ(w.context.m_pCurrentCamera, nullptr);
  EXPECT_STREQ(w.context.m_pDebugObject->Ui_GetCamera().GetText(), "<no camera>");
  EXPECT_STREQ(w.context.m_pDebugObject->Ui_GetStaging().GetText(), "<no staging>");
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

// A staging unlike the defaults in every saved field.
void FillStaging(zCCameraStagingGO& s) {
  s.m_sGoName = "Hall"_zl;
  s.m_oActivatorPtr.SetTargetName(zCString("scene:Ship"));
  s.m_oCameraPtr.SetTargetName(zCString("Cam"));
  s.m_oParentPtr.SetTargetName(zCString("Parent"));
  s.m_fTargetRadius = 1.5f;
  s.m_fTransitionTime = 2.0f;
  s.m_iPriority = 3;
  // The default is on, so the stored value has to be off to show whether the field was read.
  s.m_bDetectionEnabledOnStart = false;
  s.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  s.m_oActivationBox.m_b3Box = zCBox3(-1.0f, -2.0f, -3.0f, 4.0f, 5.0f, 6.0f);
  s.m_bDetectionRestrictedToMasterLevel = true;
}

// The filled staging's file as version 1.minor wrote it, made from the current one: later fields
// taken out; before 1.6 the zone's extents alone, after the object's own fields; in 1.0 a priority
// after the camera, which nothing keeps.
std::string StagingFileOfVersion(const std::string& current, unsigned minor) {
  std::string t = zTestReplace(current, "zCCameraStagingGO[42242567](1.7)", "zCCameraStagingGO[42242567](1." + std::to_string(minor) + ")");
  // The conditions add up: a file of version 1.3 goes through those for 7, 6, 5 and 4 and loses
  // what each of these versions brought in. The texts to replace must match the values set by
  // FillStaging.
  if (minor < 7) t = zTestReplace(t, "\tbool|m_bDetectionRestrictedToMasterLevel=1\n", "");
  if (minor < 6) {
    // From 1.6 on the zone is saved as a matrix followed by its box. The search for the first
    // component with four tabs finds the start of the box's extents.
    const size_t begin = t.find("\t\t\tfloat|value[]");
    const size_t extents = t.find("\t\t\t\tfloat|m_fX");
    const size_t end = t.find("}", extents);
    std::string box;
    // Copies the extents line by line without the first tab of each, because they sit one level
    // higher in the older files: four tabs become three. This has to happen before the erase below
    // removes them.
    for (size_t line = extents; line < end; line = t.find('\n', line) + 1) box += t.substr(line + 1, t.find('\n', line) + 1 - line - 1);
    t.erase(begin, end - begin);
    t = zTestReplace(t, "\tbool|bVisibleInEdition=1\n", "\tbool|bVisibleInEdition=1\n" + box);
  }
  if (minor < 5) t = zTestReplace(t, "\tbool|m_bDetectionEnabledOnStart=0\n", "");
  if (minor < 4) t = zTestReplace(t, "\tint|m_iPriority=3\n", "");
  if (minor < 3) t = zTestReplace(t, "\tfloat|m_fTransitionTime=2.000000\n", "");
  if (minor < 2) t = zTestReplace(t, "\tfloat|m_fTargetRadius=1.500000\n", "");
  // The parent pointer's lines give way to the old priority. Its 9 is neither the stored 3 nor the
  // default 0, so it would show if it ended up in m_iPriority.
  if (minor < 1) t = zTestReplace(t, "\t\tint|iVersion=2\n\t\ttxt|m_sTargetName=Parent\n", "\tint|iPriority=9\n");
  return t;
}

TEST(zCameraStagingGOSaved, EveryVersionReadsTheFieldsItHadAndKeepsTheDefaultsOfTheOthers) {
  PrepareStagingClasses();
  zCCameraStagingGO stored;
  FillStaging(stored);
  const std::string current = zTestSaveText(stored);
  for (unsigned minor = 0; minor <= 7; ++minor) {
    SCOPED_TRACE(minor);
    const std::string file = StagingFileOfVersion(current, minor);
    zCCameraStagingGO loaded;
    ASSERT_TRUE(zTestLoadText(loaded, file)) << file;
    EXPECT_STREQ(loaded.m_oActivatorPtr.GetTargetName().GetText(), "scene:Ship");
    EXPECT_STREQ(loaded.m_oCameraPtr.GetTargetName().GetText(), "Cam");
    EXPECT_STREQ(loaded.m_oParentPtr.GetTargetName().GetText(), minor >= 1 ? "Parent" : "");
    EXPECT_EQ(loaded.m_fTargetRadius, minor >= 2 ? 1.5f : 0.5f);
    EXPECT_EQ(loaded.m_fTransitionTime, minor >= 3 ? 2.0f : 0.0f);
    EXPECT_EQ(loaded.m_iPriority, minor >= 4 ? 3 : 0) << "the priority of 1.0 is not kept";
    // Stored as off, default on: files before 1.5 lack the field, so the staging comes back with
    // detection on.
    EXPECT_EQ(loaded.m_bDetectionEnabledOnStart, minor < 5);
    EXPECT_EQ(loaded.m_oActivationBox.m_b3Box.m_v3Min, zCVec3(-1.0f, -2.0f, -3.0f)) << "the extents of every version";
    EXPECT_EQ(loaded.m_oActivationBox.m_b3Box.m_v3Max, zCVec3(4.0f, 5.0f, 6.0f));
    // Before 1.6 the matrix was not in the file, and the position is part of it, so it stays at
    // zero while the extents are still read.
    EXPECT_EQ(loaded.GetPosition(), minor >= 6 ? zCVec3(1.0f, 2.0f, 3.0f) : zCVec3::Zero);
    EXPECT_EQ(loaded.m_bDetectionRestrictedToMasterLevel, minor >= 7);
    // With minor 7 nothing was taken out of the file, so it is the one version that must save to
    // the same text again.
    if (minor == 7) {
      EXPECT_EQ(zTestSaveText(loaded), current);
    }
  }
  zCCameraStagingGO binary;
  ASSERT_TRUE(zTestLoadBinary(binary, zTestSaveBinary(stored)));
  // The binary copy is compared through its text form, which covers all saved fields at once.
  EXPECT_EQ(zTestSaveText(binary), current);
}

TEST(zCameraStagingGOSaved, ACutOrDamagedRecordFailsWithOneErrorLine) {
  PrepareStagingClasses();
  zCCameraStagingGO stored;
  FillStaging(stored);
  zExpectEveryCutFailsWithOneErrorLine(stored);
  const std::string file = zTestSaveText(stored);
  // The second text claims version 1.8, one above the class's own, and has to be refused.
  // Including the base class's name in the search limits the change to the staging's own version.
  for (const std::string& damaged : {zTestReplace(file, "m_iPriority=3", "m_iPriority=high"),
                                     zTestReplace(file, "(1.7)|zCGameObject", "(1.8)|zCGameObject")}) {
    zCCameraStagingGO loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, damaged));
    EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
    // The default remains in both cases, not the stored 3.
    EXPECT_EQ(loaded.m_iPriority, 0);
  }
}

// ---------------------------------------------------------------------------------------------------
// Debug object

TEST(zCameraSceneContextDebugObject, ItShowsTheContextsCurrentCameraAndWinningStagingAtEachCall) {
  zSStagingWorld w;
  ASSERT_NE(w.context.m_pDebugObject, nullptr) << "made when the context joined its scene";
  const zCCameraSceneContextDebugObject& debug = *w.context.m_pDebugObject;
  EXPECT_STREQ(debug.Ui_GetCamera().GetText(), "<no camera>");
  EXPECT_STREQ(debug.Ui_GetStaging().GetText(), "<no staging>");
  // The getter returns a reference, and the temporary object is gone after the comparison. Equal
  // addresses show that the text belongs to neither object.
  EXPECT_EQ(&debug.Ui_GetCamera(), &zCCameraSceneContextDebugObject().Ui_GetCamera()) << "one text, made once";
  w.context.m_pCurrentCamera = w.camera;
  w.Frame();
  // The frame lets Stage win. The camera is set again after it, so the text checked next depends
  // on this pointer and not on what the frame chose.
  w.context.m_pCurrentCamera = w.camera;
  EXPECT_STREQ(debug.Ui_GetCamera().GetText(), "Cam");
  EXPECT_STREQ(debug.Ui_GetStaging().GetText(), "Stage");

  // The editor reads both through the meta class, by the one member id they share.
  zCMetaClass* meta = zCCameraSceneContextDebugObject::GetStaticMetaClass();
  zCTArray<zCMetaMember*> members;
  // Two members share an id, so a search by id alone can't tell them apart. The names are
  // collected in member order to show that both are there.
  meta->GetAllMembers(members, false);
  std::vector<std::string> shared;
  for (zUInt i = 0; i < members.GetCount(); ++i)
    if (members[i]->GetId() == 0x8095826) shared.push_back(members[i]->GetName().GetText());
  EXPECT_EQ(shared, (std::vector<std::string>{"Ui_GetCamera", "Ui_GetStaging"}));

  // Removing the context destroys its debug object, so the reference debug must not be used from
  // here on.
  w.world.scene.RemoveContext(&w.context);
  EXPECT_EQ(w.context.m_pDebugObject, nullptr) << "gone with the scene";
  // Added back because the world's destructor removes the context once more.
  w.world.scene.AddContext(&w.context);
}

}  // namespace
