/*
 * Runs shading on pairs of Cg programs, index 0 for the vertex stage and 1 for the fragment stage,
 * and draws meshes and particles from GPU buffers through them. Start has to come first, because
 * compiling needs its context and profiles. Both ways to build a variant, from source files or
 * from a cooked record, end in CreateProgram, which also stores the uniform handles that
 * ApplyShaderParams uploads through. BindShaderVariant then enables the pair, and the draw methods
 * look up inputs by name in the vertex program that m_oEnabled records, falling back to immediate
 * drawing when there is none. Stage changes therefore have to keep m_oEnabled in step.
 */
#include "engine/glrender/zCgRenderModule.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/glrender/zGlCaps.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderVariantCache.h"
#include "engine/render/zTexture.h"
#include "engine/shadergraph/zShaderDefines.h"
#include "engine/shadergraph/zShaderPreprocessor.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdio>

namespace {

// The Cg calls of the parameter upload, on the zcg layer.
class zCCgLayerCalls : public zICgParamCalls {
 public:
  void SetParameter1f(zUInt32 param, zFloat value) override { zcg::SetParameter1f(param, value); }
  void SetParameter1i(zUInt32 param, zInt32 value) override { zcg::SetParameter1i(param, value); }
  void SetParameter2fv(zUInt32 param, const zFloat* values) override { zcg::SetParameter2fv(param, values); }
  void SetParameter3fv(zUInt32 param, const zFloat* values) override { zcg::SetParameter3fv(param, values); }
  void SetParameter4fv(zUInt32 param, const zFloat* values) override { zcg::SetParameter4fv(param, values); }
  void SetMatrixParameterfc(zUInt32 param, const zFloat* values) override { zcg::GLSetMatrixParameterfc(param, values); }
  void SetTextureParameter(zUInt32 param, zUInt32 glTexture) override { zcg::GLSetTextureParameter(param, glTexture); }
  void EnableTextureParameter(zUInt32 param) override { zcg::GLEnableTextureParameter(param); }
  void SetParameterArrayf(zUInt32 components, zUInt32 param, zInt32 offset, zInt32 count, const zFloat* values) override {
    // A count of 4 has no case of its own: it takes the default branch, as would any count outside
    // 1 to 3.
    switch (components) {
      case 1: zcg::GLSetParameterArray1f(param, offset, count, values); break;
      case 2: zcg::GLSetParameterArray2f(param, offset, count, values); break;
      case 3: zcg::GLSetParameterArray3f(param, offset, count, values); break;
      default: zcg::GLSetParameterArray4f(param, offset, count, values); break;
    }
  }
  void SetMatrixParameterArrayfc(zUInt32 param, zInt32 offset, zInt32 count, const zFloat* values) override {
    zcg::GLSetMatrixParameterArrayfc(param, offset, count, values);
  }
  zUInt32 GetArrayParameter(zUInt32 param, zInt32 index) override { return zcg::GetArrayParameter(param, index); }
};

// Declares one uniform of a program in the variant's set by its Cg type; other types are skipped.
zIShaderParam* DeclareCgParam(zCShaderParamSet& set, zcg::Parameter param, const zSShaderParamName& name) {
  switch (zcg::GetParameterType(param)) {
    case zcg::CG_FLOAT: return set.AddFloatParam(name);
    case zcg::CG_FLOAT2: return set.AddVec2Param(name);
    case zcg::CG_FLOAT3: return set.AddVec3Param(name);
    case zcg::CG_FLOAT4: return set.AddVec4Param(name);
    case zcg::CG_FLOAT4x4: return set.AddMatrix4Param(name);
    case zcg::CG_SAMPLER2D: return set.AddTextureParam(name);
    case zcg::CG_INT: return set.AddIntParam(name);
    case zcg::CG_ARRAY: {
      // Only one-dimensional arrays are declared. The null returned for others makes CreateProgram
      // pass over the uniform.
      if (zcg::GetArrayDimension(param) != 1) return nullptr;
      const zUInt n = zUInt(zcg::GetArraySize(param, 0));
      switch (zcg::GetArrayType(param)) {
        case zcg::CG_FLOAT: return set.AddFloatArrayParam(n, name);
        case zcg::CG_FLOAT2: return set.AddVec2ArrayParam(n, name);
        case zcg::CG_FLOAT3: return set.AddVec3ArrayParam(n, name);
        case zcg::CG_FLOAT4: return set.AddVec4ArrayParam(n, name);
        case zcg::CG_FLOAT4x4: return set.AddMatrix4ArrayParam(n, name);
        case zcg::CG_SAMPLER2D: return set.AddTextureArrayParam(n, name);
        default: return nullptr;
      }
    }
    default: return nullptr;
  }
}

// A null material counts as one without a shader, so BeginMaterial turns the stages off for it as
// well.
bool HasShader(zCMaterial* material) { return material && material->m_oShader.GetHandle().Peek() != nullptr; }

}  // namespace

