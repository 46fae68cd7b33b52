// The bone attach object: its class block as the registry holds it, the script methods that put the
// attachment in force only over a bound pair and a found bone, its saved versions, and its life in
// a scene (attached at start, placed last in the frame, the owner's visibility, stop and unregister).

#include "engine/components/zBoneAttachGo.h"

#include "common/math/zDrawParams.h"
#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zValueHolder.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zBoneRigTestScene.h"
#include "zComponentLoadCheck.h"
#include "zTestClassBlock.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registers the listed classes, the part and its pointer class among them. The tests that do
// without the scene fixture call it first, because looking up methods and loading records go
// through the registered classes.
void BuildBoneAttachGoRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVec3),          Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zIGameAtom),     Z_META_ANNOUNCE(zIGameComposite), Z_META_ANNOUNCE(zIGameObject),
      Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zIImmaterialGo),  Z_META_ANNOUNCE(zIGoPtr),
      Z_META_ANNOUNCE(zCGoBoneAttach), Z_META_ANNOUNCE(zCBoneAttachGo),
  };
  zBuildTestRegistry(kRows);
}

// Invokes a script method by id with at most one bool argument; answers its bool result, or false
// for a method without one.
bool CallBoneAttachMethod(zCBoneAttachGo& object, zUInt32 id, const bool* argument = nullptr) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  // A failed EXPECT does not leave the function, so a missing method has to be turned away here
  // before it is used below.
  if (!method) return false;
  bool value = argument ? *argument : false;
  zCTArray<zCValueHolder> arguments;
  // The holder takes its type from the method's own first parameter, so an argument may be given
  // only for a method that has one. It is handed the address of value, a local that lives until
  // the invocation is over.
  if (argument) arguments.Append(zCValueHolder(method->GetParameter(0)->GetType(), &value, false));
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, arguments, &result));
  // A method without a result leaves the holder empty, which reads as false. The answer therefore
  // says something only for a method that returns a bool, such as kIsAttached.
  return result.GetInstance() ? *static_cast<const bool*>(result.GetInstance()) : false;
}

// The ids are consecutive and follow that of the field m_oBoneAttach, 0x7283fc2. The registry test
// ties each one to its script name; the tests after it call by id alone.
constexpr zUInt32 kIsAttached = 0x7283fc3, kToggleAttach = 0x7283fc4, kSetAttached = 0x7283fc5, kAttach = 0x7283fc6,
                  kDetach = 0x7283fc7;

}  // namespace

