#include "engine/render/zMaterial.h"

#include "common/core/zLog.h"
#include "common/core/zPhysicalUnit.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"

#include <cstdio>

namespace {

constexpr zUInt32 kMaterialClassId = 0x16BE;
constexpr zCStringView kShaderArchive = "shaders"_zl;
constexpr zCStringView kMaterialRoot = "Material"_zl;

// Removes the ending when the text ends with it.
void DropEnding(zCString& text, const zCStringView& ending) {
  if (!text.EndsWith(ending)) return;
  zCString kept;
  kept.AppendRange(text, 0, text.GetLength() - ending.GetLength());
  text = kept;
}

}  // namespace

void zCMaterial::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material"_zl);
  meta->SetIcon("@ui\\material.png"_zl);
  meta->SetVersion(1, 13);
  zRegisterResourceFilePattern("*.mat.zt"_zl, meta);
  Z_META_READ_ONLY_PROPERTY(meta, zCMaterial, UiGetDiffuse, 0x15d5287)->SetLabel("Diffuse map"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCMaterial, UiGetNormal, 0x15d5289)->SetLabel("Normal map"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCMaterial, UiGetSpec, 0x15d528a)->SetLabel("Spec map"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCMaterial, UiGetShader, 0x2645cbd)->SetLabel("Shader"_zl);
  zCMetaProperty* power = Z_META_PROPERTY(meta, zCMaterial, GetSpecPowerMul, UiSetSpecPowerMul, 0x15d53ad);
  power->SetLabel("Specular power multiplier"_zl);
  power->SetUnit(&zUnitPercent);
  zCMetaProperty* intensity = Z_META_PROPERTY(meta, zCMaterial, GetSpecIntensityMul, UiSetSpecIntensityMul, 0x15d53b7);
  intensity->SetLabel("Specular factor multiplier"_zl);
  intensity->SetUnit(&zUnitPercent);
  Z_META_FIELD(meta, zCMaterial, m_bUsesNormalOutput, 0x665f0a3);
  Z_META_FIELD(meta, zCMaterial, m_bUsesVertexColor, 0x79bfff1);
}

void zCMaterial::UiSetSpecPowerMul(zFloat value) {
  Lock();
  m_fSpecPowerMul = value;
  Unlock();
}

void zCMaterial::UiSetSpecIntensityMul(zFloat value) {
  Lock();
  m_fSpecIntensityMul = value;
  Unlock();
}

namespace {
zCTResourceManager<zCMaterial> g_oMaterialManager;
}  // namespace

zIResourceManager& zGetMaterialManager() { return g_oMaterialManager; }

void zGetMaterial(zCResourceHandle& handle, const zCResourceRef& path) { zGetResource(path, g_oMaterialManager, 5, handle); }

// ---------------------------------------------------------------------------------------------------
// Shader, alpha and pass

zUInt32 zCMaterial::GetEffectiveAlphaMode() const {
  if (m_eAlphaMode != zMATERIAL_ALPHA_TEXTURE) return m_eAlphaMode;
  const zCTexture* diffuse = zTextureOf(m_ahTextures[zMATERIAL_SLOT_DIFFUSE]);
  if (!diffuse) return zMATERIAL_ALPHA_OPAQUE;
  switch (diffuse->m_eAlphaMode) {
    case zTEXTURE_ALPHA_BINARY: return zMATERIAL_ALPHA_BINARY;
    case zTEXTURE_ALPHA_BLEND: return zMATERIAL_ALPHA_BLEND;
    case zTEXTURE_ALPHA_ADDITIVE: return zMATERIAL_ALPHA_ADDITIVE;
    default: return zMATERIAL_ALPHA_OPAQUE;
  }
}

void zCMaterial::SetShaderName(const zCStringView& name) {
  zCString file;
  if (zIRenderModule* module = zGetRenderModule()) module->GetShaderFileName(name, file);
  m_oShader.Set(kShaderArchive, file);
  BindShader();
  m_uDirtyMask |= zMATERIAL_DIRTY_SHADER;
}

void zCMaterial::SetShaderMode(zUInt32 mode) {
  zCShader* shader = zShaderOf(m_oShader.GetHandle());
  if (!shader || shader->m_uMode == mode) return;
  shader->m_uMode = mode;
  m_uDirtyMask |= zMATERIAL_DIRTY_SHADER;
}

void zCMaterial::SetShaderRef(const zCResourceRef& path) {
  if (path == static_cast<const zCResourceRef&>(m_oShader)) return;
  m_oShader.Release();
  m_oShaderParamOverrides.Clear();
  if (path.IsNull()) m_oShader.SetNull();
  else m_oShader.Set(path.m_sArchive, path.m_sStream);
  BindShader();
}

void zCMaterial::BindShader() {
  m_oShader.Bind();
  if (!m_oShader.IsNull() && !m_oShader.IsBound()) m_oShader.FailUnresolved(kShaderStandIn);
}

