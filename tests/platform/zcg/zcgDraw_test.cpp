/*
 * Draws through zcg programs into a 64 by 64 window and checks the resulting pixels, so compiling,
 * loading, binding and parameter upload are tested together. A test calls Use for each stage it
 * needs, sets parameters by name, draws immediate-mode geometry and reads pixels back. The fixture
 * owns the window, the programs and the latest texture. Programs stay enabled until another
 * replaces them or their profile is disabled, so each stage left alone falls to fixed function.
 */
#include "platform/zcg/zcgApi.h"
#include "platform/window/zwinWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSize = 64;

std::array<int, 4> ReadRgba(int x, int y) {
  unsigned char rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Compares red, green and blue within two steps of rounding; alpha is not checked.
void ExpectNear(const std::array<int, 4>& got, int r, int g, int b, const char* what) {
  EXPECT_LE(std::abs(got[0] - r), 2) << what << ": red " << got[0] << " not " << r;
  EXPECT_LE(std::abs(got[1] - g), 2) << what << ": green " << got[1] << " not " << g;
  EXPECT_LE(std::abs(got[2] - b), 2) << what << ": blue " << got[2] << " not " << b;
}

// A quad over the whole viewport in identity matrices with texture coordinates (0, 0) to (1, 1).
void DrawViewportQuad() {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(-1.0f, -1.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(1.0f, -1.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(1.0f, 1.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
}

// A small square around the origin.
void DrawSmallSquare() {
  // Reaches 0.1 * 32 = 3.2 pixels to each side of its centre, so it covers the middle pixel unless
  // a matrix moves it.
  glBegin(GL_QUADS);
  glVertex2f(-0.1f, -0.1f);
  glVertex2f(0.1f, -0.1f);
  glVertex2f(0.1f, 0.1f);
  glVertex2f(-0.1f, 0.1f);
  glEnd();
}

// The engine's translation: row vectors, the offset in floats 12 to 14.
std::array<float, 16> Translation(float x, float y) {
  // Read by rows, the offset forms the last row; read by columns, the same 16 floats put it in the
  // last column.
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
}

}  // namespace

// Opens a fresh window for each test, with identity matrices and a black back buffer. The window
// comes before the zcg context because the GL calls that follow need a current GL context.
class zcgDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.Create("zcg test", kSize, kSize)) << zwin::LastError();
    m_context = zcg::CreateContext();
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    // Both stages are switched off before their programs are destroyed. The window is a member, so
    // its context is still there for this cleanup.
    zcg::GLDisableProfile(zcg::CG_PROFILE_GLSLV);
    zcg::GLDisableProfile(zcg::CG_PROFILE_GLSLF);
    for (zcg::Program p : m_programs) zcg::DestroyProgram(p);
    if (m_texture) glDeleteTextures(1, &m_texture);
  }
  // Compiled, loaded, bound and enabled.
  zcg::Program Use(const char* text, bool vertex) {
    const zcg::Profile profile = vertex ? zcg::CG_PROFILE_GLSLV : zcg::CG_PROFILE_GLSLF;
    const zcg::Program p = zcg::CreateProgram(m_context, zcg::CG_SOURCE, text, profile, vertex ? "main_v" : "main_f", nullptr);
    // A function that returns a value can't use ASSERT macros, so a failed compile is recorded
    // here and reported to the caller as 0.
    EXPECT_NE(p, 0u) << zcg::GetLastListing(m_context);
    if (!p) return 0;
    // Recorded before loading, so TearDown destroys the program even if the load fails.
    m_programs.push_back(p);
    EXPECT_TRUE(zcg::GLLoadProgram(p)) << zcg::GetLastListing(m_context) << zcg::GetProgramTranslation(p);
    zcg::GLBindProgram(p);
    zcg::GLEnableProfile(profile);
    return p;
  }
  // Makes a one-texel texture whose colour is the same at every coordinate. m_texture remembers
  // only the latest one, so a test that makes two must delete the first itself.
  GLuint Texture(unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char texel[4] = {r, g, b, 255};
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // Left unbound, so a program can see the texture only through its sampler parameter.
    glBindTexture(GL_TEXTURE_2D, 0);
    return m_texture;
  }

  zwin::Window m_window;
  zcg::Context m_context = 0;
  std::vector<zcg::Program> m_programs;
  // 0 means no texture was made, and TearDown then deletes nothing.
  GLuint m_texture = 0;
};

