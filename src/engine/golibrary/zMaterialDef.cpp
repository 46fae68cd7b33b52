/*
 * Keeps an editable definition of a material and carries it to and from the live zCMaterial.
 * RefreshFromMaterial rebuilds the parameter list from the shader's default variant, then reads
 * the material's settings and stored overrides; ApplyToMaterial writes settings and parameters
 * back between Lock and Unlock. Each parameter kind brings an apply, a read and an add routine,
 * and the passes try them in table order until one accepts. A list entry names a material by
 * reference, loads it and hands it to its own definition, which then follows that material.
 */
#include "engine/golibrary/zMaterialDef.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zEngineMain.h"
#include "engine/scene/zStateStore.h"

#include <cstring>

namespace {

constexpr zSz kDamagedParam = "a material parameter's data is damaged or cut short";

template <class T>
void ReportDamagedParam(zISerializer& loader, T&) {
  zReportDamagedInput(loader, kDamagedParam);
}

// The kinds show their value without a caption.
void DeclareParamKind(zCMetaClass* meta, zSz label, const zSMemberList& members) {
  meta->SetLabel(zCStringView::FromSz(label));
  zDeclareMemberList(meta, members);
}

// Lengths are compared before bytes, so a name that is only the beginning of the other does not
// match. Two empty names do match, without their text pointers being read.
bool SameName(const zCString& name, const zCStringView& other) {
  return name.GetLength() == other.GetLength() &&
         (other.GetLength() == 0 || std::memcmp(name.GetText(), other.GetText(), other.GetLength()) == 0);
}

// The set's add routine of each shader-parameter kind, picked by the kind's pointer type.
zIShaderParam* AddShaderParamOfKind(zCShaderParamSet& set, const zSShaderParamName& name, zCFloatShaderParam*) {
  return set.AddFloatParam(name);
}
zIShaderParam* AddShaderParamOfKind(zCShaderParamSet& set, const zSShaderParamName& name, zCVec2ShaderParam*) {
  return set.AddVec2Param(name);
}
zIShaderParam* AddShaderParamOfKind(zCShaderParamSet& set, const zSShaderParamName& name, zCTextureShaderParam*) {
  return set.AddTextureParam(name);
}
zIShaderParam* AddShaderParamOfKind(zCShaderParamSet& set, const zSShaderParamName& name, zCVec4ShaderParam*) {
  return set.AddVec4Param(name);
}

// Saved references always name an archive and a stream (the null one its reserved names), and the
// text format reads a line cut away as an empty value: an empty name is a file cut short. The
// reference is kept as it was until the whole of it has read.
template <class R>
bool SerializeNamedRef(zISerializer& serializer, R& ref, zSz name) {
  if (serializer.IsSaving()) return zSerializeMemberValue(serializer, ref, name);
  R read(ref);
  if (!zSerializeMemberValue(serializer, read, name) || read.m_sArchive.IsEmpty() || read.m_sStream.IsEmpty()) return false;
  ref = read;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Parameters

Z_MEMBER_LIST(zCMaterialDefParam, Z_SAVED(m_sName), Z_SAVED(m_bOverride))
Z_SERIALIZE_MEMBER_LIST(zCMaterialDefParam)

void zCMaterialDefParam::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material parameter"_zl);
  meta->SetIcon("@ui\\material.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// False means the parameter is not exactly of Self's class and nothing was touched, which sends
// the caller on to the next kind; true means the value was written. The exact metaclass comparison
// is what makes the static_cast below valid. The target is found by the id made from the name, not
// by its position in the set.
template <class Self, class ShaderParam>
bool zTMaterialDefParamKind<Self, ShaderParam>::ApplyParamToSet(zCMaterialDefParam& param, zCShaderParamSet& set) {
  if (param.GetMetaClass() != Self::GetStaticMetaClass()) return false;
  Self& self = static_cast<Self&>(param);
  const zSShaderParamName name = zMakeShaderParamName(self.m_sName);
  // A parameter of another kind under the same id is never written as this one: it would be
  // written past its value.
  ShaderParam* target = nullptr;
  if (set.m_apParams.GetCount() != 0) target = dynamic_cast<ShaderParam*>(set.FindParam(name.m_uId));
  // Reached both when the id is absent and when it belongs to another kind, since dynamic_cast
  // gives null for either. The null pointer argument only selects the overload; its value is never
  // used.
  if (!target) target = static_cast<ShaderParam*>(AddShaderParamOfKind(set, name, static_cast<ShaderParam*>(nullptr)));
  self.WriteTo(*target);
  return true;
}

// True says that the shader parameter is of this kind, not that a value was read. When the
// definition has no parameter of that name, or has one of another kind, the value is dropped and
// the search through the kinds still ends.
template <class Self, class ShaderParam>
bool zTMaterialDefParamKind<Self, ShaderParam>::ReadParamFromShaderParam(zIShaderParam& shaderParam, zCMaterialDef& def) {
  if (shaderParam.GetMetaClass() != ShaderParam::GetStaticMetaClass()) return false;
  zCMaterialDefParam* found = def.FindParam(shaderParam.m_oName.m_sName);
  if (found && found->GetMetaClass() == Self::GetStaticMetaClass())
    static_cast<Self*>(found)->ReadFrom(static_cast<const ShaderParam&>(shaderParam));
  return true;
}

// A name the definition already holds counts as handled, whatever its kind, so names stay unique
// and a rebuild keeps existing parameters with their values. The lookup goes through def while the
// new item goes into params; RebuildParams passes the definition's own list, so a name added
// earlier in the same pass is found too.
template <class Self, class ShaderParam>
bool zTMaterialDefParamKind<Self, ShaderParam>::AddParamForShaderParam(zIShaderParam& shaderParam,
                                                                        zCTArray<zCMaterialDefParam*>& params,
                                                                        const zCStringView& name, zCMaterialDef& def) {
  if (shaderParam.GetMetaClass() != ShaderParam::GetStaticMetaClass()) return false;
  if (def.FindParam(name)) return true;
  // The new parameter gets its name only. Its value stays what construction gave it until ReadFrom
  // or an edit sets it.
  auto* added = static_cast<Self*>(zNewInstance(*Self::GetStaticMetaClass()));
  params.Append(added);
  added->m_sName = name;
  return true;
}

// The template bodies stand in this file, so each pair in use is instantiated here. A new kind
// needs a line here, an AddShaderParamOfKind overload and a row in kParamKinds.
template class zTMaterialDefParamKind<zCMaterialDefParamFloat, zCFloatShaderParam>;
template class zTMaterialDefParamKind<zCMaterialDefParamFloat2, zCVec2ShaderParam>;
template class zTMaterialDefParamKind<zCMaterialDefParamTexture, zCTextureShaderParam>;
template class zTMaterialDefParamKind<zCMaterialDefParamColor, zCVec4ShaderParam>;

namespace {

// The kinds in the order the passes try them; the first that takes a parameter ends the search.
struct zSParamKindRoutines {
  // Definition to material: writes the parameter's value into the set.
  bool (*pfnApply)(zCMaterialDefParam&, zCShaderParamSet&);
  // Material to definition: reads a stored value into the parameter of the same name.
  bool (*pfnRead)(zIShaderParam&, zCMaterialDef&);
  // Shader to definition: adds a parameter for a name not yet in the list.
  bool (*pfnAdd)(zIShaderParam&, zCTArray<zCMaterialDefParam*>&, const zCStringView&, zCMaterialDef&);
};

template <class K>
constexpr zSParamKindRoutines zRoutinesOf() {
  return {&K::ApplyParamToSet, &K::ReadParamFromShaderParam, &K::AddParamForShaderParam};
}

// The routines compare classes exactly, so the order does not change which row accepts a
// parameter. A shader parameter of a kind without a row is passed over in silence.
constexpr zSParamKindRoutines kParamKinds[] = {
    zRoutinesOf<zCMaterialDefParamFloat>(), zRoutinesOf<zCMaterialDefParamFloat2>(),
    zRoutinesOf<zCMaterialDefParamTexture>(), zRoutinesOf<zCMaterialDefParamColor>()};

// Case counts, and the prefix alone is enough: "u_" passes, "U_Tint" and "u" do not.
bool IsUniformName(const zCString& name) {
  return name.GetLength() >= 2 && name.GetText()[0] == 'u' && name.GetText()[1] == '_';
}

// The parameters of the material shader's default variant (key 48), which the render module fills
// with one parameter per uniform of the compiled programs.
constexpr zUInt64 kDefaultVariantKey = 48;

// Null at the first missing link: no material, no shader or no variant. The result points into the
// variant and must not outlive it. Callers take only names and kinds from this set; the values
// they write go to the material's own m_oShaderParamOverrides.
zCShaderParamSet* ShaderParamsOf(zCMaterial* material) {
  zCShader* shader = material ? material->UiGetShader() : nullptr;
  zCShaderVariant* variant = shader ? zShaderVariantOf(shader->GetVariant(kDefaultVariantKey)) : nullptr;
  return variant ? &variant->m_oParams : nullptr;
}

// A resource's own path in a reference: the null reference for none.
template <class R>
void NameResource(R& ref, const zIResource* resource) {
  ref.Release();
  if (!resource) {
    ref.SetNull();
    return;
  }
  // A resource that exists but has a null reference of its own cannot be named, so it leaves ref
  // null as well.
  const zCResourceRef path = resource->GetRef();
  if (path.IsNull()) ref.SetNull();
  else ref.Set(path.m_sArchive, path.m_sStream);
}

}  // namespace

Z_MEMBER_LIST(zCMaterialDefParamFloat, Z_SAVED(m_fValue), Z_PROPERTY(UiGetValue, UiSetValue, 0x4181055, " "))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCMaterialDefParamFloat, ReportDamagedParam<zCMaterialDefParamFloat>)

void zCMaterialDefParamFloat::StaticConstructor(zCMetaClass* meta) {
  DeclareParamKind(meta, "Float material parameter", GetMemberList());
}

Z_MEMBER_LIST(zCMaterialDefParamFloat2, Z_SAVED(m_v2Value), Z_PROPERTY(UiGetValue, UiSetValue, 0x418a61f, " "))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCMaterialDefParamFloat2, ReportDamagedParam<zCMaterialDefParamFloat2>)

void zCMaterialDefParamFloat2::StaticConstructor(zCMetaClass* meta) {
  DeclareParamKind(meta, "Float2 material parameter", GetMemberList());
}

Z_MEMBER_LIST(zCMaterialDefParamTexture, Z_SAVED_WITH(m_oTexture, SerializeNamedRef<zCTResourceRef<zCTexture>>), Z_PROPERTY(UiGetValue, UiSetValue, 0x4838d48, " "))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCMaterialDefParamTexture, ReportDamagedParam<zCMaterialDefParamTexture>)

