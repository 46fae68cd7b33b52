/*
 * Runs the Cg render module in a 64 by 64 GL window and checks compiled variants, drawn pixels and
 * told errors. Tests write Cg sources into a temporary data root and ask for a variant by its key,
 * which leads through the shader manager to CreateShaderVariant(); they bind the variant, apply
 * its parameters and then draw. On the way the counting module records compile attempts, immediate
 * draws and draws into render targets, so that a test can tell which path made a picture. Derived
 * fixtures add particles, shadows and broken shader files to the common start.
 */
#include "engine/glrender/zCgRenderModule.h"

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/particles/zParticleTank.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zShader.h"
#include "engine/render/zShadowRenderLayer.h"
#include "engine/render/zTexture.h"
#include "zTestGlWindow.h"
#include "engine/render/zTestLitCases.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSkeleton.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCgWidth = 64;
constexpr int kCgHeight = 64;

// Each test's SetUp() builds the registry anew from the same rows; being static, they live on
// after this returns. A type the tests ask for by its meta class, such as zCShader or zCMaterial,
// needs its row here.
void BuildCgRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIShaderParam),      Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),           Z_META_ANNOUNCE(zCTexture),        Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCRenderTarget),     Z_META_ANNOUNCE(zCGfxView),        Z_META_ANNOUNCE(zIRenderModule),
      Z_META_ANNOUNCE(zCGlRenderModule),   Z_META_ANNOUNCE(zCCgRenderModule), Z_META_ANNOUNCE(zCMeshBuffer),
      Z_META_ANNOUNCE(zCFloatShaderParam), Z_META_ANNOUNCE(zCIntShaderParam), Z_META_ANNOUNCE(zCVec2ShaderParam),
      Z_META_ANNOUNCE(zCVec3ShaderParam),  Z_META_ANNOUNCE(zCVec4ShaderParam), Z_META_ANNOUNCE(zCMatrix4ShaderParam),
      Z_META_ANNOUNCE(zCTextureShaderParam),
  };
  zBuildTestRegistry(kRows);
}

// Two steps of slack per channel for rounding, as 0.5 * 255 = 127.5 may be stored as 127 or 128;
// the alpha in got[3] is not compared.
bool CgNear(const std::array<int, 4>& got, int r, int g, int b) {
  return std::abs(got[0] - r) <= 2 && std::abs(got[1] - g) <= 2 && std::abs(got[2] - b) <= 2;
}

// The module with its compiles and immediate draws counted.
class zCCountingCgModule : public zCCgRenderModule {
 public:
  // The key is noted before the compile, so failed attempts count too. Lower shadow qualities
  // tried after a failure come through here again, which leaves one entry per attempt in the order
  // they were made.
  bool CreateShaderVariant(zCShaderVariant* variant) override {
    m_aTries.push_back(variant->m_oKey.GetBits());
    return zCCgRenderModule::CreateShaderVariant(variant);
  }
  // Counts meshes sent immediately from the processor. Draws from vertex buffers do not pass here,
  // so an unchanged count tells a test that the buffers were used.
  void DrawTriangleMesh(const zSTriangleMesh& mesh, bool withColors, zFloat alpha, const zCTArray<zUInt32>* boneIndices,
                        const zCSkeleton* skeleton, const zCMatrix4* boneMatrices) override {
    ++m_iImmediateDraws;
    zCCgRenderModule::DrawTriangleMesh(mesh, withColors, alpha, boneIndices, skeleton, boneMatrices);
  }
  // Null stands for the window. The target is remembered here so that DrawItem() can tell a draw
  // into a shadow map from one into the window.
  void BindRenderTarget(zCRenderTarget* target) override {
    m_pBoundTarget = target;
    zCCgRenderModule::BindRenderTarget(target);
  }
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override {
    if (m_pBoundTarget) ++m_iDrawsIntoTargets;
    zCCgRenderModule::DrawItem(item, view, state);
  }
  std::vector<zUInt64> m_aTries;
  int m_iImmediateDraws = 0;
  zCRenderTarget* m_pBoundTarget = nullptr;
  int m_iDrawsIntoTargets = 0;
};

class zCNoDesktop : public zIUIDesktop {
 public:
  // The window pointer itself serves as the desktop, so nothing is allocated and nothing has to be
  // freed.
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override {}
};

// Row 3 holds the translation, as points are row vectors. Only that row is set, so the rest relies
// on a new matrix being the identity.
zCMatrix4 CgTranslation(zFloat x, zFloat y) {
  zCMatrix4 m;
  m.SetRow(3, zCVec3(x, y, 0.0f));
  return m;
}

// The draw state belongs to the render layers; the module's mesh drawing does not read it.
zSRenderObjectState& DrawState() {
  alignas(16) static unsigned char storage[256] = {};
  return *reinterpret_cast<zSRenderObjectState*>(storage);
}

// The light count sits from bit 21 on: 4 lights add 4 << 21 = 0x800000. It is ORed in, so it
// relies on the default key holding no lights of its own.
zUInt64 KeyWithLights(zUInt32 lights) { return zSShaderVariantKey::kDefaultLow | (zUInt64(lights) << 21); }

// A data root with the archive "shaders" (the project's default vertex program) and the archive
// "SH" for each test's own programs; the engine opens the main window and starts the module.
class zCgModule : public ::testing::Test {
 protected:
  // The order matters: the types are registered and the archive files written before the folders
  // are scanned, and the window, which starts the module, opens once the default vertex program
  // can be found. A derived fixture that adds files to "shaders" writes them first and calls this
  // afterwards.
  void SetUp() override {
    BuildCgRegistry();
    zResetRenderSettings();
    const std::string source = std::string(ZTEST_SOURCE_DIR) + "/VoidResources/shaders/_default_vx.cg.vx";
    Write("shaders/_default_vx.cg.vx", zTestFolder::Read(source));
    Write("shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    Write("SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, kCgWidth, kCgHeight));
    glViewport(0, 0, kCgWidth, kCgHeight);
    // Identity matrices, no culling and no depth test: positions are clip space coordinates, and
    // the last triangle drawn wins the pixel whatever its depth or winding.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    zResetGlStates(*zGetCurrentGlStateCache());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    // Shaders, variants and bound programs go while the GL context still exists; the window closes
    // after them. The fixture's handle is released before the manager destroys what it points to.
    m_hShader.Release();
    zGetShaderManager().DestroyAll();
    zTestResourceManager<zCShaderVariant>().DestroyAll();
    m_module.DisableStages(true);
    zTestCloseRenderWindow(m_engine, m_module);
    zDestroyAllArchives();
    // Failures are told once per start: each test is a start of its own.
    zForgetUnresolvedResourceReports();
  }
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  zCShader* Shader(const char* stream) {
    zGetResource(zCResourceRef("SH"_zl, zCStringView::FromSz(stream), zCShader::GetStaticMetaClass()), zGetShaderManager(), zRESOURCE_DEFAULT_FLAGS, m_hShader);
    return zShaderOf(m_hShader);
  }
  // The first request for a key compiles it; a later one compiles nothing. A variant whose compile
  // failed is still returned and is not null: its m_oCgPrograms is empty, which is what the tests
  // look at.
  zCShaderVariant* Variant(const char* stream, zUInt64 key) {
    zCShader* shader = Shader(stream);
    return shader ? zShaderVariantOf(shader->GetVariant(key)) : nullptr;
  }

  zTestFolder m_root;
  zCCountingCgModule m_module;
  zCNoDesktop m_desktop;
  zGlEngine m_engine;
  zCResourceHandle m_hShader;
  const zCTestSkeleton m_oSkeleton{64};
};

