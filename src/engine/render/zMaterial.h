#pragma once
// Materials: how a mesh is drawn (textures, base colour, alpha treatment, depth test, culling,
// shadows, specular multipliers, texture-coordinate modes, a forced render pass). This is the
// material's reflected core: its fields in their order, its class registration and the editor's
// specular multiplier properties. The shader reference and the parameter overrides join when the
// shader classes are built.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zTriBool.h"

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

class zCMaterial : public zIResource {
  Z_REFLECT_OBJECT(zCMaterial, zIResource, 0x16BE, concrete)

 public:
  // Label "Material", icon, version 1.13, pattern "*.mat.zt", the specular properties and the
  // two shader-use flags.
  static void StaticConstructor(zCMetaClass* meta);

  zCMaterial() = default;
  // Materials are never copied: the registry's copy of a material is refused.
  zCMaterial(const zCMaterial&) = delete;
  zCMaterial& operator=(const zCMaterial&) = delete;
  ~zCMaterial() override = default;

  // Materials are read by the text object loader, not from a source of their own here.
  bool LoadFromSource() override { return false; }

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
  zUInt8 m_bSelfIllum = 0;
  zCTriBool m_bCastsShadows;
  zCTriBool m_bReceivesShadow;
  zBool m_bUsesNormalOutput = false;
  zBool m_bUsesVertexColor = true;
  zCTString<zCharA> m_sForceRenderPassName;
  zCRenderPass* m_pForceRenderPass = nullptr;  // looked up from the name by the render layers
};

// The material manager's entry point: the material at the path, fetched with the options word 5
// (device object at once, embedded-part flag).
void zGetMaterial(zCResourceHandle& handle, const zCResourceRef& path);
zIResourceManager& zGetMaterialManager();

inline zCMaterial* zMaterialOf(const zCResourceHandle& handle) { return static_cast<zCMaterial*>(handle.Peek()); }