void zCMaterialDefParamTexture::StaticConstructor(zCMetaClass* meta) {
  DeclareParamKind(meta, "Texture material parameter", GetMemberList());
}

// Binding waits until the value is needed and is not repeated for a reference already bound. That
// is why this method, unlike the color's, is not const.
void zCMaterialDefParamTexture::WriteTo(zCTextureShaderParam& target) {
  if (!m_oTexture.IsBound()) m_oTexture.Bind();
  // Only the resource: the reference stays the definition's.
  zCResourceHandle held;
  held = m_oTexture.GetHandle().Peek();
  target.Set(held);
}

// Takes the texture's archive and stream names, not its handle, because the names are what the
// definition saves. A shader parameter without a texture becomes the null reference.
void zCMaterialDefParamTexture::ReadFrom(const zCTextureShaderParam& source) {
  m_oTexture.Release();
  const zIResource* texture = source.m_tValue.Peek();
  if (!texture) {
    m_oTexture.SetNull();
    return;
  }
  m_oTexture.Set(texture->GetRef().m_sArchive, texture->GetRef().m_sStream);
}

Z_MEMBER_LIST(zCMaterialDefParamColor, Z_SAVED(m_oMatValue), Z_PROPERTY(UiGetValue, UiSetValue, 0x518c72e, " "))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCMaterialDefParamColor, ReportDamagedParam<zCMaterialDefParamColor>)