TEST_F(zCgModule, StartsWithTheGlslProfilesAndNamesCgFiles) {
  EXPECT_EQ(m_module.m_aeProfiles[0], zcg::CG_PROFILE_GLSLV);
  EXPECT_EQ(m_module.m_aeProfiles[1], zcg::CG_PROFILE_GLSLF);
  zCString name;
  m_module.GetShaderFileName("glow"_zl, name);
  EXPECT_STREQ(name.GetText(), "glow.cg.px");
  EXPECT_STREQ(m_module.GetName().GetText(), "CG graphics module");
  // BeginView() carries the setting over to Cg, so each change needs a new BeginView() before the
  // policy is read.
  g_oRenderSettings.m_bCgLocking = 0;
  m_module.BeginView(nullptr, nullptr);
  EXPECT_EQ(zcg::GetLockingPolicy(), zcg::CG_THREAD_SAFE_POLICY);
  g_oRenderSettings.m_bCgLocking = 1;
  m_module.BeginView(nullptr, nullptr);
  EXPECT_EQ(zcg::GetLockingPolicy(), zcg::CG_NO_LOCKS_POLICY);
}

// The light count reaches both the project's preprocessor (the branches) and the compiler (the loop
// bound, which the preprocessor leaves as text).
TEST_F(zCgModule, TheKeysDefinesReachTheCompilerForEveryLightCount) {
  Write("SH/lit.cg.px",
        "float4 lightsColorArray[4];\n"
        "float4 main_f(float4 uv : TEXCOORD0) : COLOR\n{\n"
        "  float4 c = float4(0, 0, 0, 1);\n"
        "#if SH_LIGHTS == 0\n"
        "  c = float4(0.5, 0.5, 0.5, 1);\n"
        "#else\n"
        "  for (int i = 0; i < SH_LIGHTS; i++) c += lightsColorArray[i];\n"
        "#endif\n"
        "  return c;\n}\n");
  // With 0 lights the first branch never mentions the array, so the compiled programs have no such
  // parameter; with 1 and 4 the loop reads it.
  for (zUInt32 lights : {0u, 1u, 4u}) {
    zCShaderVariant* variant = Variant("lit.cg.px", KeyWithLights(lights));
    ASSERT_NE(variant, nullptr);
    EXPECT_FALSE(variant->m_oCgPrograms.IsEmpty()) << lights << " lights";
    EXPECT_EQ(variant->m_oParams.FindParam(zShaderParamId("lightsColorArray"_zl)) != nullptr, lights != 0) << lights;
    EXPECT_NE(variant->m_oParams.FindParam(zShaderParamId("modelViewProj"_zl)), nullptr) << "the default vertex program";
    const zIShaderParam* slide = variant->m_oParams.FindParam(zShaderParamId("UvSlide"_zl));
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->m_bChanged, 1) << "reset to (0, 0) and marked for upload";
    EXPECT_EQ(static_cast<const zCVec2ShaderParam*>(slide)->m_tValue.m_fX, 0.0f);
    // Index 0 is the vertex program: UvSlide comes from there, so its handle must be set and
    // belong to m_auProgram[0].
    EXPECT_NE(slide->m_auParamHandles[0], 0u);
    EXPECT_EQ(slide->m_auProgramHandles[0], variant->m_oCgPrograms.m_auProgram[0]);
  }
  const size_t compiles = m_module.m_aTries.size();
  Variant("lit.cg.px", KeyWithLights(4));
  EXPECT_EQ(m_module.m_aTries.size(), compiles) << "a second request for a key compiles nothing";
}

// The project's preprocessor copies directives it does not evaluate into every branch, so the
// failing text is a statement the compiler refuses.
TEST_F(zCgModule, AFragmentThatFailsWithShadowQualityCompilesAtQualityZeroAndWithoutAShadowFailsOnce) {
  Write("SH/shadow.cg.px",
        "float4 main_f() : COLOR\n{\n"
        "#if SH_SHADOW0 == 0\n  return no_shadow_here;\n#endif\n"
        "#if SH_SHADOWQUALITY > 0\n  return too_good;\n#endif\n"
        "  return float4(1, 1, 1, 1);\n}\n");
  // Bits 4 to 6 hold the shadow quality and bit 0 switches the first shadow on. The mask 0x70
  // clears the quality first, because ORing alone could leave bits of the default one; then 2 << 4
  // = 0x20 gives quality 2, as (key >> 4) & 7 reads it back.
  const zUInt64 shadowAtQuality2 = (KeyWithLights(1) & ~zUInt64(0x70)) | 0x1 | (2u << 4);
  zCShaderVariant* variant = Variant("shadow.cg.px", shadowAtQuality2);
  ASSERT_NE(variant, nullptr);
  EXPECT_FALSE(variant->m_oCgPrograms.IsEmpty());
  EXPECT_EQ(variant->m_oKey.GetShadowQuality(), 0u);
  // Qualities 2 and 1 both compile the return of too_good and are refused; 0 leaves just the valid
  // return. The variant's own key then tells the quality it was really built with.
  ASSERT_EQ(m_module.m_aTries.size(), 3u);
  EXPECT_EQ((m_module.m_aTries[0] >> 4) & 7, 2u);
  EXPECT_EQ((m_module.m_aTries[1] >> 4) & 7, 1u);
  EXPECT_EQ((m_module.m_aTries[2] >> 4) & 7, 0u);

  m_module.m_aTries.clear();
  // Without the shadow bit the first branch is compiled, which fails at any quality, and no lower
  // one is tried: one attempt.
  variant = Variant("shadow.cg.px", KeyWithLights(1));
  ASSERT_NE(variant, nullptr);
  EXPECT_TRUE(variant->m_oCgPrograms.IsEmpty());
  EXPECT_EQ(m_module.m_aTries.size(), 1u);
}