// Compares the class block with fixed tables of ids, names and help texts, then makes an instance
// through the meta class to see the defaults a created object starts with.
TEST(zBoneAttachGo, TheRegistryCreatesItByIdWithItsMembersAndMethods) {
  BuildBoneAttachGoRegistry();
  // The saved records write this id in decimal: 0x7282682 is the 120071810 in the headers that the
  // version tests edit.
  zCMetaClass* meta = zExpectClassBlock(0x7282682, zCBoneAttachGo::GetStaticMetaClass(), "zIImmaterialGo", 1, 1, "Bone attach",
                                        "@ui\\bone-follow-16.png");
  ASSERT_NE(meta, nullptr);

  const struct {
    zUInt32 id;
    const char* name;
    const char* help;
  } fields[] = {{0x7283fc2, "m_oBoneAttach", ""},
                {0x7283ff7, "m_bAttachedOnStart", ""},
                {0x79d36ab, "m_bSyncVisibility", "Apply bone owner GO visibility to attached GO"}};
  for (const auto& f : fields) {
    const zCMetaField* field = meta->FindFieldById(f.id, false);
    ASSERT_NE(field, nullptr) << f.name;
    EXPECT_STREQ(field->GetName().GetText(), f.name);
    const zCMetaAttribute* help = field->FindOwnAttribute(zMETA_ATTR_HELP);
    // A missing help attribute counts as an empty text, so the two fields with no help pass
    // whether or not the attribute exists.
    EXPECT_STREQ(help ? help->m_sText.GetText() : "", f.help) << f.name;
  }
  const struct {
    zUInt32 id;
    const char* name;
    zUInt parameters;
  } methods[] = {{kIsAttached, "Sc_IsAttached", 0}, {kToggleAttach, "Sc_ToggleAttachement", 0}, {kSetAttached, "Sc_SetAttached", 1},
                 {kAttach, "Sc_Attach", 0},         {kDetach, "Sc_Detach", 0}};
  for (const auto& m : methods) {
    const zCMetaMethod* method = meta->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    // This one must stop the test on failure, because parameter 0 of Sc_SetAttached is read right
    // after the loop.
    ASSERT_EQ(method->GetParameterCount(), m.parameters) << m.name;
  }
  EXPECT_STREQ(meta->FindMethodById(kSetAttached, false)->GetParameter(0)->GetName().GetText(), "Attached");

  void* made = zNewInstance(*meta);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<zCBoneAttachGo*>(made);
  EXPECT_EQ(object->GetClassId(), 0x7282682u);
  // Other tests build on these defaults: the version 1.0 load expects visibility sync to stay off,
  // and the damaged load expects the start flag to stay on.
  EXPECT_TRUE(object->m_bAttachedOnStart);
  EXPECT_FALSE(object->m_bSyncVisibility);
  EXPECT_FALSE(object->Sc_IsAttached());
  for (const zCTGoPtr<zCGameObject>* pointer : {&object->m_oBoneAttach.m_pTarget, &object->m_oBoneAttach.m_pAttached}) {
    EXPECT_EQ(pointer->GetOwner(), object) << "the part's pointers belong to the object";
    // The cast picks the base whose address the pointer holds; with several bases it need not
    // equal the address of the object itself.
    EXPECT_EQ(pointer->GetResolver(), static_cast<zIUniqueNameAccess*>(object));
  }
  zDeleteInstance(*meta, made);
}

// Adds the conditions for attaching one by one (nothing, the bound pair, the bone) and then walks
// a table of script calls. There is no scene here, so the pair and the bone are set by hand
// instead of being found by name.
TEST(zBoneAttachGo, ScriptsAttachOnlyOverABoundPairAndAFoundBone) {
  BuildBoneAttachGoRegistry();
  zCBoneAttachGo object;
  zCGameObject owner, attached;
  zCAnimGraphic3dObject skeleton;
  zCGoBoneAttach& part = object.m_oBoneAttach;

  // One step short of a found bone at a time: attaching is refused silently.
  CallBoneAttachMethod(object, kAttach);
  EXPECT_FALSE(CallBoneAttachMethod(object, kIsAttached)) << "nothing bound";
  part.m_pTarget.Bind(&owner, 0);
  part.m_pAttached.Bind(&attached, 0);
  CallBoneAttachMethod(object, kToggleAttach);
  EXPECT_FALSE(CallBoneAttachMethod(object, kIsAttached)) << "bound, no bone";
  // Index 0 is a valid bone. The index and the object are enough for attaching: the skeleton is a
  // default-constructed one without any geometry set.
  part.m_iBoneIndex = 0;
  part.m_pBoneObject = &skeleton;

  // The steps build on each other, since the state carries over from row to row. Two toggles give
  // on and off, setting true twice stays on, detaching twice stays off, and the last attach leaves
  // it on. The argument column counts only where useArgument is true.
  const struct {
    zUInt32 method;
    bool argument, useArgument, after;
  } steps[] = {
      {kToggleAttach, false, false, true},      {kToggleAttach, false, false, false},    {kSetAttached, true, true, true},
      {kSetAttached, true, true, true},   {kAttach, false, false, true},     {kDetach, false, false, false},
      {kDetach, false, false, false},     {kSetAttached, false, true, false}, {kAttach, false, false, true},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    CallBoneAttachMethod(object, steps[i].method, steps[i].useArgument ? &steps[i].argument : nullptr);
    EXPECT_EQ(CallBoneAttachMethod(object, kIsAttached), steps[i].after) << i;
  }
  // The two bound objects were declared after the attach object and are destroyed before it, so
  // the pointers have to let go of them while all three still exist.
  part.m_pTarget.Unbind(0);
  part.m_pAttached.Unbind(0);
}