void zCMaterialDefParamColor::StaticConstructor(zCMetaClass* meta) {
  DeclareParamKind(meta, "Color material parameter", GetMemberList());
}

// Red, green, blue and alpha go to x, y, z and w. ReadFrom takes them back in the same order, so
// the two must change together.
void zCMaterialDefParamColor::WriteTo(zCVec4ShaderParam& target) const {
  target.Set(zCVec4(m_oMatValue.m_fR, m_oMatValue.m_fG, m_oMatValue.m_fB, m_oMatValue.m_fA));
}

void zCMaterialDefParamColor::ReadFrom(const zCVec4ShaderParam& source) {
  const zCVec4& v = source.m_tValue;
  m_oMatValue = zCColor(v.m_fX, v.m_fY, v.m_fZ, v.m_fW);
}

// ---------------------------------------------------------------------------------------------------
// Definition

// Members arrived one minor version at a time; files up to 1.2 named the shader by a string that
// nothing reads any more.
Z_MEMBER_LIST(zCMaterialDef,
  Z_SAVED_WITH(m_oDiffuseTexture, SerializeNamedRef<zCTResourceRef<zCTexture>>),
  zNamed("m_vpParams", Z_STEP(SerializeParams)),
  zOnlyBefore(3, Z_DROPPED(zCString, "sShaderName")),
  zSince(2, Z_SAVED(m_bShowAllParams)),
  zSince(3, zNamed("", Z_SAVED_WITH(m_oShader, SerializeNamedRef<zCResourceRefPath>))),
  zSince(4, Z_SAVED_WITH(m_bCastsShadows, zSerializeTriBool)),
  zSince(4, Z_SAVED_WITH(m_bReceivesShadows, zSerializeTriBool)),
  zSince(5, Z_SAVED(m_bUsesNormalOutput)),
  zSince(6, Z_SAVED(m_bDoubleSided)),
  zSince(7, Z_SAVED(m_sForceRenderPassName)),
  zSince(8, Z_SAVED(m_bSelfIllum)),
  zSince(9, Z_SAVED(m_eUv1Mode)),
  zSince(9, Z_SAVED(m_eUv2Mode)),
  zSince(10, Z_SAVED(m_bUsesVertexColor)))