void zGetCgSourcePaths(const zCStringView& shaderPath, zCString& vertex, zCString& fragment) {
  zCString base(shaderPath);
  // The order of the cuts matters: ".vx" goes first, so a path ending ".px.vx" loses both endings.
  // "water.cg.px" becomes "water.cg", which gives "water.cg.px" and "water.cg.vx".
  if (base.EndsWith(".vx"_zl)) base.DropEnd(3);
  if (base.EndsWith(".px"_zl)) base.DropEnd(3);
  // "water.px.zt" loses six characters and becomes "water.cg", so its sources are "water.cg.px"
  // and "water.cg.vx".
  if (base.EndsWith(".px.zt"_zl)) {
    base.DropEnd(6);
    base.Append(".cg"_zl);
  }
  fragment.AssignJoin({base, ".px"_zl});
  vertex.AssignJoin({base, ".vx"_zl});
  // Only the vertex path has a fallback; the fragment path is handed back whether or not the file
  // exists.
  zUseDefaultVertexSourceIfMissing(vertex, "_default_vx.cg.vx"_zl);
}

void zCCgRenderModule::Start() {
  zCGlRenderModule::Start();
  m_uContext = zcg::CreateContext();
  // The profile queries ask the current GL context what it supports, so they depend on one being
  // current by now.
  m_aeProfiles[0] = zcg::GLGetLatestProfile(zcg::CG_GL_VERTEX);
  m_aeProfiles[1] = zcg::GLGetLatestProfile(zcg::CG_GL_FRAGMENT);
  // The optimal options apply to programs compiled afterwards, so they are set before any
  // CreateProgram call can use these profiles.
  zcg::GLSetOptimalOptions(m_aeProfiles[0]);
  zcg::GLSetOptimalOptions(m_aeProfiles[1]);
  // Cleared records mean fixed function on both stages, so the first real program passes
  // EnableProgram's early return.
  m_oBound = {};
  m_oEnabled = {};
}

void zCCgRenderModule::Stop() {
  zCGlRenderModule::Stop();
  m_aParticleSort.Clear();
}

zCString zCCgRenderModule::GetName() const { return zCString("CG graphics module"_zl); }

void zCCgRenderModule::GetShaderFileName(const zCStringView& name, zCString& out) {
  out.AssignJoin({name, ".cg.px"_zl});
}

zcg::Program zCCgRenderModule::CreateProgram(zCShaderVariant& variant, const zCharA* entry, const zCString& text,
                                             zcg::Profile profile, const zCStringView& fileName,
                                             const zCTArray<zUInt32>* lineMap) {
  // The key's define list reaches the Cg compiler as its options.
  zSz defines[zSHADER_DEFINE_SLOTS] = {};
  // The array starts out null because Cg reads its options up to the first null pointer; slots the
  // builder leaves alone end the list.
  zBuildShaderDefines(defines, variant.m_oKey);
  const zcg::Program program =
      zcg::CreateProgram(m_uContext, zcg::CG_SOURCE, text.GetText(), profile, entry, const_cast<const char**>(defines));
  // A program that compiles but does not load is destroyed here and then reaches the failure
  // report below, just like a null one. Only the loaded branch returns a handle.
  if (program && !zcg::GLLoadProgram(program)) zcg::DestroyProgram(program);
  else if (program) {
    // The stage is derived from the profile, and it selects which of a parameter's two handle
    // slots this program fills.
    const zUInt32 stage = profile == m_aeProfiles[0] ? 0 : 1;
    zCShaderParamSet& declared = variant.m_oParams;
    for (zcg::Parameter p = zcg::GetFirstParameter(program, zcg::CG_PROGRAM); p; p = zcg::GetNextParameter(p)) {
      // Varying inputs such as "position" are left out of the set; the draw methods find those by
      // name.
      if (zcg::GetParameterVariability(p) != zcg::CG_UNIFORM) continue;
      const zCStringView name = zCStringView::FromSz(zcg::GetParameterName(p));
      // A uniform used by both programs is one parameter with two handles: the vertex program
      // declares it and fills slot 0, then the fragment program finds it by id and fills slot 1.
      // Its type is the one the first program declared.
      zIShaderParam* param = declared.FindParam(zShaderParamId(name));
      if (!param) param = DeclareCgParam(declared, p, zMakeShaderParamName(name));
      if (!param) continue;
      param->m_auParamHandles[stage] = p;
      param->m_auProgramHandles[stage] = program;
    }
    // The global walk gives nothing more: the layer lists every uniform in the program walk.
    static const zSShaderParamName uvSlide = zMakeShaderParamName("UvSlide"_zl);
    declared.SetVec2Param(uvSlide.m_uId, zCVec2(0.0f, 0.0f));
    return program;
  }
  const zCStringView listing = zCStringView::FromSz(zcg::GetLastListing(m_uContext));
  zTellShaderFailure(fileName, "does not compile", listing, lineMap);
  return 0;
}