// Saves an object, loads it back as text and as binary, then edits the text into an older and a
// newer version. The text of the first save is the reference for all of it.
TEST(zBoneAttachGo, TheFileKeepsThePartAndFlagsAndAVersionOneZeroFileLeavesVisibilityAlone) {
  BuildBoneAttachGoRegistry();
  zCBoneAttachGo object;
  object.m_oBoneAttach.m_pTarget.SetTargetName("Robot"_zl);
  object.m_oBoneAttach.m_sBoneName = "hand"_zl;
  // Both flags are set against their defaults, so a field that was not read would show in the
  // copy.
  object.m_bAttachedOnStart = false;
  object.m_bSyncVisibility = true;
  const std::string text = zTestSaveText(object);

  zCBoneAttachGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_STREQ(copy.m_oBoneAttach.m_pTarget.GetTargetName().GetText(), "Robot");
  EXPECT_STREQ(copy.m_oBoneAttach.m_sBoneName.GetText(), "hand");
  EXPECT_FALSE(copy.m_bAttachedOnStart);
  EXPECT_TRUE(copy.m_bSyncVisibility);
  // Loading does not put the attachment in force; the copy knows its target only by name.
  EXPECT_FALSE(copy.Sc_IsAttached());
  // Saving the copy again also covers the members that are not compared one by one above.
  EXPECT_EQ(zTestSaveText(copy), text);
  zCBoneAttachGo binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(object)));
  EXPECT_TRUE(binaryCopy.m_bSyncVisibility);
  // The binary copy is compared through its text, so both formats must carry the same content.
  EXPECT_EQ(zTestSaveText(binaryCopy), text);

  // Version 1.0 ends after the start flag.
  std::string old = zTestReplace(text, "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.0)");
  // Finds the end of the line that holds the start flag. If the name were missing, the inner
  // search would give npos and so would the outer one, which the assertion below catches.
  const size_t flagEnd = old.find('\n', old.find("m_bAttachedOnStart"));
  ASSERT_NE(flagEnd, std::string::npos) << old;
  // Changing the header is not enough: a 1.0 record has no visibility line, so the text is cut
  // behind the start flag and its brace closed again.
  old = old.substr(0, flagEnd + 1) + "}\n";
  zCBoneAttachGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  // The file says false where a new object says true, so the flag was read; the visibility flag
  // below has its default because the record ends before it.
  EXPECT_FALSE(older.m_bAttachedOnStart);
  EXPECT_FALSE(older.m_bSyncVisibility);

  // A minor version above the class's own is refused as well, with a single error line.
  const std::string newer = zTestReplace(text, "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.2)");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(older, newer));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  zExpectEveryCutFailsWithOneErrorLine(object);
}

// Loads damaged texts into an object that already has values of its own and checks that none of
// the saved ones came through.
TEST(zBoneAttachGo, ADamagedOrCutFileLeavesTheObjectItIsReadIntoAsItWas) {
  BuildBoneAttachGoRegistry();
  zCBoneAttachGo saved;
  saved.m_oBoneAttach.m_sBoneName = "hand"_zl;
  saved.m_bAttachedOnStart = false;
  saved.m_bSyncVisibility = true;
  const std::string text = zTestSaveText(saved);
  // The first damage sits in the line behind the start flag, so the load fails when earlier
  // members have already been read. The second sits in the header, before any member.
  const std::vector<std::string> damaged = {zTestReplace(text, "bool|m_bSyncVisibility=1", "bool|m_bSyncVisibility=maybe"),
                                            zTestReplace(text, "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.2)")};
  // The first function prepares the target, the second checks it after the refused load. The
  // prepared values differ from the saved ones: head against hand, and sync off against on.
  zExpectDamagedLoadsChangeNothing<zCBoneAttachGo>(
      saved, damaged,
      [](zCBoneAttachGo& target) {
        target.m_oBoneAttach.m_sBoneName = "head"_zl;
        target.m_bSyncVisibility = false;
      },
      [](const zCBoneAttachGo& target) {
        EXPECT_STREQ(target.m_oBoneAttach.m_sBoneName.GetText(), "head");
        // The preparing function does not set this flag: true is the default, while the damaged
        // text holds false.
        EXPECT_TRUE(target.m_bAttachedOnStart);
        EXPECT_FALSE(target.m_bSyncVisibility);
      });
}

