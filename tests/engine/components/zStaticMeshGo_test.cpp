// The static mesh's run-time side: scripts that show, hide, light and animate it, the transform
// that every registration starts again from the saved one, the scale under the uniform constraint,
// the visibility the state save keeps, and the legacy values older files hand to the geometry
// component.

#include "engine/components/zStaticMeshGo.h"

#include "common/reflection/zValueHolder.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zGeometryObjectFixture.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Calls a script method without arguments by id; answers its bool result, false for none.
bool CallStaticMeshMethod(zCStaticMeshGO& object, zUInt32 id) {
  // The id is looked up in the object's own meta class, so these calls go through the reflected
  // method table as a script's would.
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  // EXPECT_NE records the failure but goes on, so this return is what keeps Invoke off a null
  // method.
  if (!method) return false;
  zCTArray<zCValueHolder> none;
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, none, &result));
  // A method without a result leaves the holder empty and reads as false here, so the answer means
  // something only for a method that returns a bool, such as kIsVisible. The cast takes the type
  // on trust and would misread any other result.
  return result.GetInstance() ? *static_cast<const bool*>(result.GetInstance()) : false;
}

// Calls one of the animation scripts with its three arguments.
void CallPlayAnim(zCStaticMeshGO& object, zUInt32 id, zSz name, zFloat blendTime, zFloat speed) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  // ASSERT_NE leaves only this helper, and may be used because the helper returns void. The
  // calling test goes on after a missing method.
  ASSERT_NE(method, nullptr) << std::hex << id;
  zCTArray<zCValueHolder> arguments;
  // Each holder pairs a type taken from the method's own signature with the address of a local.
  // The script must therefore declare name, blend time and speed in this order and with these
  // types, or Invoke would read the locals as something else.
  arguments.Append(zCValueHolder(method->GetParameter(0)->GetType(), &name, false));
  arguments.Append(zCValueHolder(method->GetParameter(1)->GetType(), &blendTime, false));
  arguments.Append(zCValueHolder(method->GetParameter(2)->GetType(), &speed, false));
  EXPECT_TRUE(method->Invoke(&object, arguments, nullptr)) << name;
}

// A global, since the hook is a plain function pointer that can carry no state. The fixture sets
// it to zero for each test.
int g_iUnresolvedReports = 0;
void CountUnresolved(const zCString&) { ++g_iUnresolvedReports; }

// What files before 1.9 kept in the object's legacy rows.
struct zSLegacyMeshValues {
  // The texts are put behind the '=' of their rows as they stand, so they must already have the
  // form the text format writes, such as "2.000000" for a float.
  const char* archive;
  const char* stream;
  // Written to three rows, so the legacy scale is the same on all axes; slide goes to two rows in
  // the same way.
  const char* scale;
  const char* slide;
  const char* forcePass;
  bool receivesLight;
};

// The line with only its value replaced.
std::string WithValue(const std::string& line, const std::string& value) { return line.substr(0, line.find('=') + 1) + value; }