void zCMaterial::SetForceRenderPassName(const zCStringView& name) {
  if (m_sForceRenderPassName.Equals(name)) return;
  m_sForceRenderPassName = name;
  m_pForceRenderPass = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The material file

namespace {

// Files before 1.7 held one shadow flag: set or not, never "neither".
bool ReadFormerCastsShadows(zISerializer& s, zCTriBool& value, zSz name) {
  bool casts = false;
  if (!zSerialize(s, casts, name)) return false;
  value.m_iValue = casts ? zCTriBool::kTrue : zCTriBool::kFalse;
  return true;
}

// Only a set flag says anything: files of versions 1.5 and 1.6 wrote false for "not asked".
bool ReadFormerReceivesShadow(zISerializer& s, zCTriBool& value, zSz name) {
  bool receives = false;
  if (!zSerialize(s, receives, name)) return false;
  if (receives) value.m_iValue = zCTriBool::kTrue;
  return true;
}

bool SerializeShaderParams(zISerializer& s, zCShaderParamSet& params, zSz) { return zSerializeShaderParamOverrides(s, params); }

}  // namespace

// The texture slots, each a flag and, when set, the texture's path (files of 1.0 held one slot).
// A slot that fails names its own member.
bool zCMaterial::SerializeTextureSlots(zISerializer& s, zCMaterial& material) {
  const bool saving = s.IsSaving();
  auto fail = [&](zSz member) {
    s.AddIndent(-1);
    material.m_szFailedMember = member;
    // The loader's line names it too, before the list names this step.
    s.NoteFailedMember(kMaterialClassId, member);
    return false;
  };
  if (saving) s.Comment("Textures");
  s.AddIndent(1);
  const bool oneSlot = !saving && s.GetStoredClassVersion(kMaterialClassId).m_uMinor == 0;
  const zUInt slots = oneSlot ? 1 : zMATERIAL_TEXTURE_SLOTS;
  for (zUInt i = 0; i < slots; ++i) {
    zCResourceHandle& slot = material.m_ahTextures[i];
    const zIResource* held = slot.Peek();
    bool has = held != nullptr;
    if (!zSerialize(s, has, "bHasTexture")) return fail("bHasTexture");
    if (!has) {
      if (!saving) slot.Release();
      continue;
    }
    zCResourceRef path = saving ? held->GetRef() : zCResourceRef();
    if (!zSerialize(s, path, "oTexture")) return fail("oTexture");
    if (!saving) {
      path.m_pResourceClass = zCTexture::GetStaticMetaClass();
      zCResourceRef normalised;
      zCString text;
      text.AssignJoin({path.m_sArchive, "\\"_zl, path.m_sStream});
      if (!path.IsNull() && normalised.FromText(text)) path.Set(normalised.m_sArchive, normalised.m_sStream);
      // An unnamed texture is saved with the null path: nothing can find it again.
      if (path.IsNull()) slot.Release();
      else zGetTexture(slot, path, zMATERIAL_TEXTURE_OPTIONS);
    }
  }
  s.AddIndent(-1);
  return true;
}

// Files before 1.6 named the shader by its file: the ending goes, and no name is the default shader.
bool zCMaterial::ApplyFormerShaderName(zISerializer&, zCMaterial& material) {
  zCString name = static_cast<zCString&&>(material.m_sFormerShaderName);
  material.m_sFormerShaderName = zCString();
  if (name.ContainsChar('.')) {
    DropEnding(name, ".cg.vx"_zl);
    DropEnding(name, ".gl.vx"_zl);
  }
  if (name.IsEmpty()) name = "cavernshapes"_zl;
  material.SetShaderName(name);
  return true;
}

// The pass is looked up again from the name read.
bool zCMaterial::SerializeForceRenderPass(zISerializer& s, zCMaterial& material) {
  if (!zSerialize(s, material.m_sForceRenderPassName, "m_sForceRenderPassName")) return false;
  if (!s.IsSaving()) material.m_pForceRenderPass = nullptr;
  return true;
}

// Every field of version 13 when saving; older files keep the defaults of what they lack and carry
// values that are converted (the shader name, the shadow booleans).
Z_MEMBER_LIST(zCMaterial,
  Z_SAVED(m_eAlphaMode),
  zOnlyBefore(6, Z_SAVED_NAMED(m_sFormerShaderName, "sShaderName")),
  zOnlyBefore(6, Z_DROPPED(zCString, "sPxShaderName")),
  Z_SAVED(m_cDiffuse),
  zOnlyBefore(7, zNamed("bCastsShadows", Z_SAVED_WITH(m_bCastsShadows, ReadFormerCastsShadows))),
  Z_SAVED(m_bZTest),
  Z_SAVED(m_bZTestEqual),
  Z_STEP(SerializeTextureSlots),
  zOnlyBefore(6, Z_STEP(ApplyFormerShaderName)),
  zSince(3, Z_SAVED_WITH(m_oShaderParamOverrides, SerializeShaderParams)),
  zSince(4, Z_SAVED(m_fSpecPowerMul)),
  zSince(4, Z_SAVED(m_fSpecIntensityMul)),
  zSince(5, zOnlyBefore(7, zNamed("bReceivesShadow", Z_SAVED_WITH(m_bReceivesShadow, ReadFormerReceivesShadow)))),
  zSince(6, Z_SAVED(m_oShader)),
  // Anything but the three states would reach the renderer as "true" in some places and "neither"
  // in others: the visitor refuses it.
  zSince(7, Z_SAVED_WITH(m_bCastsShadows, zSerializeTriBool)),
  zSince(7, Z_SAVED_WITH(m_bReceivesShadow, zSerializeTriBool)),
  zSince(8, Z_SAVED(m_bUsesNormalOutput)),
  zSince(9, Z_SAVED(m_eFaceCulling)),
  zSince(10, zNamed("m_sForceRenderPassName", Z_STEP(SerializeForceRenderPass))),
  zSince(11, Z_SAVED(m_bSelfIllum)),
  zSince(12, Z_SAVED_NAMED(m_aTexCoordMode, "m_aTexCoordMode[iUv]")),
  zSince(13, Z_SAVED(m_bUsesVertexColor)))

// The member list, and a load names the member at which it stopped (a restoring load keeps the
// name of the first failure) and binds the shader it read.
bool zCMaterial::Serialize(zISerializer& s) {
  const zSz formerFailure = s.IsRestoring() ? m_szFailedMember : nullptr;
  m_szFailedMember = nullptr;
  zSz failedRow = nullptr;
  if (!zSerializeMemberList(s, this, GetMemberList(), &failedRow)) {
    if (!m_szFailedMember) m_szFailedMember = failedRow;
    return false;
  }
  m_szFailedMember = formerFailure;
  if (!s.IsSaving() && !m_oShader.IsNull()) BindShader();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Resource operations

void zCMaterial::Lock() {
  zIResource::Lock();
  m_uDirtyMask = 0;
}

void zCMaterial::OnReady() { m_uDirtyMask = 0xFFFFFFFFu; }

void zCMaterial::Unlock() {
  if (HasDeviceObject()) CreateDeviceObject();
  zIResource::Unlock();
}

void zCMaterial::CollectReferences(zCTArray<zCResourceRef>& refs) const {
  zIResource::CollectReferences(refs);
  for (const zCResourceHandle& texture : m_ahTextures)
    if (const zIResource* held = texture.Peek()) held->CollectReferences(refs);
  if (const zIResource* shader = const_cast<zCTResourceRef<zCShader>&>(m_oShader).GetHandle().Peek())
    shader->CollectReferences(refs);
  for (zIShaderParam* param : m_oShaderParamOverrides.m_apParams) {
    if (param->GetMetaClass() != zCTextureShaderParam::GetStaticMetaClass()) continue;
    if (const zIResource* texture = static_cast<zCTextureShaderParam*>(param)->m_tValue.Peek())
      texture->CollectReferences(refs);
  }
}

bool zCMaterial::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateMaterial(this);
}

bool zCMaterial::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->ReleaseMaterial(this);
}

