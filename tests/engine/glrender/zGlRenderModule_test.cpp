/*
 * These tests run a GL render module against a real GL context in a small window and judge it by
 * asking GL for its state, by looking at the module's bookkeeping, or by reading pixels back. One
 * fixture opens the window and starts the module before each test and closes it afterwards; a
 * second one adds a data root on disk with shader archives. GL state and the current context's
 * state cache are shared by the module and the tests, so a test that calls GL directly often sets
 * the cache field to match or resets the states before it draws. Device objects that a test builds
 * are mostly released in its own body, while the context is still open. Small builders for
 * textures, meshes, particles and shader files come just before the tests that use them.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zMeshBuffer.h"

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/particles/zParticleTank.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShadowRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zSkeleton.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"
#include "zTestSkeleton.h"
#include "engine/render/zTestLitCases.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The rows are static, so they stay in place after this returns.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule), Z_META_ANNOUNCE(zCMeshBuffer),
      Z_META_ANNOUNCE(zIShaderParam),  Z_META_ANNOUNCE(zCFloatShaderParam), Z_META_ANNOUNCE(zCShaderParamSet),
      Z_META_ANNOUNCE(zCShaderVariant), Z_META_ANNOUNCE(zCShader),   Z_META_ANNOUNCE(zCTriBool),
  };
  // The fixture runs this before each test, so the attribute goes on the shader manager only in
  // those calls for which zBuildTestRegistry returns true.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// Both sizes divide by four, so the quarter points that many tests probe are whole pixels: 16 and
// 48 across, 12 and 36 up. Width and height differ, so a viewport with the two swapped would be
// noticed.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The order is x, y, width, height, as GL reports it, so a result compares directly with a
// four-element array.
std::array<GLint, 4> Viewport() {
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

// A GL clear ignores the viewport but is cut by the scissor test and the colour mask, so callers
// need the scissor off. The viewport is set for the drawing that follows. Depth is left as it was,
// and the clear lands in whichever framebuffer is bound.
void FillBlack() {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Identity matrices over the whole view, and nothing that would hide or mix a drawn pixel.
void ResetMatricesAndStates() { zTestResetGlDrawState(kWidth, kHeight); }

// A red quad over pixel space (0, 0) to (10, 10), wound so that it faces the viewer once y points
// down: the 2D material culls back faces as every new material does.
void DrawRedQuad() {
  // The colour stays current in GL after glEnd. With one unit to a pixel the quad covers pixels 0
  // to 9 in both directions.
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(0.0f, 10.0f);
  glVertex2f(10.0f, 10.0f);
  glVertex2f(10.0f, 0.0f);
  glEnd();
}

// The UI window manager stand-in: its desktop is the red quad.
class zCQuadDesktop : public zIUIDesktop {
 public:
  // The window pointer itself serves as the desktop handle, so nothing is allocated and nothing
  // has to be freed. RenderDesktop ignores both of its arguments and sets up no matrices, which
  // leaves the 2D projection to its caller.
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override { DrawRedQuad(); }
};

// The engine opens a main window and starts the module with it, as the program does.
class zGlModule : public ::testing::Test {
 protected:
  // The render settings are reset before the window opens because starting the module fills some
  // of them in, such as the shadow switch that the first test reads; a reset afterwards would wipe
  // that out. If the window fails to open, the fatal assertion keeps the test body from running,
  // but TearDown still runs.
  void SetUp() override {
    BuildRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, kWidth, kHeight));
  }
  void TearDown() override { zTestCloseRenderWindow(m_engine, m_module); }
  // The fixture's handle holds the material and the returned pointer is borrowed, so it is good
  // only while m_hMaterial keeps its reference. A second call in one test goes through the same
  // handle again.
  zCMaterial* Material() {
    zGetMaterial(m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    return zMaterialOf(m_hMaterial);
  }

  // Members are destroyed in reverse order: the material handle first, then the engine, the
  // desktop and last the module. The engine was opened with the module and the desktop, so both
  // must outlive it; keep this order when adding members.
  zCGlRenderModule m_module;
  zCQuadDesktop m_desktop;
  zGlEngine m_engine;
  zCResourceHandle m_hMaterial;
};

// The test calls no start function itself, so what it reads was set up by SetUp opening the main
// window. The flat normal texture comes from the shared base start, so a missing one means that
// the GL module's start did not run it.
TEST_F(zGlModule, StartingWithTheMainWindowReadsFramebufferSupportAndAnisotropy) {
  EXPECT_EQ(g_oRenderSettings.m_bShadowsEnabled, 1) << "Mesa has framebuffer objects";
  zSRenderCapabilities caps;
  m_module.GetCapabilities(caps);
  EXPECT_EQ(caps.m_bValid, 1);
  EXPECT_EQ(caps.m_bAnisotropicFiltering, 1);
  EXPECT_GT(caps.m_fMaxAnisotropy, 1.0f);
  EXPECT_GE(m_module.GetMaxTextureSize(), 1024u);
  EXPECT_NE(zTextureOf(m_module.m_hFlatNormalTexture), nullptr) << "the base start ran";
  EXPECT_EQ(zGetRenderModule(), &m_module);
  zCString name;
  m_module.GetShaderFileName("glow"_zl, name);
  EXPECT_STREQ(name.GetText(), "glow.gl.px");
}

TEST_F(zGlModule, RenderStatesReachGlAndTheCache) {
  // The destination factor is what tells the modes apart here: mode 1 keeps one minus the source
  // alpha of what is behind, while modes 2 and 7 add to it. The -1 of mode 0 is never compared,
  // because the loop goes on to the next case when blending is off.
  struct Case {
    zUInt32 mode;
    bool blend;
    GLint destination;
  } cases[] = {{0, false, -1}, {1, true, GL_ONE_MINUS_SRC_ALPHA}, {7, true, GL_ONE}, {2, true, GL_ONE}};
  // The cache records what GL is believed to hold, so each state is compared in both places. If
  // the two drift apart, code that consults the cache before calling GL can skip a change that is
  // needed.
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  ASSERT_NE(cache, nullptr);
  for (const Case& c : cases) {
    // The alpha test is switched on in GL and in the cache together, so that the module starts
    // from a matching pair and turning it off is visible. Without this the last check of the loop
    // could pass on a state that was off all along.
    glEnable(GL_ALPHA_TEST);
    cache->m_bAlphaTest = 1;
    zSRenderStates states;
    states.m_uBlendMode = c.mode;
    m_module.ApplyRenderStates(states);
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend ? GL_TRUE : GL_FALSE) << c.mode;
    EXPECT_EQ(cache->m_bBlend, c.blend ? 1 : 0) << c.mode;
    if (!c.blend) continue;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(destination, c.destination) << c.mode;
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GL_FALSE) << c.mode << ": blending turns the alpha test off";
  }

  // One non-zero side is enough to turn the scissor on: 0 x 5 and 5 x 0 both enable it, and only 0
  // x 0 means no scissor. That case comes last so that it has to switch off what the case before
  // it left on.
  struct Scissor {
    zInt32 width, height;
    bool on;
  } scissors[] = {{0, 5, true}, {5, 0, true}, {3, 4, true}, {0, 0, false}};
  for (const Scissor& s : scissors) {
    // A fresh block in each round keeps one case's fields out of the next. Depth test and depth
    // write are set alongside to show that the scissor does not disturb them.
    zSRenderStates states;
    states.m_aiScissor[2] = s.width;
    states.m_aiScissor[3] = s.height;
    states.m_bDepthTest = 1;
    states.m_bDepthWrite = 1;
    m_module.ApplyRenderStates(states);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), s.on ? GL_TRUE : GL_FALSE) << s.width << " x " << s.height;
    EXPECT_EQ(cache->m_bScissor, s.on ? 1 : 0);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(cache->m_bDepthTest, 1);
  }

  // A decal pulls its polygons forward; the block's zero bias leaves that offset on.
  zSRenderStates decal;
  decal.m_bDecalOffset = 1;
  m_module.ApplyRenderStates(decal);
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_TRUE);
  GLfloat units = 0.0f;
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  EXPECT_EQ(units, 1.0f);
  // A default block has no decal flag and must take the offset away again. GL state outlives the
  // call, so an offset left on would pull later, ordinary meshes forward too.
  m_module.ApplyRenderStates(zSRenderStates());
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);

  // The first argument becomes the polygon offset factor. Passing zero for both values switches
  // the offset off rather than leaving it enabled with no effect.
  m_module.SetDepthBias(1.5f, 2.0f);
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_TRUE);
  GLfloat factor = 0.0f;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  EXPECT_EQ(factor, 1.5f);
  m_module.SetDepthBias(0.0f, 0.0f);
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
}

TEST_F(zGlModule, ClearTouchesOnlyTheBuffersItIsAskedFor) {
  FillBlack();
  // GL skips a depth clear while the depth mask is off. Starting with the mask off therefore shows
  // whether Clear looks after it: a call without flags must leave it off, and a call with the
  // second flag must turn it on first.
  glDepthMask(GL_FALSE);
  zResetGlStates(*zGetCurrentGlStateCache());
  m_module.Clear(false, false, false, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
  EXPECT_EQ(zTestGlRgba(5, 5), (std::array<int, 4>{0, 0, 0, 255})) << "no flag: no clear";
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE);

  m_module.Clear(false, true, false, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_TRUE) << "a depth clear writes depth";
  EXPECT_EQ(zTestGlRgba(5, 5), (std::array<int, 4>{0, 0, 0, 255}));

  // The first flag is the one that uses the colour. The depth clear above was handed white and
  // left the pixel black; this call is handed green and must turn it to 0, 255, 0.
  m_module.Clear(true, false, false, zCColor(0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(zTestGlRgba(5, 5), (std::array<int, 4>{0, 255, 0, 255}));
}

TEST_F(zGlModule, BindingNoTargetUsesTheMainViewsSize) {
  // An odd viewport and an enabled scissor are set first, so that the checks cannot pass on
  // leftover state. A scissor that survived the bind would cut off clears and drawing in the main
  // view.
  glViewport(1, 2, 3, 4);
  glEnable(GL_SCISSOR_TEST);
  zGetCurrentGlStateCache()->m_bScissor = 1;
  m_module.BindRenderTarget(nullptr);
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, kWidth, kHeight}));
  EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
  GLint framebuffer = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  EXPECT_EQ(framebuffer, 0);
}

TEST_F(zGlModule, BindingATargetAttachesOnlyChangedTexturesAndTakesItsSize) {
  zCResourceHandle h;
  zCreateRenderTarget(h);
  zCRenderTarget* target = zRenderTargetOf(h);
  // The size and the depth texture are set between Lock and Unlock. The target gets no colour
  // texture, so it stands for a depth-only target such as a shadow map uses.
  target->Lock();
  target->m_uWidth = 16;
  target->m_uHeight = 8;
  target->CreateDepthTexture();
  target->Unlock();
  // glGenFramebuffers only reserves a name; the framebuffer object comes into being when
  // BindRenderTarget binds it for the first time. The test makes the name itself and deletes it at
  // the end.
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  target->m_uFramebuffer = framebuffer;
  zIResource* depth = target->m_hDepthTexture.Peek();
  // This count is the baseline. The first bind stores the texture in m_hAttachedDepth and so adds
  // one use; a second bind finds the same texture there and must add none, otherwise every frame
  // would add a reference that nobody gives back.
  const zUInt uses = depth->GetUseCount();

  m_module.BindRenderTarget(target);
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 16, 8}));
  EXPECT_EQ(target->m_hAttachedDepth.Peek(), depth);
  EXPECT_EQ(depth->GetUseCount(), uses + 1) << "the attached texture is held";
  // With no colour attachment, draw and read buffer must both be GL_NONE, because older GL
  // versions call a framebuffer incomplete when either names an attachment that is absent. The -1
  // start values show up if the queries write nothing.
  GLint drawBuffer = -1, readBuffer = -1;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  EXPECT_EQ(drawBuffer, GL_NONE) << "a depth-only target draws no colour";
  EXPECT_EQ(readBuffer, GL_NONE);
  m_module.BindRenderTarget(target);
  EXPECT_EQ(depth->GetUseCount(), uses + 1) << "the same texture is not attached again";

  // The default framebuffer is bound before the name is deleted, so that the module's own notion
  // of the bound target does not point at a framebuffer that has gone.
  m_module.BindDefaultFramebuffer();
  glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(zGlModule, TwoDModeDrawsInPixelsFromTheTopLeftAndEndRestoresBothMatrices) {
  FillBlack();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Neither matrix is the identity and the two differ, so a mode that reset them to identity on
  // the way out, or swapped them, would be caught. The comparison by bytes is fair because
  // restoring a saved matrix does no arithmetic on it.
  glScalef(2.0f, 3.0f, 4.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(5.0f, 6.0f, 7.0f);
  GLfloat projection[16], modelView[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);

  m_module.Begin2d(kWidth, kHeight);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
  DrawRedQuad();
  m_module.End2d();

  // GL counts rows from the bottom while the 2D mode counts from the top, so the quad's rows 0 to
  // 9 are GL rows 47 down to 38. Pixel (9, 38) is thus the last red one on the diagonal and (10,
  // 37) the first black one.
  EXPECT_EQ(zTestGlRgba(0, kHeight - 1), (std::array<int, 4>{255, 0, 0, 255})) << "the top-left pixel";
  EXPECT_EQ(zTestGlRgba(9, kHeight - 10), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(zTestGlRgba(10, kHeight - 11), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(zTestGlRgba(0, 0), (std::array<int, 4>{0, 0, 0, 255})) << "nothing at the bottom";
  GLfloat after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, after);
  EXPECT_EQ(std::memcmp(after, projection, sizeof(after)), 0);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(std::memcmp(after, modelView, sizeof(after)), 0);
}

TEST_F(zGlModule, TheWindowEnginesDesktopDrawsThroughTheModulesTwoDMode) {
  FillBlack();
  // Both matrices are the identity, so the quad lands in the corner only if the window tree opens
  // the 2D mode around the desktop. Drawn straight through these matrices it would start at the
  // centre of the view, at pixel (32, 24), and miss both red probes.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  zCGlWindow* window = m_engine.GetMainGlWindow();
  zRenderUiWindowTree(m_desktop, window->GetUiRootWindow(), *window->GetGfxView());
  EXPECT_EQ(zTestGlRgba(0, kHeight - 1), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(zTestGlRgba(9, kHeight - 10), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(zTestGlRgba(20, kHeight - 20), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(zGlModule, MaterialsSetCullingAndTheAlphaTest) {
  zCMaterial* material = Material();
  // Mode 0 culls nothing, mode 1 culls front faces and mode 2 back faces. The material is kept
  // opaque during this loop, so that only the culling mode changes from case to case.
  struct Cull {
    zUInt32 mode;
    bool on;
    GLint face;
  } culls[] = {{0, false, 0}, {1, true, GL_FRONT}, {2, true, GL_BACK}};
  material->m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  for (const Cull& c : culls) {
    material->m_eFaceCulling = c.mode;
    m_module.BeginMaterial(material);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.on ? GL_TRUE : GL_FALSE) << c.mode;
    if (c.on) {
      GLint face = 0;
      glGetIntegerv(GL_CULL_FACE_MODE, &face);
      EXPECT_EQ(face, c.face) << c.mode;
    }
    // The end of a material switches culling off whatever the mode was, so a later draw without a
    // material, such as a debug quad, is not culled by what came before.
    m_module.EndMaterial(material);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE) << "ending a material turns culling off";
  }

  zCResourceHandle withDevice, without;
  // The last argument decides whether the texture gets a device object. Both textures ask for a
  // binary alpha, so that the device object is the only thing in which they differ.
  zCreateTexture(withDevice, zCUInt2(2, 2), 1);
  zCreateTexture(without, zCUInt2(2, 2), 0);
  for (zCResourceHandle* h : {&withDevice, &without}) zTextureOf(*h)->m_eAlphaMode = zTEXTURE_ALPHA_BINARY;
  ASSERT_TRUE(zTextureOf(withDevice)->HasDeviceObject());
  ASSERT_FALSE(zTextureOf(without)->HasDeviceObject());
  // A binary material tests alpha even without a texture. A material that leaves the choice to its
  // texture tests only if that texture asks for it and has a device object; no texture or an
  // unbuilt one means no test. A blending material does not test, although its texture asks for
  // it.
  struct Alpha {
    zUInt32 mode;
    zCResourceHandle* diffuse;
    bool test;
  } alphas[] = {
      {zMATERIAL_ALPHA_BINARY, nullptr, true},       {zMATERIAL_ALPHA_TEXTURE, &withDevice, true},
      {zMATERIAL_ALPHA_TEXTURE, &without, false},    {zMATERIAL_ALPHA_TEXTURE, nullptr, false},
      {zMATERIAL_ALPHA_BLEND, &withDevice, false},
  };
  for (const Alpha& a : alphas) {
    material->m_eAlphaMode = a.mode;
    material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE] = a.diffuse ? a.diffuse->Peek() : nullptr;
    m_module.BeginMaterial(material);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), a.test ? GL_TRUE : GL_FALSE) << a.mode;
    // With GL_GREATER and 0.5 as the reference, an eight-bit alpha of 128 (0.502) is drawn and one
    // of 127 (0.498) is dropped.
    if (a.test) {
      GLfloat reference = 0.0f;
      GLint function = 0;
      glGetFloatv(GL_ALPHA_TEST_REF, &reference);
      glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
      EXPECT_EQ(reference, 0.5f);
      EXPECT_EQ(function, GL_GREATER);
    }
    m_module.EndMaterial(material);
  }
  // The material is held by the fixture and outlives the two local handles, so its slot lets go of
  // the last texture here, while the context is still open.
  material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE].Release();

  // The wireframe material draws lines without textures; ending it goes back to fill.
  zCMaterial* wireframe = zMaterialOf(m_module.m_hWireframeMaterial);
  m_module.BeginMaterial(wireframe);
  // GL answers this query with two values, one for front and one for back faces, so the array must
  // have room for both even though only the first is compared.
  GLint polygon[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, polygon);
  EXPECT_EQ(polygon[0], GL_LINE);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
  m_module.EndMaterial(wireframe);
  glGetIntegerv(GL_POLYGON_MODE, polygon);
  EXPECT_EQ(polygon[0], GL_FILL);
}

// This uses EXPECT because gtest's fatal assertions need a function that returns void. A failed
// stage is therefore returned as well, and the link check in the caller reports it again. The
// caller owns the shader name.
GLuint CompileStage(GLenum stage, const char* text) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  EXPECT_EQ(ok, GL_TRUE);
  return shader;
}

// Red from the first sampler, green from the second.
GLuint LinkTwoSamplerProgram() {
  const GLuint vx = CompileStage(GL_VERTEX_SHADER,
                                 "#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = gl_Vertex; }\n");
  const GLuint px = CompileStage(GL_FRAGMENT_SHADER,
                                 "#version 120\nuniform sampler2D texA;\nuniform sampler2D texB;\n"
                                 "void main() { gl_FragColor = vec4(texture2D(texA, gl_TexCoord[0].xy).r,"
                                 " texture2D(texB, gl_TexCoord[0].xy).g, 0.0, 1.0); }\n");
  const GLuint program = glCreateProgram();
  glAttachShader(program, vx);
  glAttachShader(program, px);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL keeps it until the program goes. Doing it here
  // means that the caller has just the program to delete.
  glDeleteShader(vx);
  glDeleteShader(px);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  EXPECT_EQ(ok, GL_TRUE);
  return program;
}

// A 1 x 1 GL texture of the colour, made by hand: the module builds no GL textures yet.
void MakeGlTexture(zCTexture& texture, const unsigned char (&rgba)[4]) {
  // The nearest filters are required and not a matter of taste: GL's default minifying filter
  // wants mipmaps, and with a single level the texture would be incomplete and would not show its
  // colour. The loaded and watching fields are set by hand because no load takes place. The caller
  // deletes the GL name.
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  texture.m_uGlTexture = name;
  texture.m_uLoaded = 1;
  texture.m_uWatching = 1;
}

TEST_F(zGlModule, TwoSamplersOfOneProgramAreBoundToTwoUnitsThatTheirUniformsName) {
  const GLuint program = LinkTwoSamplerProgram();
  zCTexture red, green;
  MakeGlTexture(red, {255, 0, 0, 255});
  MakeGlTexture(green, {0, 255, 0, 255});
  {
    // This block ends before the textures' GL names are deleted. The handles and the parameter set
    // refer to textures on the stack and must give up their references while those textures still
    // exist.
    zCShaderVariant variant;
    variant.m_oParams.AddTextureParam(zMakeShaderParamName("texA"_zl));
    variant.m_oParams.AddTextureParam(zMakeShaderParamName("texB"_zl));
    zCResourceHandle hRed, hGreen;
    hRed = &red;
    hGreen = &green;
    zCShaderParamSet params;
    // In another order than the program declares them: the unit follows the declaration.
    params.AddTextureParam(zMakeShaderParamName("texB"_zl))->Set(hGreen);
    params.AddTextureParam(zMakeShaderParamName("texA"_zl))->Set(hRed);

    // The program was linked by hand and not through a variant, so it is made current in GL and
    // recorded in the module as well. Uniforms are written to whichever program is current, so
    // this has to come before ApplyShaderParams.
    glUseProgram(program);
    m_module.m_uCurrentProgram = program;
    m_module.ApplyShaderParams(&variant, &params);
    // texA must get unit 0 and texB unit 1, since the variant declares texA first, although the
    // parameter set holds texB first. The -1 start values tell an unwritten result from a real
    // unit 0.
    GLint units[2] = {-1, -1};
    glGetUniformiv(program, glGetUniformLocation(program, "texA"), &units[0]);
    glGetUniformiv(program, glGetUniformLocation(program, "texB"), &units[1]);
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(units[1], 1);
    // Plain glBindTexture calls act on the active unit. If unit 1 stayed active, the next
    // fixed-function bind would go to a unit that the drawing does not sample.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0) << "the fixed-function unit is active again";

    FillBlack();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // One texture coordinate serves all four corners, since it stays current until it is changed
    // and the textures have a single texel. The program passes positions straight through, so the
    // square fills the view whatever the matrices hold.
    glBegin(GL_QUADS);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    for (const auto& probe : {std::array<int, 2>{5, 5}, std::array<int, 2>{kWidth - 5, kHeight - 5}}) {
      const std::array<int, 4> pixel = zTestGlRgba(probe[0], probe[1]);
      EXPECT_EQ(pixel[0], 255) << "red through texA";
      EXPECT_EQ(pixel[1], 255) << "green through texB";
      EXPECT_EQ(pixel[2], 0);
    }
    // GL only marks a current program for deletion, so it is unbound here to let glDeleteProgram
    // below take effect at once.
    m_module.UnbindShader();
  }
  for (zCTexture* t : {&red, &green}) {
    GLuint name = t->m_uGlTexture;
    glDeleteTextures(1, &name);
  }
  glDeleteProgram(program);
}

// ---------------------------------------------------------------------------------------------------
// Device objects

// A texture built by the module from its fields, as Unlock would hand it over.
void BuildTexture(zIRenderModule& module, zCTexture& texture, zUInt32 format, zUInt32 width, zUInt32 height,
                  zUInt32 options, bool expectBuilt = true) {
  // The fields are filled in and the module is called directly, with no archive or loader
  // involved. All eight low bits of the dirty mask are set so that the whole texture counts as
  // changed. Pixels, filters and clamp mode are up to the caller and must be set before this call;
  // expectBuilt is false for a texture that has to be refused.
  texture.m_uLoadFlags = options;
  texture.m_ePixelFormat = format;
  texture.m_u2Dimensions.Set(width, height);
  texture.m_uDirtyMask = 0xFF;
  EXPECT_EQ(module.CreateTexture(&texture), expectBuilt) << format << ": " << width << " x " << height;
}

// The texture stays bound to the active unit afterwards and the bind goes past the module, so a
// test that draws next has to bind what it needs itself.
GLint TexParameter(const zCTexture& texture, GLenum name) {
  GLint value = 0;
  glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

// Counts the two ways of filling a GL buffer store, passing each call on.
struct zSBufferCallCount {
  // GLEW turns glBufferData and glBufferSubData into calls through these global pointers, so
  // swapping the pointers also catches the calls that the tested code makes. The members are
  // static because a plain function pointer cannot carry an object. Data and SubData must keep
  // GL's calling convention, hence GLAPIENTRY.
  static inline int s_iData = 0;
  static inline int s_iSubData = 0;
  static inline PFNGLBUFFERDATAPROC s_pfnData = nullptr;
  static inline PFNGLBUFFERSUBDATAPROC s_pfnSubData = nullptr;
  static void GLAPIENTRY Data(GLenum t, GLsizeiptr n, const void* d, GLenum u) {
    ++s_iData;
    s_pfnData(t, n, d, u);
  }
  static void GLAPIENTRY SubData(GLenum t, GLintptr o, GLsizeiptr n, const void* d) {
    ++s_iSubData;
    s_pfnSubData(t, o, n, d);
  }
  // The counts start at zero for each object, and the destructor puts the saved pointers back.
  // Only one object may be alive at a time: a second would save Data itself as the real function,
  // and Data would then call itself without end.
  zSBufferCallCount() {
    s_iData = s_iSubData = 0;
    s_pfnData = __glewBufferData;
    s_pfnSubData = __glewBufferSubData;
    __glewBufferData = &Data;
    __glewBufferSubData = &SubData;
  }
  ~zSBufferCallCount() {
    __glewBufferData = s_pfnData;
    __glewBufferSubData = s_pfnSubData;
  }
};

// The vertices are set to exactly three but the triangle is appended, so a mesh that already has
// triangles ends up with one more. The mesh stream test empties the triangles before it calls this
// again. Nothing is built here and the dirty mask is left to the caller.
void MakeTriangle(zCMeshBuffer& buffer) {
  buffer.m_oTriMesh.m_aVertices.Resize(3);
  buffer.m_oTriMesh.m_aVertices[0].m_v3Position = zCVec3(-1.0f, -1.0f, 0.0f);
  buffer.m_oTriMesh.m_aVertices[1].m_v3Position = zCVec3(1.0f, -1.0f, 0.0f);
  buffer.m_oTriMesh.m_aVertices[2].m_v3Position = zCVec3(0.0f, 1.0f, 0.0f);
  zSTriangle t;
  t.m_uIndex0 = 0;
  t.m_uIndex1 = 1;
  t.m_uIndex2 = 2;
  buffer.m_oTriMesh.m_aTriangles.Append(t);
}

TEST_F(zGlModule, ATwoByTwoTextureDrawnOverTheViewShowsItsFourColoursInTheQuadrants) {
  zCTexture texture;
  // Row 0 of the image is red then green, row 1 is blue then white. Four different colours let any
  // flip or swap of rows and columns show up as a wrong quadrant.
  const zUInt8 rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  texture.m_u2Dimensions.Set(2, 2);
  std::memcpy(texture.LockPixels(), rgba, sizeof(rgba));
  // Filter mode 3 selects nearest sampling, even though this texture gets mipmaps. That keeps the
  // four colours unmixed, so the probes can ask for exact values.
  texture.m_eFilterModeMin = 3;
  texture.m_eFilterModeMag = 3;
  BuildTexture(m_module, texture, zTEXTURE_RGBA8, 2, 2, 0);
  EXPECT_EQ(texture.m_bMipmapped, 1);
  EXPECT_EQ(TexParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_EQ(TexParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);

  ResetMatricesAndStates();
  glEnable(GL_TEXTURE_2D);
  // Modulating multiplies the texture by the vertex colour. The quad is drawn in white, so the
  // texture's colours arrive unchanged.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
  m_module.DrawTexturedQuad(zCVec2(-1.0f, -1.0f), zCVec2(1.0f, 1.0f), zCVec2(0.0f, 0.0f), zCVec2(1.0f, 1.0f),
                            zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  glDisable(GL_TEXTURE_2D);
  // Row 0 of the image is at v = 0, the bottom of the view.
  EXPECT_EQ(zTestGlRgba(kWidth / 4, kHeight / 4), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(zTestGlRgba(3 * kWidth / 4, kHeight / 4), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(zTestGlRgba(kWidth / 4, 3 * kHeight / 4), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(zTestGlRgba(3 * kWidth / 4, 3 * kHeight / 4), (std::array<int, 4>{255, 255, 255, 255}));

  zCTArray<zUInt8> back;
  ASSERT_TRUE(m_module.ReadTexture(&texture, back));
  ASSERT_EQ(back.GetCount(), 16u);
  EXPECT_EQ(std::memcmp(back.begin(), rgba, sizeof(rgba)), 0);
  // The name is copied first because ReleaseTexture sets the field to zero, and the test still has
  // to ask GL whether the object itself has gone.
  const GLuint name = GLuint(texture.m_uGlTexture);
  EXPECT_TRUE(m_module.ReleaseTexture(&texture));
  EXPECT_EQ(texture.m_uGlTexture, 0u);
  EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(zGlModule, TexturesOfEveryPixelFormatBuildWithinTheSizeLimit) {
  // The compressed sizes count whole 4 x 4 blocks: 5 x 3 pixels need 2 x 1 blocks, which makes 2 x
  // 8 = 16 bytes for DXT1 and 2 x 16 = 32 for DXT5. The 3 x 5 alpha texture has rows of 3 bytes,
  // which do not fill GL's default row alignment of 4. The width of 16385 must be refused.
  struct Case {
    zUInt32 format, width, height;
    bool built;
    GLint compressedBytes;  // 0: not compressed
  } cases[] = {
      {zTEXTURE_RGBA8, 4, 4, true, 0},   {zTEXTURE_A8, 3, 5, true, 0},    {zTEXTURE_DEPTH_FLOAT32, 8, 8, true, 0},
      {zTEXTURE_DEPTH, 8, 8, true, 0},   {zTEXTURE_DXT1, 5, 3, true, 16}, {zTEXTURE_DXT5, 5, 3, true, 32},
      {zTEXTURE_RGBA8, 16385, 1, false, 0},
  };
  for (const Case& c : cases) {
    zCTexture texture;
    // The vector provides the pixels, with 64 bytes to spare. The texture merely borrows the
    // memory: the ownership flag is zero so that it does not free it, and the pointer is cleared
    // before the vector goes at the end of the round.
    std::vector<zUInt8> pixels(zSize(zTexturePixelBytes(c.format, c.width, c.height < 2 ? 1 : c.height)) + 64);
    texture.m_pLockedData = c.built ? pixels.data() : nullptr;
    texture.m_bOwnsLockedData = 0;
    BuildTexture(m_module, texture, c.format, c.width, c.height, 0, c.built);
    // Reading the error also resets it, so each case answers for itself. The refused texture is
    // included: it must be turned down without leaving a GL error behind.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.format;
    if (c.compressedBytes) {
      GLint bytes = 0;
      glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &bytes);
      EXPECT_EQ(bytes, c.compressedBytes) << c.format;
    }
    texture.m_pLockedData = nullptr;
    m_module.ReleaseTexture(&texture);
  }
}

TEST_F(zGlModule, TextureWrapFollowsTheClampModeUnlessTheOptionsClampToTheEdge) {
  // Without options, mode 0 repeats, mode 1 clamps to the edge, and modes 2 and 3 clamp to the
  // border. Option bit 0x80 overrides the mode, as the last two cases show for modes 2 and 0.
  struct Case {
    zUInt32 clampMode, options;
    GLint wrap;
  } cases[] = {{0, 0, GL_REPEAT},     {1, 0, GL_CLAMP_TO_EDGE},    {2, 0, GL_CLAMP_TO_BORDER},
               {3, 0, GL_CLAMP_TO_BORDER}, {2, 0x80, GL_CLAMP_TO_EDGE}, {0, 0x80, GL_CLAMP_TO_EDGE}};
  for (const Case& c : cases) {
    zCTexture texture;
    texture.m_eUvClampMode = c.clampMode;
    BuildTexture(m_module, texture, zTEXTURE_RGBA8, 2, 2, c.options);
    EXPECT_EQ(TexParameter(texture, GL_TEXTURE_WRAP_S), c.wrap) << c.clampMode << " " << c.options;
    EXPECT_EQ(TexParameter(texture, GL_TEXTURE_WRAP_T), c.wrap) << c.clampMode << " " << c.options;
    // The option also rewrites the texture's own field to mode 1, the mode for edge clamping, so
    // code that reads the field later agrees with what GL was given.
    if (c.options & 0x80) {
      EXPECT_EQ(texture.m_eUvClampMode, 1u);
    }
    m_module.ReleaseTexture(&texture);
  }
  // Render-target textures and those whose options say so get no mipmaps.
  zCTexture target, plain;
  // The first texture loses its mipmaps through its render-target flag, the second through its
  // option. Both then need a minifying filter that reads no mipmaps, since GL treats a texture as
  // incomplete when its filter asks for levels that are not there.
  target.m_bRenderTarget = 1;
  BuildTexture(m_module, target, zTEXTURE_RGBA8, 2, 2, 0);
  BuildTexture(m_module, plain, zTEXTURE_RGBA8, 2, 2, zTEXTURE_NO_MIPMAPS);
  for (zCTexture* t : {&target, &plain}) {
    EXPECT_EQ(t->m_bMipmapped, 0);
    EXPECT_EQ(TexParameter(*t, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    m_module.ReleaseTexture(t);
  }
}

TEST_F(zGlModule, ARenderTargetClearsIntoItsTexturesAndItsReleaseLeavesThemAlive) {
  // The textures are declared outside the block that holds the target. The target keeps handles to
  // them, so it must be destroyed first.
  zCTexture color, depth;
  color.m_bRenderTarget = 1;
  depth.m_bRenderTarget = 1;
  BuildTexture(m_module, color, zTEXTURE_RGBA8, 8, 8, 0);
  BuildTexture(m_module, depth, zTEXTURE_DEPTH, 8, 8, 0);
  {
    zCRenderTarget target;
    target.m_bNeedsFramebuffer = 1;
    target.m_bHasColor = 1;
    target.m_bHasDepth = 1;
    target.m_uWidth = 8;
    target.m_uHeight = 8;
    target.m_hColorTexture = &color;
    target.m_hDepthTexture = &depth;
    ASSERT_TRUE(m_module.CreateRenderTarget(&target));
    ASSERT_NE(target.m_uFramebuffer, 0u);
    m_module.BindRenderTarget(&target);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // The colour channels are chosen to give whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102
    // and 153. Depth is cleared to 1.0, which ReadDepth must give back for a point inside the
    // target.
    m_module.Clear(true, true, false, zCColor(0.2f, 0.4f, 0.6f, 1.0f), 1.0f);
    m_module.BindDefaultFramebuffer();

    zCTArray<zUInt8> pixels;
    ASSERT_TRUE(m_module.ReadTexture(&color, pixels));
    ASSERT_EQ(pixels.GetCount(), 8u * 8u * 4u);
    EXPECT_NEAR(pixels[0], 51, 1);
    EXPECT_NEAR(pixels[1], 102, 1);
    EXPECT_NEAR(pixels[2], 153, 1);
    zFloat value = 0.0f;
    ASSERT_TRUE(m_module.ReadDepth(&target, zCInt2(3, 3), value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Building again makes a new framebuffer in place of the old one, attached as before.
    const GLuint first = GLuint(target.m_uFramebuffer);
    ASSERT_TRUE(m_module.CreateRenderTarget(&target));
    // GL may hand the freed name straight out again. In that case the old name is the new
    // framebuffer and asking whether it has gone would fail wrongly, so the check is made only
    // when the names differ.
    if (first != target.m_uFramebuffer) {
      EXPECT_EQ(glIsFramebuffer(first), GL_FALSE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target.m_uFramebuffer));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const GLuint framebuffer = GLuint(target.m_uFramebuffer);
    // Releasing the target deletes the framebuffer alone. The textures belong to their own
    // objects, so both GL names must still be valid afterwards and are released separately below.
    EXPECT_TRUE(m_module.ReleaseRenderTarget(&target));
    EXPECT_EQ(target.m_uFramebuffer, 0u);
    EXPECT_EQ(glIsFramebuffer(framebuffer), GL_FALSE);
    EXPECT_EQ(glIsTexture(GLuint(color.m_uGlTexture)), GL_TRUE);
    EXPECT_EQ(glIsTexture(GLuint(depth.m_uGlTexture)), GL_TRUE);

    // A colour texture that never resolved is left out; the target still builds.
    zCRenderTarget unresolved;
    unresolved.m_bNeedsFramebuffer = 1;
    unresolved.m_bHasColor = 1;
    // The target claims a colour texture but its handle is empty. Building must cope with that and
    // still report success.
    EXPECT_TRUE(m_module.CreateRenderTarget(&unresolved));
    m_module.ReleaseRenderTarget(&unresolved);
  }
  m_module.ReleaseTexture(&color);
  m_module.ReleaseTexture(&depth);
}

TEST_F(zGlModule, AMultisampleColourTextureIsAttachedAtItsOwnTargetWhenBuiltAndWhenBound) {
  // GLEW leaves this pointer null when the context has no multisample textures. Stopping here
  // gives a clear failure in place of a call through a null pointer.
  ASSERT_NE(glTexImage2DMultisample, nullptr);
  zCTexture color;
  color.m_bRenderTarget = 1;
  GLuint name = 0;
  glGenTextures(1, &name);
  // The first bind fixes a texture name's target for good. This one can then be attached only as a
  // multisample texture, and attaching it as GL_TEXTURE_2D would be a GL error, so the module has
  // to choose the target from m_uGlKind, which is set to 2 below.
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, name);
  glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_RGBA8, 8, 8, GL_TRUE);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  color.m_uGlTexture = name;
  color.m_uGlKind = 2;
  {
    zCRenderTarget target;
    target.m_bNeedsFramebuffer = 1;
    target.m_bHasColor = 1;
    target.m_uWidth = 8;
    target.m_uHeight = 8;
    target.m_hColorTexture = &color;
    ASSERT_TRUE(m_module.CreateRenderTarget(&target));
    ASSERT_NE(target.m_uFramebuffer, 0u);
    // This asks GL which texture sits at the first colour attachment. It leaves the target's
    // framebuffer bound, so the code after it has to bind something else when that matters.
    auto attached = [&] {
      GLint object = 0;
      glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target.m_uFramebuffer));
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                            &object);
      return GLuint(object);
    };
    EXPECT_EQ(attached(), name) << "built";
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Binding attaches again what the framebuffer no longer holds.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target.m_uFramebuffer));
    // The texture is taken off in GL, and the target's record of it is dropped as well. Both are
    // needed, because binding compares with that record and skips a texture that it believes to be
    // attached already.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.m_hAttachedColor.Release();
    m_module.BindRenderTarget(&target);
    EXPECT_EQ(attached(), name) << "bound";
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    m_module.BindDefaultFramebuffer();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_module.ReleaseRenderTarget(&target);
  }
  m_module.ReleaseTexture(&color);
  EXPECT_EQ(color.m_uGlKind, 1u) << "a later object starts two-dimensional";
}

TEST_F(zGlModule, AStaticStreamIsRefilledOnlyAtItsSizeWhileAParticleStreamIsRefilledWhenSmaller) {
  // The first upload of 48 bytes makes the store in every case, so data starts at 1. An exact-size
  // stream is refilled in place only for another 48 bytes; 24 or 96 bytes make a new store. A
  // stream without the exact-size flag keeps its 48-byte store for 24 bytes and makes a new one
  // only when it has to grow to 96.
  struct Case {
    bool dynamic, exactSize;
    zUInt32 second;
    int data, subData;
    zUInt32 allocated;
  } cases[] = {
      {false, true, 48, 1, 1, 48},  // same size: refilled
      {false, true, 24, 2, 0, 24},  // smaller: a new store of the exact size
      {false, true, 96, 2, 0, 96},
      {true, false, 24, 1, 1, 48},  // smaller: the store is kept
      {true, false, 48, 1, 1, 48},
      {true, false, 96, 2, 0, 96},
  };
  const zUInt8 bytes[96] = {};
  for (const Case& c : cases) {
    zSGlBuffer buffer;
    buffer.Init(GL_ARRAY_BUFFER, c.dynamic ? 52 : 12, c.dynamic, c.exactSize);
    {
      // The counter lives in its own block so that GLEW's pointers are restored before the test
      // goes on to its own buffer calls.
      zSBufferCallCount count;
      buffer.Upload(bytes, 48);
      buffer.Upload(bytes, c.second);
      EXPECT_EQ(count.s_iData, c.data) << c.dynamic << " " << c.second;
      EXPECT_EQ(count.s_iSubData, c.subData) << c.dynamic << " " << c.second;
    }
    EXPECT_EQ(buffer.m_uAllocated, c.allocated);
    EXPECT_EQ(buffer.m_uUsed, c.second);
    GLint usage = 0;
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer.m_iName));
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    EXPECT_EQ(usage, c.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffer.Release();
    // A name of -1 means that there is no GL buffer.
    EXPECT_EQ(buffer.m_iName, -1);
  }
}

TEST_F(zGlModule, MeshBufferStreamsAreBuiltFromTheMaskAndOnlyTheDirtyOnesAreRebuilt) {
  zCMeshBuffer buffer;
  MakeTriangle(buffer);
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  ASSERT_NE(buffer.m_pGlObject, nullptr);
  // This points into the object owned by the mesh buffer and is good only until that object is
  // released. The name of the position stream is therefore copied out before the triangles are
  // removed.
  const zSGlBuffer* streams = buffer.m_pGlObject->m_aStreams;
  // The sizes follow from three vertices and one triangle: positions take 3 x 12 = 36 bytes,
  // colours 3 x 16 = 48, texture coordinates 3 x 8 = 24 and the three indices 3 x 4 = 12.
  EXPECT_EQ(streams[zGL_STREAM_POSITIONS].m_uAllocated, 36u);
  EXPECT_EQ(streams[zGL_STREAM_COLORS].m_uAllocated, 48u);
  EXPECT_EQ(streams[zGL_STREAM_TEXCOORDS].m_uAllocated, 24u);
  EXPECT_EQ(streams[zGL_STREAM_INDICES].m_uAllocated, 12u);
  EXPECT_EQ(streams[zGL_STREAM_INDICES].m_eTarget, zUInt32(GL_ELEMENT_ARRAY_BUFFER));
  EXPECT_EQ(streams[zGL_STREAM_SKIN_BONES].m_iName, -1) << "no bone names: no skinning streams";
  EXPECT_EQ(streams[zGL_STREAM_TEXCOORDS2].m_iName, -1);

  // The same counts with only the normals dirty: one stream refilled, nothing else touched.
  buffer.m_uUploadedVertices = 3;
  buffer.m_uUploadedTriangles = 1;
  buffer.m_uDirtyStreams = zMESH_STREAM_NORMALS;
  {
    zSBufferCallCount count;
    ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
    EXPECT_EQ(count.s_iData, 0);
    EXPECT_EQ(count.s_iSubData, 1);
  }
  const zInt32 positions = streams[zGL_STREAM_POSITIONS].m_iName;
  // The positions are read back to show that the rebuild left them alone. Index 3 is the x of the
  // second vertex and index 7 the y of the third, both 1.
  float read[9] = {};
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(positions));
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(read), read);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(read[3], 1.0f);
  EXPECT_EQ(read[7], 1.0f);

  // Vertices without triangles: the device object goes.
  buffer.m_oTriMesh.m_aTriangles.Truncate(0);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  EXPECT_EQ(buffer.m_pGlObject, nullptr);
  EXPECT_EQ(glIsBuffer(GLuint(positions)), GL_FALSE);

  // Device mode 0 keeps none; other modes build nothing.
  MakeTriangle(buffer);
  buffer.m_uDeviceMode = 2;
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  EXPECT_EQ(buffer.m_pGlObject, nullptr);
  // Mode 1 is the one that builds. The object is made here so that mode 0 below has something to
  // drop.
  buffer.m_uDeviceMode = 1;
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  EXPECT_NE(buffer.m_pGlObject, nullptr);
  buffer.m_uDeviceMode = 0;
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));
  EXPECT_EQ(buffer.m_pGlObject, nullptr);
}

// ---------------------------------------------------------------------------------------------------
// GLSL programs

// A folder of shader sources for one test, removed afterwards.
struct zSGlslFolder {
  // The folder name contains the name of the running test, so tests with different names do not
  // share files. An object can therefore be made only while a test runs; as a fixture member it
  // qualifies, because gtest sets the current test before it constructs the fixture.
  std::filesystem::path m_oPath;
  zSGlslFolder() {
    m_oPath = std::filesystem::temp_directory_path() /
              ("zglsl_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_oPath);
  }
  ~zSGlslFolder() { std::filesystem::remove_all(m_oPath); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. A name with a subfolder works only if that subfolder already
  // exists.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (m_oPath / name).string();
    std::ofstream(path) << text;
    return path;
  }
};

// The position goes through modelViewProj, so that uniform stays in use and survives linking.
constexpr const char* kGlslVertex =
    "#version 120\n"
    "attribute vec3 vPosition;\n"
    "uniform mat4 modelViewProj;\n"
    "void main() { gl_Position = modelViewProj * vec4(vPosition, 1.0); }\n";

// Each uniform contributes to the colour in the plain branch, because GLSL drops uniforms that a
// program does not use and the tests look them up after linking. The skinning branch uses none of
// them, which is how a test can tell which branch was compiled.
constexpr const char* kGlslFragment =
    "#version 120\n"
    "uniform float fLevel;\n"
    "uniform vec3 v3Tint;\n"
    "uniform sampler2D Texture0;\n"
    "void main() {\n"
    "#ifdef SH_SKINNING\n"
    "  gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0);\n"
    "#else\n"
    "  gl_FragColor = vec4(fLevel, v3Tint.y, texture2D(Texture0, vec2(0.5)).b, 1.0);\n"
    "#endif\n"
    "}\n";

// The lookup goes by the id made from the name. Variants built from source get their parameters
// when they are linked, so this is of use only after the first bind.
bool Declares(zCShaderVariant& variant, const char* name) {
  return variant.m_oParams.FindParam(zMakeShaderParamName(zCStringView::FromSz(name)).m_uId) != nullptr;
}

TEST_F(zGlModule, GlslSourcesAreTheGlFilesOfTheShadersBaseName) {
  zSGlslFolder folder;
  const std::string root = folder.m_oPath.string() + "/";
  // Only the vertex file is written. The fragment path is still formed for a file that does not
  // exist, whereas a missing vertex file is replaced by the shared default, as the second call
  // with the unwritten base name y shows.
  folder.Write("x.gl.vx", kGlslVertex);
  zCString vertex, fragment;
  zGetGlslSourcePaths(zCString(zCStringView::FromSz((root + "x.cg.px").c_str())), vertex, fragment);
  EXPECT_STREQ(vertex.GetText(), (root + "x.gl.vx").c_str());
  EXPECT_STREQ(fragment.GetText(), (root + "x.gl.px").c_str());
  zGetGlslSourcePaths(zCString(zCStringView::FromSz((root + "y.gl.vx").c_str())), vertex, fragment);
  EXPECT_STREQ(fragment.GetText(), (root + "y.gl.px").c_str());
  EXPECT_TRUE(std::string(vertex.GetText()).ends_with("_default_vx.gl.vx")) << vertex.GetText()
      << ": a missing vertex file falls back to the shared one";
}

TEST_F(zGlModule, AGlslVariantLinksAtItsFirstBindAndDeclaresItsFloatVectorMatrixAndSamplerUniforms) {
  zSGlslFolder folder;
  const std::string vx = folder.Write("x.gl.vx", kGlslVertex);
  const std::string px = folder.Write("x.gl.px", kGlslFragment);
  zCShaderVariant variant;
  ASSERT_TRUE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));
  ASSERT_NE(variant.m_pGlProgram, nullptr);
  // Compiling leaves the program name at zero, and BindShaderVariant links it when it is first
  // needed. The parameters are declared at that moment too, so nothing can be looked up before the
  // bind.
  EXPECT_EQ(variant.m_pGlProgram->m_uProgram, 0u) << "linked at the first bind";

  m_module.BindShaderVariant(&variant);
  const zUInt32 program = variant.m_pGlProgram->m_uProgram;
  ASSERT_NE(program, 0u);
  EXPECT_EQ(m_module.m_uCurrentProgram, program);
  EXPECT_TRUE(Declares(variant, "fLevel"));
  EXPECT_TRUE(Declares(variant, "modelViewProj"));
  EXPECT_TRUE(Declares(variant, "Texture0"));
  // A vector parameter (a mesh spawner's colour mapping) must reach its uniform.
  EXPECT_TRUE(Declares(variant, "v3Tint"));
  // The count is kept to show that a second bind neither links again nor declares the same
  // parameters twice.
  const zUInt declared = variant.m_oParams.m_apParams.GetCount();

  m_module.UnbindShader();
  EXPECT_EQ(m_module.m_uCurrentProgram, 0u);
  m_module.BindShaderVariant(&variant);
  EXPECT_EQ(variant.m_pGlProgram->m_uProgram, program) << "a second bind only makes the program current";
  EXPECT_EQ(variant.m_oParams.m_apParams.GetCount(), declared);
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(GLuint(current), program);

  // The key's defines reach the source: the skinning branch compiles instead.
  zCShaderVariant skinned;
  // The key must be set before compiling, because its bits become defines in the source. Setting
  // it afterwards would leave the variant with the plain branch.
  skinned.m_oKey.SetBits(0x30 | (1u << 7));
  ASSERT_TRUE(zCompileGlslVariant(skinned, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));
  m_module.BindShaderVariant(&skinned);
  EXPECT_FALSE(Declares(skinned, "fLevel")) << "the branch that reads it is off";

  // The skinned variant is current here, so deleting this program takes effect at once and GL no
  // longer knows the name. The release of the current program is tested separately, with the
  // skinned variant below.
  EXPECT_TRUE(m_module.ReleaseShaderVariant(&variant));
  EXPECT_EQ(variant.m_pGlProgram, nullptr);
  EXPECT_EQ(glIsProgram(program), GL_FALSE);
  m_module.ReleaseShaderVariant(&skinned);
  EXPECT_EQ(m_module.m_uCurrentProgram, 0u) << "releasing the current program unbinds it";
}

TEST_F(zGlModule, AGlslSourceThatDoesNotCompileLeavesTheVariantWithoutPrograms) {
  zSGlslFolder folder;
  const std::string vx = folder.Write("x.gl.vx", kGlslVertex);
  const std::string px = folder.Write("x.gl.px", "#version 120\nvoid main() { gl_FragColor = ; }\n");
  zCShaderVariant variant;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));
  // The captured text must name the broken file, so that someone with many shaders knows where to
  // look. The missing file tried next must fail in the same way.
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(variant.m_pGlProgram, nullptr);
  EXPECT_NE(log.find(px), std::string::npos) << log;
  EXPECT_FALSE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz((px + ".missing").c_str())));
  // Binding a variant without a program is allowed and leaves no program current, so drawing falls
  // back to the fixed-function path.
  m_module.BindShaderVariant(&variant);
  EXPECT_EQ(m_module.m_uCurrentProgram, 0u);
}

// ---------------------------------------------------------------------------------------------------
// Drawing


zCMatrix4 Translation(zFloat x) {
  // The offset sits in row 3, so points are row vectors multiplied from the left. In memory that
  // is the same layout as GL's column matrices, which is why a test can pass the values to
  // glLoadMatrixf unchanged.
  zCMatrix4 m;
  m.SetRow(3, zCVec3(x, 0.0f, 0.0f));
  return m;
}

// Only the first two bone influences are written; any others stay as the vertex's constructor
// leaves them. The normal points along +Z, so its z after skinning equals the sum of the weights
// used when the bones merely translate.
zSVertex WeightedVertex(zFloat x, zFloat y, std::array<zUInt8, 2> bones, std::array<zFloat, 2> weights) {
  zSVertex v;
  v.m_v3Position = zCVec3(x, y, 0.0f);
  v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
  for (int k = 0; k < 2; ++k) {
    v.m_aSkinBones[k] = bones[k];
    v.m_aSkinWeights[k] = weights[k];
  }
  return v;
}

TEST_F(zGlModule, ProcessorSkinningSumsTheWeightedBonesUpToTheFirstZeroWeight) {
  // Bones 0 to 3 exist.
  const zCTestSkeleton fakeSkeleton(4);
  const zCMatrix4 bones[2] = {Translation(1.0f), Translation(-1.0f)};
  zCTArray<zUInt32> indices;
  indices.Append(0);
  indices.Append(1);
  zCMatrix4 skin[zGL_SKIN_MATRICES];
  ASSERT_TRUE(zBuildSkinMatrices(&indices, &fakeSkeleton, bones, skin));
  // Bone 0 takes x = 0.5 to 1.5 and bone 1 takes it to -0.5. Weights of 0.25 and 0.75 therefore
  // give 0.375 - 0.375 = 0. In the last case the first weight is zero, so the sum ends before it
  // starts, and position and normal both stay zero although the second weight is 1.
  struct Case {
    zSVertex vertex;
    zFloat x;
    zFloat normalZ;
  } cases[] = {
      {WeightedVertex(0.5f, 0.0f, {0, 1}, {1.0f, 0.0f}), 1.5f, 1.0f},
      {WeightedVertex(0.5f, 0.0f, {1, 0}, {1.0f, 0.0f}), -0.5f, 1.0f},
      {WeightedVertex(0.5f, 0.0f, {0, 1}, {0.5f, 0.5f}), 0.5f, 1.0f},
      {WeightedVertex(0.5f, 0.0f, {0, 1}, {0.25f, 0.75f}), 0.0f, 1.0f},
      {WeightedVertex(0.5f, 0.0f, {0, 1}, {0.0f, 1.0f}), 0.0f, 0.0f},  // the first weight ends the sum
  };
  for (const Case& c : cases) {
    zCVec3 position, normal;
    zSkinVertex(c.vertex, skin, position, normal);
    EXPECT_FLOAT_EQ(position.m_fX, c.x) << c.vertex.m_aSkinWeights[0];
    EXPECT_FLOAT_EQ(normal.m_fZ, c.normalZ) << c.vertex.m_aSkinWeights[0];
  }
  // The skeleton has no such bone. The build reports false and leaves the identity in the first
  // matrix, not a result from the earlier success. A missing pose fails in the same way.
  indices.Append(0xFFFFFFFFu);
  EXPECT_FALSE(zBuildSkinMatrices(&indices, &fakeSkeleton, bones, skin)) << "a missing bone: unskinned";
  EXPECT_EQ(std::memcmp(skin[0].value, zCMatrix4::Identity.value, sizeof(skin[0].value)), 0);
  EXPECT_FALSE(zBuildSkinMatrices(&indices, &fakeSkeleton, nullptr, skin));
}

TEST_F(zGlModule, ASkinnedTriangleLandsWhereItsBonesMoveItAndAMissingBoneDrawsTheBindPose) {
  // Bones 0 to 3 exist.
  const zCTestSkeleton fakeSkeleton(4);
  // A triangle left of the centre, all on bone 0; bone 0 moves it right by one half view.
  zSTriangleMesh mesh;
  // The triangle is centred on x = -0.5, which is pixel column 16 of 64. Moved by 1.0 it is
  // centred on 0.5, at column 48. It is narrow enough on the middle row not to reach the other
  // probe.
  for (const zCVec3& p : {zCVec3(-0.9f, -0.5f, 0.0f), zCVec3(-0.1f, -0.5f, 0.0f), zCVec3(-0.5f, 0.5f, 0.0f)}) {
    zSVertex v = WeightedVertex(p.m_fX, p.m_fY, {0, 1}, {1.0f, 0.0f});
    v.m_oColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
    mesh.m_aVertices.Append(v);
  }
  zSTriangle t;
  t.m_uIndex0 = 0;
  t.m_uIndex1 = 1;
  t.m_uIndex2 = 2;
  mesh.m_aTriangles.Append(t);
  const zCMatrix4 bones[2] = {Translation(1.0f), Translation(-1.0f)};
  zCTArray<zUInt32> indices;
  indices.Append(0);
  indices.Append(1);
  const std::array<int, 4> green{0, 255, 0, 255}, black{0, 0, 0, 255};

  ResetMatricesAndStates();
  FillBlack();
  m_module.DrawTriangleMesh(mesh, true, 1.0f, &indices, &fakeSkeleton, bones);
  EXPECT_EQ(zTestGlRgba(3 * kWidth / 4, kHeight / 2), green) << "moved right";
  EXPECT_EQ(zTestGlRgba(kWidth / 4, kHeight / 2), black);

  // No vertex uses this third entry. One missing bone in the list is still enough to turn skinning
  // off for the whole mesh, so the triangle shows up where it was modelled.
  indices.Append(0xFFFFFFFFu);
  FillBlack();
  m_module.DrawTriangleMesh(mesh, true, 1.0f, &indices, &fakeSkeleton, bones);
  EXPECT_EQ(zTestGlRgba(kWidth / 4, kHeight / 2), green) << "bind pose";
  EXPECT_EQ(zTestGlRgba(3 * kWidth / 4, kHeight / 2), black);
}

TEST_F(zGlModule, ASkeletonsSkinOffsetsCarryATriangleIntoItsBonesPose) {
  // Bone 0 is bound half a view left of the centre; the pose puts it half a view right of it, so
  // a triangle around the bind position moves a whole view width's half to the right.
  zCSkeleton skeleton;
  zCBone& bone = skeleton.AddBone("hip"_zl);
  // The skin offset takes a vertex out of the bind pose and the pose puts it in its new place:
  // -0.5 + 0.5 = 0 and then + 0.5, so x = -0.5 lands at 0.5. Applying the pose without the offset
  // would leave the triangle in the middle.
  bone.m_mBind = Translation(-0.5f);
  bone.m_mSkinOffset = Translation(0.5f);
  ASSERT_TRUE(skeleton.Rebuild());
  zSTriangleMesh mesh;
  for (const zCVec3& p : {zCVec3(-0.9f, -0.5f, 0.0f), zCVec3(-0.1f, -0.5f, 0.0f), zCVec3(-0.5f, 0.5f, 0.0f)}) {
    zSVertex v = WeightedVertex(p.m_fX, p.m_fY, {0, 0}, {1.0f, 0.0f});
    v.m_oColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
    mesh.m_aVertices.Append(v);
  }
  zSTriangle t;
  t.m_uIndex0 = 0;
  t.m_uIndex1 = 1;
  t.m_uIndex2 = 2;
  mesh.m_aTriangles.Append(t);
  const zCMatrix4 pose[1] = {Translation(0.5f)};
  const std::array<int, 4> green{0, 255, 0, 255}, black{0, 0, 0, 255};

  // The skeleton has one bone, so index 0 is found and index 1 is not. The second probe mirrors
  // the first across the view: 64 - 48 = 16, and the other way round.
  struct Case {
    const char* what;
    zUInt32 bone;
    int movedX;  // where the triangle is found on the middle row
  } cases[] = {{"the skeleton's bone", 0, 3 * kWidth / 4}, {"a bone the skeleton lacks: bind pose", 1, kWidth / 4}};
  for (const Case& c : cases) {
    zCTArray<zUInt32> indices;
    indices.Append(c.bone);
    ResetMatricesAndStates();
    FillBlack();
    m_module.DrawTriangleMesh(mesh, true, 1.0f, &indices, &skeleton, pose);
    EXPECT_EQ(zTestGlRgba(c.movedX, kHeight / 2), green) << c.what;
    EXPECT_EQ(zTestGlRgba(kWidth - c.movedX, kHeight / 2), black) << c.what;
  }
}

TEST_F(zGlModule, AMeshBufferDrawnThroughAGlslVariantShowsItsUniformColourAndWithoutOneItsVertexColours) {
  zSGlslFolder folder;
  const std::string vx = folder.Write("c.gl.vx",
                                      "#version 120\nattribute vec3 vPosition;\n"
                                      "void main() { gl_Position = vec4(vPosition, 1.0); }\n");
  const std::string px = folder.Write("c.gl.px",
                                      "#version 120\nuniform float fLevel;\n"
                                      "void main() { gl_FragColor = vec4(fLevel, 0.0, 1.0, 1.0); }\n");
  zCShaderVariant variant;
  ASSERT_TRUE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));
  zCMeshBuffer buffer;
  // The box has no depth, since both corners lie at z = 0, and it spans the view from -1 to 1.
  zSTriangleMesh::SetBox(buffer.m_oTriMesh, zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f));
  for (zSVertex& v : buffer.m_oTriMesh.m_aVertices) v.m_oColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));

  ResetMatricesAndStates();
  FillBlack();
  m_module.BindShaderVariant(&variant);
  // The shader gives red from fLevel and a fixed blue, with no green, while the vertices are pure
  // green. The pixel alone thus tells whether the program or the vertex colours were used. The
  // parameter is applied after the bind because it goes to the current program.
  zCShaderParamSet params;
  params.AddFloatParam(zMakeShaderParamName("fLevel"_zl))->Set(1.0f);
  m_module.ApplyShaderParams(&variant, &params);
  m_module.DrawMeshBuffer(buffer, nullptr, nullptr, nullptr);
  EXPECT_EQ(zTestGlRgba(kWidth / 2, kHeight / 2), (std::array<int, 4>{255, 0, 255, 255}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  m_module.UnbindShader();
  FillBlack();
  m_module.DrawMeshBuffer(buffer, nullptr, nullptr, nullptr);
  EXPECT_EQ(zTestGlRgba(kWidth / 2, kHeight / 2), (std::array<int, 4>{0, 255, 0, 255})) << "immediate triangles";
  m_module.ReleaseMeshBuffer(&buffer);
  m_module.ReleaseShaderVariant(&variant);
}

// The project's lit sample shader, compiled for the key.
bool CompileLitSample(zCShaderVariant& variant) {
  // The source folder comes from the build, so the test does not depend on the directory it is run
  // from. A caller that needs certain features must set the variant's key before calling this.
  const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
  const std::string vx = folder + "lit.gl.vx", px = folder + "lit.gl.px";
  return zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str()));
}

// A square over the whole view at z = 0 facing +Z, its world and clip space the same.
void MakeLitSquare(zCMeshBuffer& buffer) {
  // The mesh must be empty, since the triangles name vertices 0 to 3. The corners run
  // counter-clockwise seen from +Z. The streams are only marked dirty here; the caller builds them
  // with CreateMeshBuffer once it has finished changing vertices.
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

TEST_F(zGlModule, TheSelectedLightsReachTheLitSampleShaderAsTheirKindsLightThePlane) {
  zCShaderVariant variant;
  ASSERT_TRUE(CompileLitSample(variant));
  zCMeshBuffer buffer;
  MakeLitSquare(buffer);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));

  ResetMatricesAndStates();
  for (const zSTestLitCase& c : zTestLitCases()) {
    zSSelectedLights selected;
    for (const zSRenderLight& light : c.lights) selected.m_aLights[selected.m_uCount++] = light;
    FillBlack();
    m_module.BindShaderVariant(&variant);
    ASSERT_NE(m_module.m_uCurrentProgram, 0u);
    // With both matrices the identity, the square's clip space is also its world space, so a
    // light's position can be read directly in view coordinates. Each parameter set is filled
    // first and then applied, as ApplyShaderParams sends the values that the set holds at that
    // moment.
    m_module.m_oParams.m_pModelViewProj->Set(zCMatrix4::Identity);
    m_module.m_oParams.m_pWorld->Set(zCMatrix4::Identity);
    m_module.ApplyShaderParams(&variant, &m_module.m_oDrawParams);
    zSetLightingParams(m_module.m_oLighting, selected, zSShaderVariantKey::kDefaultLow);
    m_module.ApplyShaderParams(&variant, &m_module.m_oLightingParams);
    m_module.DrawMeshBuffer(buffer, nullptr, nullptr, nullptr);
    m_module.UnbindShader();
    // The two probes separate light that is even over the plane from light that falls off or has a
    // cone. Six steps out of 255 are allowed for rounding on the way through the shader.
    const std::array<int, 4> centre = zTestGlRgba(kWidth / 2, kHeight / 2), corner = zTestGlRgba(0, 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(centre[k], c.centre[k], 6) << c.what << ", centre channel " << k;
      EXPECT_NEAR(corner[k], c.corner[k], 6) << c.what << ", corner channel " << k;
    }
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  m_module.ReleaseMeshBuffer(&buffer);
  m_module.ReleaseShaderVariant(&variant);
}

TEST_F(zGlModule, AQuadBetweenASpotLightAndThePlaneShadowsTheProbeBehindItAndLeavesOneBesideItLit) {
  // The map: a depth texture only, as a shadow layer's.
  zCTexture depth;
  depth.m_bRenderTarget = 1;
  BuildTexture(m_module, depth, zTEXTURE_DEPTH, 64, 64, 0);
  depth.m_uLoaded = 1;
  depth.m_uWatching = 1;
  glBindTexture(GL_TEXTURE_2D, GLuint(depth.m_uGlTexture));
  // Nearest sampling makes each lookup read a single stored depth, so that no filtering between
  // texels blurs the result.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  zCRenderTarget target;
  target.m_bNeedsFramebuffer = 1;
  target.m_bHasDepth = 1;
  target.m_uWidth = 64;
  target.m_uHeight = 64;
  target.m_hDepthTexture = &depth;
  ASSERT_TRUE(m_module.CreateRenderTarget(&target));

  // A spot light 4 above the plane looking down; the shadow layer sets up its view and the slot.
  zSRenderLight spot = zTestShadowSpot();
  zSShadowSlot slot;
  slot.m_hDepthTexture = &depth;
  zCMatrix4 lightView, lightProjection;
  {
    // The layer works out the light's view and projection and fills the slot. Both matrices are
    // copied out because the layer goes at the end of this block. The same matrices must be used
    // for drawing the map and for reading it, or the shadow would fall in the wrong place.
    zCShadowRenderLayer layer;
    layer.m_pLight = &spot;
    layer.m_fCameraNear = 0.5f;
    layer.m_pSlot = &slot;
    layer.SetUp();
    layer.m_pSlot = nullptr;  // the test's own
    ASSERT_EQ(layer.m_apPasses.GetCount(), 1u);
    lightView = layer.m_apPasses[0]->m_mView;
    lightProjection = layer.m_apPasses[0]->m_mProjection;
  }
  // The slot is attached before the light is copied into the selection further down; a copy made
  // earlier would not carry it.
  spot.m_pShadowSlot = &slot;

  // The caster: a quad of half side 0.3 halfway down, whose shadow on the plane has half side 0.6.
  zCMeshBuffer caster, plane;
  MakeLitSquare(caster);
  // Scaling the full square by 0.3 gives the half side and z = 2 puts it midway. Seen from the
  // light at height 4, the plane is twice as far away as the caster, so the shadow is twice the
  // caster's size.
  for (zSVertex& v : caster.m_oTriMesh.m_aVertices) v.m_v3Position = zCVec3(v.m_v3Position.m_fX * 0.3f, v.m_v3Position.m_fY * 0.3f, 2.0f);
  MakeLitSquare(plane);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&caster));
  ASSERT_TRUE(m_module.CreateMeshBuffer(&plane));

  const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
  const std::string casterVx = folder + "_default_vx.gl.vx", casterPx = folder + "shadow.gl.px";
  zCShaderVariant casting;
  ASSERT_TRUE(zCompileGlslVariant(casting, zCStringView::FromSz(casterVx.c_str()), zCStringView::FromSz(casterPx.c_str())));
  zCShaderVariant receiving;
  // The key is set before compiling, because the source is compiled for it. The kind of the light
  // is stored from bit 24 upwards. The same bits go to zSetLightingParams later, so that the
  // parameters match the program.
  receiving.m_oKey.SetBits(zSShaderVariantKey::kDefaultLow | 1u | (1u << 21) | (zUInt64(zRENDER_LIGHT_SPOT) << 24));
  ASSERT_TRUE(CompileLitSample(receiving));

  ResetMatricesAndStates();
  m_module.BindRenderTarget(&target);
  // Only depth is cleared, to the far value 1.0, so that whatever the caster does not cover counts
  // as lit.
  m_module.Clear(false, true, false, zCColor(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
  // GL writes no depth while the depth test is off, so without this line the map would stay at its
  // cleared value and the plane would show no shadow.
  glEnable(GL_DEPTH_TEST);
  m_module.BindShaderVariant(&casting);
  ASSERT_NE(m_module.m_uCurrentProgram, 0u);
  zCMatrix4 lightViewProjection;
  // Points are row vectors, so the view comes first in the product and the projection second.
  zCMatrix4::MultiplyFull(lightView, lightProjection, lightViewProjection);
  m_module.m_oParams.m_pModelViewProj->Set(lightViewProjection);
  m_module.ApplyShaderParams(&casting, &m_module.m_oDrawParams);
  m_module.DrawMeshBuffer(caster, nullptr, nullptr, nullptr);
  m_module.UnbindShader();
  glDisable(GL_DEPTH_TEST);
  // The map has to be off the framebuffer before the receiving program samples it; reading a
  // texture that is being drawn into gives undefined results.
  m_module.BindDefaultFramebuffer();

  ResetMatricesAndStates();
  FillBlack();
  m_module.BindShaderVariant(&receiving);
  ASSERT_NE(m_module.m_uCurrentProgram, 0u);
  m_module.m_oParams.m_pModelViewProj->Set(zCMatrix4::Identity);
  m_module.m_oParams.m_pWorld->Set(zCMatrix4::Identity);
  m_module.ApplyShaderParams(&receiving, &m_module.m_oDrawParams);
  zSSelectedLights selected;
  selected.m_aLights[0] = spot;
  selected.m_uCount = 1;
  zSetLightingParams(m_module.m_oLighting, selected, receiving.m_oKey.GetBits());
  m_module.ApplyShaderParams(&receiving, &m_module.m_oLightingParams);
  m_module.DrawMeshBuffer(plane, nullptr, nullptr, nullptr);
  m_module.UnbindShader();

  // x = 0.8 on the plane: 4.08 from the light, 0.59 of its reach, at a cosine of 0.98.
  // Straight below the light, 4 away at 0.6 of its reach, the plane would show 153: the shadow keeps
  // half of the diffuse light.
  EXPECT_NEAR(zTestGlRgba(kWidth / 2, kHeight / 2)[0], 77, 3) << "in the quad's shadow";
  // Column 58 lies at about x = 0.83. The shadow's edge at x = 0.6 falls near column 51, so this
  // probe is clear of it by several pixels.
  EXPECT_NEAR(zTestGlRgba(58, kHeight / 2)[0], 148, 8) << "beside the shadow";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  m_module.ReleaseShaderVariant(&casting);
  m_module.ReleaseShaderVariant(&receiving);
  m_module.ReleaseMeshBuffer(&caster);
  m_module.ReleaseMeshBuffer(&plane);
  m_module.ReleaseRenderTarget(&target);
  m_module.ReleaseTexture(&depth);
}

TEST_F(zGlModule, TheScreenQuadCoversTheViewWithTheBoundTextureWhateverTheStates) {
  zCTexture texture;
  const zUInt8 rgba[4] = {10, 200, 30, 255};
  texture.m_u2Dimensions.Set(1, 1);
  std::memcpy(texture.LockPixels(), rgba, sizeof(rgba));
  BuildTexture(m_module, texture, zTEXTURE_RGBA8, 1, 1, zTEXTURE_NO_MIPMAPS);
  FillBlack();
  zResetGlStates(*zGetCurrentGlStateCache());
  zSRenderStates states;
  states.m_bDepthTest = 1;
  states.m_uBlendMode = 2;
  m_module.ApplyRenderStates(states);
  // These settings would each hide an ordinary quad: the depth test lets nothing pass, both faces
  // are culled and the projection moves everything by 5, out of view. DrawScreenQuad must set what
  // it needs by itself. The cache gets the cull mode too, so that it knows culling is on.
  glDepthFunc(GL_NEVER);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  zGetCurrentGlStateCache()->m_uCullMode = 2;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(Translation(5.0f).value);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
  m_module.DrawScreenQuad();
  // The depth function is put back by hand, so that GL_NEVER does not outlast the check.
  glDepthFunc(GL_LESS);
  for (const auto& probe : {std::array<int, 2>{1, 1}, std::array<int, 2>{kWidth - 2, kHeight - 2}})
    EXPECT_EQ(zTestGlRgba(probe[0], probe[1]), (std::array<int, 4>{10, 200, 30, 255}));
  m_module.ReleaseTexture(&texture);
}

TEST_F(zGlModule, TheSharedDefaultVertexProgramLinksWithAFragmentProgram) {
  zSGlslFolder folder;
  // The fragment program reads two varyings. Linking fails if the vertex program does not declare
  // them with the same names and types, so a successful bind shows that the shared vertex program
  // offers both.
  const std::string px = folder.Write("d.gl.px",
                                      "#version 120\nvarying vec3 v3Normal;\nvarying vec2 v2TexCoord;\n"
                                      "void main() { gl_FragColor = vec4(v3Normal + vec3(v2TexCoord, 0.0), 1.0); }\n");
  const std::string vx = std::string(ZTEST_SOURCE_DIR) + "/VoidResources/shaders/_default_vx.gl.vx";
  zCShaderVariant variant;
  ASSERT_TRUE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));
  m_module.BindShaderVariant(&variant);
  EXPECT_NE(m_module.m_uCurrentProgram, 0u);
  EXPECT_TRUE(Declares(variant, "modelViewProj"));
  m_module.ReleaseShaderVariant(&variant);
}

TEST_F(zGlModule, AViewsRecordHoldsOneFramebufferUntilItIsReleased) {
  zCGfxView view;
  ASSERT_TRUE(m_module.CreateGfxView(&view));
  const zInt32 name = view.m_iGlFramebuffer;
  ASSERT_NE(name, -1);
  EXPECT_TRUE(m_module.CreateGfxView(&view));
  EXPECT_EQ(view.m_iGlFramebuffer, name) << "a second build keeps the record";
  // GL reports a generated name as a framebuffer only once it has been bound. Without this bind
  // the check below would fail on a name that is perfectly valid.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(name));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(glIsFramebuffer(GLuint(name)), GL_TRUE);
  EXPECT_TRUE(m_module.ReleaseGfxView(&view));
  EXPECT_EQ(view.m_iGlFramebuffer, -1);
  EXPECT_EQ(glIsFramebuffer(GLuint(name)), GL_FALSE);
}

TEST_F(zGlModule, ParticleStreamsKeepALargerBlock) {
  zSGlParticleBufferObject particles;
  EXPECT_EQ(particles.m_iParticleCount, -1);
  // The vertex stream is dynamic: after room for four elements, asking for two lowers the count
  // but not the capacity, and asking for six grows the block to exactly 6 x 52 = 312 bytes. The
  // exact-size stream below shrinks instead, from 4 x 12 = 48 to 2 x 12 = 24 bytes.
  particles.m_oVertices.SizeElements(4);
  const zUInt capacity = particles.m_oVertices.m_aElements.GetCapacity();
  particles.m_oVertices.SizeElements(2);
  EXPECT_EQ(particles.m_oVertices.GetElementCount(), 2u);
  EXPECT_EQ(particles.m_oVertices.m_aElements.GetCapacity(), capacity) << "a dynamic stream keeps its block";
  particles.m_oVertices.SizeElements(6);
  EXPECT_EQ(particles.m_oVertices.m_aElements.GetCapacity(), 6u * 52u);

  zSGlBuffer exact;
  exact.Init(GL_ARRAY_BUFFER, 12, false, true);
  exact.SizeElements(4);
  exact.SizeElements(2);
  EXPECT_EQ(exact.m_aElements.GetCapacity(), 24u) << "an exact-size stream fits its elements";

  particles.m_oVertices.Upload(particles.m_oVertices.m_aElements.begin(), 6 * 52);
  EXPECT_NE(particles.m_oVertices.m_iName, -1);
  // The return value tells whether anything changed. A change gives up the GL buffer, because the
  // usage hint is passed when a store is made, so the switch shows in GL only after the next
  // upload.
  EXPECT_FALSE(particles.SetDynamic(true)) << "already dynamic";
  EXPECT_TRUE(particles.SetDynamic(false));
  EXPECT_EQ(particles.m_oVertices.m_iName, -1) << "the next upload makes a static store";
  particles.m_oVertices.Upload(particles.m_oVertices.m_aElements.begin(), 6 * 52);
  GLint usage = 0;
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(particles.m_oVertices.m_iName));
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(usage, GL_STATIC_DRAW);
  particles.Release();
  EXPECT_EQ(particles.m_oVertices.m_iName, -1);
}

// ---------------------------------------------------------------------------------------------------
// Objects and particles

// A data root whose archive "SH" holds the shader "o.cg.px" with its GLSL pair: vPosition placed by
// modelViewProj, the fog's near distance shown in red and "fLevel" in green; and "bad.cg.px", whose
// GLSL fragment program does not compile.
class zGlObjects : public zGlModule {
 protected:
  // The window comes first, then the files, then the data root and last the scan, which needs the
  // files in place to find the archive. The old root is saved before it is replaced, so that
  // TearDown can restore it.
  void SetUp() override {
    zGlModule::SetUp();
    m_sOldRoot = zGetDataRoot();
    std::filesystem::create_directories(m_folder.m_oPath / "SH");
    m_folder.Write("SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    const char* vertex = "#version 120\nattribute vec3 vPosition;\nuniform mat4 modelViewProj;\n"
                         "void main() { gl_Position = modelViewProj * vec4(vPosition, 1.0); }\n";
    // The Cg file holds nothing but a comment. It has to exist so that the shader can be found by
    // its name; the program itself comes from the .gl.vx and .gl.px files with the same base name.
    m_folder.Write("SH/o.cg.px", "// the Cg program\n");
    m_folder.Write("SH/o.gl.vx", vertex);
    m_folder.Write("SH/bad.cg.px", "// the Cg program\n");
    m_folder.Write("SH/bad.gl.vx", vertex);
    m_folder.Write("SH/bad.gl.px", "#version 120\nvoid main() { gl_FragColor = ; }\n");
    m_folder.Write("SH/o.gl.px",
                   "#version 120\nuniform float fFogNear;\nuniform float fLevel;\n"
                   "void main() { gl_FragColor = vec4(fFogNear, fLevel, 0.0, 1.0); }\n");
    zSetDataRoot(zCStringView::FromSz(m_folder.m_oPath.string().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  // The material lets go of its shader first, then shaders, variants and archives are destroyed,
  // and the window is closed last. Variants own GL programs, which can be deleted only while the
  // context is open. The folder itself goes later, when the fixture's members are destroyed.
  void TearDown() override {
    m_hMaterial.Release();
    zGetShaderManager().DestroyAll();
    zTestResourceManager<zCShaderVariant>().DestroyAll();
    zDestroyAllArchives();
    zSetDataRoot(m_sOldRoot);
    // Failures are told once per start: each test is a start of its own.
    zForgetUnresolvedResourceReports();
    zGlModule::TearDown();
  }

  zSGlslFolder m_folder;
  zCString m_sOldRoot;
};

// A square of the half size around the origin, in the colour, built into GL buffers.
void MakeSquareBuffer(zIRenderModule& module, zCMeshBuffer& buffer, zFloat half, const zCColor& color) {
  // A failed assertion in here returns from this helper alone; the test goes on and fails at its
  // pixel checks. The caller releases the mesh buffer.
  zSTriangleMesh::SetBox(buffer.m_oTriMesh, zCVec3(-half, -half, 0.0f), zCVec3(half, half, 0.0f));
  for (zSVertex& v : buffer.m_oTriMesh.m_aVertices) v.m_oColor = color;
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
  ASSERT_TRUE(module.CreateMeshBuffer(&buffer));
}

zSParticle Particle(zCVec3 position, zCColor color, zFloat half) {
  zSParticle p;
  p.m_v3Position = position;
  p.m_cColor = color;
  p.m_v2Size = zCVec2(half, half);
  p.m_fLife = 1.0f;
  return p;
}

// The pixel under a point of the view in normalised device coordinates.
std::array<int, 4> PixelAt(zFloat x, zFloat y) {
  return zTestGlRgba(int((x + 1.0f) * 0.5f * kWidth), int((y + 1.0f) * 0.5f * kHeight));
}

TEST_F(zGlObjects, AnObjectWithAShaderDrawsThroughTheVariantOfItsKeyWithTheSetsInTheirOrder) {
  zCMaterial* material = Material();
  // The Cg shader's name leads to its GLSL pair.
  material->SetShaderRef(zCResourceRef("SH"_zl, "o.cg.px"_zl, zCShader::GetStaticMetaClass()));
  ASSERT_NE(zShaderOf(material->m_oShader.GetHandle()), nullptr);
  // The material's own set comes after the view's: its fFogNear wins while the view asks for it.
  material->m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fFogNear"_zl))->Set(1.0f);
  material->m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fLevel"_zl))->Set(1.0f);
  zCMeshBuffer buffer;
  MakeSquareBuffer(m_module, buffer, 0.25f, zCColor(0.0f, 0.0f, 1.0f, 1.0f));

  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pMaterial = material;
  // The square covers 0.25 on each side of x = 0.5, so the centre of the view stays black only if
  // the world matrix is applied.
  item.m_mWorld = Translation(0.5f);
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  view.m_oDrawContext.m_bFog = 1;
  view.m_oDrawContext.m_fFogNear = 0.5f;

  // When the view asks for material parameters, the material's fFogNear of 1.0 replaces the view's
  // 0.5 and red is 255. When it does not, the view's value stays and 0.5 x 255 rounds to 128.
  // Green is 255 both times, so fLevel reaches the shader in either case.
  struct Case {
    zUInt8 materialParams;
    int red;
  } cases[] = {{1, 255}, {0, 128}};
  for (const Case& c : cases) {
    view.m_oDrawContext.m_bMaterialParams = c.materialParams;
    ResetMatricesAndStates();
    FillBlack();
    // The state links the three calls: BeginObject picks the variant and records it with its key,
    // DrawItem uses it and EndObject clears it. Each object needs its own fresh state and the
    // calls must come in this order.
    zSRenderObjectState state;
    m_module.BeginObject(material, item, &view, state);
    ASSERT_NE(state.m_pVariant, nullptr);
    EXPECT_NE(m_module.m_uCurrentProgram, 0u);
    const zSShaderVariantKey& key = state.m_pVariant->m_oKey;
    EXPECT_EQ(key.GetBits(), state.m_uVariantKey);
    EXPECT_TRUE(key.HasBit(11)) << "fog";
    EXPECT_EQ(key.GetLightCount(), 6u) << "no light list";
    m_module.DrawItem(item, &view, state);
    m_module.EndObject(material, item, state);
    EXPECT_EQ(state.m_pVariant, nullptr) << "no variant stays marked bound";
    EXPECT_EQ(m_module.m_uCurrentProgram, 0u);
    const std::array<int, 4> moved = PixelAt(0.5f, 0.0f);
    EXPECT_NEAR(moved[0], c.red, 1) << "material parameters " << int(c.materialParams);
    EXPECT_EQ(moved[1], 255);
    EXPECT_EQ(PixelAt(0.0f, 0.0f), (std::array<int, 4>{0, 0, 0, 255})) << "the world matrix moved it";
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // Without a shader the world matrix is pushed for the fixed-function drawing and popped after.
  material->SetShaderRef(zCResourceRef());
  ResetMatricesAndStates();
  FillBlack();
  zSRenderObjectState state;
  m_module.BeginObject(material, item, &view, state);
  EXPECT_EQ(state.m_pVariant, nullptr);
  m_module.DrawItem(item, &view, state);
  m_module.EndObject(material, item, state);
  EXPECT_EQ(PixelAt(0.5f, 0.0f), (std::array<int, 4>{0, 0, 255, 255})) << "vertex colours, moved";
  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_EQ(std::memcmp(modelView, zCMatrix4::Identity.value, sizeof(modelView)), 0);
  m_module.ReleaseMeshBuffer(&buffer);
}

TEST_F(zGlObjects, AnItemsOverrideAppliesItsPixelSetThenItsVertexSetAfterTheMaterialsWhileTheViewAsksForIt) {
  zCMaterial* material = Material();
  material->SetShaderRef(zCResourceRef("SH"_zl, "o.cg.px"_zl, zCShader::GetStaticMetaClass()));
  material->m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fLevel"_zl))->Set(1.0f);
  zCMeshBuffer buffer;
  MakeSquareBuffer(m_module, buffer, 0.25f, zCColor(0.0f, 0.0f, 1.0f, 1.0f));
  // Both sets name fLevel: the vertex set comes last and wins over the pixel set and the material.
  zCMaterialOverride materialOverride;
  materialOverride.m_oPxParams.AddFloatParam(zMakeShaderParamName("fLevel"_zl))->Set(0.0f);
  materialOverride.m_oVxParams.AddFloatParam(zMakeShaderParamName("fLevel"_zl))->Set(0.5f);

  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pMaterial = material;
  item.m_pMaterialOverride = &materialOverride;
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);

  // The cases build on each other: the second clears the vertex set, and it stays cleared for the
  // third. Green goes from 0.5 (128) with both sets, to the pixel set's 0, to the material's own
  // 1.0 (255) once the view stops asking for overrides.
  struct Case {
    const char* what;
    zUInt8 overrideParams;
    bool vertexSet;
    int green;
  } cases[] = {{"both sets", 1, true, 128}, {"pixel set only", 1, false, 0}, {"view without overrides", 0, false, 255}};
  for (const Case& c : cases) {
    if (!c.vertexSet) materialOverride.m_oVxParams.Clear();
    view.m_oDrawContext.m_bOverrideParams = c.overrideParams;
    ResetMatricesAndStates();
    FillBlack();
    zSRenderObjectState state;
    m_module.BeginObject(material, item, &view, state);
    ASSERT_NE(state.m_pVariant, nullptr);
    m_module.DrawItem(item, &view, state);
    m_module.EndObject(material, item, state);
    EXPECT_NEAR(PixelAt(0.0f, 0.0f)[1], c.green, 1) << c.what;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  m_module.ReleaseMeshBuffer(&buffer);
}

TEST_F(zGlObjects, AVariantThatDoesNotCompileTellsItsFileAndDrawsWithoutPrograms) {
  zCMaterial* material = Material();
  material->SetShaderRef(zCResourceRef("SH"_zl, "bad.cg.px"_zl, zCShader::GetStaticMetaClass()));
  zCMeshBuffer buffer;
  MakeSquareBuffer(m_module, buffer, 0.25f, zCColor(0.0f, 0.0f, 1.0f, 1.0f));
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pMaterial = material;
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  ResetMatricesAndStates();
  FillBlack();
  zSRenderObjectState state;
  ::testing::internal::CaptureStderr();
  m_module.BeginObject(material, item, &view, state);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("bad.gl.px"), std::string::npos) << log;
  // The variant still exists and stays in the state, but it has no program. Drawing must therefore
  // look at the program and not just at the variant before it chooses the shader path.
  ASSERT_NE(state.m_pVariant, nullptr);
  EXPECT_EQ(state.m_pVariant->m_pGlProgram, nullptr);
  EXPECT_EQ(m_module.m_uCurrentProgram, 0u);
  m_module.DrawItem(item, &view, state);
  m_module.EndObject(material, item, state);
  // Immediate triangles in their vertex colour, lit plainly: this flat box's normals give the light
  // nothing to turn to, so the ambient part alone shows.
  const std::array<int, 4> drawn = PixelAt(0.0f, 0.0f);
  EXPECT_EQ(drawn[0], 0);
  EXPECT_EQ(drawn[1], 0);
  EXPECT_GT(drawn[2], 100);
  EXPECT_EQ(drawn[3], 255);
  m_module.ReleaseMeshBuffer(&buffer);
}

TEST_F(zGlObjects, ThePassContextsLightFactorScalesWhatTheLitSampleShaderShows) {
  // The lit sample's GLSL pair beside a Cg shader of the same name.
  const std::filesystem::path samples = std::filesystem::path(ZTEST_SOURCE_DIR) / "src/engine/glrender/shaders";
  for (const char* file : {"lit.gl.vx", "lit.gl.px"})
    std::filesystem::copy_file(samples / file, m_folder.m_oPath / "SH" / file);
  // These files are added after SetUp has scanned the archive folders, so the shader lookup has to
  // find files that were not there at the scan. The assertion below makes that plain if it fails.
  m_folder.Write("SH/lit.cg.px", "// the Cg program\n");
  zCMaterial* material = Material();
  material->SetShaderRef(zCResourceRef("SH"_zl, "lit.cg.px"_zl, zCShader::GetStaticMetaClass()));
  ASSERT_NE(zShaderOf(material->m_oShader.GetHandle()), nullptr);
  zCMeshBuffer buffer;
  MakeLitSquare(buffer);
  ASSERT_TRUE(m_module.CreateMeshBuffer(&buffer));

  // One white directional light straight onto the square: its brightness is the diffuse intensity.
  zSRenderLight sun;
  sun.m_uKind = zRENDER_LIGHT_DIRECTIONAL;
  // The light shines along -Z, straight against the square's normal, so the cosine is 1 and the
  // shown level is the intensity times the factor: 0.8 x 255 = 204, half of that is 102, and a
  // factor of 0 gives black with no light left over.
  sun.m_v3Direction = zCVec3(0.0f, 0.0f, -1.0f);
  sun.m_fDiffuseIntensity = 0.8f;
  zSRenderLightLists lights;
  ASSERT_NE(zAddDirectionalLight(sun, lights), nullptr);
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pMaterial = material;
  item.m_pLights = &lights;
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  // The render pass takes no module as an argument and so relies on the global one. This check
  // makes sure that it is the module under test.
  ASSERT_EQ(zGetRenderModule(), &m_module);

  struct Case {
    zFloat factor;
    int level;
  } cases[] = {{1.0f, 204}, {0.5f, 102}, {0.0f, 0}};
  for (const Case& c : cases) {
    zCBucketRenderPass pass(nullptr, "lit"_zl, zALPHA_OPAQUE_BIT);
    pass.AddItem(item, nullptr);
    zSRenderContext context;
    // Creating the context fills in its fields, so the light factor is set after this call and
    // before the pass is rendered.
    zCreateRenderContext(context, &view, zCMatrix4::Identity, zCMatrix4::Identity, 0, 0);
    context.m_fLightFactor = c.factor;
    ResetMatricesAndStates();
    FillBlack();
    pass.Render(context);
    EXPECT_EQ(context.m_uItemsDrawn, 1u);
    const std::array<int, 4> centre = PixelAt(0.0f, 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], c.level, 2) << "factor " << c.factor << ", channel " << k;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  m_module.ReleaseMeshBuffer(&buffer);
}

TEST_F(zGlModule, BlendedParticlesAreDrawnFarthestFirstAndAdditiveOnesInTankOrder) {
  zCParticleTank tank;
  // Nearest first in the tank.
  tank.m_aParticles.Append(Particle(zCVec3(0.0f, 0.0f, -0.2f), zCColor(1.0f, 0.0f, 0.0f, 1.0f), 0.5f));
  tank.m_aParticles.Append(Particle(zCVec3(0.1f, 0.0f, -0.5f), zCColor(0.0f, 1.0f, 0.0f, 1.0f), 0.5f));
  tank.m_aParticles.Append(Particle(zCVec3(-0.1f, 0.0f, -0.8f), zCColor(0.0f, 0.0f, 1.0f, 1.0f), 0.5f));
  // The count is kept by hand because the records are appended directly and not emitted by the
  // tank.
  tank.m_uLivingParticles = 3;
  zCMaterial* material = Material();
  zSRenderItem item;
  tank.FillRenderItem(item);
  item.m_pMaterial = material;
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  // The three quads overlap at the centre and nothing hides one behind another, so the pixel shows
  // whichever was drawn last. Only the blended case is sorted: blue at -0.8 goes first and red at
  // -0.2 last. No material is begun here, so no blending mixes the colours, not even in the
  // additive case.
  struct Case {
    zUInt32 alphaMode;
    std::array<int, 4> top;
  } cases[] = {
      {zMATERIAL_ALPHA_BLEND, {255, 0, 0, 255}},      // the nearest last
      {zMATERIAL_ALPHA_ADDITIVE, {0, 0, 255, 255}},   // the last of the tank last
      {zMATERIAL_ALPHA_OPAQUE, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    material->m_eAlphaMode = c.alphaMode;
    ResetMatricesAndStates();
    FillBlack();
    zSRenderObjectState state;
    m_module.DrawItem(item, &view, state);
    EXPECT_EQ(PixelAt(0.0f, 0.0f), c.top) << c.alphaMode;
  }
  // Sorting must not move the tank's records, so the first one still has to be the nearest.
  EXPECT_EQ(tank.m_aParticles[0].m_v3Position.m_fZ, -0.2f) << "the tank keeps its order";
}

TEST_F(zGlModule, ADeadRecordIsDrawnOnlyInCompactModeAmongTheLivingCount) {
  zCParticleTank tank;
  tank.m_aParticles.Append(Particle(zCVec3(-0.5f, 0.0f, 0.0f), zCColor(1.0f, 0.0f, 0.0f, 1.0f), 0.25f));
  zSParticle dead = Particle(zCVec3(0.5f, 0.0f, 0.0f), zCColor(0.0f, 1.0f, 0.0f, 1.0f), 0.25f);
  dead.m_fLife = 0.0f;
  tank.m_aParticles.Append(dead);
  tank.m_uLivingParticles = 2;  // stale in scattered mode; the count of the first records in compact mode
  zSRenderItem item;
  zSRenderViewContext view;
  view.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  // In mode 0 each record's life decides, so the dead one on the right stays black. In mode 1 the
  // first two records are drawn by count alone, and the same dead record shows in green.
  struct Case {
    zInt32 memory;
    std::array<int, 4> right;
  } cases[] = {{0, {0, 0, 0, 255}}, {1, {0, 255, 0, 255}}};
  for (const Case& c : cases) {
    tank.m_eMemoryMgmt = c.memory;
    ResetMatricesAndStates();
    FillBlack();
    tank.FillRenderItem(item);
    m_module.DrawParticles(item, view);
    EXPECT_EQ(PixelAt(-0.5f, 0.0f), (std::array<int, 4>{255, 0, 0, 255})) << c.memory;
    EXPECT_EQ(PixelAt(0.5f, 0.0f), c.right) << c.memory;
  }
}

TEST_F(zGlModule, ParticleQuadsFollowTheirOrientationPivotRotationAndMirroredFrame) {
  // Red on the left half of the texture, green on the right.
  zCTexture texture;
  const zUInt8 rgba[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  texture.m_u2Dimensions.Set(2, 1);
  std::memcpy(texture.LockPixels(), rgba, sizeof(rgba));
  texture.m_eFilterModeMin = 3;
  texture.m_eFilterModeMag = 3;
  BuildTexture(m_module, texture, zTEXTURE_RGBA8, 2, 1, zTEXTURE_NO_MIPMAPS);

  const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
  struct Probe {
    zFloat x, y;
    std::array<int, 4> colour;
  };
  // The shapes are lambdas without captures, which convert to plain function pointers, so each can
  // change only the particle it is handed. The probes look just inside both halves of the quad and
  // once outside it, which catches wrong size and place as well as wrong direction.
  struct Case {
    const char* what;
    void (*shape)(zSParticle&);
    Probe probes[3];
  } cases[] = {
      {"facing the camera", [](zSParticle&) {}, {{-0.25f, 0.0f, red}, {0.25f, 0.0f, green}, {0.75f, 0.0f, black}}},
      {"mirrored frame", [](zSParticle& p) { p.m_fUvSlide = -1.0f; },
       {{-0.25f, 0.0f, green}, {0.25f, 0.0f, red}, {0.75f, 0.0f, black}}},
      {"explicit axes: the second is the width, the first the height",
       [](zSParticle& p) {
         p.m_eOrient = 2;
         p.m_v3Axis2 = zCVec3(0.25f, 0.0f, 0.0f);
         p.m_v3Axis1 = zCVec3(0.0f, 0.75f, 0.0f);
       },
       {{-0.1f, 0.6f, green}, {0.1f, 0.6f, red}, {0.4f, 0.0f, black}}},
      {"along an axis, turned to the camera: the axis is the width, the height stays in view",
       [](zSParticle& p) {
         p.m_eOrient = 1;
         p.m_v3Axis2 = zCVec3(1.0f, 0.0f, 0.0f);
       },
       {{-0.25f, 0.25f, green}, {0.25f, -0.25f, red}, {0.75f, 0.0f, black}}},
      {"pivot", [](zSParticle& p) { p.m_v2Extra = zCVec2(0.5f, 0.0f); },
       {{-0.75f, 0.0f, red}, {-0.25f, 0.0f, green}, {0.25f, 0.0f, black}}},
      {"quarter turn: the halves lie above each other", [](zSParticle& p) { p.m_fRotation = 1.5707964f; },
       {{0.0f, 0.25f, red}, {0.0f, -0.25f, green}, {0.75f, 0.0f, black}}},
  };
  zCParticleTank tank;
  zSRenderItem item;
  zSRenderViewContext view;
  view.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  for (const Case& c : cases) {
    zSParticle p = Particle(zCVec3(0.0f, 0.0f, 0.0f), zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.5f);
    // The slide is set before the shape function runs, so each case starts from the unmirrored
    // frame and the mirrored case can override it.
    p.m_fUvSlide = 1.0f;
    c.shape(p);
    // The tank is emptied each round so that just one particle is drawn, and the item is filled
    // again because the tank's contents have changed.
    tank.m_aParticles.Clear();
    tank.m_aParticles.Append(p);
    ResetMatricesAndStates();
    FillBlack();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
    tank.FillRenderItem(item);
    m_module.DrawParticles(item, view);
    glDisable(GL_TEXTURE_2D);
    for (const Probe& probe : c.probes) EXPECT_EQ(PixelAt(probe.x, probe.y), probe.colour) << c.what << " at " << probe.x << ", " << probe.y;
  }
  m_module.ReleaseTexture(&texture);
}

TEST_F(zGlModule, ATanksObjectIsMadeOnceAndReleasedWithItsBuffers) {
  zCParticleTank tank;
  EXPECT_TRUE(m_module.CreateParticleTank(&tank));
  zSGlParticleBufferObject* object = tank.m_pGlObject;
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->m_oVertices.m_iName, -1) << "no GL buffer before the first upload";
  EXPECT_TRUE(m_module.CreateParticleTank(&tank));
  EXPECT_EQ(tank.m_pGlObject, object);
  // SizeElements makes room for four elements and returns where they start, and Upload then sends
  // those 4 x 52 = 208 bytes and creates the GL buffer. The name is copied next, because the
  // object is gone after the release.
  object->m_oVertices.Upload(object->m_oVertices.SizeElements(4), 4 * 52);
  const GLuint name = GLuint(object->m_oVertices.m_iName);
  EXPECT_EQ(glIsBuffer(name), GL_TRUE);
  EXPECT_TRUE(m_module.ReleaseParticleTank(&tank));
  EXPECT_EQ(tank.m_pGlObject, nullptr);
  EXPECT_EQ(glIsBuffer(name), GL_FALSE);
}

// A square of two triangles in white, over x from left to left + 1 and y from -0.5 to 0.5.
zSTriangleMesh WhiteSquare(zFloat left) {
  // With left = -1 the square fills the left half of the view and with left = 0 the right half, so
  // two of them sit side by side without overlap. Vertically it covers the middle half. White
  // vertices let a modulated texture show its own colour.
  zSTriangleMesh mesh;
  const zFloat corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& c : corners) {
    zSVertex v;
    v.m_v3Position = zCVec3(left + c[0], c[1] - 0.5f, 0.0f);
    v.m_v2TexCoord = zCVec2(c[0], c[1]);
    v.m_oColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    mesh.m_aVertices.Append(v);
  }
  mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
  mesh.m_aTriangles.Append(zSTriangle{0, 2, 3});
  return mesh;
}

// The binding of one draw must not reach the next: a mesh whose material failed to load (no
// shader, no texture) once wore the texture of the mesh drawn before it.
TEST_F(zGlModule, EachDrawStartsFromItsMaterialsOwnTextureAndAFailedMaterialDrawsWhite) {
  ResetMatricesAndStates();
  FillBlack();
  zCResourceHandle red;
  zCreateTexture(red, zCUInt2(2, 2), 1);
  ASSERT_TRUE(zTextureOf(red)->HasDeviceObject());
  const zUInt8 pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  glBindTexture(GL_TEXTURE_2D, GLuint(zTextureOf(red)->m_uGlTexture));
  // The pixels are written straight into level 0 of the texture's GL object, past the module. Each
  // of the two texels across spreads over 16 pixels when drawn, so the texture is magnified and
  // smaller levels play no part.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels);

  zCMaterial* textured = Material();
  textured->m_ahTextures[zMATERIAL_SLOT_DIFFUSE] = red.Peek();
  zCResourceHandle failedHandle;
  zGetMaterial(failedHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zCMaterial* failed = zMaterialOf(failedHandle);
  failed->MakeDefault();
  ASSERT_TRUE(failed->m_oShader.IsNull());

  // Texturing is switched on for both draws, so the second square can come out white only if the
  // module replaces the red texture that the first one left bound.
  zSRenderStates states;
  states.m_bTexture2d = 1;
  m_module.ApplyRenderStates(states);
  for (const auto& [material, left] : {std::pair<zCMaterial*, zFloat>{textured, -1.0f}, {failed, 0.0f}}) {
    m_module.BeginMaterial(material);
    m_module.DrawTriangleMesh(WhiteSquare(left), true, 1.0f, nullptr, nullptr, nullptr);
    m_module.EndMaterial(material);
  }
  EXPECT_EQ(zTestGlRgba(kWidth / 4, kHeight / 2), (std::array<int, 4>{255, 0, 0, 255})) << "the first wears its texture";
  EXPECT_EQ(zTestGlRgba(3 * kWidth / 4, kHeight / 2), (std::array<int, 4>{255, 255, 255, 255}))
      << "the failed material draws white";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The material lives on in the fixture's handle, so its slot gives up the texture here, before
  // the local handle that also holds it goes.
  textured->m_ahTextures[zMATERIAL_SLOT_DIFFUSE].Release();
}

// The two shaders the model importer gives its materials: they link, and only the one that draws
// the diffuse texture asks for it.
TEST_F(zGlModule, TheImportedMaterialShadersLinkWithTheirUniforms) {
  const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
  // The flag is checked in both directions: a textured shader must keep Texture0 after linking,
  // and the untextured one must not declare it, since it would then ask for a texture that its
  // materials do not supply.
  struct Case {
    const char* name;
    bool textured;
  };
  for (const Case& c : {Case{"cavernshapes", true}, Case{"u_DiffuseVxColor", false}}) {
    const std::string vx = folder + c.name + ".gl.vx", px = folder + c.name + ".gl.px";
    zCShaderVariant variant;
    ASSERT_TRUE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())))
        << c.name;
    m_module.BindShaderVariant(&variant);
    EXPECT_NE(variant.m_pGlProgram->m_uProgram, 0u) << c.name;
    EXPECT_TRUE(Declares(variant, "modelViewProj")) << c.name;
    EXPECT_EQ(Declares(variant, "Texture0"), c.textured) << c.name;
    m_module.ReleaseShaderVariant(&variant);
  }
}

}  // namespace
