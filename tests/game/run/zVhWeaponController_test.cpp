/*
 * Exercises the controller's range display, its mesh creation and the saving of its settings. A
 * shared fixture links a controller to a hex, a ship and a run; each display test changes one of
 * those links or flags, calls UpdateRangeDisplay and reads the resulting vertices back from the
 * mesh buffers. The flag of that call selects between the rest picture (line and arc) and the
 * firing band, so tests often call it with the opposite flag first, to leave something that has to
 * be cleared. The settings tests save one tuned object as text, edit that text into older, damaged
 * or newer records, and load it again.
 */
#include "game/run/zVhWeaponController.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zLocator.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

// A named namespace: the test programs compile their files in batches.
namespace zvhweapon_test {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

// Looks through the mesh's handle at the vertices held in its buffer and gives null when there is
// no buffer. Vertices() turns that null into 0, so a count of 0 does not tell an emptied mesh from
// one that has no buffer.
const zSTriangleMesh* Strip(const zCVhManualMesh& mesh) {
  const auto* buffer = static_cast<const zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek());
  return buffer ? &buffer->m_oTriMesh : nullptr;
}
zUInt32 Vertices(const zCVhManualMesh& mesh) { return Strip(mesh) ? Strip(mesh)->m_aVertices.GetCount() : 0; }

// Height is left out, so a vertex raised above the gun still measures its true range on the ground
// plane.
zFloat DistanceXZ(const zCVec3& a, const zCVec3& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }

// A shown ship of a run with ranges on; a gun at (2, 0, 3) on a named point turned a quarter about
// the vertical axis (its forward axis along +x: heading pi / 2), ranges 5 to 35, three meshes.
class VhRangeDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    zGetMaterial(m_oMaterial.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    m_oShip.m_pRunManager = &m_oRun;
    m_oHex.m_pShip = &m_oShip;
    m_oPoint.m_m4Transform = zCMatrix4::Identity;
    // Row 1 keeps (0, 1, 0) from the identity, and row 0 x row 1 = (0, 0, -1) x (0, 1, 0) = (1, 0,
    // 0), which is row 2. The three rows therefore stay a pure rotation; changing one of them
    // alone would skew or mirror the frame.
    m_oPoint.m_m4Transform.SetRow(0, zCVec3(0, 0, -1));
    m_oPoint.m_m4Transform.SetRow(2, zCVec3(1, 0, 0));
    m_oPoint.m_m4Transform.SetRow(3, kGun);
    m_oLocator.m_pDummy = &m_oPoint;
    m_oController.m_pSettings = &m_oSettings;
    m_oController.m_pHex = &m_oHex;
    m_oController.m_pLocator = &m_oLocator;
    // The limits are offsets in radians from the gun's heading. With the heading at pi / 2 the arc
    // starts at 1.5708 - 0.5 = 1.0708, the value ExpectBand checks.
    m_oController.m_fUpperLimit = -0.5f;
    m_oController.m_fLowerLimit = 0.5f;
    // A failed ASSERT here leaves SetUp and makes gtest skip the test body, so no test runs on
    // meshes that were not created.
    for (zCVhManualMesh& mesh : m_oController.m_aMeshes) ASSERT_TRUE(mesh.Create(&m_oNode, m_oMaterial, "Range"_zl));
  }
  void TearDown() override {
    for (zCVhManualMesh& mesh : m_oController.m_aMeshes) mesh.Clear();
  }

  // Every vertex of the mesh lies at one of the two distances from the gun, in the colour.
  void ExpectBand(const zCVhManualMesh& mesh, zFloat inner, zFloat outer, const zCColor& colour) {
    // Without this check an empty mesh would pass the loop with nothing compared, or Strip would
    // give null to dereference. The ASSERT leaves this helper but not the calling test.
    ASSERT_GT(Vertices(mesh), 0u);
    for (const zSVertex& v : Strip(mesh)->m_aVertices) {
      const zFloat d = DistanceXZ(v.m_v3Position, kGun);
      EXPECT_TRUE(std::fabs(d - inner) < 1e-3f || std::fabs(d - outer) < 1e-3f) << d;
      EXPECT_EQ(v.m_oColor, colour);
    }
    // The band runs from heading + upper limit, beside the gun's forward axis.
    const zCVec3& first = Strip(mesh)->m_aVertices[0].m_v3Position;
    // The arguments are x then z, so the angle is measured from +z towards +x, the same sense as
    // the rest angle. The check relies on vertex 0 being at the start of the band.
    EXPECT_NEAR(std::atan2(first.m_fX - kGun.m_fX, first.m_fZ - kGun.m_fZ), kPi / 2 - 0.5f, 1e-4f);
  }

  const zCVec3 kGun{2, 0, 3};
  zCTResourceRef<zCMaterial> m_oMaterial;
  zCBasic3dGraphNode m_oNode;
  zCVhRunManager m_oRun;
  zCVhShip m_oShip{nullptr};
  zCVhShipHex m_oHex{nullptr};
  zCLocator m_oPoint;
  zCVhLocator m_oLocator;
  // Nothing in the fixture sets the ranges, so the 5 and 35 the tests expect are the defaults of
  // the settings class. Changing those defaults means changing the expected distances too.
  zCVhWeaponControllerSettings m_oSettings;
  // Declared last and so destroyed first, while the settings, locator, hex and node it was pointed
  // at still exist.
  zCVhWeaponController m_oController;
};