// The preprocessor drops comments, blank lines and branches that are off before the compiler sees
// the text: the error is still told at the line of the file where it stands.
TEST_F(zCgModule, ACompileErrorIsToldAtTheLineOfTheSourceFile) {
  Write("SH/broken.cg.px",
        "// a comment line\n"                        // 1
        "\n"                                          // 2
        "#if SH_NEVER_DEFINED\n"                     // 3
        "  float4 unused;\n"                         // 4
        "#endif\n"                                   // 5
        "float4 main_f() : COLOR\r\n"                // 6
        "{\r\n"                                      // 7
        "\n"                                          // 8
        "  return undeclared_name;\n"                // 9
        "}\n");                                      // 10
  testing::internal::CaptureStderr();
  zCShaderVariant* variant = Variant("broken.cg.px", KeyWithLights(0));
  // Read back before the first assertion, so that a failing one cannot return with the capture
  // still running.
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(variant, nullptr);
  EXPECT_TRUE(variant->m_oCgPrograms.IsEmpty());
  EXPECT_NE(said.find("broken.cg.px:9"), std::string::npos) << said;
  EXPECT_EQ(said.find("0:"), std::string::npos) << "no line of the preprocessed text: " << said;
}

// Screen quads send glTexCoord: the vertex program's TEXCOORD0 input must receive them.
TEST_F(zCgModule, AScreenQuadUnderAVariantShowsItsTextureCoordinatesAsColour) {
  Write("SH/uv.cg.vx",
        "void main_v(float4 position : POSITION, float4 uv : TEXCOORD0, out float4 oPos : POSITION,"
        " out float4 oUv : TEXCOORD0) { oPos = position; oUv = uv; }\n");
  Write("SH/uv.cg.px", "float4 main_f(float2 uv : TEXCOORD0) : COLOR { return float4(uv, 0, 1); }\n");
  zCShaderVariant* variant = Variant("uv.cg.px", KeyWithLights(0));
  ASSERT_NE(variant, nullptr);
  ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
  m_module.BindShaderVariant(variant);
  m_module.DrawScreenQuad();
  for (const auto& p : {std::array<int, 2>{8, 8}, std::array<int, 2>{56, 24}, std::array<int, 2>{24, 56}}) {
    // The coordinate is taken at the pixel's centre: pixel 8 gives 8.5 / 64 * 255 = 33.9, rounded
    // to 34. The probes (56, 24) and (24, 56) mirror each other, so swapped coordinates would be
    // noticed.
    const int u = int((p[0] + 0.5f) / kCgWidth * 255.0f + 0.5f), v = int((p[1] + 0.5f) / kCgHeight * 255.0f + 0.5f);
    const std::array<int, 4> got = zTestGlRgba(p[0], p[1]);
    EXPECT_TRUE(CgNear(got, u, v, 0)) << p[0] << "," << p[1] << ": " << got[0] << " " << got[1] << " " << got[2];
  }
  // Render states without the keep flag turn both stages back to fixed function.
  zSRenderStates states;
  m_module.ApplyRenderStates(states);
  EXPECT_EQ(zcg::GLGetActiveProgram(zcg::CG_PROFILE_GLSLV), 0u);
  EXPECT_EQ(zcg::GLGetActiveProgram(zcg::CG_PROFILE_GLSLF), 0u);
  // So does a material without a shader.
  m_module.BindShaderVariant(variant);
  EXPECT_EQ(zcg::GLGetActiveProgram(zcg::CG_PROFILE_GLSLV), variant->m_oCgPrograms.m_auProgram[0]);
  m_module.BeginMaterial(nullptr);
  EXPECT_EQ(zcg::GLGetActiveProgram(zcg::CG_PROFILE_GLSLV), 0u);
  EXPECT_EQ(zcg::GLGetActiveProgram(zcg::CG_PROFILE_GLSLF), 0u);
}

