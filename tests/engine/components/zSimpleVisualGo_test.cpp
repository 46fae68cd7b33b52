// The engine's positioned mesh, whose moves show at once and whose turns wait for the next
// registration; the dummy marker and the light-map object: the dummy's turned box and selection arrow, the
// light-map object's settings that the editor edits but the file never holds, and its command that
// does nothing; the 3D text object, which faces the camera only as registered and starts hidden
// when it is not initially visible.

#include "engine/components/zSimpleVisualGo.h"

#include "common/core/zFrameUpdater.h"
#include "common/math/zDrawParams.h"
#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zValueHolder.h"
#include "engine/app/zGame.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zEffectCptTestData.h"
#include "zGeometryObjectFixture.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks four scene objects by what reaches their graph nodes, a recording drawer and their saved
// records. The mesh and 3D text objects own one component each, whose node exists from
// registration on, so the tests compare the stored transform with the node's before and after
// registering. The dummy and the light-map object are examined without a scene. The facing text
// also depends on the program-wide frame updaters, which a test runs by hand to stand for a frame.
void BuildSimpleVisualRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),   Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject), Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCDummyGo),      Z_META_ANNOUNCE(zCLmSettings), Z_META_ANNOUNCE(zCLightmapGO),
  };
  zBuildTestRegistry(kRows);
}

// Three different components, so a swapped or dropped axis shows up in a comparison.
const zCVec3 kHere(1.0f, 2.0f, 3.0f);
// A quarter turn about Y: sine and cosine of the half angle of 45 degrees are both 0.70710677. It
// carries local +Z onto world +X.
const zCQuaternion kQuarterY(0.0f, 0.70710677f, 0.0f, 0.70710677f);

// Compares each component within 1e-5, for points that went through a matrix and so carry
// rounding.
void ExpectNear(const zCVec3& got, const zCVec3& want) {
  EXPECT_NEAR(got.m_fX, want.m_fX, 1e-5f);
  EXPECT_NEAR(got.m_fY, want.m_fY, 1e-5f);
  EXPECT_NEAR(got.m_fZ, want.m_fZ, 1e-5f);
}

}  // namespace

using PosRotSolidObjects = zTGeometryObjectFixture<zCPosRotSolidGO, &zCPosRotSolidGO::m_oMeshCpt>;

TEST_F(PosRotSolidObjects, MovingShowsAtOnceTurningOnlyAfterTheNextRegistration) {
  // The mesh component is a member of the object and is listed by its own address, so it shares
  // the object's lifetime.
  ASSERT_EQ(m_oObject.m_vpComponents.GetCount(), 1u);
  EXPECT_EQ(m_oObject.m_vpComponents[0], &m_oObject.m_oMeshCpt);
  m_oObject.SetPosition(kHere);
  m_oObject.Register();
  zCBasic3dGraphNode* node = m_oObject.m_oMeshCpt.GetNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetPosition(), kHere);
  EXPECT_EQ(m_oObject.GetPos(), kHere);

  const zCVec3 moved(4.0f, 5.0f, 6.0f);
  m_oObject.SetPosition(moved);
  EXPECT_EQ(node->GetPosition(), moved);
  m_oObject.SetRotation(kQuarterY);
  const zSTimePair time{0.1f, 0.0f};
  // An update is run after the turn to show that it does not carry the rotation to the node
  // either; the node stays at identity until the object registers again.
  m_oObject.Update(&time);
  EXPECT_EQ(node->GetPosition(), moved);
  EXPECT_EQ(node->m_qRotation, zCQuaternion::Identity);

  m_oObject.Unregister();
  m_oObject.Register();
  // The node is fetched again because the earlier pointer belongs to the registration that has
  // just ended.
  node = m_oObject.m_oMeshCpt.GetNode();
  ASSERT_NE(node, nullptr);
  m_oObject.Update(&time);
  EXPECT_EQ(node->m_qRotation, kQuarterY);
  // The move made during the previous registration is kept in the object and given to the node
  // again.
  EXPECT_EQ(node->GetPosition(), moved);
}