// The rest angle is not added to the gun's own quarter turn: both are pi / 2 here, and their sum
// would point the line along -z instead of +x.
TEST_F(VhRangeDisplay, AtRestALineFromTheMinimumToTheMaximumRangeAndAWhiteArcAtTheMaximum) {
  m_oController.m_fRestAngle = kPi / 2;
  // Fills the third mesh first, so that finding it empty at the end shows that the second call
  // cleared it.
  m_oController.UpdateRangeDisplay(true, nullptr);
  m_oController.UpdateRangeDisplay(false, nullptr);
  // The rest direction turned from +z by a quarter: the line runs along +x, 0.3 wide.
  const zSTriangleMesh* line = Strip(m_oController.m_aMeshes[0]);
  ASSERT_EQ(line->m_aVertices.GetCount(), 4u);
  // The four vertices come in pairs across the line: 0 and 1 at the near end, 2 and 3 at the far
  // end. The mean of a pair is a point on the centre line, and the distance within a pair is the
  // width.
  const auto middle = [line](zUInt32 i) { return (line->m_aVertices[2 * i].m_v3Position + line->m_aVertices[2 * i + 1].m_v3Position) * 0.5f; };
  zExpectRunVec(middle(0), kGun + zCVec3(5, 0, 0));
  zExpectRunVec(middle(1), kGun + zCVec3(35, 0, 0));
  EXPECT_NEAR((line->m_aVertices[0].m_v3Position - line->m_aVertices[1].m_v3Position).GetNorm(), 0.3f, 1e-5f);
  // The arc has the same 0.3 width as the line, centred on the maximum range: 35 - 0.15 and 35 +
  // 0.15.
  ExpectBand(m_oController.m_aMeshes[1], 34.85f, 35.15f, zCColor(1, 1, 1, 1));
  EXPECT_EQ(Vertices(m_oController.m_aMeshes[2]), 0u) << "the firing band of the rebuild is cleared";
}