void zCMaterialDef::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material"_zl);
  meta->SetIcon("@ui\\material.png"_zl);
  // The minor version matches the highest zSince number in the member list, so a new member needs
  // 11 in both places. A file of 1.2 gives the diffuse texture, the parameters, the dropped shader
  // name and m_bShowAllParams; the members of later rows are not in it.
  meta->SetVersion(1, 10);
  zDeclareMemberList(meta, GetMemberList());
}

bool zCMaterialDef::SerializeParams(zISerializer& serializer, zCMaterialDef& def) {
  return zSerializeOwnedItems(serializer, def.m_vpParams, &def);
}

// Not the plain member walk: a load that fails puts the settings back. The parameters a failed load
// claimed stay held, for the loader to free with the definition or unlink when it is the root.
bool zCMaterialDef::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) return zSerializeMemberList(serializer, this, GetMemberList());
  // Holds settings only, never parameters, so its destruction cannot affect the items of this
  // definition.
  zCMaterialDef before;
  before.CopySettings(*this);
  if (zSerializeMemberList(serializer, this, GetMemberList())) return true;
  CopySettings(before);
  zReportDamagedInput(serializer, "a material definition's data is damaged or cut short");
  return false;
}

// Covers each saved member except the parameters, whose list owns its items through plain pointers
// that two definitions must not share. The specular multipliers, the alpha mode and the material
// are left out too, as a load does not touch them. A new saved member has to be added here, or a
// failed load would leave in it whatever was read.
void zCMaterialDef::CopySettings(const zCMaterialDef& from) {
  m_oDiffuseTexture = from.m_oDiffuseTexture;
  m_oShader = from.m_oShader;
  m_bShowAllParams = from.m_bShowAllParams;
  m_bUsesNormalOutput = from.m_bUsesNormalOutput;
  m_bUsesVertexColor = from.m_bUsesVertexColor;
  m_bDoubleSided = from.m_bDoubleSided;
  m_bSelfIllum = from.m_bSelfIllum;
  m_eUv1Mode = from.m_eUv1Mode;
  m_eUv2Mode = from.m_eUv2Mode;
  m_bCastsShadows = from.m_bCastsShadows;
  m_bReceivesShadows = from.m_bReceivesShadows;
  m_sForceRenderPassName = from.m_sForceRenderPassName;
}

