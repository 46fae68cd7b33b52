// The test objects of the logic-object library: their class blocks and the "Test" category the
// start-up gives them, what each does while its scene runs, and their saved forms.

#include "engine/golibrary/zTestGos.h"

#include "common/reflection/zClassCategory.h"
#include "common/math/zRecordingDrawer.h"
#include "engine/components/zAnimTesterGo.h"
#include "engine/components/zComponentLoadCheck.h"
#include "engine/components/zSoundTestModule.h"
#include "engine/components/zTestClassBlock.h"
#include "engine/golibrary/zGoLibraryUnit.h"
#include "engine/golibrary/zLogicTestWorld.h"
#include "engine/input/zInputFakes.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIManager.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each test calls this before it creates an object. The recording call is included so that signals
// with calls can be saved and loaded by class.
void PrepareTestGoClasses() {
  zPrepareGameClasses<zCRecordingTestCall, zIImmaterialGo, zCPosRotGo, zCAnimTesterGO, zCAudioListenerTestGo, zCLocalTestGo,
                      zCLine3dTestGo, zCInputTestGo, zCGeomtryIntersectTestGo>();
}

// Copies by the stored length and not up to the first zero, so the comparison covers the whole
// text.
std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

}  // namespace

// Works in two passes over the same table. The class blocks are checked first, because filing the
// classes under the category overwrites the icons that the first pass compares.
TEST(zTestGos, ClassBlocksAreTheirOwnUntilTheStartUpFilesThemUnderTest) {
  PrepareTestGoClasses();
  const struct {
    zUInt32 id;
    const zCMetaClass* meta;
    const char* parent;
    zUInt16 minor;
    const char* label;
    const char* icon;
  } classes[] = {
      {0x51709d0, zCAnimTesterGO::GetStaticMetaClass(), "zCGameObject", 7, "Animation tester", ""},
      {0x3b7, zCAudioListenerTestGo::GetStaticMetaClass(), "zCPosRotGo", 0, "Audio listener test", "@ui\\speaker-yellow.png"},
      {0x51709d1, zCLocalTestGo::GetStaticMetaClass(), "zCPosRotGo", 0, "Localization test", ""},
      {0x3b8, zCLine3dTestGo::GetStaticMetaClass(), "zCPosRotGo", 0, "3D line test", ""},
      {0x26e2, zCInputTestGo::GetStaticMetaClass(), "zIImmaterialGo", 0, "Input test", "@ui\\16-pad.png"},
      {0x3ad, zCGeomtryIntersectTestGo::GetStaticMetaClass(), "zCGameObject", 1, "Geometry intersections test", ""},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.label);
    zCMetaClass* meta = zExpectClassBlock(c.id, c.meta, c.parent, 1, c.minor, c.label, c.icon);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->HasFlags(4), c.id == 0x51709d0) << "only the animation tester is flagged like the static mesh";
    // Making and deleting one object through the meta class shows that the class can be created by
    // id alone, as a loader needs.
    void* made = zNewInstance(*meta);
    ASSERT_NE(made, nullptr);
    zDeleteInstance(*meta, made);
  }
  const struct {
    const zCMetaClass* meta;
    zUInt32 id;
    const char* name;
  } fields[] = {{zCLocalTestGo::GetStaticMetaClass(), 0x51709d2, "m_oSentence"},
                {zCLine3dTestGo::GetStaticMetaClass(), 0x3b9, "m_oWorldLine"},
                {zCInputTestGo::GetStaticMetaClass(), 0x5a9, "m_bDrawLabels"},
                {zCInputTestGo::GetStaticMetaClass(), 0x5aa, "m_oButton0Signal"},
                {zCInputTestGo::GetStaticMetaClass(), 0x5ad, "m_oButton3Signal"},
                {zCGeomtryIntersectTestGo::GetStaticMetaClass(), 0x3ae, "m_oCone1"},
                {zCGeomtryIntersectTestGo::GetStaticMetaClass(), 0x3af, "m_oSphere2"},
                {zCGeomtryIntersectTestGo::GetStaticMetaClass(), 0x3b0, "m_bDisplayBoundingSphere1"},
                {zCGeomtryIntersectTestGo::GetStaticMetaClass(), 0x3b1, "m_bDisplayBoundingAABox1"},
                {zCGeomtryIntersectTestGo::GetStaticMetaClass(), 0x3b2, "m_bDisplayBoundingSphere2"}};
  for (const auto& f : fields) {
    const zCMetaMember* member = f.meta->FindFieldById(f.id, false);
    ASSERT_NE(member, nullptr) << f.name;
    EXPECT_STREQ(member->GetName().GetText(), f.name);
  }
  // A property has its own lookup, apart from the fields, and its name joins the getter and the
  // setter.
  const zCMetaMember* utf8 = zCLocalTestGo::GetStaticMetaClass()->FindPropertyById(0x51709d3, false);
  ASSERT_NE(utf8, nullptr);
  EXPECT_STREQ(utf8->GetName().GetText(), "GetUtf8/SetUtf8");
  EXPECT_STREQ(zCInputTestGo::GetStaticMetaClass()->FindFieldById(0x5aa, false)->GetLabel().GetText(), "ButtonQuadDown");
  // The four button signals sit together in the editor, apart from the label switch.
  for (zUInt32 id = 0x5aa; id <= 0x5ad; ++id)
    EXPECT_STREQ(zCInputTestGo::GetStaticMetaClass()->FindFieldById(id, false)->GetGroup().GetText(), "Key strikes") << id;
  EXPECT_STRNE(zCInputTestGo::GetStaticMetaClass()->FindFieldById(0x5a9, false)->GetGroup().GetText(), "Key strikes");

  // From here on the six meta classes are changed in place, so the same pointers now answer the
  // category's name and icon.
  zSetAllSampleTestGoClassIcon(true);
  for (const auto& c : classes) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Text(c.meta->GetCategory().m_sName), "Test");
    EXPECT_EQ(Text(c.meta->GetIcon()), "@ui\\icon_test_24.png") << "the category's icon replaces the class's own";
  }
}

