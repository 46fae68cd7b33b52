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
constexpr zUInt32 kMaterialMinor = 13;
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
  if (!m_oShader.IsNull() && !m_oShader.IsBound()) m_oShader.FailUnresolved();
}

void zCMaterial::SetForceRenderPassName(const zCStringView& name) {
  if (m_sForceRenderPassName.Equals(name)) return;
  m_sForceRenderPassName = name;
  m_pForceRenderPass = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The material file

// Not its member list: fields come and go with the stored version, old files carry values that
// are converted (the shader name, the shadow booleans), and the textures are saved by path.
bool zCMaterial::Serialize(zISerializer& s) {
  const bool saving = s.IsSaving();
  const zUInt32 version = saving ? kMaterialMinor : s.GetStoredClassVersion(kMaterialClassId).m_uMinor;
  auto fail = [this](zSz member) {
    m_szFailedMember = member;
    return false;
  };
  // A failed load puts the material back through a second load: the member that failed stays named.
  if (!s.IsRestoring()) m_szFailedMember = nullptr;

  if (!zSerializeUIntMember(s, m_eAlphaMode, "m_eAlphaMode")) return fail("m_eAlphaMode");
  zCString oldShader;
  if (!saving && version <= 5) {
    zCString unusedPixelShader;
    if (!zSerialize(s, oldShader, "sShaderName")) return fail("sShaderName");
    if (!zSerialize(s, unusedPixelShader, "sPxShaderName")) return fail("sPxShaderName");
  }
  if (!zSerializeColorMember(s, m_cDiffuse)) return fail("m_cDiffuse");
  if (!saving && version <= 6) {
    bool casts = false;
    if (!zSerialize(s, casts, "bCastsShadows")) return fail("bCastsShadows");
    m_bCastsShadows.m_iValue = casts ? zCTriBool::kTrue : zCTriBool::kFalse;
  }
  if (!zSerializeMemberValue(s, m_bZTest, "m_bZTest")) return fail("m_bZTest");
  if (!zSerializeMemberValue(s, m_bZTestEqual, "m_bZTestEqual")) return fail("m_bZTestEqual");

  if (saving) s.Comment("Textures");
  s.AddIndent(1);
  const zUInt slots = (!saving && version == 0) ? 1 : zMATERIAL_TEXTURE_SLOTS;
  for (zUInt i = 0; i < slots; ++i) {
    zCResourceHandle& slot = m_ahTextures[i];
    const zIResource* held = slot.Peek();
    bool has = held != nullptr;
    if (!zSerialize(s, has, "bHasTexture")) {
      s.AddIndent(-1);
      return fail("bHasTexture");
    }
    if (!has) {
      if (!saving) slot.Release();
      continue;
    }
    zCResourceRef path = saving ? held->GetRef() : zCResourceRef();
    if (!zSerialize(s, path, "oTexture")) {
      s.AddIndent(-1);
      return fail("oTexture");
    }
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

  if (!saving) {
    if (oldShader.ContainsChar('.')) {
      DropEnding(oldShader, ".cg.vx"_zl);
      DropEnding(oldShader, ".gl.vx"_zl);
    }
    if (oldShader.IsEmpty()) oldShader = "cavernshapes"_zl;
    if (version <= 5) SetShaderName(oldShader);
  }

  if (saving || version >= 3) {
    if (!zSerializeShaderParamOverrides(s, m_oShaderParamOverrides)) return fail("m_oShaderParamOverrides");
  }
  if (saving || version >= 4) {
    if (!zSerializeFloatMember(s, m_fSpecPowerMul, "m_fSpecPowerMul")) return fail("m_fSpecPowerMul");
    if (!zSerializeFloatMember(s, m_fSpecIntensityMul, "m_fSpecIntensityMul")) return fail("m_fSpecIntensityMul");
  }
  if (!saving && (version == 5 || version == 6)) {
    bool receives = false;
    if (!zSerialize(s, receives, "bReceivesShadow")) return fail("bReceivesShadow");
    // Only a set flag says anything: files of these versions wrote false for "not asked".
    if (receives) m_bReceivesShadow.m_iValue = zCTriBool::kTrue;
  }
  if (saving || version >= 6) {
    if (!zSerialize(s, static_cast<zCResourceRef&>(m_oShader), "m_oShader")) return fail("m_oShader");
  }
  if (saving || version >= 7) {
    // Anything but the three states would reach the renderer as "true" in some places and
    // "neither" in others: the visitor refuses it.
    if (!zSerializeTriBool(s, m_bCastsShadows, "m_bCastsShadows")) return fail("m_bCastsShadows");
    if (!zSerializeTriBool(s, m_bReceivesShadow, "m_bReceivesShadow")) return fail("m_bReceivesShadow");
  }
  if (saving || version >= 8) {
    bool normal = m_bUsesNormalOutput;
    if (!zSerialize(s, normal, "m_bUsesNormalOutput")) return fail("m_bUsesNormalOutput");
    m_bUsesNormalOutput = normal;
  }
  if (saving || version >= 9) {
    if (!zSerializeUIntMember(s, m_eFaceCulling, "m_eFaceCulling")) return fail("m_eFaceCulling");
  }
  if (saving || version >= 10) {
    if (!zSerialize(s, m_sForceRenderPassName, "m_sForceRenderPassName")) return fail("m_sForceRenderPassName");
    if (!saving) m_pForceRenderPass = nullptr;
  }
  if (saving || version >= 11) {
    if (!zSerializeMemberValue(s, m_bSelfIllum, "m_bSelfIllum")) return fail("m_bSelfIllum");
  }
  if (saving || version >= 12) {
    for (zUInt32& mode : m_aTexCoordMode)
      if (!zSerializeUIntMember(s, mode, "m_aTexCoordMode[iUv]")) return fail("m_aTexCoordMode[iUv]");
  }
  if (saving || version >= 13) {
    bool vertexColor = m_bUsesVertexColor;
    if (!zSerialize(s, vertexColor, "m_bUsesVertexColor")) return fail("m_bUsesVertexColor");
    m_bUsesVertexColor = vertexColor;
  }
  if (!saving && !m_oShader.IsNull()) BindShader();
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
  if (!zReadWholeFile(m_pStream->m_sFilePath, text)) {
    zLogF(zSLogLevel::Error, "material \"%s\" cannot be opened", m_pStream->m_sFilePath.GetText());
    return false;
  }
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
  const zCString path(name);
  zLogF(zSLogLevel::Error, "material \"%s\" cannot be read at \"%s\"", path.GetText(),
        m_szFailedMember ? m_szFailedMember : "Material");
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
  {
    zCLoadReportsMuted held;
    if (zIResource::LoadCookedCopy(stream, cookedPath)) return true;
  }
  zLogF(zSLogLevel::Error, "material cooked copy \"%s\" cannot be read at \"%s\"; a white placeholder stands in",
        cookedPath.GetText(), m_szFailedMember ? m_szFailedMember : "Cache");
  ReleaseContent();
  m_oShader.SetNull();
  return false;
}

// Reading the same file a second time would fail the same way; the source is read instead.
bool zCMaterial::RebuildCookedCopy(zSArchiveStream*, const zCString&) { return false; }
