/*
 * Compiles Cg source through zcg and checks what the program reports about itself: parameter
 * names, types, variability, array shape and compiler listings. No test opens a window or draws,
 * so this part of the API has to work without a GL context. Compile turns a source text into a
 * program handle, or 0 on failure, and ParamTable walks that program's parameters into rows which
 * FindRow searches by name.
 */
#include "platform/zcg/zcgApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A post-effect program as the shader graph writes it: one node function, the graph function
// taking samplers and an out parameter, and the entry with the fixed uniforms, one graph input
// uniform and the local sampler variables. zZBuffer reaches nothing the output depends on.
const char* const kPostEffect =
    "const vec3 points[3] = { vec3(0.5, 0.0, 0.0), vec3(0.0, 0.5, 0.0), vec3(0.0, 0.0, 0.5) };\n"
    "void Node_1_Blend(in sampler2D inA, in float2 inUV, in float inAmount, out float4 outClr)\n{\n"
    "outClr = lerp(tex2D(inA, inUV), float4(points[1], 1.0), saturate(inAmount));\n}\n\n"
    "void Node_2_Graph(in sampler2D inTexture, in sampler2D inZBuff, in sampler2D inBlurTexture, in float2 inUVs,"
    " in float2 inPixSize, in float u_float_5, out float4 outClr)\n{\n"
    "float4 Node_1_Blend_outClr;\n"
    "Node_1_Blend(inTexture, inUVs + inPixSize, u_float_5, Node_1_Blend_outClr);\n\n"
    "outClr = Node_1_Blend_outClr + tex2D(inBlurTexture, frac(inUVs));\n}\n"
    "\n\nvoid main_f(\n\t\tfloat4 inTexCoord:TEXCOORD0\n\t\t, out float4 outColor:COLOR\n"
    "\t\t, uniform sampler2D zBackBuffer\n\t\t, uniform sampler2D zGlowBuffer\n\t\t, uniform sampler2D zZBuffer\n"
    "\t\t, uniform float2 zPixelSize\n\t, uniform float u_float_5\n\t)\n{\n"
    "float2 inUVs = inTexCoord.xy;\nfloat2 inPixSize = zPixelSize;\nsampler2D inTexture = zBackBuffer;\n"
    "sampler2D inBlurTexture = zGlowBuffer;\nsampler2D inZBuff = zZBuffer;\n"
    "Node_2_Graph(inTexture, inZBuff, inBlurTexture, inUVs, inPixSize, u_float_5, outColor);\n}\n";

// Snapshot of one parameter. elementType and size matter for arrays, whose own type is reported as
// CG_ARRAY.
struct zSParamRow {
  std::string name;
  zcg::Variability variability;
  zcg::Type type;
  zcg::Type elementType;
  int size;
};

// Follows the handles from the first parameter to the next until 0 ends the list. The order is not
// checked by the tests; they look rows up by name.
std::vector<zSParamRow> ParamTable(zcg::Program program) {
  std::vector<zSParamRow> rows;
  for (zcg::Parameter p = zcg::GetFirstParameter(program, zcg::CG_PROGRAM); p; p = zcg::GetNextParameter(p))
    rows.push_back({zcg::GetParameterName(p), zcg::GetParameterVariability(p), zcg::GetParameterType(p),
                    zcg::GetArrayType(p), zcg::GetArraySize(p, 0)});
  return rows;
}

