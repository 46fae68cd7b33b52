#pragma once
// Shader parameters: named, typed values that feed one uniform input of a compiled shader program,
// and the parameter sets that own them and find them by the id of their name.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"

// The name of a parameter with its id (the hash of the name; 0 for the empty name). Two parameters
// with equal ids feed the same uniform.
struct zSShaderParamName {
  zUInt32 m_uId = 0;
  zCString m_sName;
};

// The id is zCrc32Combine(0, zCrc32(name bytes)); the program loader hashes the uniform names it
// reads with this same function, so the two sides meet on the id alone.
zUInt32 zShaderParamId(zCStringView name);
zSShaderParamName zMakeShaderParamName(zCStringView name);

class zIShaderParam : public zISerializable {
  Z_REFLECT_OBJECT(zIShaderParam, zISerializable, 0x1DA1DD, abstract)

 public:
  // Label "Shaders param", version 1.1; the kinds declare their own value member.
  static void StaticConstructor(zCMetaClass* meta);

  zIShaderParam() = default;
  // The name string is released with the parameter.
  ~zIShaderParam() override = default;

  // Gives the parameter its kind's initial value.
  virtual void Reset() = 0;

  // The name record, then the kind's value (SerializeValue); a read value is a value to upload.
  bool Serialize(zISerializer& serializer) override;

  // Uniform handles for the vertex (0) and fragment (1) program; 0: the program has no such uniform.
  zUInt32 m_auParamHandles[2] = {0, 0};
  // The vertex and fragment program the handles were last resolved for (0 before the first time).
  zUInt32 m_auProgramHandles[2] = {0, 0};
  // The parameter holds a value to upload; only such parameters are uploaded.
  zUInt8 m_bChanged = 0;
  zSShaderParamName m_oName;

 protected:
  virtual bool SerializeValue(zISerializer& serializer) = 0;
};

// The value rules per value type: the initial value, how a value is carried in saved data.
template <class T>
struct zTShaderValue;

template <>
struct zTShaderValue<zFloat> {
  static zFloat Initial() { return 0.0f; }
};
template <>
struct zTShaderValue<zInt32> {
  static zInt32 Initial() { return 0; }
};
template <>
struct zTShaderValue<zCVec2> {
  static zCVec2 Initial() { return {}; }
};
template <>
struct zTShaderValue<zCVec3> {
  static zCVec3 Initial() { return {}; }
};
template <>
struct zTShaderValue<zCVec4> {
  static zCVec4 Initial() { return {}; }
};
template <>
struct zTShaderValue<zCMatrix4> {
  static zCMatrix4 Initial() { return zCMatrix4::Identity; }
};
template <>
struct zTShaderValue<zCResourceHandle> {
  static zCResourceHandle Initial() { return {}; }
};

bool zSerializeShaderValue(zISerializer& serializer, zFloat& value);
bool zSerializeShaderValue(zISerializer& serializer, zInt32& value);
bool zSerializeShaderValue(zISerializer& serializer, zCVec2& value);
bool zSerializeShaderValue(zISerializer& serializer, zCVec3& value);
bool zSerializeShaderValue(zISerializer& serializer, zCVec4& value);
bool zSerializeShaderValue(zISerializer& serializer, zCMatrix4& value);
bool zSerializeShaderValue(zISerializer& serializer, zCResourceHandle& value);

// A single value. Setting it goes through Set, which raises the changed flag.
template <class T>
class zCTShaderParam : public zIShaderParam {
 public:
  void Reset() override {
    m_tValue = zTShaderValue<T>::Initial();
    m_bChanged = 1;
  }
  void Set(const T& value) {
    m_tValue = value;
    m_bChanged = 1;
  }

  T m_tValue = zTShaderValue<T>::Initial();

 protected:
  bool SerializeValue(zISerializer& serializer) override { return zSerializeShaderValue(serializer, m_tValue); }
};

// A fixed-length array, made at run time only with its length; it has no saved form.
template <class T>
class zCTArrayShaderParam : public zIShaderParam {
 public:
  explicit zCTArrayShaderParam(zUInt length) {
    m_atValue.SetCapacity(length);
    for (zUInt i = 0; i < length; ++i) m_atValue.Append(zTShaderValue<T>::Initial());
  }

  // Resetting an array leaves the changed flag as it is.
  void Reset() override {
    for (T& value : m_atValue) value = zTShaderValue<T>::Initial();
  }
  // Overwrites elements 0 to count-1; a longer source is cut at the array's fixed length.
  void Set(const T* values, zUInt count) {
    m_bChanged = 1;
    const zUInt n = count < m_atValue.GetCount() ? count : m_atValue.GetCount();
    for (zUInt i = 0; i < n; ++i) m_atValue[i] = values[i];
  }

