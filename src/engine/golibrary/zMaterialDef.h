#pragma once
// Material definitions: the editable description of one material (its texture, shader, flags and
// named shader parameters), and the editor's material edition list whose entries each hold one.
// A definition moves its parameter values into a shader-parameter set and back, one routine per
// kind; a caller tries the kinds float, float2, texture, colour and stops at the first that takes
// the parameter.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zTriBool.h"
#include "engine/game/zGameObject.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"

class zCMaterialDef;

// One named shader parameter of a definition; the kinds add the value.
class zCMaterialDefParam : public zISerializable {
  Z_REFLECT_OBJECT(zCMaterialDefParam, zISerializable, 0x4180bda, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Material parameter" and its icon.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  const zCString& GetName() const { return m_sName; }

  zCString m_sName;  // the shader uniform's name
  bool m_bOverride = false;
};

// The routines every kind offers. Each answers false at once for a parameter or a shader
// parameter of another kind.
template <class Self, class ShaderParam>
class zTMaterialDefParamKind : public zCMaterialDefParam {
 public:
  // Writes the value into the set's parameter of the same name, adding one when the set has none.
  static bool ApplyParamToSet(zCMaterialDefParam& param, zCShaderParamSet& set);
  // Copies the shader parameter's value into the definition's parameter of its name, when there is
  // one; true for its kind even when there is none.
  static bool ReadParamFromShaderParam(zIShaderParam& shaderParam, zCMaterialDef& def);
  // Appends a parameter of this kind named name when the definition has none of that name; true for
  // its kind also when one exists.
  static bool AddParamForShaderParam(zIShaderParam& shaderParam, zCTArray<zCMaterialDefParam*>& params,
                                     const zCStringView& name, zCMaterialDef& def);
};

class zCMaterialDefParamFloat : public zTMaterialDefParamKind<zCMaterialDefParamFloat, zCFloatShaderParam> {
  Z_REFLECT_OBJECT(zCMaterialDefParamFloat, zCMaterialDefParam, 0x418a240, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Float material parameter" and the value property.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zFloat UiGetValue() const { return m_fValue; }
  void UiSetValue(zFloat value) { m_fValue = value; }

  void WriteTo(zCFloatShaderParam& target) const { target.Set(m_fValue); }
  void ReadFrom(const zCFloatShaderParam& source) { m_fValue = source.m_tValue; }

  zFloat m_fValue = 0.0f;
};

class zCMaterialDefParamFloat2 : public zTMaterialDefParamKind<zCMaterialDefParamFloat2, zCVec2ShaderParam> {
  Z_REFLECT_OBJECT(zCMaterialDefParamFloat2, zCMaterialDefParam, 0x418a536, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Float2 material parameter" and the value property.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  const zCVec2& UiGetValue() const { return m_v2Value; }
  void UiSetValue(const zCVec2& value) { m_v2Value = value; }

  void WriteTo(zCVec2ShaderParam& target) const { target.Set(m_v2Value); }
  void ReadFrom(const zCVec2ShaderParam& source) { m_v2Value = source.m_tValue; }

  zCVec2 m_v2Value;
};

class zCMaterialDefParamTexture : public zTMaterialDefParamKind<zCMaterialDefParamTexture, zCTextureShaderParam> {
  Z_REFLECT_OBJECT(zCMaterialDefParamTexture, zCMaterialDefParam, 0x4838d03, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Texture material parameter" and the value property.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  const zCTResourceRef<zCTexture>& UiGetValue() const { return m_oTexture; }
  void UiSetValue(const zCTResourceRef<zCTexture>& value) { m_oTexture = value; }

  // The reference is bound first when it holds nothing yet; the shader parameter lets its old
  // texture go and holds this one (none for the null reference).
  void WriteTo(zCTextureShaderParam& target);
  // Names the texture the shader parameter holds (the null reference for none) and lets the bound
  // one go.
  void ReadFrom(const zCTextureShaderParam& source);

  zCTResourceRef<zCTexture> m_oTexture;
};

class zCMaterialDefParamColor : public zTMaterialDefParamKind<zCMaterialDefParamColor, zCVec4ShaderParam> {
  Z_REFLECT_OBJECT(zCMaterialDefParamColor, zCMaterialDefParam, 0x518c620, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Color material parameter" and the value property.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  const zCColor& UiGetValue() const { return m_oMatValue; }
  void UiSetValue(const zCColor& value) { m_oMatValue = value; }

  // The shader sees the colour as the vector (r, g, b, a).
  void WriteTo(zCVec4ShaderParam& target) const;
  void ReadFrom(const zCVec4ShaderParam& source);

  zCColor m_oMatValue;
};

// "Material": the definition. It owns its parameters; it is never copied (the registry's copy of
// one is refused).
class zCMaterialDef : public zISerializable {
  Z_REFLECT_OBJECT(zCMaterialDef, zISerializable, 0x40e5276, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Material", its icon, version 1.10.
  static void StaticConstructor(zCMetaClass* meta);

  zCMaterialDef() = default;
  zCMaterialDef(const zCMaterialDef&) = delete;
  zCMaterialDef& operator=(const zCMaterialDef&) = delete;
  ~zCMaterialDef() override { DestroyParams(); }

  // Older files lack the later members and keep their values; a load that fails is reported once
  // and leaves the settings as they were.
  bool Serialize(zISerializer& serializer) override;

  // The first parameter whose name is exactly name (same length, same bytes), or null.
  zCMaterialDefParam* FindParam(const zCStringView& name) const;
  // Holds the material (its use count raised, the one held before lowered) and refreshes from it;
  // null holds none.
  void SetMaterial(zCMaterial* material);
  zCMaterial* GetTargetMaterial() const { return zMaterialOf(m_hMaterial); }
  // The held material; a definition that holds none takes a plain new material and applies itself
  // to it.
  zCMaterial* GetMaterial();

  // Appends a parameter of the matching kind for every uniform of the held material's shader (its
  // default variant) that the definition has no parameter of that name for: the "u_" ones, every
  // one with m_bShowAllParams.
  void RebuildParams();
  // Deletes every parameter but, with m_bShowAllParams off, the "u_" ones the shader still knows.
  void PruneParams();
  // The parameters rebuilt, then the material's settings and stored parameter values copied in.
  void RefreshFromMaterial();
  // Writes the settings and every parameter into the held material, between its Lock and Unlock.
  void ApplyToMaterial();

  // A new shader, applied to the material at once; the list is rebuilt from its uniforms.
  void SetShaderRef(const zCResourceRef& shader);

  zCTResourceRef<zCTexture> m_oDiffuseTexture;
  zCResourceRefPath m_oShader;
  zCTArray<zCMaterialDefParam*> m_vpParams;  // owned
  bool m_bShowAllParams = false;
  bool m_bUsesNormalOutput = false;
  bool m_bUsesVertexColor = true;
  bool m_bDoubleSided = false;
  bool m_bSelfIllum = false;
  // Mirrors of the material's settings, not saved.
  zFloat m_fSpecPowerMul = 1.0f;
  zFloat m_fSpecIntensityMul = 1.0f;
  zUInt32 m_eAlphaMode = 3;
  zInt32 m_eUv1Mode = 1;
  zInt32 m_eUv2Mode = 1;
  zCTriBool m_bCastsShadows;
  zCTriBool m_bReceivesShadows;
  zCString m_sForceRenderPassName;
  zCResourceHandle m_hMaterial;  // the material the definition applies to

 private:
  void DestroyParams();
  // The saved settings of another definition, for a load that fails.
  void CopySettings(const zCMaterialDef& from);
  static bool SerializeParams(zISerializer& serializer, zCMaterialDef& def);
};

// "Material entry": one material of the list with the definition that edits it.
class zCMaterialEditionListEntry : public zISerializable {
  Z_REFLECT_OBJECT(zCMaterialEditionListEntry, zISerializable, 0x4dfd3ee, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Material entry", its icon and the two properties.
  static void StaticConstructor(zCMetaClass* meta);

  zCMaterialEditionListEntry() = default;
  // The same reference, and a definition of its own made from the material as SetMaterialRef
  // makes one: definitions are never copied, and every edit already went into the material.
  zCMaterialEditionListEntry(const zCMaterialEditionListEntry& other) : zISerializable(other) {
    SetMaterialRef(other.m_oMaterialRef);
  }
  zCMaterialEditionListEntry& operator=(const zCMaterialEditionListEntry&) = delete;

  // The reference; a loaded one that names a material hands the material to the definition.
  bool Serialize(zISerializer& serializer) override;
  // The reference's stream name.
  void GetDebugName(zCString& out) const override;

  const zCTResourceRef<zCMaterial>& GetMaterialRef() const { return m_oMaterialRef; }
  // Takes the names, class and null state and lets the held material go; a reference that names a
  // material loads it and makes it the definition's. The null reference leaves the definition as
  // it is.
  void SetMaterialRef(const zCTResourceRef<zCMaterial>& ref);
  // The definition is edited in place through the getter; the setter changes nothing.
  zCMaterialDef* GetMaterial() const { return const_cast<zCMaterialDef*>(&m_oMaterialDef); }
  void SetMaterial(zCMaterialDef*) {}

  zCTResourceRef<zCMaterial> m_oMaterialRef;
  zCMaterialDef m_oMaterialDef;

 private:
  void LoadMaterial();
  static bool LoadNamedMaterial(zISerializer& serializer, zCMaterialEditionListEntry& entry);
};

// "Material edition list": the editor's list of material entries in a level; nothing at run time.
class zCMaterialEditionListGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCMaterialEditionListGo, zCGameObject, 0x4dfd312, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Material edition list", its icon, category "Render", hidden with the internal group, the
  // entries' field.
  static void StaticConstructor(zCMetaClass* meta);

  zCMaterialEditionListGo() = default;
  zCMaterialEditionListGo(const zCMaterialEditionListGo&) = delete;
  zCMaterialEditionListGo& operator=(const zCMaterialEditionListGo&) = delete;
  ~zCMaterialEditionListGo() override { DestroyEntries(); }

  // The game-object fields, then the entries one level deeper.
  bool Serialize(zISerializer& serializer) override;

  zCTArray<zCMaterialEditionListEntry*> m_vpMaterials;  // owned

 private:
  void DestroyEntries();
  static bool SerializeEntries(zISerializer& serializer, zCMaterialEditionListGo& list);
};
