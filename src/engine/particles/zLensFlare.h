#pragma once
// Lens flares as edited effects: settings objects (the advanced flare, one quad whose size follows
// the angles between the source, its axis and the view; the halo, a quad sized by a world radius)
// and the runtime objects built from them, which the lens render layer draws as batch members.
// The owner of a runtime group feeds every runtime its source's place, axis and strength.

#include <cmath>
#include <limits>

#include "common/math/zColor.h"
#include "common/math/zRamp.h"
#include "common/math/zVec.h"
#include "engine/particles/zRsSettings.h"
#include "engine/render/zLensQuadParam.h"
#include "engine/particles/zLensRenderLayer.h"
#include "engine/render/zShaderParam.h"

class zCCamera;
class zILensFlareRsRuntime;

// Where a flare's source is this frame. Without a source the defaults stand.
struct zSLensFlarePlacement {
  zCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Axis{0.0f, 0.0f, 1.0f};  // the direction the source emits in
  zFloat m_fIntensity = 1.0f;
};

// The owner's delegate that fills a placement.
struct zSLensFlarePlacementSource {
  void* m_pObject = nullptr;
  void (*m_pfnFill)(void* pObject, zSLensFlarePlacement& out) = nullptr;
};

class zILensFlareRsSettings : public zIRsSettings {
  Z_REFLECT_OBJECT(zILensFlareRsSettings, zIRsSettings, 0x4bebf2a, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
};

class zCAdvancedLensFlareSettings : public zILensFlareRsSettings {
  Z_REFLECT_OBJECT(zCAdvancedLensFlareSettings, zILensFlareRsSettings, 0x4bebf2e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Advanced lens flare" and the quad record.
  static void StaticConstructor(zCMetaClass* meta);

  // The quad record, one indentation level deeper.
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zCAdvancedLensRenderQuadParam m_oParam;
};

class zCHaloLensFlareSettings : public zILensFlareRsSettings {
  Z_REFLECT_OBJECT(zCHaloLensFlareSettings, zILensFlareRsSettings, 0x7e5ea6b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Halo lens flare", version 1.1 and the edited members.
  static void StaticConstructor(zCMetaClass* meta);

  zCHaloLensFlareSettings();
  // The ramp is read only from files of minor version 1 on; older ones keep the default ramp.
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zCTResourceRef<zCMaterial> m_rMaterial;
  zCTResourceRef<zCTexture> m_rTexture;
  zCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fSize = 1.0f;
  zFloat m_fRotation = 0.0f;
  zFloat m_fAspectRatio = 1.0f;
  zCVec3 m_v3WorldOffset{0.0f, 0.0f, 0.0f};
  zCFloatRamp m_oIntensityToRadius;
};

// The runtime's entry in a lens layer: draws for the runtime that embeds it.
class zCLensFlareEntry : public zCLensFlareBatchMember {
 public:
  explicit zCLensFlareEntry(zILensFlareRsRuntime& runtime) : m_pRuntime(&runtime) {}
  void Draw(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) override;
  // The entry of an advanced flare that is the flare's own m_oEntry (neither class derived from)
  // has the advanced flares' kind: the entries of advanced flares in a row are drawn together
  // (zCAdvancedLensFlareRuntime::WriteQuads); any other entry has none and is drawn alone.
  const void* GetRunKind() const override;
  void DrawRun(zCLensFlareBatchMember* const* apMembers, zUInt count, zCLensQuadWriter& quads, const zSLensView& view,
               zCRenderTarget* pDepthSource, bool bOcclusion) override;