bool zCCgRenderModule::CreateShaderVariant(zCShaderVariant* variant) {
  // A variant without a shader also reports success while holding no programs; BindShaderVariant
  // later ignores it.
  if (!variant->m_pShader || !variant->m_oCgPrograms.IsEmpty()) return true;
  zCString path, vertexPath, fragmentPath, text;
  zCTArray<zUInt32> lines;
  variant->m_pShader->GetRef().GetFilePath(path);
  zGetCgSourcePaths(path, vertexPath, fragmentPath);
  if (!zPreprocessShaderSource(vertexPath, variant->m_oKey, text, &lines)) return false;
  const zcg::Program vertex = CreateProgram(*variant, "main_v", text, m_aeProfiles[0], vertexPath, &lines);
  if (!vertex) return false;
  text.Clear();
  // A fragment source that cannot be preprocessed yields 0, so it shares the clean-up below with
  // one that does not compile.
  const zcg::Program fragment = zPreprocessShaderSource(fragmentPath, variant->m_oKey, text, &lines)
                                    ? CreateProgram(*variant, "main_f", text, m_aeProfiles[1], fragmentPath, &lines)
                                    : 0;
  if (!fragment) {
    zcg::DestroyProgram(vertex);
    return false;
  }
  // The handles are stored only once both programs exist, so this method never leaves half a pair
  // in the variant.
  variant->m_oCgPrograms.m_auProgram[0] = vertex;
  variant->m_oCgPrograms.m_auProgram[1] = fragment;
  return true;
}

bool zCCgRenderModule::CookShaderVariant(zUInt64 key, zCShader* shader, const zCString& cookedPath) {
  if (!shader) return false;
  zCShaderVariantCache record;
  zCString path;
  shader->GetRef().GetFilePath(path);
  zGetCgSourcePaths(path, record.m_sVxFileName, record.m_sPxFileName);
  const zSShaderVariantKey defines(key);
  // Cooking only preprocesses. Nothing is compiled, so a text that Cg rejects is still written and
  // fails later, in LoadCookedShaderVariant.
  if (!zPreprocessShaderSource(record.m_sVxFileName, defines, record.m_sVxCode) ||
      !zPreprocessShaderSource(record.m_sPxFileName, defines, record.m_sPxCode))
    return false;
  // The key travels with the texts because loading restores it and builds the compiler's defines
  // from it.
  record.m_uUid = key;
  record.m_oShader = shader->GetRef();
  return zWriteShaderVariantCache(record, cookedPath);
}

