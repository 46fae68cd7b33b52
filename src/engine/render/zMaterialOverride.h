#pragma once
// Material overrides: one drawn object's own shader values (and, optionally, its own material and
// render pass) laid over the shared material when the render module draws that object's meshes.
// Owners embed them, fill the parameter sets each frame and point their graphic object at them.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zShaderParam.h"

class zCRenderPass;
class zCShaderVariant;
class zIRenderModule;

class zCMaterialOverride {
  Z_REFLECT_OBJECT(zCMaterialOverride, zCNullClass, 0x2648b2f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Material Override"; the two parameter sets, "Vertex" and "Pixel".
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer);

  zCMaterialOverride() = default;
  // An override belongs to its owner: the registry's copy of one is refused.
  zCMaterialOverride(const zCMaterialOverride&) = delete;
  zCMaterialOverride& operator=(const zCMaterialOverride&) = delete;
  // The material goes first, then the pixel and the vertex set (members in reverse order).
  virtual ~zCMaterialOverride() = default;

  zUInt32 m_uInUse = 0;            // owners set it when they fill the override
  // The user-flags word: bit i asks for shader user flag i. The render module's keys carry user
  // flag 1 alone, so any bit set gives the object's variant keys bit 15.
  zUInt32 m_uUserFlags = 0;
  zCRenderPass* m_pForcedPass = nullptr;  // the only pass that takes the object's draws
  zCShaderParamSet m_oVxParams;
  zCShaderParamSet m_oPxParams;
  zCResourceHandle m_hMaterial;    // replaces each part's own material; not saved
};

// After the material's own values: the pixel set, then the vertex set, into the variant's programs.
// A null override changes nothing.
void zApplyMaterialOverride(zIRenderModule& module, zCShaderVariant* variant, zCMaterialOverride* pOverride);
