/*
 * Checks how shader parameters are uploaded to Cg by recording the calls as text. Each test fills
 * two sets: "declared" carries the handle a parameter has in the vertex and fragment programs,
 * "set" carries the values. zUploadCgShaderParams matches the two by name and calls the recorder,
 * whose lines are then compared, in order, with an expected list. The tests cover the call used
 * for each kind of parameter, the handles cached per program pair and the texture bound when a
 * sampler has no usable one.
 */
#include "engine/render/zCgShaderParams.h"

#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every call as one line of text: "name handle values...".
class zCCgRecorder : public zICgParamCalls {
 public:
  void SetParameter1f(zUInt32 h, zFloat v) override { Add("1f", h, {v}); }
  void SetParameter1i(zUInt32 h, zInt32 v) override { Add("1i", h, {zFloat(v)}); }
  void SetParameter2fv(zUInt32 h, const zFloat* v) override { Add("2fv", h, {v[0], v[1]}); }
  void SetParameter3fv(zUInt32 h, const zFloat* v) override { Add("3fv", h, {v[0], v[1], v[2]}); }
  void SetParameter4fv(zUInt32 h, const zFloat* v) override { Add("4fv", h, {v[0], v[1], v[2], v[3]}); }
  // Three of the sixteen elements are enough: a test sets element 12, so a transposed upload would
  // show 0 there in place of 7.
  void SetMatrixParameterfc(zUInt32 h, const zFloat* v) override { Add("Mfc", h, {v[0], v[12], v[15]}); }
  void SetTextureParameter(zUInt32 h, zUInt32 tex) override { Add("Tex", h, {zFloat(tex)}); }
  void EnableTextureParameter(zUInt32 h) override { Add("EnableTex", h, {}); }
  // The offset and count come first, then all components x count floats: one two-component vector
  // (5, 6) gives "Array2f 19 0 1 5 6".
  void SetParameterArrayf(zUInt32 components, zUInt32 h, zInt32 offset, zInt32 count, const zFloat* v) override {
    std::vector<zFloat> values = {zFloat(offset), zFloat(count)};
    for (zInt32 i = 0; i < zInt32(components) * count; ++i) values.push_back(v[i]);
    Add("Array" + std::to_string(components) + "f", h, values);
  }
  // Only the first float of the first matrix and the last float of the last are kept. For two
  // matrices that is index 31, so the line proves that both lie one after the other. The count
  // must be at least 1.
  void SetMatrixParameterArrayfc(zUInt32 h, zInt32 offset, zInt32 count, const zFloat* v) override {
    Add("MArrayfc", h, {zFloat(offset), zFloat(count), v[0], v[16 * count - 1]});
  }
  // The made-up element handle keeps the array's handle readable in later lines: element 1 of
  // handle 22 becomes 2201. The handles stay distinct while an index is below 100.
  zUInt32 GetArrayParameter(zUInt32 h, zInt32 index) override {
    Add("Element", h, {zFloat(index)});
    return h * 100 + zUInt32(index);
  }

  void Add(const std::string& name, zUInt32 h, std::vector<zFloat> values) {
    std::string line = name + " " + std::to_string(h);
    for (zFloat v : values) {
      char text[32];
      // The %g format drops trailing zeros, so 1.0 is written as "1" and 1.5 as "1.5", which is
      // what the expected lines rely on.
      std::snprintf(text, sizeof(text), " %g", double(v));
      line += text;
    }
    m_aCalls.push_back(line);
  }
  std::vector<std::string> m_aCalls;
};

zSShaderParamName CgName(const char* text) { return zMakeShaderParamName(zCStringView::FromSz(text)); }

// A declared parameter with the handles the loader would have filled in.
template <class T>
T* Declare(T* param, zUInt32 vertex, zUInt32 fragment) {
  // Index 0 is the vertex program and index 1 the fragment program. A handle of 0 means that the
  // program does not declare the parameter, and no call is made for it.
  param->m_auParamHandles[0] = vertex;
  param->m_auParamHandles[1] = fragment;
  return param;
}

// The program numbers are arbitrary, since the recorder does not see them. They matter as the key
// of the cached handles, and 0 stands for no program.
zSCgProgramPair Pair(zUInt32 vertex, zUInt32 fragment) {
  zSCgProgramPair pair;
  pair.m_auProgram[0] = vertex;
  pair.m_auProgram[1] = fragment;
  return pair;
}

}  // namespace