// A saved static mesh stored as version 1.<minor>, its legacy rows holding the values: the rows
// later versions added are cut out, the geometry component with them below 1.9.
std::string LegacyMeshText(int minor, const zSLegacyMeshValues& legacy) {
  // Starting from what the current code saves keeps the text in step with the format. Only the
  // values, the version number and the rows a version lacked are then changed.
  zCStaticMeshGO fresh;
  std::vector<std::string> lines;
  std::istringstream in(zTestSaveText(fresh));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Answers the index of the first line that contains the part. On a miss it records a failure and
  // answers the last line, so that the indexing below stays in range.
  const auto find = [&lines](const std::string& part, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return i;
    ADD_FAILURE() << part;
    return lines.size() - 1;
  };
  // The other legacy rows have no search of their own and are reached by their distance from these
  // two. A row added or moved between them in the class would make the offsets below hit the wrong
  // values.
  const size_t archive = find("m_sArchive="), visible = find("|bGeometryVisible=");
  lines[archive] = WithValue(lines[archive], legacy.archive);
  lines[archive + 1] = WithValue(lines[archive + 1], legacy.stream);
  // The scale takes the three rows right before the visibility row, the slide speed the seventh
  // and eighth after it, the forced pass the ninth and the light flag the tenth.
  for (size_t i = visible - 3; i < visible; ++i) lines[i] = WithValue(lines[i], legacy.scale);
  for (size_t i = visible + 7; i < visible + 9; ++i) lines[i] = WithValue(lines[i], legacy.slide);
  lines[visible + 9] = WithValue(lines[visible + 9], legacy.forcePass);
  lines[visible + 10] = WithValue(lines[visible + 10], legacy.receivesLight ? "1" : "0");
  // The saved version must be exactly 1.9 for this search to succeed. Five characters, "(1.9)",
  // are replaced, so minor 7 gives "(1.7)".
  const size_t header = find("zCStaticMeshGO[5722](1.9)");
  lines[header].replace(lines[header].find("(1.9)"), 5, "(1." + std::to_string(minor) + ")");
  if (minor < 9) {
    // The rows each version from 1.2 on added after "bGeometryVisible".
    const size_t kept[] = {0, 0, 0, 3, 6, 8, 9, 10, 11};
    // Everything from the first row the version did not know to the end of the component is cut.
    // With minor 3 three rows stay after the visibility row, which drops slide speed, forced pass
    // and light flag; with minor 7 ten stay, and the light flag is the last of them.
    const size_t component = find("m_oGeometryCpt=");
    // The component's end is recognised by its brace: whatever stands before the first 'm' of the
    // component's line, followed by "}".
    const std::string close = lines[component].substr(0, lines[component].find('m')) + "}";
    const size_t end = find(close, component);
    // The end of the range is exclusive, hence end + 1 to take the closing brace out too.
    lines.erase(lines.begin() + std::ptrdiff_t(visible + 1 + kept[minor]), lines.begin() + std::ptrdiff_t(end + 1));
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

constexpr zUInt32 kPlayAnim = 0x3aa2f05, kPlayAnimLoop = 0x3aa2f06, kPlayAnimOnce = 0x3aa2f07;
constexpr zUInt32 kIsVisible = 0x66a2b55, kHide = 0x66a2b57, kShow = 0x66a2b58, kToggle = 0x66a2b59;
constexpr zUInt32 kSelfIllumOn = 0x66a2b5a, kSelfIllumOff = 0x66a2b5b, kSelfIllumToggle = 0x66a2b5c;

}  // namespace

using StaticMeshObjects = zTGeometryObjectFixture<zCStaticMeshGO, &zCStaticMeshGO::m_oGeometryCpt>;

// The static mesh shows "Geo/Skinned.zgeo", a cube with a skeleton of two bones, and the archive
// "Anim" holds "Walk.zanm"; "Outside.zanm" lies in the data root, in no archive.
class StaticMeshAnimations : public StaticMeshObjects {
 protected:
  // The base's SetUp runs after the archives are on disk, and the mesh reference is set after
  // that. Registering is left to the tests, so that one of them can still choose another mesh.
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zCStaticMeshGO), Z_META_ANNOUNCE(zCAnimationTrack), Z_META_ANNOUNCE(zCAnimation)});
    zAddResourceManagerAttribute(zGetAnimationManager());
    for (const char* folder : {"Geo", "Anim"}) {
      std::filesystem::create_directories(m_oRoot / folder);
      zTestFolder::Write(m_oRoot / (std::string(folder) + "/Archive.ini"), "[Updates]\nLoadOnDemand=0\n");
    }
    zTestFolder::Write(m_oRoot / "Geo/Skinned.zgeo", zGeometryTestFile(1, 2));
    const std::string walk = zAnimationTestFile({{zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 1.0f, 0.0f)}});
    zTestFolder::Write(m_oRoot / "Anim/Walk.zanm", walk);
    // The same bytes as Walk.zanm, so when this one does not play the reason can be its place and
    // not its content.
    zTestFolder::Write(m_oRoot / "Outside.zanm", walk);
    StaticMeshObjects::SetUp();
    Mesh().m_oGeometryRef.Set("Geo"_zl, "Skinned.zgeo"_zl);
    // Set to zero after the base's SetUp, so that reports made while setting up do not count.
    g_iUnresolvedReports = 0;
    m_pfnPreviousHook = zSetUnresolvedResourceHook(&CountUnresolved);
  }
  void TearDown() override {
    // Put back before the base tears down, so the counting hook does not outlast the test and
    // reports from the tear-down go to the earlier hook.
    zSetUnresolvedResourceHook(m_pfnPreviousHook);
    StaticMeshObjects::TearDown();
  }
  // The cast is unchecked. It holds only once the object is registered with the skinned mesh,
  // which is why the animation test asserts the dynamic_cast before it uses this.
  zCAnimBlendNode& BlendNode() { return static_cast<zCAnimGraphic3dObject*>(Mesh().GetGraphicObject())->GetBlendNode(); }

  zFnUnresolvedResourceHook m_pfnPreviousHook = nullptr;
};