// ---------------------------------------------------------------------------------------------------
// In a scene: the object binds at Register, finds the bone at PostRegister, attaches at Start and
// places the crate on the bone of "Robot" once per frame, after the scene's other lists.

// A stand-in for the logic objects of the lists that run before: it records where the crate was
// when it ran and then moves the bone owner one metre along X.
struct zSOrderProbe {
  // Step does not read it. Join is given nothing but the probe, so the scene has to be reachable
  // from there.
  zCGameScene* m_pScene;
  zCPosRotGo* m_pOwner;
  zCDynPosRotGo* m_pCrate;
  // One vector serves all four lists, since the same probe joins each of them; its order is the
  // order in which the lists ran.
  std::vector<zFloat>* m_pSeen;
  void Step(const zSTimePair*) {
    // Recorded before the owner moves, so a placement made between two lists would show in the
    // next entry as something other than the parked position.
    m_pSeen->push_back(m_pCrate->m_v3CurPos.m_fX);
    m_pOwner->SetPosition(m_pOwner->GetPosition() + zCVec3(1.0f, 0.0f, 0.0f));
  }
};
using zCProbeDetectors = zCTGoListUpdater<zSOrderProbe, kDetectorGoList, &zSOrderProbe::Step>;
using zCProbeSignals = zCTGoListUpdater<zSOrderProbe, kBasicSignalGoList, &zSOrderProbe::Step>;
using zCProbeCameras = zCTGoListUpdater<zSOrderProbe, kCameraGoList, &zSOrderProbe::Step>;
using zCProbeStagings = zCTGoListUpdater<zSOrderProbe, kCameraStagingGoList, &zSOrderProbe::Step>;

// Adds the attach object to the base scene, naming Robot as the bone owner and Crate as the object
// to be moved. It also keeps the started objects, so that they can be stopped before the base
// unregisters them.
class BoneAttachGoScene : public zCBoneRigTestScene {
 protected:
  void SetUp() override {
    // The base SetUp does not build a registry, so it is done before the base starts to set up its
    // objects.
    BuildBoneRigRegistry();
    zCBoneRigTestScene::SetUp();
    Place(&m_oObject, "Attach");
    m_oObject.m_oBoneAttach.m_pTarget.SetTargetName("Robot"_zl);
    m_oObject.m_oBoneAttach.m_pAttached.SetTargetName("Crate"_zl);
    m_oObject.m_oBoneAttach.m_sBoneName = "bone"_zl;
    m_oObject.m_oBoneAttach.m_bRotation = false;
  }
  void TearDown() override {
    // Stopping comes before the base TearDown unregisters. A test that stops or unregisters an
    // object itself must take it out of m_vpStarted or m_vpRegistered, or the same call is made
    // again here.
    for (zCGameObject* object : m_vpStarted) object->Stop();
    zCBoneRigTestScene::TearDown();
  }
  // The attach object registers first, as a level may order it: the refresh of PostRegister finds
  // what Register could not.
  void RegisterAndStart() {
    for (zCGameObject* object : {static_cast<zCGameObject*>(&m_oObject), static_cast<zCGameObject*>(&m_oTarget),
                                 static_cast<zCGameObject*>(&m_oCrate)})
      Register(object);
    // Comes after all three are registered: by then the target has its geometry, and Register has
    // given it the test's bone matrices.
    m_oObject.PostRegister();
    for (zCGameObject* object : {static_cast<zCGameObject*>(&m_oTarget), static_cast<zCGameObject*>(&m_oCrate),
                                 static_cast<zCGameObject*>(&m_oObject)}) {
      object->Start();
      // Inserted at the front, so the objects are stopped in the reverse of the order they were
      // started in.
      m_vpStarted.insert(m_vpStarted.begin(), object);
    }
    // Parked only after Start, so that a placement seen later must come from a frame and not from
    // starting.
    m_oCrate.SetPos(zCVec3(-5.0f, -5.0f, -5.0f));
  }