TEST_F(zCgModule, AScreenQuadSamplesItsTextureTimesAnUploadedArrayElement) {
  Write("SH/fx.cg.vx",
        "void main_v(float4 position : POSITION, float4 uv : TEXCOORD0, out float4 oPos : POSITION,"
        " out float4 oUv : TEXCOORD0) { oPos = position; oUv = uv; }\n");
  Write("SH/fx.cg.px",
        "float4 PixelParams[3];\n"
        "float4 main_f(float2 uv : TEXCOORD0, uniform sampler2D FxTexture0) : COLOR\n"
        "{ return tex2D(FxTexture0, uv) * PixelParams[1]; }\n");
  zCShaderVariant* variant = Variant("fx.cg.px", KeyWithLights(0));
  ASSERT_NE(variant, nullptr);
  ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
  zIShaderParam* declared = variant->m_oParams.FindParam(zShaderParamId("PixelParams"_zl));
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(declared->GetClassId(), zCVec4ArrayShaderParam::kClassId);
  EXPECT_EQ(static_cast<zCVec4ArrayShaderParam*>(declared)->m_atValue.GetCount(), 3u);

  zCShaderParamSet params;
  // Element 0 is all zero, so a shader reading that element by mistake would paint black. Element
  // 1 times white gives 0.5 * 255 = 128, then 255, then 0.25 * 255 = 64. Two of the three declared
  // elements are set.
  const zCVec4 values[2] = {zCVec4(0.0f, 0.0f, 0.0f, 0.0f), zCVec4(0.5f, 1.0f, 0.25f, 1.0f)};
  params.AddVec4ArrayParam(3, zMakeShaderParamName("PixelParams"_zl))->Set(values, 2);
  // No texture: the white default is bound, so the colour is the array element.
  params.AddTextureParam(zMakeShaderParamName("FxTexture0"_zl))->m_bChanged = 1;
  m_module.BindShaderVariant(variant);
  m_module.ApplyShaderParams(variant, &params);
  m_module.DrawScreenQuad();
  const std::array<int, 4> got = zTestGlRgba(kCgWidth / 2, kCgHeight / 2);
  EXPECT_TRUE(CgNear(got, 128, 255, 64)) << got[0] << " " << got[1] << " " << got[2];
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A triangle left of the centre whose vertices hang on two bones; both bones move it.
void MakeSkinnedTriangle(zCMeshBuffer& buffer) {
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  const zFloat points[3][2] = {{-0.9f, -0.6f}, {-0.1f, -0.6f}, {-0.5f, 0.4f}};
  const zFloat weights[3] = {1.0f, 0.25f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    zSVertex v;
    v.m_v3Position = zCVec3(points[i][0], points[i][1], 0.0f);
    v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
    v.m_oColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    v.m_aSkinBones[0] = 0;
    v.m_aSkinBones[1] = 1;
    v.m_aSkinWeights[0] = weights[i];
    v.m_aSkinWeights[1] = 1.0f - weights[i];
    mesh.m_aVertices.Append(v);
  }
  zSTriangle t;
  t.m_uIndex0 = 0;
  t.m_uIndex1 = 1;
  t.m_uIndex2 = 2;
  mesh.m_aTriangles.Append(t);
  mesh.m_asBoneNames.Append(zCString("a"_zl));
  mesh.m_asBoneNames.Append(zCString("b"_zl));
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
}

// The lit pixels' bounding box: left, bottom, right, top.
std::array<int, 4> LitBox() {
  std::vector<unsigned char> rgba(size_t(kCgWidth * kCgHeight * 4));
  glReadPixels(0, 0, kCgWidth, kCgHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::array<int, 4> box{kCgWidth, kCgHeight, -1, -1};
  for (int y = 0; y < kCgHeight; ++y)
    for (int x = 0; x < kCgWidth; ++x)
      if (rgba[size_t((y * kCgWidth + x) * 4)] > 128) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
  return box;
}

TEST_F(zCgModule, AGpuSkinnedTriangleLandsWhereTheProcessorSkinsIt) {
  Write("SH/white.cg.px", "float4 main_f() : COLOR { return float4(1, 1, 1, 1); }\n");
  zCShaderVariant* variant = Variant("white.cg.px", KeyWithLights(0) | (1u << 7));
  ASSERT_NE(variant, nullptr);
  ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
  zCMeshBuffer buffer;
  MakeSkinnedTriangle(buffer);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  zCTArray<zCMatrix4> bones;
  // The weights blend the two moves: vertex 0 goes from (-0.9, -0.6) to (0.1, -0.6), vertex 1 by
  // 0.25 * 1 + 0.75 * 0.5 = 0.625 in x and 0.375 in y to (0.525, -0.225). The left edge thus goes
  // from about pixel 3 to 35, well past the bound of 24 checked below.
  bones.Append(CgTranslation(1.0f, 0.0f));
  bones.Append(CgTranslation(0.5f, 0.5f));
  zCTArray<zUInt32> indices;
  indices.Append(0);
  indices.Append(1);

  m_module.DrawTriangleMesh(buffer.m_oTriMesh, true, 1.0f, &indices, &m_oSkeleton, &bones[0]);
  const std::array<int, 4> cpu = LitBox();
  ASSERT_GT(cpu[2], cpu[0]) << "the processor drew something";
  EXPECT_GT(cpu[0], kCgWidth / 2 - 8) << "moved right";

  glClear(GL_COLOR_BUFFER_BIT);
  m_module.BindShaderVariant(variant);
  zCShaderParamSet params;
  params.AddMatrix4Param(zMakeShaderParamName("modelViewProj"_zl))->Set(zCMatrix4::Identity);
  m_module.ApplyShaderParams(variant, &params);
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pBoneMatrices = &bones;
  item.m_pBoneIndices = &indices;
  item.m_pSkeleton = &m_oSkeleton;
  const int immediate = m_module.m_iImmediateDraws;
  m_module.DrawMeshBuffer(item, DrawState());
  EXPECT_EQ(m_module.m_iImmediateDraws, immediate) << "drawn from the buffers";
  const std::array<int, 4> gpu = LitBox();
  for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(gpu[size_t(i)] - cpu[size_t(i)]), 1) << "edge " << i;

  // The processor skins when SoftSkinning asks for it, bound program or not.
  g_oRenderSettings.m_bSoftSkinning = 1;
  m_module.DrawMeshBuffer(item, DrawState());
  EXPECT_EQ(m_module.m_iImmediateDraws, immediate + 1);
  // An empty pose skips the draw.
  g_oRenderSettings.m_bSoftSkinning = 0;
  glClear(GL_COLOR_BUFFER_BIT);
  const zCTArray<zCMatrix4> none;
  // An array without matrices, not a null pointer: the record still says that the mesh is skinned.
  item.m_pBoneMatrices = &none;
  m_module.DrawMeshBuffer(item, DrawState());
  EXPECT_EQ(LitBox()[2], -1) << "nothing drawn";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The module's buffers are released while the mesh buffer they belong to is still alive and the
  // window open.
  m_module.ReleaseMeshBuffer(&buffer);
}

// The layers hand the module whole records: a skinned mesh part goes through the GPU streams and
// follows its pose from one draw to the next.
TEST_F(zCgModule, ASkinnedItemDrawnThroughTheModuleMovesWithItsBone) {
  Write("SH/white.cg.px", "float4 main_f() : COLOR { return float4(1, 1, 1, 1); }\n");
  zCShaderVariant* variant = Variant("white.cg.px", KeyWithLights(0) | (1u << 7));
  ASSERT_NE(variant, nullptr);
  ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
  zCMeshBuffer buffer;
  MakeSkinnedTriangle(buffer);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  m_module.BindShaderVariant(variant);
  zCShaderParamSet params;
  params.AddMatrix4Param(zMakeShaderParamName("modelViewProj"_zl))->Set(zCMatrix4::Identity);
  m_module.ApplyShaderParams(variant, &params);
  zCTArray<zCMatrix4> bones;
  bones.Append(zCMatrix4::Identity);
  bones.Append(zCMatrix4::Identity);
  zCTArray<zUInt32> indices;
  indices.Append(0);
  indices.Append(1);
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pBoneMatrices = &bones;
  item.m_pBoneIndices = &indices;
  item.m_pSkeleton = &m_oSkeleton;

  m_module.DrawItem(item, nullptr, DrawState());
  const std::array<int, 4> rest = LitBox();
  ASSERT_GE(rest[2], rest[0]) << "drawn in the bind pose";
  // Half the view to the right is 16 pixels.
  bones[0] = CgTranslation(0.5f, 0.0f);
  bones[1] = CgTranslation(0.5f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  m_module.DrawItem(item, nullptr, DrawState());
  const std::array<int, 4> moved = LitBox();
  EXPECT_NEAR(moved[0], rest[0] + kCgWidth / 4, 1);
  EXPECT_NEAR(moved[2], rest[2] + kCgWidth / 4, 1);
  EXPECT_NEAR(moved[1], rest[1], 1);
  EXPECT_EQ(m_module.m_iImmediateDraws, 0) << "drawn from the buffers both times";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  m_module.ReleaseMeshBuffer(&buffer);
}

// With identity matrices the position is already where the particle appears. A size of 0.25 keeps
// a quad at x = -0.5 clear of the probe at 0.5.
zSParticle CgParticle(zFloat x, zFloat z, zCColor colour) {
  zSParticle p;
  p.m_v3Position = zCVec3(x, 0.0f, z);
  p.m_cColor = colour;
  p.m_v2Size = zCVec2(0.25f, 0.25f);
  p.m_fLife = 1.0f;
  return p;
}

// The pixel under a point of the view in normalised device coordinates.
std::array<int, 4> CgPixelAt(zFloat x, zFloat y) {
  return zTestGlRgba(int((x + 1.0f) * 0.5f * kCgWidth), int((y + 1.0f) * 0.5f * kCgHeight));
}

// Particles drawn through a Cg variant: the default vertex program with a fragment program that
// shows the vertex colour, the tank's device object made by the module.
class zCgParticles : public zCgModule {
 protected:
  // The identity matrix is uploaded once and stays for the draws of a test, as Draw() goes
  // straight to DrawItem() without beginning a material or an object. A test that binds another
  // variant has to upload it again.
  void SetUp() override {
    zCgModule::SetUp();
    Write("SH/colour.cg.px", "float4 main_f(float4 c : COLOR0) : COLOR { return c; }\n");
    m_pVariant = Variant("colour.cg.px", KeyWithLights(0));
    ASSERT_NE(m_pVariant, nullptr);
    ASSERT_FALSE(m_pVariant->m_oCgPrograms.IsEmpty());
    m_module.BindShaderVariant(m_pVariant);
    zCShaderParamSet params;
    params.AddMatrix4Param(zMakeShaderParamName("modelViewProj"_zl))->Set(zCMatrix4::Identity);
    m_module.ApplyShaderParams(m_pVariant, &params);
    ASSERT_TRUE(m_module.CreateParticleTank(&m_oTank));
    ASSERT_NE(m_oTank.m_pGlObject, nullptr);
    m_oView.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  }
  void TearDown() override {
    m_module.ReleaseParticleTank(&m_oTank);
    m_hMaterial.Release();
    zCgModule::TearDown();
  }
  // The record is filled from the tank each time, so changes to the particles or their count reach
  // the module; whether the vertex stream is built again is the module's choice. A material that a
  // test has put into m_oItem stays in force.
  void Draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    zSRenderObjectState& state = DrawState();
    m_oTank.FillRenderItem(m_oItem);
    m_module.DrawItem(m_oItem, &m_oView, state);
  }
  zCMaterial* Material() {
    zGetMaterial(m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    return zMaterialOf(m_hMaterial);
  }

  zCShaderVariant* m_pVariant = nullptr;
  zCParticleTank m_oTank;
  zSRenderItem m_oItem;
  zCGfxView m_oView;
  zCResourceHandle m_hMaterial;
};

TEST_F(zCgParticles, BlendedParticlesAreStreamedFarthestFirstAndAdditiveOnesInTankOrder) {
  // Nearest first in the tank; all three overlap the centre.
  m_oTank.m_aParticles.Append(CgParticle(0.0f, -0.2f, zCColor(1.0f, 0.0f, 0.0f, 1.0f)));
  m_oTank.m_aParticles.Append(CgParticle(0.05f, -0.5f, zCColor(0.0f, 1.0f, 0.0f, 1.0f)));
  m_oTank.m_aParticles.Append(CgParticle(-0.05f, -0.8f, zCColor(0.0f, 0.0f, 1.0f, 1.0f)));
  m_oTank.m_uLivingParticles = 3;
  zCMaterial* material = Material();
  ASSERT_NE(material, nullptr);
  m_oItem.m_pMaterial = material;
  // Depth testing is off and the quads are not mixed, so the centre shows the one drawn last. The
  // eye looks along -Z: farthest first is blue at -0.8, green at -0.5, red at -0.2 and ends in
  // red, while the tank's order red, green, blue ends in blue.
  struct Case {
    zUInt32 alphaMode;
    int r, g, b;
  } cases[] = {
      {zMATERIAL_ALPHA_BLEND, 255, 0, 0},     // the nearest last
      {zMATERIAL_ALPHA_ADDITIVE, 0, 0, 255},  // the last of the tank last
  };
  const int immediate = m_module.m_iImmediateDraws;
  for (const Case& c : cases) {
    material->m_eAlphaMode = c.alphaMode;
    Draw();
    const std::array<int, 4> got = CgPixelAt(0.0f, 0.0f);
    EXPECT_TRUE(CgNear(got, c.r, c.g, c.b)) << c.alphaMode << ": " << got[0] << " " << got[1] << " " << got[2];
    EXPECT_TRUE(CgNear(CgPixelAt(0.75f, 0.0f), 0, 0, 0)) << "nothing outside the quads";
  }
  EXPECT_EQ(m_module.m_iImmediateDraws, immediate);
  EXPECT_GE(m_oTank.m_pGlObject->m_oVertices.m_iName, 0) << "drawn from the tank's vertex stream";
  EXPECT_EQ(m_oTank.m_pGlObject->m_iParticleCount, 3);
  EXPECT_EQ(m_oTank.m_aParticles[0].m_v3Position.m_fZ, -0.2f) << "the tank keeps its order";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(zCgParticles, TheStreamIsBuiltAgainOnlyWhenTheRefreshModeSaysSo) {
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  // Mode 1: a particle that moves is seen where it was until the count changes.
  m_oTank.m_eInstanciationMode = 1;
  m_oTank.m_aParticles.Append(CgParticle(-0.5f, 0.0f, white));
  m_oTank.m_uLivingParticles = 1;
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(-0.5f, 0.0f), 255, 255, 255));
  m_oTank.m_aParticles[0].m_v3Position.m_fX = 0.5f;
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(-0.5f, 0.0f), 255, 255, 255)) << "the stream of the last build";
  EXPECT_TRUE(CgNear(CgPixelAt(0.5f, 0.0f), 0, 0, 0));
  // The second particle stands apart at y = 0.6; its job is to raise the count to 2, and the
  // rebuild then brings the first one's move to light.
  m_oTank.m_aParticles.Append(CgParticle(0.0f, 0.6f, white));
  m_oTank.m_uLivingParticles = 2;
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(-0.5f, 0.0f), 0, 0, 0)) << "built again for the new count";
  EXPECT_TRUE(CgNear(CgPixelAt(0.5f, 0.0f), 255, 255, 255));

  // Mode 2 with no threshold: a still camera keeps the stream; any camera move builds it again.
  m_oTank.m_eInstanciationMode = 2;
  m_oTank.m_fResortDistance = 0.0f;
  // The change of mode alone does not rebuild: the picture stays that of the last build, with the
  // particle at 0.5.
  m_oTank.m_aParticles[0].m_v3Position.m_fX = -0.5f;
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(0.5f, 0.0f), 255, 255, 255)) << "camera still";
  zCMatrix4 moved = zCMatrix4::Identity;
  // A shift of 0.001 along z does not move the picture sideways, so the particle can change its
  // place only through a rebuild.
  moved.SetRow(3, zCVec3(0.0f, 0.0f, 0.001f));
  m_oView.m_oDrawContext.SetMatrices(moved, zCMatrix4::Identity);
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(-0.5f, 0.0f), 255, 255, 255)) << "camera moved";
  EXPECT_TRUE(CgNear(CgPixelAt(0.5f, 0.0f), 0, 0, 0));

  // Without buffer reuse every draw builds.
  g_oRenderSettings.m_bParticleBufferReuse = 0;
  m_oTank.m_aParticles[0].m_v3Position.m_fX = 0.5f;
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(0.5f, 0.0f), 255, 255, 255));
  g_oRenderSettings.m_bParticleBufferReuse = 1;
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(zCgParticles, WithoutAVertexProgramTheQuadsAreImmediateAndOtherwiseTheProgramsGetTheTileHeight) {
  m_oTank.m_aParticles.Append(CgParticle(0.0f, 0.0f, zCColor(0.0f, 0.0f, 1.0f, 1.0f)));
  m_oTank.m_uLivingParticles = 1;
  // Fixed function: the GL module's quads in the particle's colour.
  m_module.DisableStages(true);
  Draw();
  EXPECT_TRUE(CgNear(CgPixelAt(0.0f, 0.0f), 0, 0, 255));
  EXPECT_EQ(m_oTank.m_pGlObject->m_oVertices.m_iName, -1) << "nothing uploaded";

  Write("SH/tile.cg.px",
        "uniform float2 f2ParticleTextureUvHeight;\n"
        "float4 main_f() : COLOR { return float4(f2ParticleTextureUvHeight * 0.5, 0, 1); }\n");
  zCShaderVariant* variant = Variant("tile.cg.px", KeyWithLights(0));
  ASSERT_NE(variant, nullptr);
  ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
  m_module.BindShaderVariant(variant);
  zCShaderParamSet params;
  params.AddMatrix4Param(zMakeShaderParamName("modelViewProj"_zl))->Set(zCMatrix4::Identity);
  m_module.ApplyShaderParams(variant, &params);
  Draw();
  // No texture: one tile is the whole texture.
  const std::array<int, 4> got = CgPixelAt(0.0f, 0.0f);
  // The program paints half the tile height: (1, 1) * 0.5 gives 128 in red and green. The
  // particle's own blue is absent, which shows that the program and not the fixed path drew it.
  EXPECT_TRUE(CgNear(got, 128, 128, 0)) << got[0] << " " << got[1] << " " << got[2];
  EXPECT_GE(m_oTank.m_pGlObject->m_oVertices.m_iName, 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A square over the whole view at z = 0 facing +Z, its world and clip space the same.
void MakeCgLitSquare(zCMeshBuffer& buffer) {
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  for (const zCVec3& p : {zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f),
                          zCVec3(-1.0f, 1.0f, 0.0f)}) {
    zSVertex& v = mesh.m_aVertices.AppendDefault();
    v.m_v3Position = p;
    v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
  }
  mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
  mesh.m_aTriangles.Append(zSTriangle{0, 2, 3});
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
}

// The sample data's lit shader on the Cg path: the module's light matrices arrive column by column,
// so that each light lights the plane as its kind does (the white texture shows the light alone).
TEST_F(zCgModule, TheSelectedLightsReachTheLitCgShaderAsTheirKindsLightThePlane) {
  const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
  for (const char* file : {"lit.cg.vx", "lit.cg.px"}) Write(std::string("SH/") + file, zTestFolder::Read(folder + file));
  zCShaderVariant* variant = Variant("lit.cg.px", KeyWithLights(0));
  ASSERT_NE(variant, nullptr);
  ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
  zCMeshBuffer buffer;
  MakeCgLitSquare(buffer);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;

  for (const zSTestLitCase& c : zTestLitCases()) {
    // A fresh selection for each case, filled from slot 0, so no light of the case before is left
    // in it.
    zSSelectedLights selected;
    for (const zSRenderLight& light : c.lights) selected.m_aLights[selected.m_uCount++] = light;
    glClear(GL_COLOR_BUFFER_BIT);
    m_module.BindShaderVariant(variant);
    // Three groups of parameters reach the variant one after the other: those of the draw, the
    // view and the lighting. Values are set before their group is applied, as the upload takes
    // what the group holds at that moment.
    m_module.m_oParams.m_pModelViewProj->Set(zCMatrix4::Identity);
    m_module.m_oParams.m_pWorld->Set(zCMatrix4::Identity);
    m_module.ApplyShaderParams(variant, &m_module.m_oDrawParams);
    m_module.m_oParams.m_pTexture0->Set(m_module.m_hWhiteTexture);
    m_module.ApplyShaderParams(variant, &m_module.m_oViewParams);
    zSetLightingParams(m_module.m_oLighting, selected, KeyWithLights(0));
    m_module.ApplyShaderParams(variant, &m_module.m_oLightingParams);
    m_module.DrawItem(item, nullptr, DrawState());
    const std::array<int, 4> centre = zTestGlRgba(kCgWidth / 2, kCgHeight / 2), corner = zTestGlRgba(0, 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(centre[k], c.centre[k], 6) << c.what << ", centre channel " << k;
      EXPECT_NEAR(corner[k], c.corner[k], 6) << c.what << ", corner channel " << k;
    }
  }
  EXPECT_EQ(m_module.m_iImmediateDraws, 0) << "drawn from the buffers";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  m_module.ReleaseMeshBuffer(&buffer);
}

// The Cg sources of the model importer's two material shaders compile for the default key.
TEST_F(zCgModule, TheImportedMaterialShadersCompile) {
  const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
  for (const char* file : {"cavernshapes.cg.px", "u_DiffuseVxColor.cg.px"}) {
    Write(std::string("SH/") + file, zTestFolder::Read(folder + file));
    zCShaderVariant* variant = Variant(file, zSShaderVariantKey::kDefaultLow);
    ASSERT_NE(variant, nullptr) << file;
    EXPECT_FALSE(variant->m_oCgPrograms.IsEmpty()) << file;
  }
}

// A closed box of half side h around a centre, its faces wound outwards.
void MakeCgBox(zCMeshBuffer& buffer, const zCVec3& centre, zFloat h) {
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  for (int k = 0; k < 8; ++k) {
    zSVertex& v = mesh.m_aVertices.AppendDefault();
    // The bits of k pick the corner: bit 0 for x, bit 1 for y, bit 2 for z, so k = 5 is (+h, -h,
    // +h).
    v.m_v3Position = centre + zCVec3((k & 1) ? h : -h, (k & 2) ? h : -h, (k & 4) ? h : -h);
  }
  // Each row is one side, cut into two triangles along its diagonal from f[0] to f[2]. The first
  // row is the side at -h in z: corners 0, 2, 3 turn so that the normal points to -Z. No vertex
  // normals are set, since the box is drawn just into the shadow map.
  static const zUInt32 kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    mesh.m_aTriangles.Append(zSTriangle{f[0], f[1], f[2]});
    mesh.m_aTriangles.Append(zSTriangle{f[0], f[2], f[3]});
  }
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
}