  zCTArray<T> m_atValue;

 protected:
  bool SerializeValue(zISerializer& serializer) override { return false; }
};

#define Z_SHADER_PARAM_KIND(NAME, BASE, ID)         \
  class NAME : public BASE {                        \
    Z_REFLECT_OBJECT(NAME, zIShaderParam, ID, concrete) \
                                                    \
   public:                                          \
    using zTBase = BASE;                            \
    using zTBase::zTBase;                           \
  };

Z_SHADER_PARAM_KIND(zCFloatShaderParam, zCTShaderParam<zFloat>, 0x16BB)
Z_SHADER_PARAM_KIND(zCIntShaderParam, zCTShaderParam<zInt32>, 0x16BC)
Z_SHADER_PARAM_KIND(zCVec2ShaderParam, zCTShaderParam<zCVec2>, 0x26465D7)
Z_SHADER_PARAM_KIND(zCVec3ShaderParam, zCTShaderParam<zCVec3>, 0x16BD)
Z_SHADER_PARAM_KIND(zCVec4ShaderParam, zCTShaderParam<zCVec4>, 0x263BBD3)
Z_SHADER_PARAM_KIND(zCMatrix4ShaderParam, zCTShaderParam<zCMatrix4>, 0x263B91B)
Z_SHADER_PARAM_KIND(zCTextureShaderParam, zCTShaderParam<zCResourceHandle>, 0x26349D7)
Z_SHADER_PARAM_KIND(zCFloatArrayShaderParam, zCTArrayShaderParam<zFloat>, 0x27EF805)
Z_SHADER_PARAM_KIND(zCIntArrayShaderParam, zCTArrayShaderParam<zInt32>, 0x27EFA6F)
Z_SHADER_PARAM_KIND(zCVec2ArrayShaderParam, zCTArrayShaderParam<zCVec2>, 0x27EFA91)
Z_SHADER_PARAM_KIND(zCVec3ArrayShaderParam, zCTArrayShaderParam<zCVec3>, 0x27EFAA8)
Z_SHADER_PARAM_KIND(zCVec4ArrayShaderParam, zCTArrayShaderParam<zCVec4>, 0x27EFADE)
Z_SHADER_PARAM_KIND(zCMatrix4ArrayShaderParam, zCTArrayShaderParam<zCMatrix4>, 0x27EFAFB)
Z_SHADER_PARAM_KIND(zCTextureArrayShaderParam, zCTArrayShaderParam<zCResourceHandle>, 0x27EFB2B)

#undef Z_SHADER_PARAM_KIND

// Parameters live in the memory of their meta class, as the loaders make them, so that one
// destruction (zDeleteInstance) serves the added and the loaded ones alike.
template <class T, class... A>
T* zNewShaderParam(A... args) {
  const zCMetaClass* meta = T::GetStaticMetaClass();
  return new (meta->Alloc()) T(args...);
}

// An ordered list of parameters that the set owns, with an index by id rebuilt lazily: adds only
// drop it, so a run of adds pays for one rebuild at the next lookup.
class zCShaderParamSet : public zISerializable {
  Z_REFLECT_OBJECT(zCShaderParamSet, zISerializable, 0x2630F82, concrete)

 public:
  struct zSIndexEntry {
    zUInt32 m_uId;
    zIShaderParam* m_pParam;
  };

  // Label "Shaders params" and the read-only "UiGetParams" property.
  static void StaticConstructor(zCMetaClass* meta);

  // The editor's view of the parameter list.
  const zCTArray<zIShaderParam*>& UiGetParams() const { return m_apParams; }

  zCShaderParamSet() = default;
  // Sets are never copied: the registry's copy of one is refused.
  zCShaderParamSet(const zCShaderParamSet&) = delete;
  zCShaderParamSet& operator=(const zCShaderParamSet&) = delete;
  ~zCShaderParamSet() override { Clear(); }

  void Clear();
  zIShaderParam* FindParam(zUInt32 id);
  void RebuildIndex();