TEST_F(PosRotSolidObjects, TheMeshComponentIsSavedAndReadInPlace) {
  m_oObject.SetPosition(kHere);
  m_oObject.m_oMeshCpt.m_bSelfIllum = true;
  const std::string text = zTestSaveText(m_oObject);
  // The component is written under this field name inside the object's own record.
  EXPECT_NE(text.find("*m_pCptGeo"), std::string::npos);
  zCPosRotSolidGO loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.GetPosition(), kHere);
  EXPECT_TRUE(loaded.m_oMeshCpt.m_bSelfIllum);
  // Saving the loaded object gives the same text, which also covers the fields that are not
  // compared one by one.
  EXPECT_EQ(zTestSaveText(loaded), text);
  zCPosRotSolidGO binary;
  ASSERT_TRUE(zTestLoadBinary(binary, zTestSaveBinary(m_oObject)));
  EXPECT_TRUE(binary.m_oMeshCpt.m_bSelfIllum);
}

TEST(zDummyGo, BoundsAreASmallCubeTurnedAndPlacedByTheStoredTransform) {
  BuildSimpleVisualRegistry();
  zCDummyGo dummy;
  dummy.SetPosition(kHere);
  dummy.SetRotation(kQuarterY);
  zSBounds bounds;
  dummy.GetBounds(bounds);
  // The box stays in local space, 0.2 to each side, whatever the object's transform; placement and
  // turn are carried by the matrix beside it.
  EXPECT_EQ(bounds.m_oBox, zCBox3(-0.2f, -0.2f, -0.2f, 0.2f, 0.2f, 0.2f));
  ExpectNear(bounds.m_m4Transform.GetTranslation(), kHere);
  // The box's local +Z corner lands on world +X: the rotation is applied, not only the position.
  zCVec3 corner;
  zCMatrix4::TransformPoint(corner, zCVec3(0.0f, 0.0f, 0.2f), bounds.m_m4Transform);
  ExpectNear(corner, kHere + zCVec3(0.2f, 0.0f, 0.0f));
}

TEST(zDummyGo, SelectionDrawsTheIconAndOnlySelectedOrHoveredTheForwardArrow) {
  BuildSimpleVisualRegistry();
  zCDummyGo dummy;
  dummy.SetPosition(kHere);
  dummy.SetRotation(kQuarterY);
  const struct {
    bool selected, hovered, arrow;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const auto& c : cases) {
    // A new drawer for each case, so the counts cover one drawing only.
    zCRecordingDrawer drawer;
    zSGoDrawParams params;
    params.m_bSelected = c.selected;
    params.m_bHovered = c.hovered;
    params.m_cColor = zCColor(1.0f, 0.5f, 0.0f, 1.0f);
    dummy.DrawSelection(drawer, params);
    ASSERT_EQ(drawer.Count("Icon"), 1u);
    // The arrow needs either flag, while the icon is drawn with neither set.
    ASSERT_EQ(drawer.Count("Arrow"), c.arrow ? 1u : 0u) << c.selected << c.hovered;
    for (const auto& call : drawer.calls) {
      if (call.op == "Icon") {
        ExpectNear(call.points[0], kHere);
        EXPECT_EQ(call.value, 0.5f);
      } else if (call.op == "Arrow") {
        ExpectNear(call.points[0], kHere);
        // The arrow runs 0.5 along the object's forward +Z. The quarter turn points that along
        // world +X, so from (1, 2, 3) it ends at (1.5, 2, 3).
        ExpectNear(call.points[1], kHere + zCVec3(0.5f, 0.0f, 0.0f));
        EXPECT_EQ(call.value, 0.3f);
        EXPECT_EQ(call.colour, params.m_cColor);
      }
    }
  }
}