TEST_F(StaticMeshObjects, ScriptsHideShowToggleAndLightTheMeshAndItsNode) {
  m_oObject.Register();
  ASSERT_NE(Mesh().GetNode(), nullptr);
  // The steps build on each other, as a toggle depends on the state the step before left: hidden,
  // then toggled to visible, toggled back to hidden, then shown.
  const struct {
    zUInt32 method;
    bool visible;
  } visibility[] = {{kHide, false}, {kToggle, true}, {kToggle, false}, {kShow, true}};
  for (const auto& c : visibility) {
    CallStaticMeshMethod(m_oObject, c.method);
    // The visibility is read twice, by script and from the component, so a script that answers
    // from a flag of its own would be noticed.
    EXPECT_EQ(CallStaticMeshMethod(m_oObject, kIsVisible), c.visible) << std::hex << c.method;
    EXPECT_EQ(Mesh().IsVisible(), c.visible) << std::hex << c.method;
  }
  const struct {
    zUInt32 method;
    bool on;
  } light[] = {{kSelfIllumOn, true}, {kSelfIllumToggle, false}, {kSelfIllumToggle, true}, {kSelfIllumOff, false}};
  for (const auto& c : light) {
    CallStaticMeshMethod(m_oObject, c.method);
    EXPECT_EQ(Mesh().m_bSelfIllum, c.on) << std::hex << c.method;
    // The node holds its own self-illumination flag beside the component's, and a script has to
    // change both for the shown mesh to follow.
    EXPECT_EQ(Mesh().GetNode()->m_bSelfIllum, c.on) << std::hex << c.method;
  }
}