// The archive "shaders" holding the sample data's lit and caster programs as well, before it is read.
class zCgShadows : public zCgModule {
 protected:
  void SetUp() override {
    const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
    for (const char* file : {"lit.cg.vx", "lit.cg.px", "shadow.cg.px"})
      Write(std::string("shaders/") + file, zTestFolder::Read(folder + file));
    zCgModule::SetUp();
    // Materials reach their shaders by name through the shader manager.
    if (!zGetResourceLoader(zCShader::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetShaderManager());
  }
};

// A shadow layer draws its map through the module: a spot light 4 above the floor z = 0 looking
// down, and a box halfway between whose shadow falls left of the light's axis. The floor pixels 12
// and 51 of the middle row lie at the same distance from the axis on either side, so that only the
// shadow tells them apart.
TEST_F(zCgShadows, ABoxUnderASpotLightHalvesTheLightOfTheFloorInItsShadowAndWithShadowsOffNoMapIsDrawn) {
  zCGfxView* view = m_engine.GetMainView();
  ASSERT_NE(view, nullptr);

  auto lists = std::make_unique<zSRenderLightLists>();
  // The record lives inside the light lists, so the pointer holds as long as they do. The layer
  // draws its map for this record, and the floor finds the map through the record's slot.
  zSRenderLight* record = zAddSpotLight(zTestShadowSpot(), *lists);
  ASSERT_NE(record, nullptr);

  zCShadowRenderLayer layer;
  layer.Init(1);
  ASSERT_FALSE(layer.m_hMaterial.IsEmpty());
  layer.m_pLight = record;
  layer.m_fCameraNear = 0.5f;
  record->m_pShadowSlot = layer.m_pSlot;
  zCRenderLayerSet set;

  zCMaterial boxMaterial;
  boxMaterial.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  zCMeshBuffer box, floor;
  // The light at z = 4 throws the box, centred at x = -0.3 and z = 2, onto the floor at twice its
  // distance from the axis, x = -0.6. Pixel 12 is x = 12.5 / 32 - 1 = -0.61 and lies in the
  // shadow; pixel 51 is 0.61 on the lit side.
  MakeCgBox(box, zCVec3(-0.3f, 0.0f, 2.0f), 0.15f);
  MakeCgLitSquare(floor);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&box));
  ASSERT_TRUE(m_module.CreateMeshBuffer(&floor));
  zCResourceHandle hFloorMaterial;
  zSetPostFxStepShader(hFloorMaterial, "lit"_zl);
  zCMaterial* floorMaterial = zMaterialOf(hFloorMaterial);
  ASSERT_TRUE(zPostFxMaterialUsable(hFloorMaterial));
  floorMaterial->m_ahTextures[zMATERIAL_SLOT_DIFFUSE] = m_module.m_hWhiteTexture;

  struct Probes {
    std::array<int, 4> m_aShadowed, m_aLit;
    int m_iMapDraws;
  };
  // One frame: the layer sets up, collects the box and draws its map; then the floor receives.
  auto frame = [&]() {
    m_module.m_iDrawsIntoTargets = 0;
    layer.Update(*view);
    zSRenderItem caster;
    caster.m_pMeshBuffer = &box;
    caster.m_pMaterial = &boxMaterial;
    caster.m_bCastsShadows = 1;
    caster.m_bNoCull = 1;
    // With shadows off no caster is offered, but the layer is still updated and rendered, and must
    // draw nothing.
    if (g_oRenderSettings.m_bShadowsEnabled) {
      EXPECT_TRUE(layer.CollectCaster(caster, nullptr));
    }
    layer.Render(set, *view);
    // Taken before the floor is drawn, so it counts draws into the map alone.
    const int mapDraws = m_module.m_iDrawsIntoTargets;

    // The floor goes to the window under identity matrices, so the target and the view of the
    // light must not carry over from the map.
    m_module.BindRenderTarget(nullptr);
    view->m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    zSRenderItem receiver;
    receiver.m_pMeshBuffer = &floor;
    receiver.m_pMaterial = floorMaterial;
    receiver.m_pLights = lists.get();
    receiver.m_bFlag = 1;
    receiver.m_bReceivesShadows = 1;
    receiver.m_oBox = zCBox3(zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f));
    zSRenderObjectState state;
    m_module.BeginMaterial(floorMaterial);
    m_module.BeginObject(floorMaterial, receiver, view, state);
    m_module.DrawItem(receiver, view, state);
    m_module.EndObject(floorMaterial, receiver, state);
    m_module.EndMaterial(floorMaterial);
    return Probes{zTestGlRgba(12, kCgHeight / 2), zTestGlRgba(51, kCgHeight / 2), mapDraws};
  };

  const Probes on = frame();
  EXPECT_EQ(on.m_iMapDraws, 1) << "the box into the map";
  // 4.05 from the light at a cosine of 0.99 and 0.6 of its reach: 150 of 255 on each channel.
  EXPECT_NEAR(on.m_aLit[0], 150, 6);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(on.m_aShadowed[k], on.m_aLit[k] * 0.5, 3) << "channel " << k;

  g_oRenderSettings.m_bShadowsEnabled = 0;
  const Probes off = frame();
  EXPECT_EQ(off.m_iMapDraws, 0);
  // The pixel that was in shadow must now equal its mirror image exactly, while the lit side may
  // not change by more than one step: the shadow had touched just the shadowed side.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(off.m_aShadowed[k], off.m_aLit[k]) << "channel " << k;
    EXPECT_NEAR(off.m_aLit[k], on.m_aLit[k], 1) << "channel " << k;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  hFloorMaterial.Release();
  layer.ReleaseResources();
  m_module.ReleaseMeshBuffer(&box);
  m_module.ReleaseMeshBuffer(&floor);
}