// The result points into the given vector, so it is valid only while that vector lives unchanged.
// A missing name gives null.
const zSParamRow* FindRow(const std::vector<zSParamRow>& rows, const std::string& name) {
  for (const zSParamRow& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

// Gives each test its own context and destroys the programs it compiled successfully.
class zcgProgram : public ::testing::Test {
 protected:
  void SetUp() override { m_context = zcg::CreateContext(); }
  void TearDown() override {
    for (zcg::Program p : m_programs) zcg::DestroyProgram(p);
  }
  // The stage selects both the profile and the entry name, main_v or main_f, so sources must use
  // those names. args is a null-terminated list of compiler options, or null for none. A failure
  // is returned as 0 without a test failure, which lets tests expect it.
  zcg::Program Compile(const char* text, bool vertex, const char** args = nullptr) {
    const zcg::Profile profile = zcg::GLGetLatestProfile(vertex ? zcg::CG_GL_VERTEX : zcg::CG_GL_FRAGMENT);
    const zcg::Program p = zcg::CreateProgram(m_context, zcg::CG_SOURCE, text, profile, vertex ? "main_v" : "main_f", args);
    // Only real handles are kept, so TearDown has no failed compiles to destroy.
    if (p) m_programs.push_back(p);
    return p;
  }

  zcg::Context m_context = 0;
  std::vector<zcg::Program> m_programs;
};

TEST_F(zcgProgram, AGeneratedPostEffectListsItsUsedSamplersAndUniformsWithCgTypes) {
  const zcg::Program program = Compile(kPostEffect, false);
  ASSERT_NE(program, 0u) << zcg::GetLastListing(m_context);
  const std::vector<zSParamRow> rows = ParamTable(program);
  struct Expected {
    const char* name;
    zcg::Type type;
  } expected[] = {{"zBackBuffer", zcg::CG_SAMPLER2D},
                  {"zGlowBuffer", zcg::CG_SAMPLER2D},
                  {"zPixelSize", zcg::CG_FLOAT2},
                  {"u_float_5", zcg::CG_FLOAT}};
  // These four reach the output colour: both samplers are read, the pixel size shifts the first
  // lookup, and u_float_5 sets the blend amount.
  for (const Expected& e : expected) {
    const zSParamRow* row = FindRow(rows, e.name);
    ASSERT_NE(row, nullptr) << e.name;
    EXPECT_EQ(row->type, e.type) << e.name;
    EXPECT_EQ(row->variability, zcg::CG_UNIFORM) << e.name;
  }
  // zZBuffer is handed down to the graph function as inZBuff, but nothing there reads it.
  EXPECT_EQ(FindRow(rows, "zZBuffer"), nullptr) << "an unused sampler is dropped by the compiler";
  EXPECT_EQ(zcg::GetFirstParameter(program, zcg::CG_GLOBAL), 0u) << "every uniform comes in the program walk";
  // Lookup by name and the walk must give the same handle for a parameter, so handles from either
  // route can be compared and mixed.
  EXPECT_EQ(zcg::GetNamedParameter(program, "zPixelSize"), [&] {
    for (zcg::Parameter p = zcg::GetFirstParameter(program, zcg::CG_PROGRAM); p; p = zcg::GetNextParameter(p))
      if (std::string(zcg::GetParameterName(p)) == "zPixelSize") return p;
    return zcg::Parameter(0);
  }());
  // A successful compile leaves an empty listing, not a null one.
  EXPECT_STREQ(zcg::GetLastListing(m_context), "");
}

TEST_F(zcgProgram, OneDimensionalArraysListTheirElementTypeAndSize) {
  // Only PixelParams[1] is read, yet the full declared size of 9 is expected below. boneMatrix is
  // indexed by a value known only while drawing, so any of its 32 elements may be needed.
  const char* text =
      "uniform float4 PixelParams[9];\nuniform float4x4 boneMatrix[32];\nuniform sampler2D FxTexture0;\n"
      "float4 main_f(float2 uv : TEXCOORD0, float4 bone : TEXCOORD1) : COLOR\n"
      "{ return tex2D(FxTexture0, uv) * PixelParams[1] + mul(boneMatrix[int(bone.x)], bone); }\n";
  const zcg::Program program = Compile(text, false);
  ASSERT_NE(program, 0u) << zcg::GetLastListing(m_context);
  const std::vector<zSParamRow> rows = ParamTable(program);
  const zSParamRow* params = FindRow(rows, "PixelParams");
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->type, zcg::CG_ARRAY);
  EXPECT_EQ(params->elementType, zcg::CG_FLOAT4);
  EXPECT_EQ(params->size, 9);
  const zSParamRow* bones = FindRow(rows, "boneMatrix");
  ASSERT_NE(bones, nullptr);
  EXPECT_EQ(bones->elementType, zcg::CG_FLOAT4x4);
  EXPECT_EQ(bones->size, 32);

  const zcg::Parameter array = zcg::GetNamedParameter(program, "PixelParams");
  EXPECT_EQ(zcg::GetArrayDimension(array), 1);
  // Index 8 is the last of nine elements. One past it, and any index into a parameter that is no
  // array, gives 0.
  const zcg::Parameter element = zcg::GetArrayParameter(array, 8);
  ASSERT_NE(element, 0u);
  EXPECT_EQ(zcg::GetParameterType(element), zcg::CG_FLOAT4);
  EXPECT_EQ(zcg::GetArrayParameter(array, 8), element) << "an element keeps its handle";
  EXPECT_EQ(zcg::GetArrayParameter(array, 9), 0u);
  EXPECT_EQ(zcg::GetArrayParameter(zcg::GetNamedParameter(program, "FxTexture0"), 0), 0u);
}

TEST_F(zcgProgram, VertexInputsAreFoundByNameAsVaryingParameters) {
  // Each input contributes to an output, so none can be dropped as unused: position, normal and
  // the weights go into oPos, inUVs into oUv.
  const char* text =
      "uniform float4x4 modelViewProj;\n"
      "void main_v(float3 position : POSITION, float3 normal : NORMAL, float2 inUVs : TEXCOORD0,\n"
      "            float4 inSkinWeights : BLENDWEIGHT, out float4 oPos : POSITION, out float4 oUv : TEXCOORD0)\n"
      "{ oPos = mul(modelViewProj, float4(position + normal * inSkinWeights.x, 1)); oUv = float4(inUVs, 0, 1); }\n";
  const zcg::Program program = Compile(text, true);
  ASSERT_NE(program, 0u) << zcg::GetLastListing(m_context);
  for (const char* name : {"position", "normal", "inUVs", "inSkinWeights"}) {
    const zcg::Parameter p = zcg::GetNamedParameter(program, name);
    ASSERT_NE(p, 0u) << name;
    EXPECT_EQ(zcg::GetParameterVariability(p), zcg::CG_VARYING) << name;
  }
  EXPECT_EQ(zcg::GetParameterType(zcg::GetNamedParameter(program, "inUVs")), zcg::CG_FLOAT2);
  // A name the program doesn't declare gives 0, which is how a caller can tell that an input is
  // absent.
  EXPECT_EQ(zcg::GetNamedParameter(program, "inColor"), 0u);
}

TEST_F(zcgProgram, TheDefineListReachesThePreprocessor) {
  // The #else branch is not valid Cg, so the program compiles only if the preprocessor sees
  // SH_LIGHTS above 2.
  const char* text =
      "float4 main_f() : COLOR\n{\n"
      "#if SH_LIGHTS > 2\n  return float4(1, 1, 1, 1);\n#else\n  error here\n#endif\n}\n";
  // Covers a define set to zero, one set to a number and one without a value; the null pointer
  // ends the list.
  const char* many[] = {"-DSH_SHADOW0=0", "-DSH_LIGHTS=4", "-DSH_SKINNING", nullptr};
  const char* few[] = {"-DSH_LIGHTS=1", nullptr};
  EXPECT_NE(Compile(text, false, many), 0u) << zcg::GetLastListing(m_context);
  // With SH_LIGHTS=1 the invalid branch is chosen. With no defines the undefined name counts as 0
  // in #if, and the same branch is chosen.
  EXPECT_EQ(Compile(text, false, few), 0u);
  EXPECT_EQ(Compile(text, false, nullptr), 0u);
}

TEST_F(zcgProgram, ABadProgramFailsWithAListing) {
  // Each source must give both a 0 handle and a listing. The cases range from syntax errors and a
  // missing entry to an empty text and stray tokens around a valid entry.
  struct Case {
    const char* text;
    bool vertex;
  } cases[] = {
      {"float4 main_f() : COLOR { return float4(1, 1, 1 }\n", false},  // syntax error
      {"float4 main_f() : COLOR { return undeclared; }\n", false},
      {"float4 other() : COLOR { return 1; }\n", false},  // no entry
      {"#error the variant is not supported\nfloat4 main_f() : COLOR { return 1; }\n", false},
      {"", true},
      // Garbage at global scope, before and after the entry.
      {"this line is garbage\nfloat4 main_f() : COLOR { return 1; }\n", false},
      {"float4 main_f() : COLOR { return 1; }\nthis line is garbage\n", false},
      {"garbage;\nfloat4 main_f() : COLOR { return 1; }\n", false},
      {"float4 main_f() : COLOR { return 1; }\n}}} ;\n", false},
      {"float4 main_f() : COLOR { return 1; }\n@#$%\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compile(c.text, c.vertex), 0u) << c.text;
    // Read right after its own compile, because the context keeps only the last listing.
    EXPECT_STRNE(zcg::GetLastListing(m_context), "") << c.text;
  }
  // CreateProgram is called directly here because Compile picks a valid profile itself and could
  // not pass an unknown one.
  const zcg::Profile fragment = zcg::GLGetLatestProfile(zcg::CG_GL_FRAGMENT);
  EXPECT_EQ(zcg::CreateProgram(m_context, zcg::CG_SOURCE, nullptr, fragment, "main_f", nullptr), 0u);
  EXPECT_EQ(zcg::CreateProgram(m_context, zcg::CG_SOURCE, "float4 main_f() : COLOR { return 1; }", zcg::CG_PROFILE_UNKNOWN,
                               "main_f", nullptr),
            0u);
}

TEST_F(zcgProgram, ProfilesAreTheGlslPair) {
  EXPECT_EQ(zcg::GLGetLatestProfile(zcg::CG_GL_VERTEX), zcg::CG_PROFILE_GLSLV);
  EXPECT_EQ(zcg::GLGetLatestProfile(zcg::CG_GL_FRAGMENT), zcg::CG_PROFILE_GLSLF);
  const zcg::Program program = Compile("float4 main_f() : COLOR { return 1; }", false);
  ASSERT_NE(program, 0u);
  zcg::DestroyProgram(program);
  // The test has already destroyed the program, so it is taken off the list to keep TearDown from
  // destroying it again.
  m_programs.clear();
  // A destroyed handle must answer as having no parameters.
  EXPECT_EQ(zcg::GetFirstParameter(program, zcg::CG_PROGRAM), 0u);
}