TEST_F(VhRangeDisplay, ARebuildDrawsOnlyTheFiringBandInTheColourOfTheDisplayMode) {
  // Mode 1 has a colour of its own, while the modes on either side of it, 0 and 2, share red. That
  // catches a test for "not zero" or "at least one" in place of equality with 1.
  struct {
    zInt32 mode;
    zCColor colour;
  } const cases[] = {{1, zCColor(0.0f, 1.0f, 0.9294f, 1.0f)}, {0, zCColor(1, 0, 0, 1)}, {2, zCColor(1, 0, 0, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    m_oController.m_iDisplayMode = c.mode;
    // Draws the line and the arc first; otherwise the two zero counts below would hold without any
    // clearing.
    m_oController.UpdateRangeDisplay(false, nullptr);
    m_oController.UpdateRangeDisplay(true, nullptr);
    EXPECT_EQ(Vertices(m_oController.m_aMeshes[0]), 0u);
    EXPECT_EQ(Vertices(m_oController.m_aMeshes[1]), 0u);
    ExpectBand(m_oController.m_aMeshes[2], 5.0f, 35.0f, c.colour);
  }

  // A given target takes the band in place of the third mesh.
  zCVhManualMesh target;
  ASSERT_TRUE(target.Create(&m_oNode, m_oMaterial, "Target"_zl));
  // The last pass of the loop left a band in this mesh. Emptying it here makes the later zero
  // count prove that the call drew nothing into it.
  m_oController.m_aMeshes[2].ClearGeometry();
  // The flag is false, yet the full band from 5 to 35 is expected: a given target gets the firing
  // band whatever the rest picture would be. The colour is red because the display mode is still 2
  // from the last case.
  m_oController.UpdateRangeDisplay(false, &target);
  ExpectBand(target, 5.0f, 35.0f, zCColor(1, 0, 0, 1));
  EXPECT_EQ(Vertices(m_oController.m_aMeshes[2]), 0u);
  // TearDown clears just the controller's own meshes, so this local one is cleared by hand before
  // it goes out of scope.
  target.Clear();
}

TEST_F(VhRangeDisplay, TurningTheDisplayOffClearsWhatWasShownAndAControllerWithoutHexDoesNothing) {
  // Each case breaks exactly one of the three conditions, so a check dropped from the controller
  // fails under its own name.
  struct {
    const char* name;
    bool shipShown;
    bool rangesOn;
    bool inRun;
  } const cases[] = {{"ship hidden", false, true, true}, {"ranges off", true, false, true}, {"no run", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left one condition broken, so all three are restored before the display is
    // drawn again.
    m_oShip.SetShown(true);
    m_oRun.m_bRangeDisplay = true;
    m_oShip.m_pRunManager = &m_oRun;
    m_oController.UpdateRangeDisplay(false, nullptr);
    ASSERT_GT(Vertices(m_oController.m_aMeshes[0]), 0u);
    m_oShip.SetShown(c.shipShown);
    m_oRun.m_bRangeDisplay = c.rangesOn;
    if (!c.inRun) m_oShip.m_pRunManager = nullptr;
    // The flag asks for the firing band, but with a condition broken the call must clear all three
    // meshes and draw nothing new.
    m_oController.UpdateRangeDisplay(true, nullptr);
    for (const zCVhManualMesh& mesh : m_oController.m_aMeshes) EXPECT_EQ(Vertices(mesh), 0u);
    EXPECT_TRUE(m_oController.m_aMeshes[0].HasGeometry()) << "cleared, not released";
  }

  m_oShip.SetShown(true);
  m_oRun.m_bRangeDisplay = true;
  m_oShip.m_pRunManager = &m_oRun;
  m_oController.UpdateRangeDisplay(false, nullptr);
  // Without a hex the call returns before it clears anything. The rest line drawn just above
  // survives, although a working call with true would have emptied that mesh.
  m_oController.m_pHex = nullptr;
  m_oController.UpdateRangeDisplay(true, nullptr);
  EXPECT_GT(Vertices(m_oController.m_aMeshes[0]), 0u);
}

// The three range meshes take the library's materials by the controller's side and its second
// override; a material the library never loaded is told once and leaves only its own mesh empty.
TEST_F(VhRangeDisplay, RangeMeshesTakeTheirSidesMaterialsAndAMissingOneLeavesOnlyItsMeshEmpty) {
  zCVhLibraryGo library;
  m_oRun.m_pLibrary = &library;
  const char* names[] = {"range", "angle", "enemy range", "enemy angle", "area"};
  const zInt32 slots[] = {9, 10, 18, 19, 20};
  // Gives each slot a differently named material, so a mesh that took the wrong slot shows up as a
  // different pointer.
  for (int i = 0; i < 5; ++i)
    zGetMaterial(library.m_arMaterials[slots[i]].GetHandle(),
                 zCResourceRef(">DYN"_zl, zCStringView::FromSz(names[i]), zCMaterial::GetStaticMetaClass()));
  // Mesh i must take the material in slots[i]. Faction 1 has slots 9 and 10, and faction 0 is
  // served like faction 2 with 18 and 19; slot 20 is common to both sides.
  struct {
    zInt32 faction;
    zInt32 slots[3];
  } const cases[] = {{1, {9, 10, 20}}, {2, {18, 19, 20}}, {0, {18, 19, 20}}};
  const auto materialOf = [](const zCVhManualMesh& mesh) {
    const auto* built = static_cast<const zCMesh*>(mesh.m_hMesh.Peek());
    return built ? built->m_hMaterial.Peek() : nullptr;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faction);
    zCVhWeaponController controller;
    controller.m_iFaction = c.faction;
    ASSERT_TRUE(controller.CreateRangeMeshes(&m_oRun, &m_oHex, &m_oNode, &m_oLocator, nullptr, nullptr));
    EXPECT_EQ(controller.m_pRunManager, &m_oRun);
    EXPECT_EQ(controller.m_pHex, &m_oHex);
    EXPECT_EQ(controller.m_oFollower.m_pNode, &m_oNode);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(materialOf(controller.m_aMeshes[i]), library.m_arMaterials[c.slots[i]].Peek()) << i;
      EXPECT_EQ(Vertices(controller.m_aMeshes[i]), 0u) << "made empty";
    }
  }
  // Slot 20 feeds the third mesh of either side, so the two meshes before it can still be built.
  library.m_arMaterials[20].Release();
  zCVhWeaponController controller;
  controller.m_iFaction = 1;
  // Missing resources are told once a process: another test may have told this one already.
  zForgetUnresolvedResourceReports();
  testing::internal::CaptureStderr();
  // The result is false as soon as one mesh fails, yet the other two stay usable, as the graphics
  // checked below show.
  EXPECT_FALSE(controller.CreateRangeMeshes(&m_oRun, &m_oHex, &m_oNode, &m_oLocator, nullptr, nullptr));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  EXPECT_NE(controller.m_aMeshes[0].m_pGraphic, nullptr);
  EXPECT_NE(controller.m_aMeshes[1].m_pGraphic, nullptr);
  EXPECT_EQ(controller.m_aMeshes[2].m_pGraphic, nullptr);
  // The library is local to this test while the run belongs to the fixture, so the link is cut
  // before the library is destroyed.
  m_oRun.m_pLibrary = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Settings

void PrepareSettingsClass() {
  // The class is asked for before the lister runs the static constructors, so that it is
  // registered by then. Both settings tests call this before they save anything.
  zCVhWeaponControllerSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// The two switches are set opposite to their defaults (ion aim off, small aim on), so a loaded
// value shows whether it came from the record or from the constructor.
zCVhWeaponControllerSettings Tuned() {
  zCVhWeaponControllerSettings s;
  s.m_fWeaponAngle = 2.0f;
  s.m_fWeaponMaxRange = 50.0f;
  s.m_fAimingDelta = 0.25f;
  s.m_fAimingDistWeight = 7.0f;
  s.m_fAimingIonWeight = 3.0f;
  s.m_bAimIon = true;
  s.m_bAimSmall = false;
  return s;
}

// The saved text of the tuned settings as a file of that minor version holds them.
std::string AsVersion(const std::string& saved, int minor) {
  std::string text = saved;
  // Relies on the text being saved as version 1.5. If the class moves to another version, find
  // returns npos and replace throws, so this helper and the case table have to be extended
  // together.
  text.replace(text.find("(1.5)"), 5, "(1." + std::to_string(minor) + ")");
  // Erases the whole line holding the first match of the name, including its line break. The name
  // must still be present in the text, so no member may be listed in two of the groups below.
  const auto drop = [&text](const char* name) {
    const size_t at = text.find(name);
    const size_t start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', at) + 1 - start);
  };
  // The groups add up as the version goes down. Minor 3 loses the ion weight and the ion aim,
  // minor 2 also the three other weights, and minor 1 or 0 all 17 lines.
  if (minor < 5) drop("m_fAimingIonWeight");
  if (minor < 4) drop("m_bAimIon");
  if (minor < 3) {
    drop("m_fAimingDistWeight");
    drop("m_fAimingAngleToCenterWeight");
    drop("m_fAimingAngleToCurrentWeight");
  }
  if (minor < 2) {
    for (const char* name : {"m_fAimingDelta", "m_fWeaponAngle", "m_fWeaponMinRange", "m_fWeaponMaxRange",
                             "m_fWeaponDetectionExpandRatio", "m_fWeaponRotationMaxSpeed", "m_fWeaponRotationMaxAcc",
                             "m_fWeaponRotationSteeringRatio", "m_fWeaponRotationBrakingAngle", "m_bAimHexBase",
                             "m_bAimSmall", "m_bDetectOcclusion"})
      drop(name);
  }
  return text;
}

TEST(zVhWeaponControllerSettings, SavesInTheFilesOrderAndOlderVersionsKeepTheDefaultsOfWhatTheyLack) {
  PrepareSettingsClass();
  zCVhWeaponControllerSettings source = Tuned();
  const std::string saved = zTestSaveText(source);
  // The aiming delta first, the ion aim before the occlusion switch, the ion weight last.
  const size_t delta = saved.find("m_fAimingDelta"), angle = saved.find("m_fWeaponAngle");
  const size_t ion = saved.find("m_bAimIon"), occlusion = saved.find("m_bDetectOcclusion");
  const size_t distWeight = saved.find("m_fAimingDistWeight"), ionWeight = saved.find("m_fAimingIonWeight");
  // npos is the largest size_t, so once the ion weight is known to be found, the chain of
  // comparisons below also proves that the ion aim, the occlusion switch and the distance weight
  // were found.
  ASSERT_NE(ionWeight, std::string::npos);
  EXPECT_LT(delta, angle);
  EXPECT_LT(ion, occlusion);
  EXPECT_LT(occlusion, distWeight);
  EXPECT_LT(distWeight, ionWeight);

  const zCVhWeaponControllerSettings defaults;
  // Each flag says whether a record of that version holds a group of members; "angle" stands for
  // the whole group that arrived with minor 2. Versions 0 and 1 expect the same result.
  struct {
    int minor;
    bool angle, weights, aimIon, ionWeight;
  } const cases[] = {{0, false, false, false, false}, {1, false, false, false, false}, {2, true, false, false, false}, {3, true, true, false, false},
                     {4, true, true, true, false}, {5, true, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    zCVhWeaponControllerSettings loaded;
    ASSERT_TRUE(zTestLoadText(loaded, AsVersion(saved, c.minor)));
    EXPECT_EQ(loaded.m_fWeaponAngle, c.angle ? 2.0f : defaults.m_fWeaponAngle);
    // Tuned saves false and the default is true, so the expected value is the inverse of the flag.
    EXPECT_EQ(loaded.m_bAimSmall, !c.angle);
    EXPECT_EQ(loaded.m_fAimingDistWeight, c.weights ? 7.0f : defaults.m_fAimingDistWeight);
    EXPECT_EQ(loaded.m_bAimIon, c.aimIon);
    EXPECT_EQ(loaded.m_fAimingIonWeight, c.ionWeight ? 3.0f : defaults.m_fAimingIonWeight);
  }
  // Comparing the bytes of a second save covers all that the binary form holds, without naming the
  // fields one by one.
  EXPECT_EQ(zTestSaveBinary(source), [&] {
    zCVhWeaponControllerSettings again;
    EXPECT_TRUE(zTestLoadBinary(again, zTestSaveBinary(source)));
    return zTestSaveBinary(again);
  }());
}

// A cut or damaged record fails with one line and leaves what the settings held; a record of a newer
// version is refused before anything of it is read.
TEST(zVhWeaponControllerSettings, ACutDamagedOrNewerRecordFailsAndKeepsWhatTheSettingsHeld) {
  PrepareSettingsClass();
  zCVhWeaponControllerSettings source = Tuned();
  zExpectEveryCutFailsWithOneErrorLine(source);
  const std::string saved = zTestSaveText(source);
  std::string damaged = saved;
  // The 18 characters replaced are the name with its equals sign, so "none" lands in front of the
  // stored number and the value can no longer be read as one.
  damaged.replace(damaged.find("m_fWeaponMaxRange="), 18, "m_fWeaponMaxRange=none");
  std::string newer = saved;
  newer.replace(newer.find("(1.5)"), 5, "(1.9)");
  for (const std::string& text : {damaged, newer}) {
    SCOPED_TRACE(text);
    zCVhWeaponControllerSettings held;
    // These values differ from the record's 50 and 2, and 12 also from the default of 35. A load
    // that stored members as it read them, or reset them on failure, would be noticed.
    held.m_fWeaponMaxRange = 12.0f;
    held.m_fWeaponAngle = 0.5f;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(held, text));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(held.m_fWeaponMaxRange, 12.0f);
    EXPECT_EQ(held.m_fWeaponAngle, 0.5f) << "nothing read before the fault is kept";
  }
}

}  // namespace zvhweapon_test