TEST(zCgShaderParams, EachKindUploadsThroughItsCallOnEveryProgramThatDeclaresIt) {
  zCShaderParamSet declared, set;
  Declare(declared.AddFloatParam(CgName("f")), 11, 0);
  Declare(declared.AddIntParam(CgName("i")), 0, 12);
  Declare(declared.AddVec2Param(CgName("v2")), 13, 0);
  Declare(declared.AddVec3Param(CgName("v3")), 14, 0);
  // This one is declared in both programs, so its single value has to be uploaded twice, through
  // handles 15 and 16.
  Declare(declared.AddVec4Param(CgName("v4")), 15, 16);
  Declare(declared.AddMatrix4Param(CgName("m")), 17, 0);
  Declare(declared.AddFloatArrayParam(2, CgName("fa")), 0, 18);
  Declare(declared.AddVec2ArrayParam(1, CgName("v2a")), 0, 19);
  Declare(declared.AddVec3ArrayParam(1, CgName("v3a")), 0, 20);
  Declare(declared.AddVec4ArrayParam(1, CgName("v4a")), 0, 21);
  // Integer arrays have no array call in the recorded interface. They are expected as one element
  // lookup and one "1i" call for each value.
  Declare(declared.AddIntArrayParam(2, CgName("ia")), 0, 22);
  Declare(declared.AddMatrix4ArrayParam(2, CgName("ma")), 23, 0);

  set.AddFloatParam(CgName("f"))->Set(1.5f);
  set.AddIntParam(CgName("i"))->Set(-3);
  set.AddVec2Param(CgName("v2"))->Set(zCVec2(1, 2));
  set.AddVec3Param(CgName("v3"))->Set(zCVec3(1, 2, 3));
  set.AddVec4Param(CgName("v4"))->Set(zCVec4(1, 2, 3, 4));
  // A new matrix is the identity, so after the next line the recorded elements 0, 12 and 15 read
  // 1, 7 and 1.
  zCMatrix4 m;
  m[12] = 7.0f;
  set.AddMatrix4Param(CgName("m"))->Set(m);
  const zFloat fa[] = {0.5f, 0.25f};
  set.AddFloatArrayParam(2, CgName("fa"))->Set(fa, 2);
  const zCVec2 v2a[] = {zCVec2(5, 6)};
  set.AddVec2ArrayParam(1, CgName("v2a"))->Set(v2a, 1);
  const zCVec3 v3a[] = {zCVec3(5, 6, 7)};
  set.AddVec3ArrayParam(1, CgName("v3a"))->Set(v3a, 1);
  const zCVec4 v4a[] = {zCVec4(5, 6, 7, 8)};
  set.AddVec4ArrayParam(1, CgName("v4a"))->Set(v4a, 1);
  const zInt32 ia[] = {4, 9};
  set.AddIntArrayParam(2, CgName("ia"))->Set(ia, 2);
  zCMatrix4 ma[2];
  ma[1][15] = 3.0f;
  set.AddMatrix4ArrayParam(2, CgName("ma"))->Set(ma, 2);

  zCCgRecorder cg;
  zUploadCgShaderParams(cg, Pair(1, 2), declared, set, nullptr);
  const std::vector<std::string> expected = {
      "1f 11 1.5",
      "1i 12 -3",
      "2fv 13 1 2",
      "3fv 14 1 2 3",
      "4fv 15 1 2 3 4",
      "4fv 16 1 2 3 4",
      "Mfc 17 1 7 1",
      "Array1f 18 0 2 0.5 0.25",
      "Array2f 19 0 1 5 6",
      "Array3f 20 0 1 5 6 7",
      "Array4f 21 0 1 5 6 7 8",
      "Element 22 0",
      "1i 2200 4",
      "Element 22 1",
      "1i 2201 9",
      "MArrayfc 23 0 2 1 3",
  };
  EXPECT_EQ(cg.m_aCalls, expected);
}