  zCBoneAttachGo m_oObject;
  std::vector<zCGameObject*> m_vpStarted;
};

TEST_F(BoneAttachGoScene, AnAttachedObjectIsPlacedAfterEveryDetectorSignalCameraAndStagingOfTheFrame) {
  RegisterAndStart();
  ASSERT_TRUE(m_oObject.Sc_IsAttached());
  // The list exists only while it has a member, so finding it shows that the object has joined.
  ASSERT_NE(zCBoneAttachGoList::Find(m_oScene), nullptr);

  std::vector<zFloat> seen;
  zSOrderProbe probe{&m_oScene, &m_oTarget, &m_oCrate, &seen};
  // The attach object joined its own list at Start, before any probe. That it still runs last
  // comes from the order of the lists, not from the order of joining.
  zCProbeDetectors::Join(&probe);
  zCProbeSignals::Join(&probe);
  zCProbeCameras::Join(&probe);
  zCProbeStagings::Join(&probe);
  RunFrame();
  EXPECT_EQ(seen, (std::vector<zFloat>{-5.0f, -5.0f, -5.0f, -5.0f})) << "nothing placed the crate before the probes";
  // The owner starts at x = 10 and each of the four probes moves it by 1, giving 14; the bone at
  // (1, 2, 3) on it is at (15, 2, 3). A placement ahead of the probes would have given x = 11.
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(15.0f, 2.0f, 3.0f)) << "the bone where the four probes left its owner";
  // The probe is a local of this test, while the scene lives on into TearDown, so it has to leave
  // all four lists here.
  for (auto leave : {&zCProbeDetectors::Leave, &zCProbeSignals::Leave, &zCProbeCameras::Leave, &zCProbeStagings::Leave})
    leave(&probe, false);
}

// Runs the same sequence with the flag on and off, on the same objects: hide the owner, run a
// frame, show it, run another.
TEST_F(BoneAttachGoScene, WithSyncVisibilityTheAttachedObjectTakesTheOwnersVisibilityOnTheNextFrame) {
  for (bool sync : {true, false}) {
    m_oObject.m_bSyncVisibility = sync;
    RegisterAndStart();
    ASSERT_TRUE(m_oObject.Sc_IsAttached());
    m_oTarget.SetVisible(false);
    EXPECT_TRUE(m_oCrate.IsVisible()) << "not before the frame";
    RunFrame();
    // With the flag on the crate is hidden along with its owner; with it off it stays visible,
    // hence the negation.
    EXPECT_EQ(m_oCrate.IsVisible(), !sync) << sync;
    m_oTarget.SetVisible(true);
    RunFrame();
    EXPECT_TRUE(m_oCrate.IsVisible()) << sync;
    // The second round registers and starts the same objects again, so the first must be undone
    // completely. Clearing both vectors keeps TearDown from undoing it twice.
    for (zCGameObject* object : m_vpStarted) object->Stop();
    m_vpStarted.clear();
    for (zCGameObject* object : m_vpRegistered) object->Unregister();
    m_vpRegistered.clear();
  }
}

