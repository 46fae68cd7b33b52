#pragma once
// Materials: how a mesh is drawn (textures, base colour, alpha treatment, depth test, culling,
// shadows, specular multipliers, texture-coordinate modes, a forced render pass). This is the
// material's reflected core: its fields in their order, its class registration and the editor's
// specular multiplier properties, the shader reference with its parameter overrides, the material
// file and its cooked copy.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zTriBool.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"

class zCRenderPass;

// Alpha treatment of a material.
enum zEMaterialAlphaMode : zUInt32 {
  zMATERIAL_ALPHA_OPAQUE = 0,
  zMATERIAL_ALPHA_BINARY = 1,
  zMATERIAL_ALPHA_BLEND = 2,
  zMATERIAL_ALPHA_TEXTURE = 3,   // the diffuse texture's alpha behaviour
  zMATERIAL_ALPHA_ADDITIVE = 4,
};

// Texture slots with a fixed meaning; slots 3 to 7 are further maps.
inline constexpr zUInt zMATERIAL_SLOT_DIFFUSE = 0;
inline constexpr zUInt zMATERIAL_SLOT_NORMAL = 1;
inline constexpr zUInt zMATERIAL_SLOT_SPECULAR = 2;
inline constexpr zUInt zMATERIAL_TEXTURE_SLOTS = 8;

// Dirty-mask bit: the shader changed since the render module built the material's device state.
inline constexpr zUInt32 zMATERIAL_DIRTY_SHADER = 0x08;
// Set by an owner that changed the alpha mode between Lock and Unlock.
inline constexpr zUInt32 zMATERIAL_DIRTY_ALPHA = 0x40;
// Options word of textures a material file names: the default word and 0x10.
inline constexpr zUInt32 zMATERIAL_TEXTURE_OPTIONS = zRESOURCE_DEFAULT_FLAGS | 0x10;

class zCMaterial : public zIResource {
  Z_REFLECT_OBJECT(zCMaterial, zIResource, 0x16BE, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Material", icon, version 1.13, pattern "*.mat.zt", the specular properties and the
  // two shader-use flags.
  static void StaticConstructor(zCMetaClass* meta);

  zCMaterial() = default;
  // Materials are never copied: the registry's copy of a material is refused.
  zCMaterial(const zCMaterial&) = delete;
  zCMaterial& operator=(const zCMaterial&) = delete;
  ~zCMaterial() override = default;

  // The material file (the text root "Material" and the cooked root "Cache"): every field of
  // version 13 when saving; any minor version from 0 on when loading, older files keeping the
  // defaults of what they lack.
  bool Serialize(zISerializer& serializer) override;

  // Mode 3 resolved from the diffuse texture's alpha mode; the other modes as they are.
  zUInt32 GetEffectiveAlphaMode() const;
  // The shader of that name under the current render module's file naming, in the archive
  // "shaders"; sets the shader dirty bit.
  void SetShaderName(const zCStringView& name);
  // A different path releases the shader and the overrides, then binds the new one.
  void SetShaderRef(const zCResourceRef& path);
  void SetForceRenderPassName(const zCStringView& name);
  // Writes the mode into the bound shader; a change sets the shader dirty bit, so the device state
  // is built again. A material without a bound shader has none to write.
  void SetShaderMode(zUInt32 mode);

  // Lock clears the dirty mask, OnReady sets every bit, Unlock rebuilds the device state when the
  // render module holds one.
  void Lock() override;
  void OnReady() override;
  void Unlock() override;
  // Its own path, then its textures', its shader's and its texture overrides'.
  void CollectReferences(zCTArray<zCResourceRef>& refs) const override;
  // The render module's material device state.
  bool StartWatching() override;
  bool StopWatching() override;
  // Textures, shader and overrides go before the text root "Material" is read.
  bool LoadFromSource() override;
  // White, no textures, no shader.
  void MakeDefault() override;
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  // A cooked copy that does not read is told once, naming the file; the material is the placeholder.
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  zSz GetStandInText() const override;

  // Reads a material file held in memory (the text object format, root "Material"); name is the file
  // named in the report of a failure, which names the member that did not read too. On failure the
  // material holds the placeholder content.
  bool LoadFromText(const zCStringView& text, const zCStringView& name);
  // The material as a material file in memory (text, root "Material").
  bool SaveToText(zCString& out);

  // Releases the eight textures, the shader and the overrides.
  void ReleaseContent();
  // Binds the shader reference; a path that binds nothing is reported and the shader stays empty.
  void BindShader();

  // The editor's views of the first three texture slots and of the shader.
  zCTexture* UiGetDiffuse() const { return zTextureOf(m_ahTextures[zMATERIAL_SLOT_DIFFUSE]); }
  zCTexture* UiGetNormal() const { return zTextureOf(m_ahTextures[zMATERIAL_SLOT_NORMAL]); }
  zCTexture* UiGetSpec() const { return zTextureOf(m_ahTextures[zMATERIAL_SLOT_SPECULAR]); }
  zCShader* UiGetShader() { return zShaderOf(m_oShader.GetHandle()); }

  zFloat GetSpecPowerMul() const { return m_fSpecPowerMul; }
  zFloat GetSpecIntensityMul() const { return m_fSpecIntensityMul; }
  // The editor's setters: locked around the store so that the device state follows.
  void UiSetSpecPowerMul(zFloat value);
  void UiSetSpecIntensityMul(zFloat value);

  zUInt32 m_uDirtyMask = 0;  // 0x08: the shader changed since the device state was built
  zFloat m_fSpecPowerMul = 1.0f;
  zFloat m_fSpecIntensityMul = 1.0f;
  zUInt8 m_bZTest = 1;
  zUInt8 m_bZTestEqual = 0;
  zUInt32 m_eFaceCulling = 2;  // 0 none, 1 front faces, 2 back faces
  zUInt32 m_eAlphaMode = zMATERIAL_ALPHA_TEXTURE;
  zUInt32 m_aTexCoordMode[4] = {1, 0, 0, 0};  // per UV set: 0 none, 1 mesh, 2 screen
  zCResourceHandle m_ahTextures[zMATERIAL_TEXTURE_SLOTS];
  zCColor m_cDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
  zCTResourceRef<zCShader> m_oShader;
  zCShaderParamSet m_oShaderParamOverrides;
  zUInt8 m_bSelfIllum = 0;
  zCTriBool m_bCastsShadows;
  zCTriBool m_bReceivesShadow;
  zBool m_bUsesNormalOutput = false;
  zBool m_bUsesVertexColor = true;
  zCTString<zCharA> m_sForceRenderPassName;
  zCRenderPass* m_pForceRenderPass = nullptr;  // looked up from the name by the render layers
  // The member at which the last load stopped, for its report; null after a load that read.
  zSz m_szFailedMember = nullptr;

 private:
  // Steps of the member list.
  static bool SerializeTextureSlots(zISerializer& s, zCMaterial& material);
  static bool ApplyFormerShaderName(zISerializer& s, zCMaterial& material);
  static bool SerializeForceRenderPass(zISerializer& s, zCMaterial& material);
  // The shader file name of files before 1.6, between its read and its use.
  zCString m_sFormerShaderName;
};

// The material manager's entry point: the material at the path, fetched with the options word 5
// (device object at once, embedded-part flag).
void zGetMaterial(zCResourceHandle& handle, const zCResourceRef& path);
zIResourceManager& zGetMaterialManager();

inline zCMaterial* zMaterialOf(const zCResourceHandle& handle) { return static_cast<zCMaterial*>(handle.Peek()); }
