#pragma once
// The "Mesh spawner" particle renderer: one copy of a geometry's mesh at every living particle,
// optionally turned along the particle's velocity, spun about an axis by its rotation and scaled by
// its size, and optionally feeding the particle's colour, life ratio and size to named shader
// parameters of a material override of its own.

#include "common/core/zArray.h"
#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zTriBool.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/zGeometry.h"

// The saved block of the four user flags: the counted fixed-array form under a leading
// "zCTArrayBase" comment; flags past a shorter stored length are "neither".
bool zSerializeShaderUserFlags(zISerializer& serializer, zCTriBool (&flags)[4], zSz name);

class zI3dMeshParticleRendererSettings : public zI3dParticleRendererSetting {
  Z_REFLECT_OBJECT(zI3dMeshParticleRendererSettings, zI3dParticleRendererSetting, 0x4bf64e0, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kUserFlagCount = 4;

  // "Mesh spawner", its icon, version 1.4.
  static void StaticConstructor(zCMetaClass* meta);
  // Each version added members; a load binds the references and hashes the three mapping names.
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;
  // Files written under the class's former name load as this class.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // The editor's accessors: every setter tells the group, whose runtimes then rebuild their
  // overrides.
  const zCTResourceRef<zCGeometry>& UiGetGeoRef() const { return m_rGeometry; }
  void UiSetGeoRef(const zCTResourceRef<zCGeometry>& geometry);
  bool GetOrientWithSpeed() const { return m_bOrientWithSpeed; }
  void UiSetOrientWithSpeed(bool value) { zSetAndNotify(*this, m_bOrientWithSpeed, value); }
  bool GetScaleWithSize() const { return m_bScaleWithSize; }
  void UiSetScaleWithSize(bool value) { zSetAndNotify(*this, m_bScaleWithSize, value); }
  zCVec3 GetRotationAxis() const { return m_v3RotationAxis; }
  void UiSetRotationAxis(zCVec3 value) { zSetAndNotify(*this, m_v3RotationAxis, value); }
  const zCTResourceRef<zCMaterial>& UiGetMatOverrideRef() const { return m_rMaterialOverride; }
  void UiSetMatOverrideRef(const zCTResourceRef<zCMaterial>& material);
  const zCString& GetMapColorToShader() const { return m_sMapColorToShader; }
  void UiSetMapColorToShader(const zCString& name);
  const zCString& GetMapLifeToShader() const { return m_sMapLifeToShader; }
  void UiSetMapLifeToShader(const zCString& name);
  const zCString& GetMapSizeToShader() const { return m_sMapSizeToShader; }
  void UiSetMapSizeToShader(const zCString& name);

  // The three parameter handles from the mapping names (id 0 for an empty name).
  void UpdateParamNames();
  // Whether the runtimes keep a material override per particle.
  bool UsesOverrides() const;
  // Bit i set when flag i is true.
  zUInt32 GetUserFlagMask() const;

  zCTResourceRef<zCGeometry> m_rGeometry;
  bool m_bOrientWithSpeed = false;
  bool m_bScaleWithSize = false;
  zCVec3 m_v3RotationAxis{0.0f, 0.0f, 1.0f};  // (left, up, front), scaled by the particle's angle
  zCTResourceRef<zCMaterial> m_rMaterialOverride;  // null: the mesh's own material
  zCString m_sMapColorToShader;
  zCString m_sMapLifeToShader;
  zCString m_sMapSizeToShader;
  zSShaderParamName m_oColorParam;
  zSShaderParamName m_oLifeParam;
  zSShaderParamName m_oSizeParam;
  zCTriBool m_aShaderUserFlag[kUserFlagCount];

 private:
  // Stores the name, hashes it into its handle and tells the group.
  void SetMapping(zCString& mapping, const zCString& name);
};

// One particle's material override; its user-flags word holds the settings' true flags.
struct zSMeshParticleOverride {
  Z_HEAP_OPERATORS

  zCMaterialOverride m_oOverride;
};

class zI3dMeshParticleRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(zI3dMeshParticleRenderer, zI3dParticleRenderer, 0x4bf64e2, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zI3dMeshParticleRenderer() = default;
  zI3dMeshParticleRenderer(const zI3dMeshParticleRenderer& other) : zI3dParticleRenderer(other) {}
  ~zI3dMeshParticleRenderer() override { DropOverrides(); }

  // The base rule, then every override and parameter entry dropped, so that the next Render
  // builds them from the settings as they are now.
  void SyncSettings() override;
  // One draw item per living particle, in tank order; nothing for an empty tank, an unloaded
  // geometry or one that does not hold exactly one mesh.
  void Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) override;

  // The instance matrix of a particle: orientation, spin and scale rows, then the position.
  static void ComputeInstanceMatrix(const zI3dMeshParticleRendererSettings& settings, const zSParticle& particle,
                                    const zCMatrix4& world, zCMatrix4& out);

  zCTArray<zCMatrix4> m_aMatrices;
  zCTArray<zCBox3> m_aBoxes;
  zCTArray<zSMeshParticleOverride*> m_apOverrides;  // owned
  // Entries of each override's parameter set, null where the mapping is not set.
  zCTArray<zCVec4ShaderParam*> m_apColorParams;
  zCTArray<zCFloatShaderParam*> m_apLifeParams;
  zCTArray<zCFloatShaderParam*> m_apSizeParams;

 private:
  void DropOverrides();
  // Overrides for the first count particles: the ones there stay, new ones are made, the rest go.
  void FitOverrides(const zI3dMeshParticleRendererSettings& settings, zUInt count);
};
