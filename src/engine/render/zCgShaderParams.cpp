/*
 * Pushes the changed values of a parameter set into the vertex and fragment programs of a Cg pair
 * through the abstract runtime calls. The upload first brings each changed parameter's cached
 * handles in line with the pair, then sends the value once for each nonzero handle. A switch on
 * the parameter's class id picks the runtime call, and samplers, single or in arrays, share one
 * binding helper with a default texture. The handle cache lives in the parameters themselves, so
 * the set is modified by an upload.
 */
#include "engine/render/zCgShaderParams.h"

#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"

// The array calls read the elements as packed floats.
static_assert(sizeof(zCVec2) == 2 * sizeof(zFloat) && sizeof(zCVec3) == 3 * sizeof(zFloat) &&
              sizeof(zCVec4) == 4 * sizeof(zFloat) && sizeof(zCMatrix4) == 16 * sizeof(zFloat));

namespace {

// The texture a sampler receives: the held one when it is loaded and built, else the default.
zUInt32 CgTextureName(const zCResourceHandle& handle, const zCTexture* defaultTexture) {
  const zCTexture* texture = zDrawableTextureOf(handle, defaultTexture);
  return texture ? texture->m_uGlTexture : 0;
}

// With neither a drawable texture nor a default, name 0 is set and the sampler is still enabled.
void CgBindTexture(zICgParamCalls& cg, zUInt32 handle, const zCResourceHandle& texture, const zCTexture* defaultTexture) {
  cg.SetTextureParameter(handle, CgTextureName(texture, defaultTexture));
  cg.EnableTextureParameter(handle);
}

// The cast is unchecked, so the class id must have been matched first, as the switch in
// CgUploadValue does.
template <class T>
const T& CgParam(const zIShaderParam& param) {
  return static_cast<const T&>(param);
}

// Null for an empty array, because taking the address of element 0 needs an element to exist.
template <class T>
const zFloat* CgFloats(const zCTArray<T>& values) {
  return values.IsEmpty() ? nullptr : reinterpret_cast<const zFloat*>(&values[0]);
}

void CgUploadValue(zICgParamCalls& cg, zUInt32 h, const zIShaderParam& p, const zCTexture* defaultTexture) {
  switch (p.GetClassId()) {
    case zCFloatShaderParam::kClassId: cg.SetParameter1f(h, CgParam<zCFloatShaderParam>(p).m_tValue); break;
    case zCIntShaderParam::kClassId: cg.SetParameter1i(h, CgParam<zCIntShaderParam>(p).m_tValue); break;
    case zCVec2ShaderParam::kClassId: cg.SetParameter2fv(h, &CgParam<zCVec2ShaderParam>(p).m_tValue.m_fX); break;
    case zCVec3ShaderParam::kClassId: cg.SetParameter3fv(h, &CgParam<zCVec3ShaderParam>(p).m_tValue.m_fX); break;
    case zCVec4ShaderParam::kClassId: cg.SetParameter4fv(h, &CgParam<zCVec4ShaderParam>(p).m_tValue.m_fX); break;
    case zCMatrix4ShaderParam::kClassId: cg.SetMatrixParameterfc(h, CgParam<zCMatrix4ShaderParam>(p).m_tValue.value); break;
    case zCTextureShaderParam::kClassId: CgBindTexture(cg, h, CgParam<zCTextureShaderParam>(p).m_tValue, defaultTexture); break;
    case zCFloatArrayShaderParam::kClassId: {
      const auto& a = CgParam<zCFloatArrayShaderParam>(p).m_atValue;
      cg.SetParameterArrayf(1, h, 0, zInt32(a.GetCount()), CgFloats(a));
      break;
    }
    case zCVec2ArrayShaderParam::kClassId: {
      // The count is in elements, not floats: three vectors pass components 2 and count 3, for six
      // floats read.
      const auto& a = CgParam<zCVec2ArrayShaderParam>(p).m_atValue;
      cg.SetParameterArrayf(2, h, 0, zInt32(a.GetCount()), CgFloats(a));
      break;
    }
    case zCVec3ArrayShaderParam::kClassId: {
      const auto& a = CgParam<zCVec3ArrayShaderParam>(p).m_atValue;
      cg.SetParameterArrayf(3, h, 0, zInt32(a.GetCount()), CgFloats(a));
      break;
    }
    case zCVec4ArrayShaderParam::kClassId: {
      const auto& a = CgParam<zCVec4ArrayShaderParam>(p).m_atValue;
      cg.SetParameterArrayf(4, h, 0, zInt32(a.GetCount()), CgFloats(a));
      break;
    }
    case zCIntArrayShaderParam::kClassId: {
      const auto& a = CgParam<zCIntArrayShaderParam>(p).m_atValue;
      // The runtime interface has an array call for floats only, so each integer goes through its
      // own element handle.
      for (zUInt k = 0; k < a.GetCount(); ++k) cg.SetParameter1i(cg.GetArrayParameter(h, zInt32(k)), a[k]);
      break;
    }
    case zCMatrix4ArrayShaderParam::kClassId: {
      const auto& a = CgParam<zCMatrix4ArrayShaderParam>(p).m_atValue;
      cg.SetMatrixParameterArrayfc(h, 0, zInt32(a.GetCount()), CgFloats(a));
      break;
    }
    // Arrays of samplers have no array call: each element is its own sampler.
    case zCTextureArrayShaderParam::kClassId: {
      const auto& a = CgParam<zCTextureArrayShaderParam>(p).m_atValue;
      for (zUInt k = 0; k < a.GetCount(); ++k) CgBindTexture(cg, cg.GetArrayParameter(h, zInt32(k)), a[k], defaultTexture);
      break;
    }
    // A class id without a case uploads nothing and reports nothing.
    default: break;
  }
}

}  // namespace

void zUploadCgShaderParams(zICgParamCalls& cg, const zSCgProgramPair& pair, zCShaderParamSet& declared,
                           zCShaderParamSet& set, const zCTexture* defaultTexture) {
  if (pair.IsEmpty()) return;
  for (zIShaderParam* p : set.m_apParams) {
    // The flag is only read here; the upload does not clear it.
    if (!p->m_bChanged) continue;
    // One differing program is enough to refresh both handles: a cache made for programs 7 and 4
    // is stale for the pair 7 and 9.
    if (p->m_auProgramHandles[0] != pair.m_auProgram[0] || p->m_auProgramHandles[1] != pair.m_auProgram[1]) {
      p->m_auProgramHandles[0] = pair.m_auProgram[0];
      p->m_auProgramHandles[1] = pair.m_auProgram[1];
      const zIShaderParam* q = declared.FindParam(p->m_oName.m_uId);
      // Zeros are cached too, so a parameter the pair does not declare is not searched for again
      // until the pair changes.
      p->m_auParamHandles[0] = q ? q->m_auParamHandles[0] : 0;
      p->m_auParamHandles[1] = q ? q->m_auParamHandles[1] : 0;
    }
    // A parameter used by one program only, with handles such as 12 and 0, is uploaded once.
    for (zUInt32 handle : p->m_auParamHandles)
      if (handle) CgUploadValue(cg, handle, *p, defaultTexture);
  }
}