TEST(zDummyGo, SavesOnlyThePositionRotationFields) {
  BuildSimpleVisualRegistry();
  // Components that six decimals hold exactly, so the text form round-trips bit for bit.
  const zCQuaternion turn(0.0f, 0.6f, 0.0f, 0.8f);
  zCDummyGo dummy;
  dummy.SetPosition(kHere);
  dummy.SetRotation(turn);
  // The same object goes through the text and the binary form, and the values are compared exactly
  // in both.
  for (const bool binary : {false, true}) {
    zCDummyGo loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(dummy)) : zTestLoadText(loaded, zTestSaveText(dummy)));
    EXPECT_EQ(loaded.GetPosition(), kHere);
    EXPECT_EQ(loaded.GetRotation(), turn);
  }
  const zCMetaClass* meta = zCDummyGo::GetStaticMetaClass();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Dummy");
  EXPECT_FALSE(meta->HasFlags(4));
}

TEST(zLightmapGO, SettingsAreEditedButNeverSavedAndTheCommandChangesNothing) {
  BuildSimpleVisualRegistry();
  const zCMetaClass* meta = zCLightmapGO::GetStaticMetaClass();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Lightmaps");
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 9);
  // The settings are a described field that can be found by id, which is what lets them be edited
  // although they are left out of the record.
  const zCMetaField* member = meta->FindFieldById(0x912, false);
  ASSERT_NE(member, nullptr);
  EXPECT_STREQ(member->GetLabel().GetText(), "Lightmap Settings");

  zCLightmapGO plain;
  // The text of an untouched object is the baseline. An edited object has to save to exactly this,
  // so a setting that leaked into the record would show as a difference.
  const std::string plainText = zTestSaveText(plain);
  zCLightmapGO edited;
  edited.m_oLightmapSettings.m_bAmbientOc = true;
  edited.m_oLightmapSettings.m_bGlobalIllum = true;
  EXPECT_EQ(zTestSaveText(edited), plainText);
  EXPECT_EQ(plainText.find("m_oLightmapSettings"), std::string::npos);

  const zCMetaMethod* command = meta->FindMethodById(0x30bbc63, false);
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->HasFlags(zMETA_EDITOR_COMMAND));
  zCTArray<zCValueHolder> none;
  // The command reports success, and the checks after it show that neither the settings nor the
  // saved text has changed.
  EXPECT_TRUE(command->Invoke(&edited, none, nullptr));
  EXPECT_TRUE(edited.m_oLightmapSettings.m_bAmbientOc);
  EXPECT_EQ(zTestSaveText(edited), plainText);

  zCLightmapGO loaded;
  // Set before loading, so the check afterwards can tell a load that leaves the settings alone
  // from one that resets them to their defaults.
  loaded.m_oLightmapSettings.m_bGlobalIllum = true;
  ASSERT_TRUE(zTestLoadText(loaded, plainText));
  EXPECT_TRUE(loaded.m_oLightmapSettings.m_bGlobalIllum);
}