bool zCCgRenderModule::LoadCookedShaderVariant(zCShaderVariant* variant, const zCString& cookedPath, zCShader* shader) {
  zCShaderVariantCache record;
  // The record is read before anything is released, so a failed read leaves the variant as it was.
  if (!variant || !zReadShaderVariantCache(cookedPath, record)) return false;
  // The old pair has to go before new handles overwrite it, or its programs would never be
  // destroyed. From here on, a failure leaves the variant without programs.
  ReleaseShaderVariant(variant);
  // The key is set before the first CreateProgram call, which takes its defines from the variant
  // and not from the record.
  variant->m_oKey.SetBits(record.m_uUid);
  variant->m_pShader = shader ? shader : static_cast<zCShader*>(zGetShaderManager().GetDefaultResource());
  const zcg::Program vertex = CreateProgram(*variant, "main_v", record.m_sVxCode, m_aeProfiles[0], record.m_sVxFileName);
  if (!vertex) return false;
  zcg::Program fragment = 0;
  // With shadow flags set and a stored quality of 2, the fragment text is tried at 2, 1 and 0, and
  // each failed try is reported. Without shadow flags there is a single try. A lowered quality
  // stays in the variant's key, which then differs from the record's.
  for (;;) {
    fragment = CreateProgram(*variant, "main_f", record.m_sPxCode, m_aeProfiles[1], record.m_sPxFileName);
    const zUInt32 quality = variant->m_oKey.GetShadowQuality();
    if (fragment || !variant->m_oKey.GetShadowFlags() || quality == 0) break;
    // The text was preprocessed for the stored quality; only the compiler's defines see the
    // lower one.
    variant->m_oKey.SetShadowQuality(quality - 1);
  }
  if (!fragment) {
    zcg::DestroyProgram(vertex);
    return false;
  }
  variant->m_oCgPrograms.m_auProgram[0] = vertex;
  variant->m_oCgPrograms.m_auProgram[1] = fragment;
  return true;
}

bool zCCgRenderModule::ReleaseShaderVariant(zCShaderVariant* variant) {
  for (zUInt32 stage = 0; stage < 2; ++stage) {
    const zcg::Program program = variant->m_oCgPrograms.m_auProgram[stage];
    if (!program) continue;
    // A destroyed program leaves its stage; the module forgets it there too.
    if (m_oEnabled.m_auProgram[stage] == program) m_oEnabled.m_auProgram[stage] = 0;
    if (m_oBound.m_auProgram[stage] == program) m_oBound.m_auProgram[stage] = 0;
    // The records are cleared before the handle dies: should Cg give the same value to a later
    // program, EnableProgram would otherwise take it for enabled and skip the bind.
    zcg::DestroyProgram(program);
  }
  variant->m_oCgPrograms = {};
  return true;
}

void zCCgRenderModule::EnableProgram(zUInt32 stage, zcg::Program program) {
  // Comparing with the record saves redundant Cg calls, but it works only while the record matches
  // the real stage state.
  if (m_oEnabled.m_auProgram[stage] == program) return;
  if (program) {
    zcg::GLEnableProfile(m_aeProfiles[stage]);
    zcg::GLBindProgram(program);
  } else {
    zcg::GLDisableProfile(m_aeProfiles[stage]);
  }
  m_oEnabled.m_auProgram[stage] = program;
}

void zCCgRenderModule::DisableStages(bool vertexFirst) {
  // Both profiles are disabled without a look at m_oEnabled. m_oBound is left alone, so it can
  // still name a pair that is no longer enabled.
  const zUInt32 first = vertexFirst ? 0 : 1;
  zcg::GLDisableProfile(m_aeProfiles[first]);
  zcg::GLDisableProfile(m_aeProfiles[1 - first]);
  m_oEnabled = {};
}

void zCCgRenderModule::BindShaderVariant(zCShaderVariant* variant) {
  if (!variant || variant->m_oCgPrograms.IsEmpty()) return;
  m_oBound = variant->m_oCgPrograms;
  EnableProgram(0, m_oBound.m_auProgram[0]);
  EnableProgram(1, m_oBound.m_auProgram[1]);
}

bool zCCgRenderModule::IsVariantBound(const zCShaderVariant& variant) const {
  // The test uses the enabled programs, not m_oBound, so it turns false after DisableStages. The
  // check for an empty pair is needed because zeros would otherwise match the fixed function
  // state.
  return !variant.m_oCgPrograms.IsEmpty() && m_oEnabled.m_auProgram[0] == variant.m_oCgPrograms.m_auProgram[0] &&
         m_oEnabled.m_auProgram[1] == variant.m_oCgPrograms.m_auProgram[1];
}

void zCCgRenderModule::UseFixedFunction() {
  zCGlRenderModule::UseFixedFunction();
  DisableStages(true);
}

void zCCgRenderModule::ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) {
  if (!variant || !params) return;
  zCCgLayerCalls calls;
  // The two sets have different roles: the variant's own set carries the handles stored by
  // CreateProgram, while params carries the values to upload.
  zUploadCgShaderParams(calls, variant->m_oCgPrograms, variant->m_oParams, *params, zTextureOf(m_hWhiteTexture));
}

