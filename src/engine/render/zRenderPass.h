#pragma once
// Render passes of the view layers, the draw entries they keep for one frame, the render context
// they draw with and the light lists of a view. A pass sorts what it takes into buckets, one per
// material, kept in ascending key order; a bucket emptied by an unregistration goes back to the
// pass's pool. Every entry is listed in the registration of the node it was made for, so a node that
// goes away between the layers' update and their rendering takes its entries with it.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zFrustum.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderModule.h"

class zCBucketRenderPass;
class zCGfxView;
class zCRenderPass;
class zIRenderLayer;
struct zSRenderBucket;
struct zSRenderRegistration;

// Light kinds, as the shader-variant key's light slots name them.
enum zERenderLightKind : zUInt32 {
  zRENDER_LIGHT_OMNI = 0,
  zRENDER_LIGHT_SPOT = 1,
  zRENDER_LIGHT_DIRECTIONAL = 2,
  zRENDER_LIGHT_CASCADED_DIRECTIONAL = 3,
  zRENDER_LIGHT_SPOT_SHADOW_ONLY = 4,
  zRENDER_LIGHT_SPOT_SHADOW_AFTER_ALL = 5,
};

// One light of a view's frame, copied from the scene's light.
struct zSRenderLight {
  zUInt32 m_uKind = zRENDER_LIGHT_OMNI;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fAmbientIntensity = 0.0f;
  zFloat m_fDiffuseIntensity = 0.0f;
  zFloat m_fSpecularIntensity = 0.0f;
  zFloat m_fRangeMin = 4.0f;
  zFloat m_fRangeMax = 6.0f;
  zFloat m_fAngleMax = 0.0f;  // a spot light's half angle
  zUInt8 m_bActive = 1;
  zUInt8 m_bReachesAll = 0;   // lights every object of the view without a range test
  zUInt8 m_bOutOfShadow = 0;
  zUInt8 m_bCastsShadow = 0;
  zCVec3 m_v3Position;
  zCVec3 m_v3Direction;       // unit axis of a spot or directional light
  const void* m_pLight = nullptr;  // the scene's light it was copied from
  zCRenderTarget* m_pShadowMap = nullptr;
  // Shadow inputs: the map's size factor; the map's border reads as its border colour (clamp mode
  // 2) instead of transparent black (3); an omni light's frame for its one shadow view;
  // a directional light's box (extent, near and far along the light).
  zUInt32 m_uShadowMapFactor = 1;
  zUInt8 m_bShadowBorder = 0;
  zUInt8 m_bShadowFrameOverride = 0;
  zCVec3 m_v3ShadowFramePosition;
  zCVec3 m_v3ShadowFrameDirection;
  zFloat m_fShadowFrameAngle = 0.0f;
  zFloat m_fShadowExtent = 100.0f;
  zFloat m_fShadowNear = 1.0f;
  zFloat m_fShadowFar = 100.0f;
  // What the view's shadow request gave the light: its layer's slot, or null for no shadow.
  const zSShadowSlot* m_pShadowSlot = nullptr;
};

// The lights a view layer gathered for its frame: at most kMax of one kind; the view ignores the
// rest and counts them as skipped.
struct zSRenderLightLists {
  static constexpr zUInt32 kMax = 128;
  zSRenderLight m_aOmni[kMax];
  zSRenderLight m_aSpot[kMax];
  zSRenderLight m_aDirectional[kMax];
  zUInt32 m_uOmniCount = 0;
  zUInt32 m_uSpotCount = 0;
  zUInt32 m_uDirectionalCount = 0;
  zUInt32 m_uSkipped = 0;
};

// Each takes the next record of its kind and copies the light into it, giving it the kind (a spot
// light keeps its own spot kind); null, with the light counted as skipped, when the list is full.
zSRenderLight* zAddPointLight(const zSRenderLight& light, zSRenderLightLists& lists);
zSRenderLight* zAddSpotLight(const zSRenderLight& light, zSRenderLightLists& lists);
zSRenderLight* zAddDirectionalLight(const zSRenderLight& light, zSRenderLightLists& lists);
// Older name used by the shadow layers' gathering: the list of the light's kind.
zSRenderLight* zAddLightToList(const zSRenderLight& light, zSRenderLightLists& lists);
void zResetLightLists(zSRenderLightLists& lists);

// What a view hands its passes for one frame's drawing.
struct zSRenderContext {
  zCMatrix4 m_mView;
  zCMatrix4 m_mProjection;
  zCMatrix4 m_mViewProjection;
  zCVec3 m_v3CameraPosition;  // from the inverse of the view matrix
  zFloat m_fFar = 0.0f;
  zCFrustum m_oFrustum;
  zCGfxView* m_pView = nullptr;
  zInt32 m_iRenderVariant = 0;
  zUInt8 m_bRenderVariantFlag = 0;
  zFloat m_fLightFactor = 1.0f;  // scales the intensity of every light an object takes
  zUInt32 m_uItemsDrawn = 0;
  zUInt32 m_uBatches = 0;
};

// Matrices and the values derived from them, the view, the flags; the counters cleared.
void zCreateRenderContext(zSRenderContext& context, zCGfxView* pView, const zCMatrix4& view, const zCMatrix4& projection,
                          zInt32 iRenderVariant, zUInt8 bRenderVariantFlag);
// The draw context of a layer or shadow pass: zCreateRenderContext's values and the far distance;
// the caller then sets the render variant and its flag.
inline void zBuildDrawContext(zSRenderContext& context, zCGfxView* pView, const zCMatrix4& view,
                              const zCMatrix4& projection, zFloat fFar) {
  zCreateRenderContext(context, pView, view, projection, 0, 0);
  context.m_fFar = fFar;
}