namespace {

class zCTextTestGame : public zIGame {};

// A 3D text object "AB" in a scene of a game, drawn with the test font (line height 10, so zoom 1
// scales the glyphs by 0.1).
class Text3dObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildEffectCptRegistry({Z_META_ANNOUNCE(zC3dTextGo)});
    // The text object needs the font to build its glyphs, so a missing font ends the set-up here
    // and not later inside a test.
    ASSERT_NE(m_oFont.m_pFont, nullptr);
    m_oObject.m_pScene = &m_oScene;
    m_oObject.m_pGame = &m_oGame;
    m_oObject.m_oText3dCpt.m_sText = "AB"_zl;
  }
  // The frame updaters belong to the whole program. An object still registered after a failed
  // assertion would leave its step there for the next test.
  void TearDown() override {
    if (m_oObject.IsRegistered()) m_oObject.Unregister();
  }
  zCMatrix3dGraphNode* Node() const { return m_oObject.m_oText3dCpt.GetNode(); }
  // Facing the camera, the object has its step in the program's frame updaters (id 0, priority 201).
  static bool FacingCamera() { return (*zGetGlobalFrameUpdaters())->FindByIdAndPriority(0, 201) != nullptr; }
  // Where the middle of the text's glyphs lands.
  zCVec3 TextCentre() const {
    // Takes the middle of the glyphs' box in the text's own space and carries it through the
    // node's matrix. The tests expect that point on the stored position, so the text is centred
    // there and does not start there.
    const zCBox3& box = m_oObject.m_oText3dCpt.GetGraphic()->m_oBox;
    zCVec3 centre;
    zCMatrix4::TransformPoint(centre, (box.m_v3Min + box.m_v3Max) * 0.5f, Node()->m_mLocal);
    return centre;
  }
  // The text's axes are the placement's, scaled by zoom / line height.
  void ExpectAxes(const zCMatrix4& placement) const {
    // Only the three axis rows are compared; the translation is left to TextCentre. The factor is
    // zoom 1 divided by line height 10.
    for (int row = 0; row < 3; ++row) ExpectNear(Node()->m_mLocal.GetRow(row), placement.GetRow(row) * 0.1f);
  }
  static void RunFrame() {
    const zSTimePair time{0.1f, 0.0f};
    (*zGetGlobalFrameUpdaters())->Run(&time);
  }

  zCText3dTestFont m_oFont;
  zCTextTestGame m_oGame;
  zCGameScene m_oScene;
  // Declared last and so destroyed first, while the font, game and scene it uses still exist.
  zC3dTextGo m_oObject;
};

TEST_F(Text3dObjects, AFaceCameraTextTakesTheCamerasOrientationEveryFrameAtItsStoredPosition) {
  m_oObject.m_bFaceCamera = true;
  m_oObject.SetPosition(kHere);
  m_oObject.SetRotation(kQuarterY);  // ignored: the camera turns the text
  m_oObject.Register();
  ASSERT_TRUE(FacingCamera());
  zIFrameUpdater* updater = (*zGetGlobalFrameUpdaters())->FindByIdAndPriority(0, 201);
  ASSERT_NE(updater, nullptr);
  for (const zCVec3& eye : {zCVec3(0.0f, 0.0f, 10.0f), zCVec3(10.0f, 5.0f, 0.0f)}) {
    SCOPED_TRACE(eye.m_fX);
    // The eye is set before LookAt, which turns the camera from where it stands towards the
    // origin.
    m_oGame.m_oCamera.SetEye(eye);
    m_oGame.m_oCamera.LookAt(zCVec3::Zero, true);
    // Nothing is called on the object between the two eyes, so the new orientation can only come
    // from the updater run in this frame.
    RunFrame();
    zCMatrix4 view = zCMatrix4::Identity;
    m_oGame.m_oCamera.ComputeViewMatrix(view);
    ExpectAxes(view);
    // The axes change with the camera, but the middle of the text has to stay on the stored
    // position.
    ExpectNear(TextCentre(), kHere);
  }
  // The free camera, while the game looks through it.
  m_oGame.m_bFreeCamera = 1;
  // The game's own camera stays at (10, 5, 0), so the two views differ and the axes show which
  // camera was used.
  m_oGame.m_oFreeCamera.SetEye(zCVec3(-10.0f, 0.0f, 0.0f));
  m_oGame.m_oFreeCamera.LookAt(zCVec3::Zero, true);
  RunFrame();
  zCMatrix4 view = zCMatrix4::Identity;
  m_oGame.m_oFreeCamera.ComputeViewMatrix(view);
  ExpectAxes(view);
  m_oObject.Unregister();
  EXPECT_FALSE(FacingCamera());
}