// A small square facing the eye, mid grey, centred on the origin of its own space.
void MakeCgSmallSquare(zCMeshBuffer& buffer, zFloat half) {
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  for (const zCVec3& p : {zCVec3(-half, -half, 0.0f), zCVec3(half, -half, 0.0f), zCVec3(half, half, 0.0f),
                          zCVec3(-half, half, 0.0f)}) {
    zSVertex& v = mesh.m_aVertices.AppendDefault();
    v.m_v3Position = p;
    v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
    v.m_oColor = zCColor(0.5f, 0.5f, 0.5f, 1.0f);
  }
  mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
  mesh.m_aTriangles.Append(zSTriangle{0, 2, 3});
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
}

struct zSBrokenShaderCase {
  const char* name;
  const char* source;  // null: no file
  // The start of the expected message; for a source that does not compile, the compiler's reason
  // follows it.
  const char* told;
};

// The trailing case opens with a valid main_f, to show that stray text after a good program is
// refused too.
const zSBrokenShaderCase kBrokenShaders[] = {
    {"gone", nullptr, "Error: shaders/gone.cg.px: is missing; its objects are drawn plainly lit\n"},
    {"blank", "", "Error: shaders/blank.cg.px: does not compile: "},
    {"broken", "float4 main_f() : COLOR\n{\n  return undeclared_name;\n}\n",
     "Error: shaders/broken.cg.px: does not compile: "},
    {"trailing", "float4 main_f() : COLOR { return float4(1, 0, 0, 1); }\nthis is no Cg at all\n",
     "Error: shaders/trailing.cg.px: does not compile: "},
};