void zCMaterialDef::DestroyParams() { zDestroyOwnedItems(m_vpParams); }

// The list may hold null entries, which are skipped. The first match wins, and null means that no
// parameter has the name.
zCMaterialDefParam* zCMaterialDef::FindParam(const zCStringView& name) const {
  for (zCMaterialDefParam* param : m_vpParams)
    if (param && SameName(param->m_sName, name)) return param;
  return nullptr;
}

// The material's values win: settings and parameters held before are replaced, not applied to it.
// Without a target material the refresh changes nothing.
void zCMaterialDef::SetMaterial(zCMaterial* material) {
  m_hMaterial = material;
  RefreshFromMaterial();
}

// When no material has been set, the first call obtains one through the ">DYN" reference and
// applies the definition to it. Here the definition's values win, the reverse of SetMaterial.
// Later calls return the same material without applying again.
zCMaterial* zCMaterialDef::GetMaterial() {
  if (m_hMaterial.IsEmpty()) {
    zGetMaterial(m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    ApplyToMaterial();
  }
  return GetTargetMaterial();
}

// Adds what is missing by name and neither removes nor changes a parameter already there. Unless
// m_bShowAllParams is set, only names that begin with "u_" come in. Without a material, shader or
// default variant it adds nothing.
void zCMaterialDef::RebuildParams() {
  if (zCShaderParamSet* set = ShaderParamsOf(GetTargetMaterial())) {
    for (zIShaderParam* uniform : set->m_apParams) {
      const zCString& name = uniform->m_oName.m_sName;
      if (!m_bShowAllParams && !IsUniformName(name)) continue;
      for (const zSParamKindRoutines& kind : kParamKinds)
        if (kind.pfnAdd(*uniform, m_vpParams, name, *this)) break;
    }
  }
}

void zCMaterialDef::PruneParams() {
  zCShaderParamSet* set = ShaderParamsOf(GetTargetMaterial());
  zUInt kept = 0;
  for (zCMaterialDefParam* param : m_vpParams) {
    // A parameter stays only while m_bShowAllParams is off, its name begins with "u_" and the
    // current shader's default variant has its id. Without a variant no parameter stays.
    const bool known = param && !m_bShowAllParams && IsUniformName(param->m_sName) && set &&
                       set->FindParam(zMakeShaderParamName(param->m_sName).m_uId);
    // Kept pointers move down in the array being walked. That is sound because kept never runs
    // ahead of the reading position. With A, B, C and B unknown, A stays in slot 0, B is deleted
    // and C moves to slot 1.
    if (known) m_vpParams[kept++] = param;
    else if (param) zDeleteInstance(*param->GetMetaClass(), param);
  }
  // Cuts off the tail, whose pointers were moved down or freed; in the example above, Truncate(2)
  // removes the second pointer to C.
  m_vpParams.Truncate(kept);
}

void zCMaterialDef::RefreshFromMaterial() {
  zCMaterial* material = GetTargetMaterial();
  if (!material) return;
  // The old parameters have to go first: the add routines pass over a name already in the list,
  // which would keep its old value and kind.
  DestroyParams();
  RebuildParams();
  NameResource(m_oDiffuseTexture, material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE].Peek());
  m_oShader = static_cast<const zCResourceRef&>(material->m_oShader);
  // Set after the copy, so the reference names the shader class whatever the material's own
  // reference held.
  m_oShader.m_pResourceClass = zCShader::GetStaticMetaClass();
  m_fSpecPowerMul = material->m_fSpecPowerMul;
  m_fSpecIntensityMul = material->m_fSpecIntensityMul;
  m_eAlphaMode = material->m_eAlphaMode;
  m_bCastsShadows = material->m_bCastsShadows;
  m_bReceivesShadows = material->m_bReceivesShadow;
  m_bUsesNormalOutput = material->m_bUsesNormalOutput;
  m_bUsesVertexColor = material->m_bUsesVertexColor;
  // Culling 0 reads as double-sided, any other value as single-sided. ApplyToMaterial writes 0 or
  // 2, so a material with 1 reads as false here and gets 2 when the definition is applied.
  m_bDoubleSided = material->m_eFaceCulling == 0;
  m_bSelfIllum = material->m_bSelfIllum != 0;
  m_sForceRenderPassName = material->m_sForceRenderPassName;
  // Has to follow RebuildParams, because the read routines only fill parameters that exist. An
  // override whose name has no parameter in the definition is not taken over.
  for (zIShaderParam* stored : material->m_oShaderParamOverrides.m_apParams)
    for (const zSParamKindRoutines& kind : kParamKinds)
      if (kind.pfnRead(*stored, *this)) break;
}