TEST_F(Text3dObjects, TheFaceCameraFlagTakesEffectAtTheNextRegistration) {
  m_oObject.SetPosition(kHere);
  m_oObject.SetRotation(kQuarterY);
  m_oObject.Register();
  EXPECT_FALSE(FacingCamera());
  zCMatrix4 placement;
  // The placement is rebuilt from the stored rotation and position, which is what a text that does
  // not face the camera must show.
  zCMatrix4::SetRotationTranslation(kQuarterY, kHere, placement);
  ExpectAxes(placement);
  ExpectNear(TextCentre(), kHere);
  // Not facing the camera, the text follows its stored transform at once.
  const zCVec3 moved(-3.0f, 0.0f, 2.0f);
  m_oObject.SetPosition(moved);
  ExpectNear(TextCentre(), moved);

  m_oObject.m_bFaceCamera = true;
  // Setting the flag on a registered object adds no updater; registration is where the flag is
  // read.
  EXPECT_FALSE(FacingCamera());
  m_oObject.Unregister();
  m_oObject.Register();
  EXPECT_TRUE(FacingCamera());
  // Facing the camera, an edit leaves the text where the camera put it.
  const zCMatrix4 shown = Node()->m_mLocal;
  m_oObject.SetRotation(zCQuaternion::Identity);
  EXPECT_EQ(Node()->m_mLocal, shown);
  // Cleared while registered, the flag still lets the updater go with the registration.
  m_oObject.m_bFaceCamera = false;
  EXPECT_TRUE(FacingCamera());
  m_oObject.Unregister();
  EXPECT_FALSE(FacingCamera());
}

TEST_F(Text3dObjects, ATextNotInitiallyVisibleStartsHiddenAndShowsWithTheObject) {
  for (const bool initially : {false, true}) {
    SCOPED_TRACE(initially);
    m_oObject.m_bInitiallyVisible = initially;
    m_oObject.Register();
    m_oObject.Start();
    // The object counts as visible in both rounds; the flag hides only the text's graphic.
    EXPECT_TRUE(m_oObject.IsVisible());
    EXPECT_EQ(m_oObject.m_oText3dCpt.GetGraphic()->IsVisible(), initially);
    m_oObject.SetVisible(false);
    EXPECT_FALSE(m_oObject.m_oText3dCpt.GetGraphic()->IsVisible());
    // Showing the object shows the text even when it started hidden, so the flag governs the start
    // and not later changes.
    m_oObject.SetVisible(true);
    EXPECT_TRUE(m_oObject.m_oText3dCpt.GetGraphic()->IsVisible());
    // The same object serves both rounds, so it is stopped and unregistered before the flag
    // changes and is read again.
    m_oObject.Stop();
    m_oObject.Unregister();
  }
}

TEST_F(Text3dObjects, SavesTheTextInPlaceAndBothFlags) {
  m_oObject.SetPosition(kHere);
  m_oObject.m_oText3dCpt.m_fZoom = 2.0f;
  m_oObject.m_bInitiallyVisible = false;
  m_oObject.m_bFaceCamera = true;
  ASSERT_EQ(m_oObject.m_vpComponents.GetCount(), 1u);
  EXPECT_EQ(m_oObject.m_vpComponents[0], &m_oObject.m_oText3dCpt);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zC3dTextGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(m_oObject)));
    EXPECT_EQ(loaded.GetPosition(), kHere);
    EXPECT_STREQ(loaded.m_oText3dCpt.m_sText.GetText(), "AB");
    EXPECT_EQ(loaded.m_oText3dCpt.m_fZoom, 2.0f);
    EXPECT_FALSE(loaded.m_bInitiallyVisible);
    EXPECT_TRUE(loaded.m_bFaceCamera);
    // Still one component after loading: the text was read into the member and no second one was
    // added.
    EXPECT_EQ(loaded.m_vpComponents.GetCount(), 1u);
  }
  zExpectEveryCutFailsWithOneErrorLine(m_oObject);
}

}  // namespace