TEST(zTestGos, TheLineTestStartsAsAClosedRingOfTenPointsOfRadiusOneInTheXzPlane) {
  PrepareTestGoClasses();
  zCLine3dTestGo line;
  const zCTArray<zCVec3>& points = line.m_oWorldLine.m_vPoints;
  ASSERT_EQ(points.GetCount(), 10u);
  for (zUInt k = 0; k < 10; ++k) {
    // The points are 36 degrees apart: k = 0 gives (1, 0, 0) and k = 9 lies at 324 degrees. The
    // first point is not repeated at the end, which is why the count is ten and not eleven.
    const double angle = 2.0 * 3.14159265358979323846 * double(k) / 10.0;
    EXPECT_NEAR(points[k].m_fX, std::cos(angle), 1e-6) << k;
    // The height is compared exactly since no rounding is involved, while the sine and cosine get
    // a small tolerance.
    EXPECT_EQ(points[k].m_fY, 0.0f) << k;
    EXPECT_NEAR(points[k].m_fZ, std::sin(angle), 1e-6) << k;
  }
}

namespace {

// The colours a selection drawing used.
std::vector<zCColor> DrawnColours(zCGeomtryIntersectTestGo& object) {
  // The drawer records calls instead of drawing, so the colours can be read without a window or a
  // device.
  zCRecordingDrawer drawer;
  object.DrawSelection(drawer, zSGoDrawParams());
  std::vector<zCColor> colours;
  for (const auto& call : drawer.calls) {
    const zCColor& c = call.colour;
    bool known = false;
    // Collects distinct colours in the order they first appear. Alpha is left out of the
    // comparison, so two calls that differ in alpha alone count as one colour.
    for (const zCColor& seen : colours) known |= seen.m_fR == c.m_fR && seen.m_fG == c.m_fG && seen.m_fB == c.m_fB;
    if (!known) colours.push_back(c);
  }
  return colours;
}

// Exact comparison works here because the expected parts 0, 0.5 and 1 have exact float values.
bool HasColour(const std::vector<zCColor>& colours, zFloat r, zFloat g, zFloat b) {
  for (const zCColor& c : colours)
    if (c.m_fR == r && c.m_fG == g && c.m_fB == b) return true;
  return false;
}

}  // namespace