  zCFloatShaderParam* AddFloatParam(const zSShaderParamName& name) { return Add(zNewShaderParam<zCFloatShaderParam>(), name); }
  zCIntShaderParam* AddIntParam(const zSShaderParamName& name) { return Add(zNewShaderParam<zCIntShaderParam>(), name); }
  zCVec2ShaderParam* AddVec2Param(const zSShaderParamName& name) { return Add(zNewShaderParam<zCVec2ShaderParam>(), name); }
  zCVec3ShaderParam* AddVec3Param(const zSShaderParamName& name) { return Add(zNewShaderParam<zCVec3ShaderParam>(), name); }
  zCVec4ShaderParam* AddVec4Param(const zSShaderParamName& name) { return Add(zNewShaderParam<zCVec4ShaderParam>(), name); }
  zCMatrix4ShaderParam* AddMatrix4Param(const zSShaderParamName& name) { return Add(zNewShaderParam<zCMatrix4ShaderParam>(), name); }
  zCTextureShaderParam* AddTextureParam(const zSShaderParamName& name) { return Add(zNewShaderParam<zCTextureShaderParam>(), name); }
  zCFloatArrayShaderParam* AddFloatArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCFloatArrayShaderParam>(n), name);
  }
  zCIntArrayShaderParam* AddIntArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCIntArrayShaderParam>(n), name);
  }
  zCVec2ArrayShaderParam* AddVec2ArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCVec2ArrayShaderParam>(n), name);
  }
  zCVec3ArrayShaderParam* AddVec3ArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCVec3ArrayShaderParam>(n), name);
  }
  zCVec4ArrayShaderParam* AddVec4ArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCVec4ArrayShaderParam>(n), name);
  }
  zCMatrix4ArrayShaderParam* AddMatrix4ArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCMatrix4ArrayShaderParam>(n), name);
  }
  zCTextureArrayShaderParam* AddTextureArrayParam(zUInt n, const zSShaderParamName& name) {
    return Add(zNewShaderParam<zCTextureArrayShaderParam>(n), name);
  }

  // The parameter of the id takes the value and is marked to upload. An unknown id, or a parameter
  // of another kind under it, is left alone: writing it as this kind would write past its value.
  void SetFloatParam(zUInt32 id, zFloat value) { SetParam<zCFloatShaderParam>(id, value); }
  void SetIntParam(zUInt32 id, zInt32 value) { SetParam<zCIntShaderParam>(id, value); }
  void SetVec2Param(zUInt32 id, const zCVec2& value) { SetParam<zCVec2ShaderParam>(id, value); }
  void SetVec3Param(zUInt32 id, const zCVec3& value) { SetParam<zCVec3ShaderParam>(id, value); }
  void SetVec4Param(zUInt32 id, const zCVec4& value) { SetParam<zCVec4ShaderParam>(id, value); }
  void SetMatrix4Param(zUInt32 id, const zCMatrix4& value) { SetParam<zCMatrix4ShaderParam>(id, value); }
  void SetTextureParam(zUInt32 id, const zCResourceHandle& value) { SetParam<zCTextureShaderParam>(id, value); }

  // On load the set is cleared first. A load that fails leaves the set empty: the parameters read
  // so far belong to the loader's object table, which destroys them.
  bool Serialize(zISerializer& serializer) override;

  zCTArray<zSIndexEntry> m_aIndex;
  zCTArray<zIShaderParam*> m_apParams;

 private:
  template <class P, class V>
  void SetParam(zUInt32 id, const V& value) {
    zIShaderParam* param = FindParam(id);
    if (param && param->GetClassId() == P::kClassId) static_cast<P*>(param)->Set(value);
  }
  template <class T>
  T* Add(T* param, const zSShaderParamName& name) {
    param->m_oName = name;
    m_apParams.Append(param);
    m_aIndex.Clear();
    return param;
  }
};

// Values shared by every draw ("time"); lives for the whole run.
zCShaderParamSet& zGetGlobalShaderParams();
// The name records of the post-effect, light and shadow inputs, built once.
struct zSFixedShaderParamNames {
  zSShaderParamName m_aFxTexture[8];
  zSShaderParamName m_aFxTextureDepth[8];
  zSShaderParamName m_oLightsPosArray, m_oLightsColorArray, m_oLightsConfigArray, m_oLightsConfig2Array,
      m_oLightsDirArray, m_oShadowMapSizeArray;
  zSShaderParamName m_aShadowMatrix[4];
  zSShaderParamName m_aShadowTexture[4];
  zSShaderParamName m_oTime;
};
const zSFixedShaderParamNames& zGetFixedShaderParamNames();
// The engine's frame update of the global "time" parameter (nothing while the set has none).
void zSetGlobalShaderTime(zFloat fTime);

// The member visitor of a material's parameter overrides: the set as the nested object
// "m_oShaderParamOverrides", one indentation level deeper.
bool zSerializeShaderParamOverrides(zISerializer& serializer, zCShaderParamSet& params);