void zCCgRenderModule::BeginMaterial(zCMaterial* material) {
  zCGlRenderModule::BeginMaterial(material);
  // A material with a shader leaves the stages as they are; enabling its programs is the work of
  // BindShaderVariant.
  if (!HasShader(material)) DisableStages(false);
}

void zCCgRenderModule::ApplyRenderStates(const zSRenderStates& states) {
  zCGlRenderModule::ApplyRenderStates(states);
  // States that do not keep the shader drop the enabled pair, so a variant has to be bound after
  // this call, not before it.
  if (!states.m_bKeepShader) DisableStages(true);
}

void zCCgRenderModule::BeginView(zIRenderLayer* layer, zCGfxView* view) {
  zCGlRenderModule::BeginView(layer, view);
  // The policy is set again with each view, so a changed setting takes effect at the next one.
  zcg::SetLockingPolicy(g_oRenderSettings.m_bCgLocking ? zcg::CG_NO_LOCKS_POLICY : zcg::CG_THREAD_SAFE_POLICY);
}

// ---------------------------------------------------------------------------------------------------
// Mesh buffers

zUInt32 zBuildGpuSkinMatrices(const zCTArray<zUInt32>& boneIndices, const zCSkeleton* skeleton,
                              const zCTArray<zCMatrix4>& boneMatrices, zUInt32 capacity,
                              zCMatrix4 (&out)[zCG_MAX_BONE_MATRICES]) {
  // The smallest limit wins: a list of 60 bones with a capacity of 30 gives 30 matrices, and the
  // entries after that are dropped.
  zUInt32 n = boneIndices.GetCount();
  if (n > capacity) n = capacity;
  if (n > zCG_MAX_BONE_MATRICES) n = zCG_MAX_BONE_MATRICES;
  for (zUInt32 i = 0; i < n; ++i) {
    // Identity is written first so that an entry failing the checks below still holds a usable
    // matrix.
    out[i] = zCMatrix4::Identity;
    const zUInt32 bone = boneIndices[i];
    // The index is unsigned, so -1 becomes the largest value and fails the range test. That test
    // also guards the read of boneMatrices below.
    const zCMatrix4* inverseBind = bone < boneMatrices.GetCount() ? zSkeletonInverseBind(skeleton, bone) : nullptr;
    // Row vectors: the inverse bind acts first.
    if (inverseBind) zCMatrix4::MultiplyFull(*inverseBind, boneMatrices[bone], out[i]);
  }
  return n;
}