TEST(zTestGos, TheConeAndSphereDrawBrightWhileTheyTouchAndDarkOnceTheConeMovesOff) {
  PrepareTestGoClasses();
  zCGeomtryIntersectTestGo object;
  EXPECT_FALSE(object.Intersects()) << "the default shapes stand apart";
  // Moves the sphere alone, to a centre at distance 1 from the origin: 0.64 + 0.36 = 1. The cone
  // keeps its default shape.
  object.m_oSphere2.m_v3Center = zCVec3(0.8f, 0.0f, 0.6f);
  ASSERT_TRUE(object.Intersects());
  std::vector<zCColor> colours = DrawnColours(object);
  EXPECT_TRUE(HasColour(colours, 0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(HasColour(colours, 0.0f, 0.0f, 1.0f));
  // Two colours mean one for each shape. The bounding shapes are still switched off, so a third
  // colour would come from something drawn unasked.
  EXPECT_EQ(colours.size(), 2u);

  // Now the cone moves and the sphere stays, yet both colours must darken. The brightness follows
  // the result for the pair and not the shape that was moved.
  object.m_oCone1.m_v3Apex = zCVec3(10.0f, 0.0f, 0.0f);
  ASSERT_FALSE(object.Intersects());
  colours = DrawnColours(object);
  EXPECT_TRUE(HasColour(colours, 0.0f, 0.5f, 0.0f));
  EXPECT_TRUE(HasColour(colours, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(colours.size(), 2u);

  // Each bounding shape asked for adds white.
  object.m_bDisplayBoundingSphere1 = object.m_bDisplayBoundingAABox1 = object.m_bDisplayBoundingSphere2 = true;
  // The three switches are on together, so this shows that white appears but not which bounding
  // shape drew it.
  EXPECT_TRUE(HasColour(DrawnColours(object), 1.0f, 1.0f, 1.0f));
}

namespace {

// Keeps the listener placements it is asked for.
class zCListenerRecordingModule : public zCCapturingAudioModule {
 public:
  struct zSPlacement {
    zCVec3 position, forward, up, velocity;
  };
  // Stores the arguments without calling the base, so the number of entries equals the number of
  // placement requests.
  void SetListener(const zCVec3& p, const zCVec3& f, const zCVec3& u, const zCVec3& v) override {
    m_vPlacements.push_back({p, f, u, v});
  }
  std::vector<zSPlacement> m_vPlacements;
};

}  // namespace

TEST(zTestGos, TheAudioListenerTestPlacesTheListenerOnceAtStartFacingAlongItsRotation) {
  PrepareTestGoClasses();
  // Nothing hands this module to the object, so it has to exist before the world starts. Being
  // declared first, it is also destroyed after the world.
  zCListenerRecordingModule audio;
  zSLogicTestWorld w;
  auto* object = w.world.Add<zCAudioListenerTestGo>("Ears", 0);
  object->m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
  // A quarter turn about +Y takes +Z to +X.
  object->m_qInitRot = zCQuaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
  // Adding the object places nothing; the placement belongs to the start.
  EXPECT_TRUE(audio.m_vPlacements.empty());
  w.Start();
  // Two frames follow the start, so an object that placed the listener on each update would be
  // caught by the count of one.
  w.Frame({0.1f, 0.1f});
  w.Frame({0.1f, 0.2f});
  ASSERT_EQ(audio.m_vPlacements.size(), 1u);
  const auto& placed = audio.m_vPlacements[0];
  EXPECT_EQ(placed.position, zCVec3(1.0f, 2.0f, 3.0f));
  // The quarter turn takes the forward axis (0, 0, 1) to (1, 0, 0). The tolerance allows for the
  // rounded square root in the quaternion.
  EXPECT_NEAR(placed.forward.m_fX, 1.0f, 1e-6);
  EXPECT_NEAR(placed.forward.m_fY, 0.0f, 1e-6);
  EXPECT_NEAR(placed.forward.m_fZ, 0.0f, 1e-6);
  // The rotation is about +Y, so the up axis stays where it is.
  EXPECT_EQ(placed.up, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(placed.velocity, zCVec3::Zero);
}

TEST(zTestGos, TheAudioListenerSelectionShowsItsIconAndAWhiteArrowThreeAlongItsForwardAxis) {
  PrepareTestGoClasses();
  zCAudioListenerTestGo ears;
  ears.m_v3InitPos = zCVec3(1.0f, 0.0f, 0.0f);
  zCRecordingDrawer drawer;
  ears.DrawSelection(drawer, zSGoDrawParams());
  // The counts come before the loop because the loop alone would pass if no arrow or icon had been
  // drawn.
  ASSERT_EQ(drawer.Count("Arrow"), 1u);
  ASSERT_EQ(drawer.Count("Icon"), 1u);
  for (const auto& call : drawer.calls) {
    if (call.op == "Icon") {
      EXPECT_EQ(call.points[0], zCVec3(1.0f, 0.0f, 0.0f));
      EXPECT_EQ(call.value, 1.0f);
    }
    if (call.op != "Arrow") continue;
    EXPECT_EQ(call.points[0], zCVec3(1.0f, 0.0f, 0.0f));
    // With the default rotation the forward axis is +Z, so the tip is the position (1, 0, 0) plus
    // 3 times (0, 0, 1).
    EXPECT_EQ(call.points[1], zCVec3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(call.value, 0.3f);
    EXPECT_EQ(call.colour.m_fR + call.colour.m_fG + call.colour.m_fB, 3.0f);
  }
}

TEST(zTestGos, TheLocalizationTestBindsItsSentenceWithTheUtf8FlagWhileRegistered) {
  PrepareTestGoClasses();
  zSLogicTestWorld w;
  auto* object = w.world.Add<zCLocalTestGo>("Words", 0);
  ASSERT_TRUE(object->IsRegistered());
  EXPECT_EQ(object->m_oSentence.m_uLoadFlags, 0x01u);
  // The setter adds bit 0x40 to the flags already there: 0x01 | 0x40 = 0x41. Turning it off again
  // has to take away that bit and keep 0x01.
  object->SetUtf8(true);
  EXPECT_EQ(object->m_oSentence.m_uLoadFlags, 0x41u) << "bound again with the new flags";
  object->SetUtf8(false);
  EXPECT_EQ(object->m_oSentence.m_uLoadFlags, 0x01u);

  // Removing the level takes the object out of the scene without deleting it. The sentence keeps
  // the flags of its last binding, so the setter below changes the object's own switch and nothing
  // else.
  w.world.scene.RemoveLevel(w.world.levels[0]);
  ASSERT_FALSE(object->IsRegistered());
  object->SetUtf8(true);
  EXPECT_TRUE(object->GetUtf8());
  EXPECT_EQ(object->m_oSentence.m_uLoadFlags, 0x01u) << "not registered: only the flag changes";
}

namespace {

// The manager must be declared before the desktop, since members are initialised in that order and
// the desktop is created by the manager. Both exist by the time the constructor body sets the
// size.
struct zSInputTestScreen {
  zSInputTestScreen() { m_pDesktop->SetSize(800, 600); }
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
};

}  // namespace

TEST(zTestGos, TheInputTestShowsItsWindowWhileRegisteredAndFiresOncePerPressOfTheFirstButton) {
  PrepareTestGoClasses();
  zCInputModule* input = zGetInputModule();
  ASSERT_NE(input, nullptr);
  // The desktop has to exist before the object is added, so that the window has a parent. The
  // world is declared after it and therefore goes first.
  zSInputTestScreen screen;
  zSLogicTestWorld w;
  auto* object = w.world.Add<zCInputTestGo>("Pad", 0);
  // The fourth signal gets a call as well, so a press reported on the wrong button would put "up"
  // into the runs.
  object->m_oButton0Signal.AddCall(zNewTestCall("down"));
  object->m_oButton3Signal.AddCall(zNewTestCall("up"));
  w.Start();
  zCUIWindow* window = object->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_pParent, screen.m_pDesktop);
  // Without its picture the window keeps its own side, at the lower left of the screen.
  EXPECT_EQ(window->GetWidth(), 256);
  EXPECT_EQ(window->GetHeight(), 256);
  EXPECT_EQ(window->GetX(), 0);
  EXPECT_EQ(window->GetY(), 600 - 256);

  // A game controller whose A button (the first face button) is pressed, held over two more polls,
  // let go and pressed again; each poll runs before the frame, as the engine's frame step has it.
  zCFakeKeySource keys;
  // The fakes are declared before the hooks that hold their addresses, so the hooks are gone
  // before the fakes are.
  zCFakePadBackend pads;
  pads.AddXInputPad();
  const zCTestHook<zinput::IKeySource*> keySource{&zinput::SetKeySource, &keys};
  const zCTestHook<zpad::Backend*> padBackend{&zpad::SetBackend, &pads};
  // The module starts once both fakes are in place, so it works with them and not with real
  // devices.
  input->Start();
  zVRuns runs;
  zFloat now = 0.0f;
  // The first poll is a press and fires, the second and third hold the button, the fourth lets go
  // and the fifth is a new press. Two changes from up to down give two runs.
  for (const bool pressed : {true, true, true, false, true}) {
    pads.m_oXInputReading.wButtons = pressed ? zpad::kXInputA : 0;
    now += 0.1f;
    const zSTimePair time{0.1f, now};
    input->PollKeyboard(&time);
    for (const std::string& run : w.Frame(time)) runs.push_back(run);
  }
  input->Stop();
  // The last reading left the button down. The key table and the pad state outlive this test, so
  // both are cleared to keep the press out of the tests that follow.
  for (zSInputKey& key : input->m_aKeys) key = zSInputKey();
  zGetPadState() = zSPadState();
  EXPECT_EQ(runs, (zVRuns{"down", "down"})) << "once per press, not while held";

  w.world.scene.Stop();
  // Taking the level out unregisters the object, and the window has to go with that: the object
  // forgets it and the desktop loses its child.
  w.world.scene.RemoveLevel(w.world.levels[0]);
  EXPECT_EQ(object->GetWindow(), nullptr);
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());
}

TEST(zTestGos, SavedFormsKeepTheMembersOlderFilesLoadAndDamagedOnesChangeNothing) {
  PrepareTestGoClasses();
  zCGeomtryIntersectTestGo geometry;
  geometry.m_oCone1.m_fHeight = 2.5f;
  // The setter keeps the squared radius in step, which is why the loaded sphere is checked for 9
  // as well as for 3.
  geometry.m_oSphere2.SetRadius(3.0f);
  geometry.m_bDisplayBoundingAABox1 = true;
  geometry.m_bDisplayBoundingSphere2 = true;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGeomtryIntersectTestGo copy;
    ASSERT_TRUE(format.pfnLoad(copy, format.pfnSave(geometry)));
    EXPECT_EQ(copy.m_oCone1.m_fHeight, 2.5f);
    EXPECT_EQ(copy.m_oSphere2.m_fRadius, 3.0f);
    EXPECT_EQ(copy.m_oSphere2.m_fSquareRadius, 9.0f);
    EXPECT_TRUE(copy.m_bDisplayBoundingAABox1);
    EXPECT_TRUE(copy.m_bDisplayBoundingSphere2);
    // Comparing the saved forms also covers the members not named above.
    EXPECT_EQ(format.pfnSave(copy), format.pfnSave(geometry));
  }

  // Version 1.0 had no bounding box switch: the next value is the sphere's.
  const std::string text = zTestSaveText(geometry);
  // Makes a 1.0 file by dropping the switch's line and lowering the version in the header. The 941
  // there is the class id 0x3ad in decimal.
  const std::string old = zTestReplace(zTestReplace(text, "\tbool|m_bDisplayBoundingAABox1=1\n", ""),
                                       "zCGeomtryIntersectTestGo[941](1.1)", "zCGeomtryIntersectTestGo[941](1.0)");
  zCGeomtryIntersectTestGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  // The missing switch stays at its default of false, and the sphere's switch still reads true. A
  // loader that ignored the version would take one for the other.
  EXPECT_FALSE(older.m_bDisplayBoundingAABox1);
  EXPECT_TRUE(older.m_bDisplayBoundingSphere2);
  EXPECT_EQ(older.m_oCone1.m_fHeight, 2.5f);

  // One file has a word in place of a number and the other claims version 1.2, above the 1.1 this
  // class writes. The first function prepares the target before a load and the second examines it
  // afterwards.
  zExpectDamagedLoadsChangeNothing<zCGeomtryIntersectTestGo>(
      geometry, {zTestReplace(text, "float|m_fHeight=2.500000", "float|m_fHeight=tall"),
                 zTestReplace(text, "zCGeomtryIntersectTestGo[941](1.1)", "zCGeomtryIntersectTestGo[941](1.2)")},
      [](zCGeomtryIntersectTestGo& target) { target.m_oSphere2.SetRadius(7.0f); },
      [](const zCGeomtryIntersectTestGo& target) {
        // The radius 7 was set on the target and the height 1 is its default. The file holds 3 and
        // 2.5, so a partly applied load would show in one of them.
        EXPECT_EQ(target.m_oSphere2.m_fRadius, 7.0f);
        EXPECT_EQ(target.m_oCone1.m_fHeight, 1.0f);
      });
}

TEST(zTestGos, TheOtherTestObjectsKeepTheirMembersAndDamagedFilesChangeNothing) {
  PrepareTestGoClasses();
  zCInputTestGo pad;
  pad.m_bDrawLabels = true;
  pad.m_oButton2Signal.AddCall(zNewTestCall("left"));
  zCLine3dTestGo line;
  // Leaves nine points, so the loaded line can be told from the ten a new object starts with.
  line.m_oWorldLine.RemovePoint(0);
  line.m_v3InitPos = zCVec3(4.0f, 5.0f, 6.0f);
  zCLocalTestGo words;
  words.m_bUtf8 = true;
  words.m_oSentence.m_sSentenceId = "GREETING"_zl;
  zCAudioListenerTestGo ears;
  ears.m_v3InitPos = zCVec3(0.0f, 9.0f, 0.0f);
  // Each copy is new in each round, so what it holds afterwards comes from that format's file.
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCInputTestGo padCopy;
    ASSERT_TRUE(format.pfnLoad(padCopy, format.pfnSave(pad)));
    EXPECT_TRUE(padCopy.m_bDrawLabels);
    EXPECT_EQ(padCopy.m_oButton2Signal.m_vpCalls.GetCount(), 1u);
    zCLine3dTestGo lineCopy;
    ASSERT_TRUE(format.pfnLoad(lineCopy, format.pfnSave(line)));
    EXPECT_EQ(lineCopy.m_oWorldLine.m_vPoints.GetCount(), 9u) << "the saved points replace the ring";
    EXPECT_EQ(lineCopy.m_v3InitPos, zCVec3(4.0f, 5.0f, 6.0f));
    zCLocalTestGo wordsCopy;
    ASSERT_TRUE(format.pfnLoad(wordsCopy, format.pfnSave(words)));
    EXPECT_TRUE(wordsCopy.m_bUtf8);
    EXPECT_EQ(Text(wordsCopy.m_oSentence.m_sSentenceId), "GREETING");
    zCAudioListenerTestGo earsCopy;
    ASSERT_TRUE(format.pfnLoad(earsCopy, format.pfnSave(ears)));
    EXPECT_EQ(earsCopy.m_v3InitPos, zCVec3(0.0f, 9.0f, 0.0f));
  }

  // The file carries one call for the third button. The target must still have none, so values
  // read before the failure can't have been put into it.
  zExpectDamagedLoadsChangeNothing<zCInputTestGo>(
      pad, {zTestReplace(zTestSaveText(pad), "bool|m_bDrawLabels=1", "bool|m_bDrawLabels=yes")},
      [](zCInputTestGo& target) { target.m_bDrawLabels = true; },
      [](const zCInputTestGo& target) {
        EXPECT_TRUE(target.m_bDrawLabels);
        EXPECT_EQ(target.m_oButton2Signal.m_vpCalls.GetCount(), 0u);
      });
  // The damaged switch begins with a digit, so a reader that stopped at the first odd character
  // would accept it as 2. The whole value has to be valid.
  zExpectDamagedLoadsChangeNothing<zCLocalTestGo>(
      words, {zTestReplace(zTestSaveText(words), "bool|m_bUtf8=1", "bool|m_bUtf8=2x")},
      [](zCLocalTestGo& target) { target.m_oSentence.m_sSentenceId = "KEPT"_zl; },
      [](const zCLocalTestGo& target) {
        EXPECT_EQ(Text(target.m_oSentence.m_sSentenceId), "KEPT");
        EXPECT_FALSE(target.m_bUtf8);
      });
  // Passes no edited texts of its own. The target's points are cleared beforehand, so any of the
  // file's nine points appearing in it would show.
  zExpectDamagedLoadsChangeNothing<zCLine3dTestGo>(
      line, {}, [](zCLine3dTestGo& target) { target.m_oWorldLine.Clear(); },
      [](const zCLine3dTestGo& target) { EXPECT_TRUE(target.m_oWorldLine.m_vPoints.IsEmpty()); });
}
