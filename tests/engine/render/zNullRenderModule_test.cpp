#include "engine/render/zNullRenderModule.h"

#include "engine/render/zRenderItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<zERenderCall> Kinds(const zCRenderCallLog& log) {
  std::vector<zERenderCall> kinds;
  for (const zSRenderCall& call : log.m_aCalls) kinds.push_back(call.m_eCall);
  return kinds;
}

}  // namespace

TEST(zNullRenderModule, RecordsEveryCallInOrderWithWhatItNames) {
  zCNullRenderModule module;
  EXPECT_EQ(zGetRenderModule(), &module);
  int texture = 0, view = 0;
  EXPECT_TRUE(module.CreateTexture(reinterpret_cast<zCTexture*>(&texture)));
  module.BeginView(nullptr, reinterpret_cast<zCGfxView*>(&view));
  zSTriangleMesh mesh;
  mesh.m_aTriangles.AppendDefault();
  mesh.m_aTriangles.AppendDefault();
  module.DrawTriangleMesh(mesh, true, 0.5f, nullptr, nullptr, nullptr);
  module.BindDefaultFramebuffer();
  module.SetViewMatrix(zCMatrix4::Identity);
  EXPECT_EQ(Kinds(module), (std::vector<zERenderCall>{zRENDER_CALL_CREATE_TEXTURE, zRENDER_CALL_BEGIN_VIEW,
                                                      zRENDER_CALL_DRAW_TRIANGLE_MESH,
                                                      zRENDER_CALL_BIND_DEFAULT_FRAMEBUFFER,
                                                      zRENDER_CALL_SET_VIEW_MATRIX}));
  EXPECT_EQ(module.m_aCalls[0].m_pObject, &texture);
  EXPECT_EQ(module.m_aCalls[1].m_pObject, nullptr) << "the layer";
  EXPECT_EQ(module.m_aCalls[1].m_pOther, &view);
  EXPECT_EQ(module.Last(zRENDER_CALL_DRAW_TRIANGLE_MESH)->m_uValue, 2u);
  EXPECT_EQ(module.m_oLastMesh.GetNbTriangles(), 2u) << "the mesh drawn is kept";
  EXPECT_EQ(module.Count(zRENDER_CALL_CREATE_MESH), 0u);
  EXPECT_EQ(module.Last(zRENDER_CALL_CREATE_MESH), nullptr);
}

TEST(zNullRenderModule, TheAnswerRoutineDecidesEveryCreateAndRelease) {
  zCNullRenderModule module;
  int refused = 0, other = 0;
  module.m_pAnswerData = &refused;
  module.m_pfnAnswer = [](const zSRenderCall& call, void* data) { return call.m_pObject != data; };
  EXPECT_FALSE(module.CreateMesh(reinterpret_cast<zCMesh*>(&refused)));
  EXPECT_TRUE(module.CreateMesh(reinterpret_cast<zCMesh*>(&other)));
  EXPECT_FALSE(module.ReleaseTexture(reinterpret_cast<zCTexture*>(&refused)));
  EXPECT_EQ(module.Count(zRENDER_CALL_CREATE_MESH), 2u) << "a refused call is recorded too";
}

TEST(zNullRenderModule, TheShaderFileNameTakesTheEndingOrIsEmptyAsTheBasesWithout) {
  zCNullRenderModule module;
  zCString name("left over"_zl);
  module.GetShaderFileName("lit"_zl, name);
  EXPECT_TRUE(name.IsEmpty());
  module.m_sShaderEnding = ".cg.px"_zl;
  module.GetShaderFileName("lit"_zl, name);
  EXPECT_STREQ(name.GetText(), "lit.cg.px");
}

// A composite shape is recorded, then drawn through the interface's own bodies unless kept whole.
TEST(zNull2dRenderModule, ACompositeIsRecordedBeforeThePrimitivesItBecomesUnlessKeptWhole) {
  struct Case {
    bool keepWhole;
    std::vector<zERenderCall> kinds;
  } cases[] = {
      {false, {zRENDER_CALL_DRAW_RECT, zRENDER_CALL_DRAW_LINE, zRENDER_CALL_DRAW_LINE, zRENDER_CALL_DRAW_LINE,
               zRENDER_CALL_DRAW_LINE, zRENDER_CALL_FILL_RECT, zRENDER_CALL_FILL_RECT_GRADIENT}},
      {true, {zRENDER_CALL_DRAW_RECT, zRENDER_CALL_FILL_RECT}},
  };
  for (const Case& c : cases) {
    zCNull2dRenderModule module;
    EXPECT_EQ(zGet2dRenderModule(), &module);
    if (c.keepWhole) module.KeepWhole({zRENDER_CALL_DRAW_RECT, zRENDER_CALL_FILL_RECT});
    const zCColor red(1.0f, 0.0f, 0.0f, 1.0f);
    module.DrawRect(zCVec2(1.0f, 2.0f), zCVec2(10.0f, 20.0f), 3.0f, red);
    module.FillRect(zCVec2(4.0f, 5.0f), zCVec2(6.0f, 7.0f), red);
    EXPECT_EQ(Kinds(module), c.kinds) << c.keepWhole;
    const zSRenderCall& rect = module.m_aCalls[0];
    EXPECT_EQ(rect.m_av2Points[0], zCVec2(1.0f, 2.0f));
    EXPECT_EQ(rect.m_av2Points[1], zCVec2(10.0f, 20.0f));
    EXPECT_EQ(rect.m_afValues[0], 3.0f);
    EXPECT_EQ(rect.m_acColours[0], red);
  }
}

TEST(zNull2dRenderModule, TextQuadsAndClipsKeepWhatTheyWereGiven) {
  zCNull2dRenderModule module;
  module.KeepWhole({zRENDER_CALL_DRAW_TEXT_BOX});
  module.DrawTextBox(nullptr, "Hello"_zl, zCVec2(1.0f, 2.0f), zCVec2(3.0f, 4.0f), zCColor(), 2.0f, zTEXT_ALIGN_RIGHT,
                     zTEXT_ALIGN_BOTTOM, true);
  zS2dQuad quads[2];
  quads[1].m_fX1 = 9.0f;
  int texture = 0;
  module.DrawTexturedQuads(reinterpret_cast<zCTexture*>(&texture), quads, 2, true);
  module.SetClip(nullptr, 1, 2, 3, 4);
  const zSRenderCall& text = *module.Last(zRENDER_CALL_DRAW_TEXT_BOX);
  EXPECT_STREQ(text.m_sText.GetText(), "Hello");
  EXPECT_EQ(text.m_afValues[0], 2.0f);
  EXPECT_EQ(text.m_uValue, zTEXT_ALIGN_RIGHT | (zTEXT_ALIGN_BOTTOM << 8));
  EXPECT_EQ(text.m_bFlag, 1);
  const zSRenderCall& drawn = *module.Last(zRENDER_CALL_DRAW_TEXTURED_QUADS);
  EXPECT_EQ(drawn.m_pObject, &texture);
  ASSERT_EQ(drawn.m_aQuads.GetCount(), 2u);
  EXPECT_EQ(drawn.m_aQuads[1].m_fX1, 9.0f);
  const zSRenderCall& clip = *module.Last(zRENDER_CALL_SET_CLIP);
  EXPECT_EQ((std::vector<zInt32>(clip.m_aiRect, clip.m_aiRect + 4)), (std::vector<zInt32>{1, 2, 3, 4}));
}