void zCCgRenderModule::DrawMeshBuffer(const zSRenderItem& item, zSRenderObjectState& state) {
  zCMeshBuffer* buffer = item.m_pMeshBuffer;
  if (!buffer) return;
  const zSGlMeshBufferObject* object = buffer->m_pGlObject;
  const bool skinInputs = item.m_pBoneIndices && item.m_pSkeleton;
  const zcg::Program vertexProgram = m_oEnabled.m_auProgram[0];
  // Any one of these conditions leads to immediate drawing. Soft skinning diverts only items that
  // have both bone indices and a skeleton; rigid meshes still use their buffers.
  if (!zGlHasBufferObjects() || !g_oRenderSettings.m_bBufferDrawing || !object ||
      (g_oRenderSettings.m_bSoftSkinning && skinInputs) || !vertexProgram) {
    const zCTArray<zCMatrix4>* bones = item.m_pBoneMatrices;
    if (buffer->m_oTriMesh.GetNbTriangles())
      DrawTriangleMesh(buffer->m_oTriMesh, true, 1.0f, item.m_pBoneIndices, item.m_pSkeleton,
                       bones && !bones->IsEmpty() ? &(*bones)[0] : nullptr);
    return;
  }
  const zCMaterial* material = item.m_pMaterial;
  // Eight slots cover the most that can be bound: three basic inputs, two for tangent space, one
  // colour and two for skinning. Another bind call needs a larger array.
  zcg::Parameter enabled[8];
  zUInt32 enabledCount = 0;
  auto bind = [&](const zCharA* name, zEGlMeshStream stream) {
    const zSGlBuffer& glBuffer = object->m_aStreams[stream];
    const zcg::Parameter param = zcg::GetNamedParameter(vertexProgram, name);
    // A stream the mesh lacks, or an input the program does not declare, is passed over and never
    // enters the list to disable.
    if (glBuffer.m_iName < 0 || !param) return;
    // The buffer has to be bound before the pointer is set, because GL ties the pointer to the
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(glBuffer.m_iName));
    zcg::GLEnableClientState(param);
    // The element size is in bytes, so 12 bytes make 3 floats. Stride 0 means tightly packed, and
    // the null pointer is offset 0 in the buffer.
    zcg::GLSetParameterPointer(param, zInt32(glBuffer.m_uElementSize / 4), GL_FLOAT, 0, nullptr);
    enabled[enabledCount++] = param;
  };
  bind("position", zGL_STREAM_POSITIONS);
  bind("normal", zGL_STREAM_NORMALS);
  bind("inUVs", zGL_STREAM_TEXCOORDS);
  if (material && material->m_bUsesNormalOutput) {
    bind("inTangent", zGL_STREAM_TANGENTS);
    bind("inBinormal", zGL_STREAM_BINORMALS);
  }
  if (material && material->m_bUsesVertexColor) bind("inColor", zGL_STREAM_COLORS);

  bool skip = false;
  if (object->m_aStreams[zGL_STREAM_SKIN_WEIGHTS].m_iName >= 0 && object->m_aStreams[zGL_STREAM_SKIN_BONES].m_iName >= 0 &&
      item.m_pBoneMatrices) {
    // A skinned mesh with an empty pose is not drawn, yet control still runs on to the unbinding
    // and disabling at the end.
    if (item.m_pBoneMatrices->IsEmpty()) {
      skip = true;
    } else {
      bind("inSkinWeights", zGL_STREAM_SKIN_WEIGHTS);
      bind("inSkinIndices", zGL_STREAM_SKIN_BONES);
      const zcg::Parameter bones = zcg::GetNamedParameter(vertexProgram, "boneMatrix");
      if (bones && item.m_pBoneIndices) {
        // The scratch array is static and overwritten by each skinned draw, so two threads must
        // not draw here at once.
        static zCMatrix4 skin[zCG_MAX_BONE_MATRICES];
        // The capacity is the size of the program's own "boneMatrix" array, so the upload cannot
        // run past what the program declares.
        const zUInt32 n = zBuildGpuSkinMatrices(*item.m_pBoneIndices, item.m_pSkeleton, *item.m_pBoneMatrices,
                                                zUInt32(zcg::GetArraySize(bones, 0)), skin);
        if (n) zcg::GLSetMatrixParameterArrayfr(bones, 0, long(n), skin[0].value);
      }
    }
  }
  const zSGlBuffer& indices = object->m_aStreams[zGL_STREAM_INDICES];
  if (indices.m_iName >= 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(indices.m_iName));
  if (!skip) {
    // The null pointer means offset 0 in the bound index buffer. Each triangle takes three 32-bit
    // indices, so 100 triangles draw 300.
    glDrawElements(GL_TRIANGLES, GLsizei(buffer->m_oTriMesh.GetNbTriangles() * 3), GL_UNSIGNED_INT, nullptr);
    m_oDrawThrottle.Drawn(buffer->m_oTriMesh.GetNbTriangles());
  }
  // With a buffer left bound, later code that passes client memory pointers would have them read
  // as buffer offsets.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  for (zUInt32 i = 0; i < enabledCount; ++i) zcg::GLDisableClientState(enabled[i]);
  const zFloat zero[2] = {0.0f, 0.0f};
  // The value is written straight into the program, so the next mesh drawn with it does not
  // inherit this one's slide.
  zcg::SetParameter2fv(zcg::GetNamedParameter(vertexProgram, "UvSlide"), zero);
}

// ---------------------------------------------------------------------------------------------------
// Particles