// All writes stand between Lock and Unlock, so an early return added in between would leave the
// material locked. Without a target material nothing happens.
void zCMaterialDef::ApplyToMaterial() {
  zCMaterial* material = GetTargetMaterial();
  if (!material) return;
  material->Lock();
  zCResourceHandle diffuse;
  // A null reference leaves the handle empty, and assigning it below clears the material's diffuse
  // slot.
  if (!m_oDiffuseTexture.IsNull()) zGetTexture(diffuse, m_oDiffuseTexture, zMATERIAL_TEXTURE_OPTIONS);
  material->SetShaderRef(m_oShader);
  material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE] = diffuse;
  material->m_fSpecPowerMul = m_fSpecPowerMul;
  material->m_fSpecIntensityMul = m_fSpecIntensityMul;
  material->m_eAlphaMode = m_eAlphaMode;
  material->m_aTexCoordMode[0] = zUInt32(m_eUv1Mode);
  material->m_aTexCoordMode[1] = zUInt32(m_eUv2Mode);
  material->m_bCastsShadows = m_bCastsShadows;
  material->m_bReceivesShadow = m_bReceivesShadows;
  material->m_bUsesNormalOutput = m_bUsesNormalOutput;
  material->m_bUsesVertexColor = m_bUsesVertexColor;
  material->m_eFaceCulling = m_bDoubleSided ? 0 : 2;
  material->m_bSelfIllum = m_bSelfIllum ? 1 : 0;
  material->SetForceRenderPassName(m_sForceRenderPassName);
  // The render module builds the material's device state from everything again on Unlock.
  material->m_uDirtyMask = 0xFFFFFFFFu;
  // The overrides are built again from the definition alone: one that the material had but
  // m_vpParams lacks is gone afterwards. Clearing also keeps values of removed parameters from
  // staying behind.
  material->m_oShaderParamOverrides.Clear();
  for (zCMaterialDefParam* param : m_vpParams)
    for (const zSParamKindRoutines& kind : kParamKinds)
      if (param && kind.pfnApply(*param, material->m_oShaderParamOverrides)) break;
  material->Unlock();
}