  // Fixed for the entry's life: its run kind rests on it.
  zILensFlareRsRuntime* const m_pRuntime;
};

class zILensFlareRsRuntime : public zIRsRuntime {
  Z_REFLECT_OBJECT(zILensFlareRsRuntime, zIRsRuntime, 0x4bebf2b, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // Installs the lens layer's camera reader: a runtime is what the layer draws.
  zILensFlareRsRuntime();
  zILensFlareRsRuntime(const zILensFlareRsRuntime&) = delete;
  zILensFlareRsRuntime& operator=(const zILensFlareRsRuntime&) = delete;

  // The refresh from the settings: the entry takes the settings' material and texture; when either
  // changed and the entry is in a layer, it moves to the batch of the new pair.
  void SyncSettings() override;
  // Older callers' names.
  void Refresh() { SyncSettings(); }
  void Update() { SyncSettings(); }

  // The source's placement of this frame: the defaults without a source.
  zSLensFlarePlacement GetPlacement() const;
  // The same into out, which takes the defaults first.
  void FillPlacement(zSLensFlarePlacement& out) const {
    out = zSLensFlarePlacement();
    if (m_oSource.m_pfnFill) m_oSource.m_pfnFill(m_oSource.m_pObject, out);
  }
  // Zero or one quad for this frame.
  virtual void WriteQuad(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) {}

  zCLensFlareEntry m_oEntry;
  zSLensFlarePlacementSource m_oSource;

 protected:
  void TakeHandles(zCResourceHandle& material, zCResourceHandle& texture);
};

// The cosine of an angle, worked out again only when the angle changes: a flare's angle limits stay
// as they are for frames on end, and the cosine is asked every frame.
class zCCachedCosine {
 public:
  zFloat Of(zFloat fAngle) {
    if (!(fAngle == m_fAngle)) {
      m_fAngle = fAngle;
      m_fCosine = std::cos(fAngle);
    }
    return m_fCosine;
  }

 private:
  zFloat m_fAngle = std::numeric_limits<zFloat>::quiet_NaN();
  zFloat m_fCosine = std::numeric_limits<zFloat>::quiet_NaN();
};

class zCAdvancedLensFlareRuntime : public zILensFlareRsRuntime {
  Z_REFLECT_OBJECT(zCAdvancedLensFlareRuntime, zILensFlareRsRuntime, 0x4bebf2d, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  void SyncSettings() override;
  void WriteQuad(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) override;

  // The most flares WriteQuads takes at a time: few enough that what a run reads (each flare's
  // runtime, settings and ramp keys) and the quads it writes stay in the first-level cache from
  // its first step to its last.
  static constexpr zUInt kRunLength = 32;
  // The quads of up to kRunLength flares, in their order, each exactly as WriteQuad writes it.
  static void WriteQuads(zCAdvancedLensFlareRuntime* const* runtimes, zUInt count, zCLensQuadWriter& quads,
                         const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion);

 private:
  zCCachedCosine m_oEmissionLimit;   // of the settings' largest emission angle
  zCCachedCosine m_oIncidenceLimit;  // of the settings' largest incidence angle
};

class zCHaloLensFlareRuntime : public zILensFlareRsRuntime {
  Z_REFLECT_OBJECT(zCHaloLensFlareRuntime, zILensFlareRsRuntime, 0x7e5eac4, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  void SyncSettings() override;
  void WriteQuad(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) override;
};

// The runtimes of one settings group, registered with at most one lens layer, all fed by one
// source.
class zCLensFlareRuntimeGroup : public zCMetaAdapterList {
 public:
  ~zCLensFlareRuntimeGroup() override;

  void OnAdd(zIRsRuntime* pRuntime) override;
  void OnRemove(zIRsRuntime* pRuntime) override;

  // Every runtime into the layer with the flag, in order; the group remembers the layer.
  void AddToLayer(zCLensRenderLayer& layer, bool bOcclusion);
  // Older callers' name.
  void AddFlares(zCLensRenderLayer& layer, bool bOcclusion) { AddToLayer(layer, bOcclusion); }
  // Every runtime out of its layer; the group forgets the layer.
  void RemoveFromLayer();
  // The source of every runtime, present and future.
  void SetPlacementSource(const zSLensFlarePlacementSource& source);

  zCLensRenderLayer* m_pLayer = nullptr;
  bool m_bOcclusion = false;
  zSLensFlarePlacementSource m_oSource;
};

// The free-standing unregistration, under the name its callers use.
inline void zUnregisterFromRenderLayers(zCLensFlareRuntimeGroup& group) { group.RemoveFromLayer(); }

// True when the scene depth of the depth source hides the world position seen through the camera.
// False when the source has no depth texture or the depth cannot be read.
bool zTestLensFlareOcclusion(const zCVec3& position, const zCCamera& camera, zCRenderTarget& depthSource);
// Older names.
inline bool zTestFlareOcclusion(const zCVec3& p, const zCCamera& c, zCRenderTarget& d) { return zTestLensFlareOcclusion(p, c, d); }
inline bool zLensFlareIsOccluded(const zCVec3& p, const zCCamera& c, zCRenderTarget& d) { return zTestLensFlareOcclusion(p, c, d); }
