// The 3D text: what registration builds from a text (nothing from an empty one), the material it
// makes when it has none, where SetMatrix puts the text, and the material's place in the saved
// versions.

#include "engine/components/zGoCpt3dText.h"

#include "common/files/zResource.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "zEffectCptTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks a text component inside an owner and a scene: the fixture provides the font and lists the
// text as a component, and the tests read the node, graphic, mesh and material that registration
// leaves. The text is set before Register, since that is when the glyph quads are built; SetMatrix
// comes after it, because it writes to the node that Register creates. The version test needs
// neither owner nor scene and works on saved text alone.
class Text3d : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildEffectCptRegistry();
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
    // therefore asks whether the owner was registered at all.
    ASSERT_NE(m_oFont.m_pFont, nullptr);
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.AddComponent("text"_zl, &m_oText);
  }
  void TearDown() override {
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
  }
  zCFont* DefaultFont() const { return m_oFont.Font(); }

  zCText3dTestFont m_oFont;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCpt3dText m_oText;
};

TEST_F(Text3d, AnEmptyTextRegistersAndUnregistersWithoutAnyResource) {
  const zUInt32 children = m_oScene.m_oSceneGraph.m_oRoot.GetChildCount();
  m_oOwner.Register();
  EXPECT_EQ(m_oText.GetNode(), nullptr);
  EXPECT_EQ(m_oText.GetGraphic(), nullptr);
  EXPECT_EQ(m_oText.GetMaterial(), nullptr);
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), children);
  // Unregister has to work with no node, graphic or material to give back.
  m_oOwner.Unregister();
  EXPECT_FALSE(m_oText.IsRegistered());
}

TEST_F(Text3d, ATextWithoutAMaterialGetsABlendedSelfLitOneWhoseDiffuseIsTheFontPage) {
  m_oText.m_sText = "AB"_zl;
  m_oOwner.Register();
  ASSERT_NE(m_oText.GetGraphic(), nullptr);
  zCMaterial* material = m_oText.GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->m_eAlphaMode, zMATERIAL_ALPHA_BLEND);
  EXPECT_TRUE(material->m_bSelfIllum);
  zIShaderParam* param = material->m_oShaderParamOverrides.FindParam(zShaderParamId("u_diffuse"_zl));
  ASSERT_NE(param, nullptr);
  auto* diffuse = dynamic_cast<zCTextureShaderParam*>(param);
  ASSERT_NE(diffuse, nullptr);
  EXPECT_EQ(diffuse->m_tValue.Peek(), DefaultFont()->m_hPageTexture.Peek());

  // The vertex data as the renderer reaches it: graphic, geometry, mesh.
  ASSERT_EQ(m_oText.GetGraphic()->GetGeometryCount(), 1u);
  const zCGeometry* geometry = m_oText.GetGraphic()->GetGeometry(0).Peek();
  ASSERT_EQ(geometry->GetMeshCount(), 1u);
  const zCMeshBuffer* buffer = zMeshBufferOf(zMeshOf(geometry->GetMesh(0))->m_hMeshBuffer);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->m_uStreamMask, 31u);
  // Four vertices for each of the two glyphs of "AB".
  EXPECT_EQ(buffer->m_oTriMesh.GetNbVertices(), 8u) << "one quad per glyph";
  EXPECT_EQ(m_oText.GetNode()->GetParent(), &m_oScene.m_oSceneGraph.m_oRoot);
  // The cast keeps the address as it is, so this equality needs the graphic's zI3dObject part to
  // lie at the very start of the object.
  EXPECT_EQ(m_oText.GetNode()->GetFirstObject(), reinterpret_cast<zI3dObject*>(m_oText.GetGraphic()));

  m_oOwner.Unregister();
  EXPECT_EQ(m_oText.GetGraphic(), nullptr);
  EXPECT_EQ(m_oText.GetNode(), nullptr);
}

TEST_F(Text3d, SetMatrixScalesToTheZoomAndCentresTheTextUnlessTheFontHasNoLineHeight) {
  m_oText.m_sText = "AB"_zl;
  m_oText.m_fZoom = 2.0f;
  m_oOwner.Register();
  zCMatrix4 placement = zCMatrix4::Identity;
  placement.SetRow(3, zCVec3(5.0f, 6.0f, 7.0f));
  m_oText.SetMatrix(placement);
  const zCMatrix4& local = m_oText.GetNode()->m_mLocal;
  EXPECT_FLOAT_EQ(local.GetRow(0).m_fX, 0.2f) << "zoom 2 over a line of 10";
  EXPECT_FLOAT_EQ(local.GetRow(1).m_fY, 0.2f);
  // The glyphs span x 0..14 (B starts at A's advance) and y -10..0: their middle lands on the placement.
  EXPECT_FLOAT_EQ(local.GetTranslation().m_fX, 5.0f - 0.2f * 7.0f);
  // The middle of the glyphs is at height -5, so taking it away raises the text: y becomes 6 + 1 =
  // 7, while x drops to 5 - 1.4 = 3.6.
  EXPECT_FLOAT_EQ(local.GetTranslation().m_fY, 6.0f + 0.2f * 5.0f);
  EXPECT_TRUE(m_oText.GetNode()->m_bDirty);

  // The line height is read at each SetMatrix, so changing it after registration is enough. With 0
  // there is nothing to divide the zoom by, and the node takes the placement as it came.
  DefaultFont()->m_oAttributes.m_uLineHeight = 0;
  m_oText.SetMatrix(placement);
  EXPECT_EQ(m_oText.GetNode()->m_mLocal.GetRow(0), zCVec3(1.0f, 0.0f, 0.0f)) << "unscaled";
  EXPECT_EQ(m_oText.GetNode()->m_mLocal.GetTranslation(), zCVec3(5.0f, 6.0f, 7.0f)) << "uncentred";
}