TEST(zCgShaderParams, HandlesResolveOncePerProgramPairAndUndeclaredParametersUploadNothing) {
  zCShaderParamSet declared, set;
  zCFloatShaderParam* declaredF = Declare(declared.AddFloatParam(CgName("f")), 5, 6);
  zCFloatShaderParam* f = set.AddFloatParam(CgName("f"));
  zCFloatShaderParam* other = set.AddFloatParam(CgName("not declared"));
  // Adding the same name again makes a second parameter of its own; otherwise the upload of f
  // would have resolved this one too.
  zCFloatShaderParam* quiet = set.AddFloatParam(CgName("f"));  // never set: skipped
  f->Set(1.0f);
  other->Set(2.0f);
  zCCgRecorder cg;
  zUploadCgShaderParams(cg, Pair(1, 2), declared, set, nullptr);
  EXPECT_EQ(cg.m_aCalls, (std::vector<std::string>{"1f 5 1", "1f 6 1"}));
  // The failed lookup is cached as well: the handles stay 0, but the program pair is noted.
  EXPECT_EQ(other->m_auParamHandles[0], 0u);
  EXPECT_EQ(other->m_auParamHandles[1], 0u);
  EXPECT_EQ(other->m_auProgramHandles[1], 2u);
  EXPECT_EQ(quiet->m_auProgramHandles[0], 0u) << "an unchanged parameter is not even resolved";

  // The same pair again: the cached handles stand even though the declared ones changed.
  declaredF->m_auParamHandles[0] = 50;
  cg.m_aCalls.clear();
  // f is sent again without another Set, so an upload does not clear the changed mark.
  zUploadCgShaderParams(cg, Pair(1, 2), declared, set, nullptr);
  EXPECT_EQ(cg.m_aCalls, (std::vector<std::string>{"1f 5 1", "1f 6 1"}));
  // Another pair resolves again.
  cg.m_aCalls.clear();
  // One differing program is enough to look both handles up again, and the lookup now finds the
  // changed 50.
  zUploadCgShaderParams(cg, Pair(3, 2), declared, set, nullptr);
  EXPECT_EQ(cg.m_aCalls, (std::vector<std::string>{"1f 50 1", "1f 6 1"}));
  // A variant without programs uploads nothing.
  cg.m_aCalls.clear();
  zUploadCgShaderParams(cg, Pair(0, 0), declared, set, nullptr);
  EXPECT_TRUE(cg.m_aCalls.empty());
}

TEST(zCgShaderParams, ASamplerWithoutAUsableTextureBindsTheDefaultTexture) {
  zCTexture fallback;
  fallback.m_uGlTexture = 77;
  zCTexture unbuilt;  // neither loaded nor built
  unbuilt.m_uGlTexture = 5;
  zCTexture usable;
  usable.m_uGlTexture = 9;
  usable.m_uLoaded = 1;
  usable.m_uWatching = 1;

  zCShaderParamSet declared, set;
  Declare(declared.AddTextureParam(CgName("none")), 0, 1);
  Declare(declared.AddTextureParam(CgName("unbuilt")), 0, 2);
  Declare(declared.AddTextureParam(CgName("usable")), 0, 3);
  Declare(declared.AddTextureArrayParam(2, CgName("ta")), 0, 4);
  zCResourceHandle hUnbuilt, hUsable;
  hUnbuilt = &unbuilt;
  hUsable = &usable;
  // The parameter holds no texture. It is marked as changed by hand because an unchanged one would
  // be skipped before any fallback is considered.
  set.AddTextureParam(CgName("none"))->m_bChanged = 1;
  set.AddTextureParam(CgName("unbuilt"))->Set(hUnbuilt);
  set.AddTextureParam(CgName("usable"))->Set(hUsable);
  // The fallback applies to each element by itself: element 0 binds texture 9 and the empty
  // element 1 binds 77.
  const zCResourceHandle elements[] = {hUsable, zCResourceHandle()};
  set.AddTextureArrayParam(2, CgName("ta"))->Set(elements, 2);

  zCCgRecorder cg;
  zUploadCgShaderParams(cg, Pair(1, 2), declared, set, &fallback);
  // Texture 5 must not appear, although the unbuilt texture has that GL name. Each bind is
  // followed by an enable on the same handle.
  const std::vector<std::string> expected = {
      "Tex 1 77", "EnableTex 1",   "Tex 2 77",      "EnableTex 2", "Tex 3 9",    "EnableTex 3",
      "Element 4 0", "Tex 400 9", "EnableTex 400", "Element 4 1", "Tex 401 77", "EnableTex 401",
  };
  EXPECT_EQ(cg.m_aCalls, expected);
  set.Clear();  // the handles go before the textures
}