// The material gets the new shader before the parameter passes, since both read the parameter
// names through the material's shader.
void zCMaterialDef::SetShaderRef(const zCResourceRef& shader) {
  m_oShader = shader;
  m_oShader.m_pResourceClass = zCShader::GetStaticMetaClass();
  if (zCMaterial* material = GetTargetMaterial()) material->SetShaderRef(m_oShader);
  // Pruning deletes what the new shader does not have, then the rebuild adds what is still
  // missing. A parameter that survives the pruning keeps its edited value, and the final apply
  // writes the resulting list to the material.
  PruneParams();
  RebuildParams();
  ApplyToMaterial();
}

// ---------------------------------------------------------------------------------------------------
// Entry

Z_MEMBER_LIST(zCMaterialEditionListEntry,
  Z_SAVED_WITH(m_oMaterialRef, SerializeNamedRef<zCTResourceRef<zCMaterial>>),
  Z_STEP(LoadNamedMaterial),
  Z_PROPERTY(GetMaterialRef, SetMaterialRef, 0x4dfd381, "Material entry"),
  Z_PROPERTY(GetMaterial, SetMaterial, 0x4dfd559, "Material"))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCMaterialEditionListEntry, "a material entry's data is damaged or cut short")

void zCMaterialEditionListEntry::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material entry"_zl);
  meta->SetIcon("@ui\\material.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// Runs as the step after the reference's row, so the names have been read by then. It returns true
// whatever the material load gave: a missing material does not make the entry's data count as
// damaged.
bool zCMaterialEditionListEntry::LoadNamedMaterial(zISerializer& serializer, zCMaterialEditionListEntry& entry) {
  if (!serializer.IsSaving() && !entry.m_oMaterialRef.IsNull()) entry.LoadMaterial();
  return true;
}

// Shows the stream name without the archive, so entries from two archives can read alike.
void zCMaterialEditionListEntry::GetDebugName(zCString& out) const { out = m_oMaterialRef.m_sStream; }

// A null reference is stored without loading anything, and the definition keeps the material it
// had.
void zCMaterialEditionListEntry::SetMaterialRef(const zCTResourceRef<zCMaterial>& ref) {
  m_oMaterialRef = ref;
  if (!m_oMaterialRef.IsNull()) LoadMaterial();
}

// Only the definition holds the material: the entry's own handle stays empty.
void zCMaterialEditionListEntry::LoadMaterial() {
  // A local handle holds the material only until SetMaterial has stored it in the definition,
  // which also refreshes the definition's settings and parameters from it.
  zCResourceHandle loaded;
  zGetMaterial(loaded, m_oMaterialRef);
  m_oMaterialDef.SetMaterial(zMaterialOf(loaded));
}

// ---------------------------------------------------------------------------------------------------
// List

Z_MEMBER_LIST(zCMaterialEditionListGo,
  zNamed("m_vpMaterials", Z_STEP(SerializeEntries)),
  Z_SHOWN_OWNED(m_vpMaterials, 0x4dfd381, nullptr, nullptr))

void zCMaterialEditionListGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material edition list"_zl);
  meta->SetIcon("@ui\\materials-16.png"_zl);
  zSetClassCategory(meta, zGetRenderCategory());
  zSetClassHidingGroup(meta, zGetInternalGroup());
  zDeclareMemberList(meta, GetMemberList());
  zSetOwnedElementFactory<zCMaterialEditionListEntry>();
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCMaterialEditionListGo, "a material edition list's data is damaged or cut short")

bool zCMaterialEditionListGo::SerializeEntries(zISerializer& serializer, zCMaterialEditionListGo& list) {
  return zSerializeOwnedItems(serializer, list.m_vpMaterials, &list);
}

// The list owns its entries through plain pointers, and each entry contains its definition, so
// destroying an entry ends that definition as well.
void zCMaterialEditionListGo::DestroyEntries() { zDestroyOwnedItems(m_vpMaterials); }