namespace {

// Both pointers must have three readable floats. The result stays squared, so callers compare it
// with a squared limit.
zFloat Distance2(const zFloat* a, const zFloat* b) {
  const zFloat x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

}  // namespace

bool zCgParticlesNeedRebuild(zSGlParticleBufferObject& object, const zSCgParticleRefresh& refresh) {
  bool rebuild = !g_oRenderSettings.m_bParticleBufferReuse;
  if (refresh.m_iMode == 0) {
    object.SetDynamic(true);
    return true;
  }
  // SetDynamic stands on the left of the "or" so that it runs even when a rebuild is already
  // certain; swapped, the short circuit would skip it.
  rebuild = object.SetDynamic(false) || rebuild;
  rebuild = rebuild || zInt32(refresh.m_uCount) != object.m_iParticleCount;
  if (refresh.m_iMode == 2 && !rebuild) {
    // The stored camera dates from the last rebuild, not the last draw, so slow drift adds up
    // until it passes the threshold.
    const zFloat* stored = object.m_afCamera;
    const zFloat* now = refresh.m_afCamera;
    if (refresh.m_fThreshold > 0.0f) {
      // With a threshold of 0.5 the limit is 0.25: a move of 0.6 gives 0.36 and rebuilds, one of
      // 0.4 gives 0.16 and does not. The same limit is applied to the change in the direction
      // vector.
      const zFloat limit = refresh.m_fThreshold * refresh.m_fThreshold;
      rebuild = Distance2(now, stored) > limit || Distance2(now + 3, stored + 3) > limit;
    } else {
      for (int i = 0; i < 6; ++i) rebuild = rebuild || now[i] != stored[i];
    }
  }
  return rebuild;
}

zCVec2 zCgParticleUvHeight(zUInt32 textureWidth, zUInt32 textureHeight, zUInt32 tileSize) {
  const zUInt32 tile = tileSize ? tileSize : textureHeight;
  if (!textureWidth || !textureHeight || !tile) return zCVec2(1.0f, 1.0f);
  // Integer division counts whole tiles only. A 256 x 128 texture with tile size 64 has 4 across
  // and 2 down, giving (0.25, 0.5); with tile size 0 the tile is 128, giving (0.5, 1).
  const zUInt32 across = textureWidth / tile, down = textureHeight / tile;
  // A tile larger than the texture in either direction gives a count of 0, which must not reach
  // the division.
  if (!across || !down) return zCVec2(1.0f, 1.0f);
  return zCVec2(1.0f / zFloat(across), 1.0f / zFloat(down));
}

void zCgDrawParticleStream(zcg::Program vertexProgram, const zSGlParticleBufferObject& object, zUInt32 count) {
  if (object.m_oVertices.m_iName < 0 || !vertexProgram) return;
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(object.m_oVertices.m_iName));
  // Sizes are in floats and offsets in bytes. "inUVs" takes three floats because the frame follows
  // u and v.
  struct Input {
    const zCharA* m_pszName;
    zInt32 m_iSize;
    zUInt32 m_uOffset;
  } const inputs[] = {{"position", 3, offsetof(zSCgParticleVertex, m_afPosition)},
                      {"normal", 3, offsetof(zSCgParticleVertex, m_afNormal)},
                      {"inColor", 4, offsetof(zSCgParticleVertex, m_afColor)},
                      {"inUVs", 3, offsetof(zSCgParticleVertex, m_afTexCoord)}};
  zcg::Parameter params[4] = {};
  for (int i = 0; i < 4; ++i) {
    params[i] = zcg::GetNamedParameter(vertexProgram, inputs[i].m_pszName);
    if (!params[i]) continue;
    zcg::GLEnableClientState(params[i]);
    // The stride is the whole 52-byte vertex, and the pointer argument carries the member's offset
    // within the bound buffer.
    zcg::GLSetParameterPointer(params[i], inputs[i].m_iSize, GL_FLOAT, sizeof(zSCgParticleVertex),
                               reinterpret_cast<const void*>(zUInt(inputs[i].m_uOffset)));
  }
  // Each particle is one quad, so 10 particles draw 40 vertices. The caller must make sure the
  // stream holds that many.
  glDrawArrays(GL_QUADS, 0, GLsizei(count * 4));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  for (zcg::Parameter p : params)
    if (p) zcg::GLDisableClientState(p);
}

void zCCgRenderModule::DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) {
  // An item with both a mesh buffer and a tank draws only the mesh.
  if (item.m_pMeshBuffer) {
    DrawMeshBuffer(item, state);
    return;
  }
  if (!item.m_pParticleTank) return;
  // Without a view, particles are drawn with a default context, shared by all such calls.
  static const zSRenderViewContext s_oNoView;
  DrawParticles(item, view ? view->m_oDrawContext : s_oNoView);
}