// The shader files of the cases in the archive "shaders" when it is scanned.
class zCgBrokenShaders : public zCgModule {
 protected:
  void SetUp() override {
    for (const zSBrokenShaderCase& c : kBrokenShaders)
      if (c.source) Write(std::string("shaders/") + c.name + ".cg.px", c.source);
    zCgModule::SetUp();
    if (!zGetResourceLoader(zCShader::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetShaderManager());
  }
};

// A material whose shader is missing, empty or does not compile still shows its object where the
// object stands, lit plainly, and says once which file failed and why.
TEST_F(zCgBrokenShaders, AnObjectWhoseShaderGivesNoProgramsIsDrawnAtItsPlacePlainlyLit) {
  zCMeshBuffer square;
  MakeCgSmallSquare(square, 0.25f);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&square));
  zSRenderItem item;
  item.m_pMeshBuffer = &square;
  // A quarter of the view up and right: pixels 40 to 56 on both axes.
  item.m_mWorld = CgTranslation(0.5f, 0.5f);
  for (const zSBrokenShaderCase& c : kBrokenShaders) {
    SCOPED_TRACE(c.name);
    zCResourceHandle hMaterial;
    // Capturing starts before the material gets its shader, so a message told at loading is caught
    // as well as one told at drawing.
    testing::internal::CaptureStderr();
    zSetPostFxStepShader(hMaterial, zCStringView::FromSz(c.name));
    zCMaterial* material = zMaterialOf(hMaterial);
    ASSERT_NE(material, nullptr);
    item.m_pMaterial = material;
    // Two frames, to show that the second does not tell the error again.
    for (int frame = 0; frame < 2; ++frame) {
      glClear(GL_COLOR_BUFFER_BIT);
      zSRenderObjectState state;
      m_module.BeginMaterial(material);
      m_module.BeginObject(material, item, nullptr, state);
      m_module.DrawItem(item, nullptr, state);
      m_module.EndObject(material, item, state);
      m_module.EndMaterial(material);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    // Pixel 48 is the centre of the moved square. Pixel 28 would lie inside the square, then from
    // 24 to 40, if the world matrix were ignored, so it must stay black.
    const std::array<int, 4> there = zTestGlRgba(48, 48), origin = zTestGlRgba(kCgWidth / 2 - 4, kCgHeight / 2 - 4);
    for (int k = 0; k < 3; ++k) {
      // Its grey (128) brightened by the light from the eye that it faces.
      EXPECT_GT(there[k], 150) << "lit where it stands, channel " << k;
      EXPECT_EQ(there[k], there[0]) << "untextured, uncoloured light";
      EXPECT_EQ(origin[k], 0) << "nothing at the origin, channel " << k;
    }
    EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
    EXPECT_NE(told.find("; its objects are drawn plainly lit\n"), std::string::npos) << told;
    EXPECT_EQ(told.find(m_root.Path()), std::string::npos) << "no host path: " << told;
    // The search starts after the first line, so the message itself is passed over and a repeat
    // would be found.
    EXPECT_EQ(told.find("does not compile", told.find('\n')), std::string::npos) << "told once: " << told;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    hMaterial.Release();
  }
  m_module.ReleaseMeshBuffer(&square);
}

}  // namespace