TEST_F(zcgDraw, AFragmentProgramSamplesItsTextureTimesAUniformArrayElement) {
  const zcg::Program program = Use(
      "uniform float4 PixelParams[3];\nuniform sampler2D FxTexture0;\n"
      "float4 main_f(float2 uv : TEXCOORD0) : COLOR { return tex2D(FxTexture0, uv) * PixelParams[1]; }\n",
      false);
  ASSERT_NE(program, 0u);
  // Only element 1 is non-zero, so reading a wrong element would give black. The texel (200, 100,
  // 240) times (0.5, 1, 0.25) gives (100, 100, 60).
  const float params[12] = {0, 0, 0, 0, 0.5f, 1.0f, 0.25f, 1.0f, 0, 0, 0, 0};
  zcg::GLSetParameterArray4f(zcg::GetNamedParameter(program, "PixelParams"), 0, 3, params);
  const zcg::Parameter sampler = zcg::GetNamedParameter(program, "FxTexture0");
  zcg::GLSetTextureParameter(sampler, Texture(200, 100, 240));
  zcg::GLEnableTextureParameter(sampler);
  DrawViewportQuad();
  ExpectNear(ReadRgba(kSize / 2, kSize / 2), 100, 100, 60, "texel times PixelParams[1]");
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(zcgDraw, ImmediateTextureCoordinatesReachTheVertexProgramAndTheFragmentProgram) {
  Use("void main_v(float4 position : POSITION, float4 uv : TEXCOORD0, out float4 oPos : POSITION,"
      " out float4 oUv : TEXCOORD0) { oPos = position; oUv = uv; }\n",
      true);
  Use("float4 main_f(float2 uv : TEXCOORD0) : COLOR { return float4(uv, 0, 1); }\n", false);
  DrawViewportQuad();
  // The last two points mirror each other, so swapped u and v would show up.
  for (const auto& p : {std::array<int, 2>{8, 8}, std::array<int, 2>{56, 24}, std::array<int, 2>{24, 56}}) {
    // Coordinates are interpolated at pixel centres: for x = 8, 8.5 / 64 * 255 is 33.9, which
    // rounds to 34.
    const int u = int((p[0] + 0.5f) / kSize * 255.0f + 0.5f), v = int((p[1] + 0.5f) / kSize * 255.0f + 0.5f);
    ExpectNear(ReadRgba(p[0], p[1]), u, v, 0, "u and v as colour");
  }
}

TEST_F(zcgDraw, AVertexProgramAloneLeavesTheColourToFixedFunction) {
  Use("void main_v(float4 position : POSITION, float4 color : COLOR0, out float4 oPos : POSITION,"
      " out float4 oColor : COLOR0) { oPos = position; oColor = color; }\n",
      true);
  // This program would paint magenta. It is bound and then disabled, so any magenta in the result
  // would mean it still runs.
  Use("float4 main_f() : COLOR { return float4(1, 0, 1, 1); }\n", false);
  zcg::GLDisableProfile(zcg::CG_PROFILE_GLSLF);
  EXPECT_EQ(zcg::GLGetActiveProgram(zcg::CG_PROFILE_GLSLF), 0u);
  glColor4f(0.0f, 1.0f, 0.5f, 1.0f);
  DrawViewportQuad();
  ExpectNear(ReadRgba(kSize / 2, kSize / 2), 0, 255, 128, "glColor through the vertex program");
  // With both stages disabled everything is fixed function again.
  zcg::GLDisableProfile(zcg::CG_PROFILE_GLSLV);
  // Starts at -1 so that a query without an answer can't pass for the expected 0.
  GLint pipeline = -1;
  glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
  EXPECT_EQ(pipeline, 0);
}

// A column-major upload feeds mul(M, v); a row-major one feeds mul(v, M). The engine's translation
// read either way must move the square to the same place.
TEST_F(zcgDraw, MatricesUploadedByColumnAndByRowTransformAsCgDoes) {
  // Pairs a vertex program with the upload order its multiplication expects. Colour comes from the
  // vertex program, as no fragment program is in use.
  struct Case {
    const char* text;
    bool rows;
  } cases[] = {
      {"uniform float4x4 M;\nvoid main_v(float4 position : POSITION, out float4 oPos : POSITION,"
       " out float4 oColor : COLOR0) { oPos = mul(M, position); oColor = float4(1, 0, 0, 1); }\n",
       false},
      {"uniform float4x4 boneMatrix[2];\nvoid main_v(float4 position : POSITION, out float4 oPos : POSITION,"
       " out float4 oColor : COLOR0) { oPos = mul(position, boneMatrix[1]); oColor = float4(1, 0, 0, 1); }\n",
       true},
  };
  const std::array<float, 16> identity = Translation(0.0f, 0.0f);
  const std::array<float, 16> moved = Translation(0.5f, -0.5f);
  for (const Case& c : cases) {
    // Both cases aim at the same pixel, so the first square has to be wiped or it would satisfy
    // the second check.
    glClear(GL_COLOR_BUFFER_BIT);
    const zcg::Program program = Use(c.text, true);
    ASSERT_NE(program, 0u);
    if (c.rows) {
      float both[32];
      // The identity fills element 0 and the translation element 1, from float 16 on. The program
      // reads element 1, so a wrong offset would leave the square in the centre.
      for (int i = 0; i < 16; ++i) both[i] = identity[size_t(i)], both[16 + i] = moved[size_t(i)];
      zcg::GLSetMatrixParameterArrayfr(zcg::GetNamedParameter(program, "boneMatrix"), 0, 2, both);
    } else {
      zcg::GLSetMatrixParameterfc(zcg::GetNamedParameter(program, "M"), moved.data());
    }
    DrawSmallSquare();
    // NDC (0.5, -0.5) is pixel (48, 16).
    ExpectNear(ReadRgba(48, 16), 255, 0, 0, c.rows ? "row-major bone" : "column-major matrix");
    // The square is only about six pixels wide, so once moved it no longer touches the centre.
    ExpectNear(ReadRgba(kSize / 2, kSize / 2), 0, 0, 0, "the square left the centre");
  }
}

TEST_F(zcgDraw, EverySamplerOfAProgramHasAUnitOfItsOwn) {
  const zcg::Program program = Use(
      "uniform sampler2D A;\nuniform sampler2D B;\n"
      "float4 main_f(float2 uv : TEXCOORD0) : COLOR { return tex2D(A, uv) + tex2D(B, uv); }\n",
      false);
  ASSERT_NE(program, 0u);
  // Both made first: making a texture binds it on the active unit.
  GLuint red = Texture(255, 0, 0);
  // Texture now remembers blue, which TearDown deletes; red is kept in its own variable and
  // deleted at the end of the test.
  const GLuint blue = Texture(0, 0, 255);
  const zcg::Parameter a = zcg::GetNamedParameter(program, "A");
  zcg::GLSetTextureParameter(a, red);
  zcg::GLEnableTextureParameter(a);
  const zcg::Parameter b = zcg::GetNamedParameter(program, "B");
  zcg::GLSetTextureParameter(b, blue);
  zcg::GLEnableTextureParameter(b);
  DrawViewportQuad();
  // On one shared unit both samplers would read the texture enabled last.
  ExpectNear(ReadRgba(kSize / 2, kSize / 2), 255, 0, 255, "red through A plus blue through B");
  glDeleteTextures(1, &red);
}