TEST_F(StaticMeshAnimations, PlayAnimLoopsExceptOnceAndNamesOutsideTheArchivesPlayNothing) {
  m_oObject.Register();
  // BlendNode() casts without a check, so the loop below must not be reached with an object of
  // another type.
  ASSERT_NE(dynamic_cast<zCAnimGraphic3dObject*>(Mesh().GetGraphicObject()), nullptr);
  const struct {
    zUInt32 method;
    const char* name;
    bool plays, loop;
  } cases[] = {
      {kPlayAnim, "Anim\\Walk.zanm", true, true},
      {kPlayAnimLoop, "@Anim\\Walk.zanm", true, true},
      {kPlayAnimOnce, "Anim\\Walk.zanm", true, false},
      // Not an archive and stream path, or one no archive lists.
      {kPlayAnimOnce, "Walk.zanm", false, false},
      {kPlayAnimOnce, "", false, false},
      {kPlayAnimOnce, "Anim\\Missing.zanm", false, false},
      {kPlayAnimOnce, "Anim\\..\\Outside.zanm", false, false},
      {kPlayAnimOnce, "Nowhere\\Walk.zanm", false, false},
      {kPlayAnimOnce, "/etc/passwd", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties m_oCurrent. Without it a refused name would still find the animation of an earlier
    // case there and look as if it had played.
    BlendNode().Stop();
    CallPlayAnim(m_oObject, c.method, c.name, 0.0f, 2.0f);
    const zSAnimPlayParams& playing = BlendNode().m_oCurrent;
    ASSERT_EQ(playing.m_pAnimation.HasTarget(), c.plays);
    // The remaining parameters mean nothing when no animation was taken.
    if (!c.plays) continue;
    EXPECT_EQ(playing.m_bLoop, c.loop);
    EXPECT_EQ(playing.m_fSpeed, 2.0f);
    EXPECT_EQ(playing.m_fStartTime, 0.0f);
  }
  // A blend time fades from what plays.
  CallPlayAnim(m_oObject, kPlayAnimLoop, "Anim\\Walk.zanm", 0.0f, 1.0f);
  // The first call has a blend time of 0 and just gives the second something to fade from; the
  // second, with 0.5, must then report a fade.
  CallPlayAnim(m_oObject, kPlayAnimOnce, "Anim\\Walk.zanm", 0.5f, 1.0f);
  EXPECT_TRUE(BlendNode().IsFading());
  // Covers the whole table: a name that is refused or not listed is passed over quietly and does
  // not reach the unresolved-resource hook.
  EXPECT_EQ(g_iUnresolvedReports, 0);
}

TEST_F(StaticMeshAnimations, AMeshThatIsNotAnimatedOrNotShownPlaysNothing) {
  CallPlayAnim(m_oObject, kPlayAnimLoop, "Anim\\Walk.zanm", 0.0f, 1.0f);  // not registered: no object
  Mesh().m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oObject.Register();
  ASSERT_NE(Mesh().GetGraphicObject(), nullptr);
  // Shows that the next call meets a graphic object of the wrong type and not a missing one, which
  // the call before Register already covered.
  ASSERT_EQ(dynamic_cast<zCAnimGraphic3dObject*>(Mesh().GetGraphicObject()), nullptr);
  CallPlayAnim(m_oObject, kPlayAnimLoop, "Anim\\Walk.zanm", 0.0f, 1.0f);
  EXPECT_EQ(g_iUnresolvedReports, 0);
}

TEST_F(StaticMeshObjects, HidingTwiceRecomputesTheNodeOnlyOnce) {
  m_oObject.Register();
  zCBasic3dGraphNode* node = Mesh().GetNode();
  ASSERT_NE(node, nullptr);
  // Registration may leave the node dirty. Clearing that first means the flag checked after
  // SetVisible can come only from SetVisible.
  node->UpdateTransforms(true);
  ASSERT_FALSE(node->m_bDirty);
  m_oObject.SetVisible(false);
  EXPECT_TRUE(node->m_bDirty);
  EXPECT_FALSE(Mesh().GetGraphicObject()->IsVisible());
  node->UpdateTransforms(false);
  // Hiding what is already hidden must return without marking the node, or scripts that repeat the
  // call would cost a recomputation each time.
  m_oObject.SetVisible(false);
  EXPECT_FALSE(node->m_bDirty);
  EXPECT_FALSE(m_oObject.IsVisible());
}

TEST_F(StaticMeshObjects, RunTimeMovesLeaveTheSavedTransformAndRegisterPutsItBack) {
  const zCVec3 edited(1.0f, 2.0f, 3.0f);
  // A unit quaternion, since 0.6 squared plus 0.8 squared is 1, so normalising it would not change
  // it and exact comparison is fair.
  const zCQuaternion turn(0.0f, 0.6f, 0.0f, 0.8f);
  m_oObject.SetPosition(edited);
  m_oObject.SetRotation(turn);
  m_oObject.Register();
  // SetPos and SetRot change the run-time transform and the node; SetPosition and SetRotation
  // change the saved one. The near-identical names are easy to mix up, and only the second pair
  // ends up in a file.
  m_oObject.SetPos(zCVec3(9.0f, 9.0f, 9.0f));
  m_oObject.SetRot(zCQuaternion::Identity);
  EXPECT_EQ(m_oObject.GetPosition(), edited);
  EXPECT_EQ(m_oObject.GetRotation(), turn);
  EXPECT_EQ(Mesh().GetNode()->GetPosition(), zCVec3(9.0f, 9.0f, 9.0f));
  // A level saved now keeps the edited transform.
  zCStaticMeshGO saved;
  ASSERT_TRUE(zTestLoadText(saved, zTestSaveText(m_oObject)));
  EXPECT_EQ(saved.GetPosition(), edited);
  EXPECT_EQ(saved.GetRotation(), turn);
  m_oObject.Unregister();
  // Registering again copies the saved transform over the run-time one, so the move to (9, 9, 9)
  // is gone from object and node alike.
  m_oObject.Register();
  EXPECT_EQ(m_oObject.GetPos(), edited);
  EXPECT_EQ(m_oObject.GetRot(), turn);
  EXPECT_EQ(Mesh().GetNode()->GetPosition(), edited);
  EXPECT_EQ(Mesh().GetNode()->m_qRotation, turn);
  // An edit moves the shown mesh at once, and the run-time transform with it.
  const zCVec3 again(-1.0f, 0.0f, 4.0f);
  // On a registered object the saved setters also write the run-time transform, which is why
  // GetPos answers the new value without another Register.
  m_oObject.SetPosition(again);
  m_oObject.SetRotation(zCQuaternion::Identity);
  EXPECT_EQ(m_oObject.GetPos(), again);
  EXPECT_EQ(Mesh().GetNode()->GetPosition(), again);
  EXPECT_EQ(Mesh().GetNode()->m_qRotation, zCQuaternion::Identity);
}

TEST_F(StaticMeshObjects, ScaleFollowsTheUniformConstraintOnComponentAndNode) {
  m_oObject.Register();
  const struct {
    bool uniform;
    zCVec3 scale;
  } cases[] = {{true, zCVec3(2.0f, 2.0f, 2.0f)}, {false, zCVec3(2.0f, 3.0f, 4.0f)}};
  for (const auto& c : cases) {
    // The constraint is applied when SetScale is called, so it has to be set first. Under it (2,
    // 3, 4) becomes (2, 2, 2); without it the three values are kept.
    Mesh().m_bConstrainToUniformScale = c.uniform;
    m_oObject.SetScale(zCVec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(m_oObject.GetScale(), c.scale) << c.uniform;
    EXPECT_EQ(Mesh().GetNode()->m_v3Scale, c.scale) << c.uniform;
  }
}

TEST_F(StaticMeshObjects, AHiddenMeshsSavedStateHidesAFreshOneAfterAReload) {
  // The state is saved and loaded by itself below, so its classes must be in the registry as well
  // as the object's.
  BuildComponentRegistry({Z_META_ANNOUNCE(zCStaticMeshGO), Z_META_ANNOUNCE(zIGoState), Z_META_ANNOUNCE(zCGoStateStaticMesh)});
  ASSERT_EQ(m_oObject.GetStateMetaClass(), zCGoStateStaticMesh::GetStaticMetaClass());
  // The object is not registered here: hiding and saving the state need no node.
  CallStaticMeshMethod(m_oObject, kHide);
  zCGoStateStaticMesh state;
  m_oObject.SaveState(&state);
  EXPECT_FALSE(state.m_bVisible);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGoStateStaticMesh loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(state)));
    zCStaticMeshGO fresh;
    // Proves that a new object starts visible, so the false after ApplyState comes from the loaded
    // state.
    ASSERT_TRUE(fresh.IsVisible());
    fresh.ApplyState(&loaded);
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_FALSE(fresh.m_oGeometryCpt.IsVisible());
  }
  zCGoStateStaticMesh hidden;
  hidden.m_bVisible = false;
  zExpectEveryCutFailsWithOneErrorLine(hidden);
}