TEST_F(Text3d, BoundsFollowTheNodeOnceBuiltAndAQuarterBoxAroundTheOwnerBefore) {
  m_oOwner.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
  const zCMatrix4 caller = zCMatrix4::Identity;
  zSBounds before{caller, zCBox3::Empty};
  m_oText.GetBounds(before);
  // The owner's start position plus and minus 0.25 on each axis: x = 1 gives 0.75 to 1.25. These
  // fractions are exact in binary, so plain equality can be used.
  const zCBox3 quarter(0.75f, 1.75f, 2.75f, 1.25f, 2.25f, 3.25f);
  EXPECT_EQ(m_oText.GetWorldBox(), quarter);
  EXPECT_EQ(before.m_oBox, quarter);
  EXPECT_EQ(before.m_m4Transform, caller) << "the caller's transform stays";

  m_oText.m_sText = "AB"_zl;
  m_oOwner.Register();
  zCMatrix4 placement = zCMatrix4::Identity;
  placement.SetRow(3, zCVec3(5.0f, 6.0f, 7.0f));
  m_oText.SetMatrix(placement);
  // SetMatrix writes the local matrix and marks the node dirty; the world box is right only after
  // this pass has worked out the world matrices.
  m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(true);
  const zCBox3 world = m_oText.GetWorldBox();
  EXPECT_EQ(world, m_oText.GetNode()->GetWorldBox());
  // Centred on the placement: the 14 x 10 glyph box at 0.1 per unit.
  EXPECT_NEAR(world.m_v3Min.m_fX, 5.0f - 0.7f, 1e-5f);
  // Half of 14 at 0.1 is 0.7, so x runs from 4.3 to 5.7; half of 10 gives 0.5, so y runs from 5.5
  // to 6.5.
  EXPECT_NEAR(world.m_v3Max.m_fX, 5.0f + 0.7f, 1e-5f);
  EXPECT_NEAR(world.m_v3Min.m_fY, 6.0f - 0.5f, 1e-5f);
  EXPECT_NEAR(world.m_v3Max.m_fY, 6.0f + 0.5f, 1e-5f);

  zSBounds built{caller, zCBox3::Empty};
  m_oText.GetBounds(built);
  EXPECT_EQ(built.m_m4Transform, m_oText.GetNode()->GetWorldMatrix());
  EXPECT_EQ(built.m_oBox, m_oText.GetGraphic()->m_oBox) << "the text's own box, not the world one";
  EXPECT_FLOAT_EQ(built.m_oBox.m_v3Max.m_fX - built.m_oBox.m_v3Min.m_fX, 14.0f);
}

TEST_F(Text3d, AVersionOneZeroFileKeepsTheMaterialEmpty) {
  zCGoCpt3dText source;
  source.m_sText = "AB"_zl;
  source.m_oMaterial.Set("Mat"_zl, "Glow.mat.zt"_zl);
  const std::string text = zTestSaveGraphText(source);
  // Makes the older file out of a current save. Both edits belong together: the header goes down
  // to 1.0, and the three material lines go out because a 1.0 file does not hold them.
  std::string old = zCineTestReplace(text, "zCGoCpt3dText[105202886](1.1)", "zCGoCpt3dText[105202886](1.0)");
  old = zCineTestReplace(old, "\t\ttxt|m_sArchive=Mat\n\t\ttxt|m_sStream=Glow.mat.zt\n\t\ttxt|=\n", "");
  zCGoCpt3dText loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, old)) << old;
  EXPECT_TRUE(loaded.m_oMaterial.IsNull());
  EXPECT_STREQ(loaded.m_sText.GetText(), "AB");
  // The unedited text still gives the material, so the empty reference above comes from the
  // version and not from a save that lost it.
  zCGoCpt3dText current;
  ASSERT_TRUE(zTestLoadGraphText(current, text));
  EXPECT_STREQ(current.m_oMaterial.m_sStream.GetText(), "Glow.mat.zt");
}

}  // namespace