void zCMaterial::ReleaseContent() {
  for (zCResourceHandle& texture : m_ahTextures) texture.Release();
  m_oShader.Release();
  m_oShaderParamOverrides.Clear();
}

bool zCMaterial::LoadFromSource() {
  ReleaseContent();
  if (!m_pStream) return false;
  zCString text;
  if (!zReadWholeFile(m_pStream->m_sFilePath, text)) return false;
  return LoadFromText(text, m_pStream->m_sFilePath);
}

bool zCMaterial::LoadFromText(const zCStringView& text, const zCStringView& name) {
  zCTStringTextFile file(text);
  zCTextLoader loader;
  loader.SetFileNameIfEmpty(name);
  m_szFailedMember = nullptr;
  if (loader.Open(file) && loader.SerializeRoot(this, kMaterialRoot.GetText())) {
    m_bDefaultContent = 0;
    return true;
  }
  // Said only when the loader said nothing itself: the reader's first complaint is the clearer one.
  // The member is the name written in the file, at the line given.
  char what[160];
  std::snprintf(what, sizeof what, "line %llu: the value \"%s\" cannot be read",
                static_cast<unsigned long long>(loader.GetLineNumber()), m_szFailedMember ? m_szFailedMember : "Material");
  zReportDamagedInput(loader, what);
  ReleaseContent();
  MakeDefault();
  return false;
}

bool zCMaterial::SaveToText(zCString& out) {
  zCTStringTextFile file;
  zCTextSaver saver;
  if (!saver.Open(file) || !saver.SerializeRoot(this, kMaterialRoot.GetText())) return false;
  saver.Attach(nullptr);
  out = static_cast<zCString&&>(file.GetText());
  return true;
}

void zCMaterial::MakeDefault() {
  zIResource::MakeDefault();
  m_cDiffuse = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void zCMaterial::Unload() {
  m_oShader.SetNull();
  ReleaseContent();
  zIResource::Unload();
}

bool zCMaterial::LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) {
  m_szFailedMember = nullptr;
  if (zIResource::LoadCookedCopy(stream, cookedPath)) return true;
  ReleaseContent();
  m_oShader.SetNull();
  return false;
}

zSz zCMaterial::GetStandInText() const { return "the white material stands in"; }