// The lights of the item's lists that reach it, at most four, each with its intensity scaled by the
// context's light factor. The key's light count: 7 while lights are forced, 6 while they are off or
// none is listed, else the number taken (5 when the light limit meets a fifth light); the kind of
// each light taken goes into its slot of the key.
struct zSSelectedLights {
  zSRenderLight m_aLights[4];
  zUInt32 m_uCount = 0;
};
zUInt32 zSelectObjectLights(const zSRenderItem& item, zUInt64& key, const zSRenderContext& context,
                            zSSelectedLights* pSelected);
// The same with the light factor alone, for the render modules, which get it through the object's
// draw state.
zUInt32 zSelectObjectLights(const zSRenderItem& item, zUInt64& key, zFloat fLightFactor, zSSelectedLights* pSelected);

// One draw record a pass keeps until its next drawing.
struct zSRenderDrawEntry {
  zSRenderItem m_oItem;
  zCBucketRenderPass* m_pPass = nullptr;
  zSRenderBucket* m_pBucket = nullptr;
  zSRenderRegistration* m_pRegistration = nullptr;
};

struct zSRenderBucket {
  const void* m_pKey = nullptr;
  zCTArray<zSRenderDrawEntry*> m_apEntries;
};

// The entries made for one node this frame, in every pass that took them.
struct zSRenderRegistration {
  zSRenderRegistration() = default;
  zSRenderRegistration(const zSRenderRegistration&) = delete;
  zSRenderRegistration& operator=(const zSRenderRegistration&) = delete;
  ~zSRenderRegistration();

  zCTArray<zSRenderDrawEntry*> m_apEntries;
  zCRenderPass* m_pPass = nullptr;  // the pass that took the last entry
};

// Removes every entry of the registration from its bucket; a bucket left empty leaves its pass for
// the pass's pool. The registration forgets its pass.
void zUnregisterFromRenderLayers(zSRenderRegistration& registration);

// Material alpha modes a pass may take, as bits: 1 << mode.
enum zEAlphaModeBits : zUInt32 {
  zALPHA_OPAQUE_BIT = 1u << 0,
  zALPHA_BINARY_BIT = 1u << 1,
  zALPHA_BLEND_BIT = 1u << 2,
  zALPHA_TEXTURE_DEPENDENT_BIT = 1u << 3,
  zALPHA_ADDITIVE_BIT = 1u << 4,
};

// The render state a pass hands the render module before drawing: a new pass draws with shader
// programs and nothing else switched on.
using zSRenderPassState = zSRenderStates;

// A pass of a view layer. The base takes nothing and draws only its state.
class zCRenderPass {
 public:
  zCRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes);
  zCRenderPass(const zCRenderPass&) = delete;
  zCRenderPass& operator=(const zCRenderPass&) = delete;
  virtual ~zCRenderPass();

  virtual bool Accepts(const zSRenderItem& item) const { return false; }
  // Keeps a copy of the record; the registration lists the entry made for it.
  virtual void AddItem(const zSRenderItem& item, zSRenderRegistration* pRegistration) {}
  virtual void Render(zSRenderContext& context);

  void* m_pReserved = nullptr;
  zSRenderPassState m_oState;
  zCString m_sName;
  zUInt32 m_uWord = 1;
  zIRenderLayer* m_pOwner;
  zUInt32 m_uAlphaModes;
  zUInt8 m_bExclusive = 0;  // an object this pass takes is offered to no later pass
};

// Draw entries in buckets keyed by material, drawn bucket by bucket in key order.
class zCBucketRenderPass : public zCRenderPass {
 public:
  zCBucketRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes)
      : zCRenderPass(pOwner, name, uAlphaModes) {}
  // Frees its entries and buckets, pooled ones too.
  ~zCBucketRenderPass() override;

  void AddItem(const zSRenderItem& item, zSRenderRegistration* pRegistration) override;
  // Per bucket: the material begins, every entry goes through BeginObject, DrawItem and EndObject,
  // the material ends; then every bucket is emptied.
  void Render(zSRenderContext& context) override;

  // Takes the entry out of its bucket and frees it; an emptied bucket goes to the pool.
  void RemoveEntry(zSRenderDrawEntry* pEntry);
  zUInt32 GetEntryCount() const;

  zCTArray<zSRenderBucket*> m_apBuckets;  // ascending key
  zCTArray<zSRenderBucket*> m_apFreeBuckets;
  zUInt8 m_bSort = 0;  // buckets of two entries or more drawn farthest first
  const void* m_pFixedKey = nullptr;  // when set, every entry is filed under it

 private:
  zSRenderBucket* FindOrAddBucket(const void* pKey);
  void SortFarthestFirst(zSRenderBucket& bucket, const zSRenderContext& context);
  void ReleaseBucket(zUInt32 index);
};

// The pass of the standard set-ups: takes an object by its material's effective alpha mode.
class zCAutoMaterialRenderPass : public zCBucketRenderPass {
 public:
  zCAutoMaterialRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes)
      : zCBucketRenderPass(pOwner, name, uAlphaModes) {}
  // Releases the held material handle (an empty handle lowers no count).
  ~zCAutoMaterialRenderPass() override;

  bool Accepts(const zSRenderItem& item) const override;

  zCResourceHandle m_hMaterial;
};

// A pass that draws what immediate-mode debug drawing queued for the frame; it takes no objects.
class zCImRenderPass : public zCRenderPass {
 public:
  zCImRenderPass(zIRenderLayer* pOwner, const zCStringView& name);
};
