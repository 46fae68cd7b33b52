/*
 * Runs zCGlRenderModule against a real OpenGL context and checks its effects by asking GL for its
 * state, by reading pixels back and by looking at the state cache. The fixture lets the engine
 * open a small window, which starts the module, and makes that window's context current for the GL
 * calls that follow. Later tests draw through the 2D mode, through the UI desktop and through a
 * small shader program built by hand. GL state and the cache must agree, so tests that switch on
 * the alpha or scissor test directly record it in the cache as well.
 */
#include "engine/render/glengine/zGlRenderModule.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/render/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// SetUp calls this first, because the window, the module and the materials are created after it
// and their types are announced here.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
  };
  zBuildTestRegistry(kRows);
}

// The two sizes differ so that a swap of width and height shows up in the viewport checks.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// GL counts rows from the bottom, so y = 0 is the lowest row and kHeight - 1 the top one. The
// bytes are widened to int, which makes a failed comparison print numbers.
std::array<int, 4> ReadPixel(int x, int y) {
  unsigned char rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::array<GLint, 4> Viewport() {
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

// The clear does not depend on the viewport. It is set for the drawing that follows, which would
// otherwise inherit whatever an earlier call left.
void FillBlack() {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// A red quad over pixel space (0, 0) to (10, 10), wound so that it faces the viewer once y points
// down: the 2D material culls back faces as every new material does.
void DrawRedQuad() {
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  // On screen the corners run top left, bottom left, bottom right, top right. That is
  // counter-clockwise, which GL takes as the front by default.
  glVertex2f(0.0f, 0.0f);
  glVertex2f(0.0f, 10.0f);
  glVertex2f(10.0f, 10.0f);
  glVertex2f(10.0f, 0.0f);
  glEnd();
}

// The UI window manager stand-in: its desktop is the red quad.
class zCQuadDesktop : public zIUIDesktop {
 public:
  // The window itself serves as the desktop handle, as RenderDesktop looks at neither of its
  // arguments.
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override { DrawRedQuad(); }
};

// The engine opens a main window and starts the module with it, as the program does.
class zGlModule : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    zResetRenderSettings();
    // The module and the desktop must be attached before CreateMainWindow, since opening the
    // window is what starts the module.
    m_engine.m_apModules.Append(&m_module);
    m_engine.m_pUIDesktop = &m_desktop;
    m_engine.m_oMainWindowRequest.m_iWidth = kWidth;
    m_engine.m_oMainWindowRequest.m_iHeight = kHeight;
    m_engine.m_oMainWindowRequest.m_bResizable = 0;
    m_engine.CreateMainWindow();
    // A failed assertion here ends SetUp, skips the test body and still runs TearDown, so the next
    // line never uses a null window.
    ASSERT_NE(m_engine.GetMainGlWindow(), nullptr);
    m_engine.GetMainGlWindow()->MakeCurrent();
  }
  void TearDown() override {
    // The module gives up its resources and stops while the window still exists, because GL
    // objects can be deleted only while their context is there.
    m_module.ReleaseResources();
    m_module.Stop();
    while (m_engine.m_apWindows.GetCount() != 0) {
      // The pointer is taken before the entry is removed, and the list is asked for its length
      // again on each pass, so this also works when no window was opened.
      zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
      m_engine.m_apWindows.RemoveLast();
      m_engine.DestroyWindow(pWindow);
    }
    // The engine holds plain pointers to two members of this fixture, and both are taken back
    // before the fixture is destroyed.
    m_engine.m_apModules.RemoveLast();
    m_engine.m_pUIDesktop = nullptr;
    zGetTextureManager().DestroyAll();
    zGetMaterialManager().DestroyAll();
    zGetRenderTargetManager().DestroyAll();
    zResetRenderSettings();
  }
  // The fixture's handle keeps the material, and the returned pointer is just a typed view of it
  // for use within the test.
  zCMaterial* Material() {
    zGetMaterial(m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    return zMaterialOf(m_hMaterial);
  }

  // Members are destroyed in reverse order, so the engine goes before the desktop and the module
  // it was given.
  zCGlRenderModule m_module;
  zCQuadDesktop m_desktop;
  zGlEngine m_engine;
  zCResourceHandle m_hMaterial;
};

}  // namespace

TEST_F(zGlModule, StartingWithTheMainWindowReadsFramebufferSupportAndAnisotropy) {
  // SetUp resets the settings before the window opens, and the reset leaves shadows off, so the 1
  // must come from the module's start.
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
  // The module adds its own ending to the bare shader name: "glow" becomes "glow.gl.px".
  EXPECT_STREQ(name.GetText(), "glow.gl.px");
}

// Each state is checked twice, in GL and in the cache, because a cache that disagrees with GL
// would mislead later state changes.
TEST_F(zGlModule, RenderStatesReachGlAndTheCache) {
  struct Case {
    zUInt32 mode;
    bool blend;
    // The -1 of the unblended row is never compared, since the loop moves on before it reads the
    // blend factor.
    GLint destination;
  } cases[] = {{0, false, -1}, {1, true, GL_ONE_MINUS_SRC_ALPHA}, {7, true, GL_ONE}, {2, true, GL_ONE}};
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  ASSERT_NE(cache, nullptr);
  for (const Case& c : cases) {
    // The alpha test is switched on before each row, otherwise the check that blending turns it
    // off would pass without the module doing anything.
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

  // One nonzero size is enough to switch the scissor on: 0 x 5 and 5 x 0 both do. The 0 x 0 row
  // comes last, when the scissor is on, so it shows that the test is really switched off.
  struct Scissor {
    zInt32 width, height;
    bool on;
  } scissors[] = {{0, 5, true}, {5, 0, true}, {3, 4, true}, {0, 0, false}};
  for (const Scissor& s : scissors) {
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
  // A default state block has no decal flag and must remove the offset again. This also gives the
  // SetDepthBias checks below a start with the offset off.
  m_module.ApplyRenderStates(zSRenderStates());
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);

  m_module.SetDepthBias(1.5f, 2.0f);
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_TRUE);
  GLfloat factor = 0.0f;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  EXPECT_EQ(factor, 1.5f);
  // Zero for both values switches the offset off altogether instead of leaving it on without
  // effect.
  m_module.SetDepthBias(0.0f, 0.0f);
  EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
}

// The first flag of Clear selects colour and the second depth. White is passed while colour is not
// asked for, so an unwanted colour clear would turn the black pixel white.
TEST_F(zGlModule, ClearTouchesOnlyTheBuffersItIsAskedFor) {
  FillBlack();
  glDepthMask(GL_FALSE);
  zResetGlStates(*zGetCurrentGlStateCache());
  m_module.Clear(false, false, false, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
  EXPECT_EQ(ReadPixel(5, 5), (std::array<int, 4>{0, 0, 0, 255})) << "no flag: no clear";
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  // Depth writes were switched off at the start and must still be off, which shows that a call
  // without flags leaves the mask alone.
  EXPECT_EQ(mask, GL_FALSE);

  m_module.Clear(false, true, false, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  // GL applies the depth mask to clears too. With the mask still closed, the depth clear would
  // silently do nothing, so the module has to open it first.
  EXPECT_EQ(mask, GL_TRUE) << "a depth clear writes depth";
  EXPECT_EQ(ReadPixel(5, 5), (std::array<int, 4>{0, 0, 0, 255}));

  m_module.Clear(true, false, false, zCColor(0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(ReadPixel(5, 5), (std::array<int, 4>{0, 255, 0, 255}));
}

TEST_F(zGlModule, BindingNoTargetUsesTheMainViewsSize) {
  // An odd viewport and an active scissor are set first, so the expected values can come only from
  // the bind.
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

// Covers a target that has a depth texture and no colour texture. Its size of 16 x 8 differs from
// the window's 64 x 48, so the viewport shows whose size was used.
TEST_F(zGlModule, BindingATargetAttachesOnlyChangedTexturesAndTakesItsSize) {
  zCResourceHandle h;
  zCreateRenderTarget(h);
  zCRenderTarget* target = zRenderTargetOf(h);
  // The size is set between Lock and Unlock and before CreateDepthTexture, which takes no size of
  // its own.
  target->Lock();
  target->m_uWidth = 16;
  target->m_uHeight = 8;
  target->CreateDepthTexture();
  target->Unlock();
  GLuint framebuffer = 0;
  // The framebuffer object is made by hand and stored in the target, so the bind below has an
  // object to attach to.
  glGenFramebuffers(1, &framebuffer);
  target->m_uFramebuffer = framebuffer;
  zIResource* depth = target->m_hDepthTexture.Peek();
  // The use count is read before the first bind. One more afterwards means that the target now
  // holds the texture as attached, and a second bind must leave the count as it is.
  const zUInt uses = depth->GetUseCount();

  m_module.BindRenderTarget(target);
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 16, 8}));
  EXPECT_EQ(target->m_hAttachedDepth.Peek(), depth);
  EXPECT_EQ(depth->GetUseCount(), uses + 1) << "the attached texture is held";
  GLint drawBuffer = -1, readBuffer = -1;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  EXPECT_EQ(drawBuffer, GL_NONE) << "a depth-only target draws no colour";
  EXPECT_EQ(readBuffer, GL_NONE);
  m_module.BindRenderTarget(target);
  EXPECT_EQ(depth->GetUseCount(), uses + 1) << "the same texture is not attached again";

  // The window's framebuffer is bound again first, so the object being deleted is no longer in
  // use.
  m_module.BindDefaultFramebuffer();
  glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(zGlModule, TwoDModeDrawsInPixelsFromTheTopLeftAndEndRestoresBothMatrices) {
  FillBlack();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Both matrices get values other than identity, and different ones, so a lost or swapped restore
  // cannot go unnoticed.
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

  EXPECT_EQ(ReadPixel(0, kHeight - 1), (std::array<int, 4>{255, 0, 0, 255})) << "the top-left pixel";
  // The quad is 10 pixels high and starts at the top, so in a window of 48 rows it covers GL rows
  // 38 to 47. Pixel (9, 38) is its last corner, and (10, 37) lies just outside.
  EXPECT_EQ(ReadPixel(9, kHeight - 10), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(ReadPixel(10, kHeight - 11), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(ReadPixel(0, 0), (std::array<int, 4>{0, 0, 0, 255})) << "nothing at the bottom";
  GLfloat after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, after);
  EXPECT_EQ(std::memcmp(after, projection, sizeof(after)), 0);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(std::memcmp(after, modelView, sizeof(after)), 0);
}

TEST_F(zGlModule, TheWindowEnginesDesktopDrawsThroughTheModulesTwoDMode) {
  FillBlack();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  zCGlWindow* window = m_engine.GetMainGlWindow();
  // With the identity matrices set above and no 2D mode, the quad's visible part could lie only in
  // the upper right quarter of the window. A red pixel in the top left corner therefore proves
  // that the desktop was drawn in pixel space.
  zRenderUiWindowTree(m_desktop, window->GetUiRootWindow(), *window->GetGfxView());
  EXPECT_EQ(ReadPixel(0, kHeight - 1), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(ReadPixel(9, kHeight - 10), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(ReadPixel(20, kHeight - 20), (std::array<int, 4>{0, 0, 0, 255}));
}

// Goes through face culling, the alpha test and the wireframe material in turn, with BeginMaterial
// and EndMaterial always called as a pair.
TEST_F(zGlModule, MaterialsSetCullingAndTheAlphaTest) {
  zCMaterial* material = Material();
  struct Cull {
    zUInt32 mode;
    bool on;
    // The face of the first row is a filler: it is read only when culling is on.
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
    m_module.EndMaterial(material);
    // Because culling is off after each material, the next row starts from the same state.
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE) << "ending a material turns culling off";
  }

  zCResourceHandle withDevice, without;
  zCreateTexture(withDevice, zCUInt2(2, 2), 1);
  zCreateTexture(without, zCUInt2(2, 2), 0);
  // Both textures are marked binary, so the device object is the one difference between them that
  // the table depends on.
  for (zCResourceHandle* h : {&withDevice, &without}) zTextureOf(*h)->m_eAlphaMode = zTEXTURE_ALPHA_BINARY;
  ASSERT_TRUE(zTextureOf(withDevice)->HasDeviceObject());
  ASSERT_FALSE(zTextureOf(without)->HasDeviceObject());
  struct Alpha {
    zUInt32 mode;
    zCResourceHandle* diffuse;
    // A binary material turns the test on even without a texture. In texture mode the diffuse
    // texture decides, and it counts only when it has a device object. A blending material leaves
    // the test off whatever its texture says.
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
    if (a.test) {
      GLfloat reference = 0.0f;
      GLint function = 0;
      glGetFloatv(GL_ALPHA_TEST_REF, &reference);
      glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
      EXPECT_EQ(reference, 0.5f);
      // With GL_GREATER and 0.5, a pixel passes only above one half; an alpha of exactly 0.5 is
      // dropped.
      EXPECT_EQ(function, GL_GREATER);
    }
    m_module.EndMaterial(material);
  }
  // The last row leaves a texture in the slot. It is released so that the material no longer holds
  // it when the managers are emptied.
  material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE].Release();

  // The wireframe material draws lines without textures; ending it goes back to fill.
  zCMaterial* wireframe = zMaterialOf(m_module.m_hWireframeMaterial);
  m_module.BeginMaterial(wireframe);
  // GL returns two values for the polygon mode, one for front and one for back faces, so the array
  // needs room for both.
  GLint polygon[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, polygon);
  EXPECT_EQ(polygon[0], GL_LINE);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
  m_module.EndMaterial(wireframe);
  glGetIntegerv(GL_POLYGON_MODE, polygon);
  EXPECT_EQ(polygon[0], GL_FILL);
}

namespace {

// A compile error is reported without ending the test, and the shader is returned all the same.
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
  // The vertex stage passes positions on untouched, so the test can draw in clip space and needs
  // no matrices.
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
  // Deleting an attached shader merely marks it. GL frees it once the program is gone, so the
  // caller has just the program to delete.
  glDeleteShader(vx);
  glDeleteShader(px);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  EXPECT_EQ(ok, GL_TRUE);
  return program;
}

// A 1 x 1 GL texture of the colour, made by hand: the module builds no GL textures yet.
void MakeGlTexture(zCTexture& texture, const unsigned char (&rgba)[4]) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL's default minifying filter expects mipmaps. This texture has a single level and would count
  // as incomplete with it, so a filter without mipmaps is needed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The GL name is stored in the texture object, and the test that asked for it deletes it at the
  // end.
  texture.m_uGlTexture = name;
  texture.m_uLoaded = 1;
  texture.m_uWatching = 1;
}

}  // namespace

TEST_F(zGlModule, TwoSamplersOfOneProgramAreBoundToTwoUnitsThatTheirUniformsName) {
  const GLuint program = LinkTwoSamplerProgram();
  zCTexture red, green;
  MakeGlTexture(red, {255, 0, 0, 255});
  MakeGlTexture(green, {0, 255, 0, 255});
  {
    // The inner block ends before the textures are deleted. The handles and the parameter set
    // refer to textures on the stack and have to be gone before those are.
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

    glUseProgram(program);
    // The program was not built by the module, so it is made current in GL and the module is told
    // of it by hand. Uniform values go to the current program.
    m_module.m_uCurrentProgram = program;
    m_module.ApplyShaderParams(&variant, &params);
    GLint units[2] = {-1, -1};
    glGetUniformiv(program, glGetUniformLocation(program, "texA"), &units[0]);
    glGetUniformiv(program, glGetUniformLocation(program, "texB"), &units[1]);
    // The variant lists texA first and texB second, so they get units 0 and 1, although the values
    // were added the other way round.
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(units[1], 1);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0) << "the fixed-function unit is active again";

    FillBlack();
    // Depth test and culling are off so that neither can remove the quad, which spans the whole
    // window in clip space.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    // One texture coordinate serves all four corners, as GL keeps the current value until it is
    // changed.
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    // Two points near opposite corners, (5, 5) and (59, 43), are read. If both samplers had stayed
    // on unit 0, they would read the same texture, and red and green could not both be 255.
    for (const auto& probe : {std::array<int, 2>{5, 5}, std::array<int, 2>{kWidth - 5, kHeight - 5}}) {
      const std::array<int, 4> pixel = ReadPixel(probe[0], probe[1]);
      EXPECT_EQ(pixel[0], 255) << "red through texA";
      EXPECT_EQ(pixel[1], 255) << "green through texB";
      EXPECT_EQ(pixel[2], 0);
    }
    // The shader is unbound before the program and the textures it uses are deleted below.
    m_module.UnbindShader();
  }
  for (zCTexture* t : {&red, &green}) {
    GLuint name = t->m_uGlTexture;
    glDeleteTextures(1, &name);
  }
  glDeleteProgram(program);
}