TEST(zStaticMeshGO, FilesBeforeOneNineHandTheirLegacyValuesToTheGeometryComponent) {
  BuildComponentRegistry({Z_META_ANNOUNCE(zCStaticMeshGO)});
  // The two sets differ only in the light flag, which makes it the one cause of a difference in
  // self-illumination between them.
  const zSLegacyMeshValues dark{"Legacy", "Old.zgeo", "2.000000", "0.500000", "Glow", false};
  const zSLegacyMeshValues lit{"Legacy", "Old.zgeo", "2.000000", "0.500000", "Glow", true};
  const zCVec3 two(2.0f, 2.0f, 2.0f), one(1.0f, 1.0f, 1.0f);
  const struct {
    int minor;
    const zSLegacyMeshValues& legacy;
    bool geometry;  // the legacy reference and scale reach the component
    bool settings;  // the slide speed and the forced pass reach it
    bool selfLit;   // and a mesh that took no light is self-lit without shadows
  } cases[] = {
      {7, dark, true, true, true},
      {8, lit, true, true, false},
      {3, dark, true, false, false},
      {9, dark, false, false, false},  // read and dropped
  };
  // The row for 1.3 expects no self-lighting although its values say no light, because
  // LegacyMeshText cuts that row out. The row for 1.9 keeps the legacy rows, yet the component's
  // own rows win and it stays at its defaults.
  for (const auto& c : cases) {
    const std::string text = LegacyMeshText(c.minor, c.legacy);
    SCOPED_TRACE(text);
    zCStaticMeshGO loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    const zCGoCptGeometry& mesh = loaded.m_oGeometryCpt;
    EXPECT_EQ(mesh.m_oGeometryRef.IsNull(), !c.geometry);
    if (c.geometry) {
      EXPECT_EQ(zTestStr(mesh.m_oGeometryRef.m_sArchive), "Legacy");
      EXPECT_EQ(zTestStr(mesh.m_oGeometryRef.m_sStream), "Old.zgeo");
      // The legacy rows hold only archive and stream, so the conversion has to supply the resource
      // class itself.
      EXPECT_EQ(mesh.m_oGeometryRef.m_pResourceClass, zCGeometry::GetStaticMetaClass());
    }
    EXPECT_EQ(mesh.m_v3Scale, c.geometry ? two : one);
    EXPECT_EQ(mesh.m_v2UvSlideSpeed, c.settings ? zCVec2(0.5f, 0.5f) : zCVec2());
    EXPECT_EQ(zTestStr(mesh.m_sForcePass), c.settings ? "Glow" : "");
    EXPECT_EQ(mesh.m_bSelfIllum, c.selfLit);
    // Both shadow flags go off together with self-illumination switched on; in the other cases all
    // three keep their defaults.
    EXPECT_EQ(mesh.m_bCastsShadow, !c.selfLit);
    EXPECT_EQ(mesh.m_bReceivesShadow, !c.selfLit);
  }
}

TEST_F(StaticMeshObjects, BoundsAreTheShownMeshsAndBeforeAPointAtTheSavedPosition) {
  const zCVec3 here(1.0f, 2.0f, 3.0f);
  m_oObject.SetPosition(here);
  zSBounds bounds;
  m_oObject.GetBounds(bounds);
  // With no mesh shown the box has no extent and the position is carried by the transform alone.
  EXPECT_EQ(bounds.m_oBox, zCBox3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(bounds.m_m4Transform.GetTranslation(), here);
  m_oObject.Register();
  m_oObject.SetPos(zCVec3(5.0f, 0.0f, 0.0f));
  // The node's transform has to be recomputed after the move before the bounds are read from it.
  Mesh().GetNode()->UpdateTransforms(true);
  m_oObject.GetBounds(bounds);
  // The box is in the mesh's own space, a unit cube around its origin, and does not move with the
  // object. The transform carries the run-time position (5, 0, 0), not the saved (1, 2, 3).
  EXPECT_EQ(bounds.m_oBox, zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(bounds.m_m4Transform.GetTranslation(), zCVec3(5.0f, 0.0f, 0.0f));
  zCString name;
  m_oObject.GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "Cube.zgeo");
}