// Covers the two ways out of an attachment: Stop, which keeps the pair bound, and Unregister,
// which also drops the binding.
TEST_F(BoneAttachGoScene, StopDetachesAndUnregisterLeavesNothingToAttachTo) {
  RegisterAndStart();
  ASSERT_TRUE(m_oObject.Sc_IsAttached());
  m_oObject.Stop();
  std::erase(m_vpStarted, &m_oObject);
  EXPECT_FALSE(m_oObject.Sc_IsAttached());
  EXPECT_EQ(zCBoneAttachGoList::Find(m_oScene), nullptr) << "the list goes with its last member";
  // Were the object still attached, the frame would move the crate to the bone at (11, 2, 3).
  m_oCrate.SetPos(zCVec3::Zero);
  RunFrame();
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3::Zero);

  // With the flag off Start leaves it detached, yet a script can attach it: the pair and the bone
  // survived the Stop.
  m_oObject.m_bAttachedOnStart = false;
  m_oObject.Start();
  EXPECT_FALSE(m_oObject.Sc_IsAttached());
  m_oObject.Sc_Attach();
  EXPECT_TRUE(m_oObject.Sc_IsAttached());
  // Unregistered on purpose without a Stop before it, so Unregister has to detach and leave the
  // list on its own.
  m_oObject.Unregister();
  std::erase(m_vpRegistered, &m_oObject);
  EXPECT_FALSE(m_oObject.Sc_IsAttached()) << "unregistered while attached";
  EXPECT_EQ(zCBoneAttachGoList::Find(m_oScene), nullptr);
  EXPECT_FALSE(m_oObject.m_oBoneAttach.m_pTarget.IsBound());
  // The pair is no longer bound, so the call is refused without an error, as in the test of the
  // script methods.
  m_oObject.Sc_Attach();
  EXPECT_FALSE(m_oObject.Sc_IsAttached());
  // Matches the second Start above, which was not entered in m_vpStarted. It also shows that Stop
  // works after Unregister.
  m_oObject.Stop();
}

TEST_F(BoneAttachGoScene, ABoneThatNoGeometryKnowsLeavesTheObjectDetachedAtStart) {
  // Set before registering, because the bone is looked up by name in PostRegister.
  m_oObject.m_oBoneAttach.m_sBoneName = "tail"_zl;
  RegisterAndStart();
  EXPECT_FALSE(m_oObject.Sc_IsAttached());
  EXPECT_EQ(zCBoneAttachGoList::Find(m_oScene), nullptr);
  // Asking by script does not help either: both objects are bound, but there is no bone.
  m_oObject.Sc_Attach();
  EXPECT_FALSE(m_oObject.Sc_IsAttached());
  RunFrame();
  EXPECT_EQ(m_oCrate.m_v3CurPos, zCVec3(-5.0f, -5.0f, -5.0f));
}

TEST_F(BoneAttachGoScene, ItsDebugLineRunsFromTheAttachedObjectToTheBoneWhileBothAreShown) {
  RegisterAndStart();
  // The crate is parked away from the bone until a frame has run.
  RunFrame();
  zCRecordingDrawer drawer;
  m_oObject.DrawDebug(drawer);
  zSGoDrawParams selected;
  selected.m_cColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  m_oObject.DrawSelection(drawer, selected);
  // Each of the two calls draws exactly one line; the second takes its colour from the selection's
  // parameters, checked below.
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"LineColoured", "LineColoured"}));
  // The second point is the bone's end: the owner at x = 10 plus the bone at (1, 2, 3).
  EXPECT_EQ(drawer.calls[0].points[1], zCVec3(11.0f, 2.0f, 3.0f)) << "the bone on its owner";
  EXPECT_EQ(drawer.calls[1].colour, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  m_oTarget.SetVisible(false);
  drawer.calls.clear();
  m_oObject.DrawDebug(drawer);
  EXPECT_TRUE(drawer.calls.empty()) << "the bone owner hidden";
}