void zCCgRenderModule::DrawParticles(const zSRenderItem& item, const zSRenderViewContext& view) {
  if (!item.m_pParticleTank) return;
  const zSParticleTankView& tank = item.m_oParticles;
  const zcg::Program vertexProgram = m_oEnabled.m_auProgram[0];
  zSGlParticleBufferObject* object = tank.m_ppGlObject ? *tank.m_ppGlObject : nullptr;
  if (!vertexProgram || !object || !zGlHasBufferObjects()) {
    zCGlRenderModule::DrawParticles(item, view);
    return;
  }
  zGatherLivingParticles(tank, m_aParticleSort);
  const zUInt32 count = m_aParticleSort.GetCount();

  zSCgParticleRefresh refresh;
  refresh.m_iMode = tank.m_iRefreshMode;
  refresh.m_uCount = count;
  refresh.m_fThreshold = tank.m_fRefreshThreshold;
  const zCVec3& position = view.m_v3CameraPos;
  const zCVec3& direction = view.m_v3ViewNormal;
  const zFloat camera[6] = {position.m_fX, position.m_fY, position.m_fZ, direction.m_fX, direction.m_fY, direction.m_fZ};
  for (int i = 0; i < 6; ++i) refresh.m_afCamera[i] = camera[i];
  // The decision has to precede the block that stores the new camera and count, since it compares
  // against the old ones.
  const bool rebuild = zCgParticlesNeedRebuild(*object, refresh);

  const zCMaterial* material = item.m_pMaterial;
  const zCTexture* texture = material ? zTextureOf(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE]) : nullptr;
  const zCVec2 uvHeight = texture && texture->HasSize()
                              ? zCgParticleUvHeight(zUInt32(texture->GetWidth()), zUInt32(texture->GetHeight()), tank.m_uTileSize)
                              : zCVec2(1.0f, 1.0f);
  const zFloat uv[2] = {uvHeight.m_fX, uvHeight.m_fY};
  // The uniform belongs to the programs, not to the tank, so it is set on each draw, even when the
  // stream is reused.
  for (const zcg::Program program : m_oEnabled.m_auProgram)
    if (program) zcg::SetParameter2fv(zcg::GetNamedParameter(program, "f2ParticleTextureUvHeight"), uv);

  if (rebuild) {
    // Camera and count are saved only with a rebuild; saving them on each draw would keep slow
    // camera moves below the threshold for good.
    for (int i = 0; i < 6; ++i) object->m_afCamera[i] = camera[i];
    object->m_iParticleCount = zInt32(count);
    // Sorting happens only here, so a reused stream keeps the order, positions and colours of its
    // last rebuild.
    zSortParticlesForMaterial(material, position, m_aParticleSort);
    static_assert(sizeof(zSCgParticleVertex) == sizeof(zSGlParticleVertex), "one element size for both modules");
    // The storage is typed for the GL module's vertex; the equal sizes asserted above let the same
    // elements hold this layout.
    zSCgParticleVertex* vertex = reinterpret_cast<zSCgParticleVertex*>(object->m_oVertices.SizeElements(count * 4));
    zSParticleQuad quad;
    for (const zSParticleListEntry& e : m_aParticleSort) {
      const zSParticle& p = *e.m_pParticle;
      zBuildParticleQuad(p, view, quad);
      // The vertex pointer runs on across particles, four steps for each, and so fills exactly the
      // count * 4 elements requested.
      for (int k = 0; k < 4; ++k, ++vertex) {
        *vertex = zSCgParticleVertex{{p.m_cColor.m_fR, p.m_cColor.m_fG, p.m_cColor.m_fB, p.m_cColor.m_fA},
                                     {direction.m_fX, direction.m_fY, direction.m_fZ},
                                     {quad.m_pafUv[k][0], quad.m_pafUv[k][1], quad.m_fFrame},
                                     {quad.m_av3Corners[k].m_fX, quad.m_av3Corners[k].m_fY, quad.m_av3Corners[k].m_fZ}};
      }
    }
    // The size is in bytes: 10 particles give 10 * 4 * 52 = 2080. An empty tank uploads nothing.
    if (count) object->m_oVertices.Upload(object->m_oVertices.m_aElements.begin(), count * 4 * zUInt32(sizeof(zSCgParticleVertex)));
  }
  // Without a rebuild this draws the stored stream, which fits because a changed count would have
  // forced a rebuild.
  if (count) zCgDrawParticleStream(vertexProgram, *object, count);
}
