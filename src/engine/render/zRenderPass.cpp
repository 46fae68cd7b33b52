/*
 * Gathers a view's lights, picks those that reach an object, and files draw entries into keyed
 * buckets that a pass draws once and then empties. AddItem fills the buckets,
 * zUnregisterFromRenderLayers may withdraw a node's entries before drawing, and Render draws and
 * frees what is left. An entry can be listed twice, in its bucket and in a registration, so each
 * path that frees one unhooks it from the registration first. The context must be built before
 * Render, because sorting uses its camera position. The passes share one sort scratch array, so
 * two of them must not sort at the same time.
 */
#include "engine/render/zRenderPass.h"

#include "common/core/zHeap.h"
#include "common/math/zGeomQueries.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// The memory comes from zAlloc and the object from placement new, so an entry must be freed
// through DeleteDrawEntry, which runs the destructor and then zFree; a plain delete would not
// match.
zSRenderDrawEntry* NewDrawEntry(const zSRenderItem& item) {
  void* p = zAlloc(sizeof(zSRenderDrawEntry));
  if (!p) throw std::bad_alloc();
  zSRenderDrawEntry* pEntry = ::new (p) zSRenderDrawEntry();
  pEntry->m_oItem = item;
  return pEntry;
}

void DeleteDrawEntry(zSRenderDrawEntry* pEntry) {
  pEntry->~zSRenderDrawEntry();
  zFree(pEntry);
}

void DeleteBucket(zSRenderBucket* pBucket) {
  pBucket->~zSRenderBucket();
  zFree(pBucket);
}

// Must run before the entry is freed: a registration still listing it would later follow a
// dangling pointer in zUnregisterFromRenderLayers. An entry made without a registration passes
// through unchanged.
void ForgetEntry(zSRenderDrawEntry* pEntry) {
  zSRenderRegistration* pRegistration = pEntry->m_pRegistration;
  if (!pRegistration) return;
  zUInt i = 0;
  if (pRegistration->m_apEntries.Find(pEntry, &i)) pRegistration->m_apEntries.RemoveAt(i);
  pEntry->m_pRegistration = nullptr;
}

zSRenderLight* AddLightRecord(const zSRenderLight& light, zSRenderLight* aList, zUInt32& uCount, zUInt32& uSkipped,
                         zUInt32 uKind) {
  // Tested before the count is raised: with 128 records stored at indices 0 to 127, the next light
  // adds one to uSkipped and writes nothing.
  if (uCount >= zSRenderLightLists::kMax) {
    ++uSkipped;
    return nullptr;
  }
  zSRenderLight* pRecord = &aList[uCount++];
  *pRecord = light;
  // Set after the copy, which would otherwise overwrite it with the source light's own kind.
  pRecord->m_uKind = uKind;
  return pRecord;
}

bool IsSpotKind(zUInt32 uKind) {
  return uKind == zRENDER_LIGHT_SPOT || uKind == zRENDER_LIGHT_SPOT_SHADOW_ONLY ||
         uKind == zRENDER_LIGHT_SPOT_SHADOW_AFTER_ALL;
}

// Scratch of the far-to-near sort, shared by every pass and grown to the largest bucket.
struct PassSortKey {
  // Holds the squared distance, which sorts in the same order as the distance and needs no square
  // root.
  zFloat m_fDistance;
  zSRenderDrawEntry* m_pEntry;
};
zCTArray<PassSortKey> g_aSortScratch;

// qsort places a before b on a negative result, so the farther entry has to give -1. For 9 against
// 25 the result is 1 and 25 goes first. Equal distances give 0, and qsort promises no order
// between those.
int CompareFarthestFirst(const void* a, const void* b) {
  const zFloat da = static_cast<const PassSortKey*>(a)->m_fDistance;
  const zFloat db = static_cast<const PassSortKey*>(b)->m_fDistance;
  return da < db ? 1 : (da > db ? -1 : 0);
}

// The light code fills bits 21 to 23 of the key. Codes 0 to 4 are real counts, which leaves 5, 6
// and 7 free for the special cases below.
constexpr zUInt64 kKeyLightCountMask = zUInt64(7) << 21;
constexpr zUInt32 kKeyLightsForced = 7;
constexpr zUInt32 kKeyUnlit = 6;
constexpr zUInt32 kKeyMoreLights = 5;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Light lists

zSRenderLight* zAddPointLight(const zSRenderLight& light, zSRenderLightLists& lists) {
  return AddLightRecord(light, lists.m_aOmni, lists.m_uOmniCount, lists.m_uSkipped, zRENDER_LIGHT_OMNI);
}

zSRenderLight* zAddSpotLight(const zSRenderLight& light, zSRenderLightLists& lists) {
  const zUInt32 uKind = IsSpotKind(light.m_uKind) ? light.m_uKind : zUInt32(zRENDER_LIGHT_SPOT);
  return AddLightRecord(light, lists.m_aSpot, lists.m_uSpotCount, lists.m_uSkipped, uKind);
}

zSRenderLight* zAddDirectionalLight(const zSRenderLight& light, zSRenderLightLists& lists) {
  const zUInt32 uKind = light.m_uKind == zRENDER_LIGHT_CASCADED_DIRECTIONAL ? light.m_uKind
                                                                            : zUInt32(zRENDER_LIGHT_DIRECTIONAL);
  return AddLightRecord(light, lists.m_aDirectional, lists.m_uDirectionalCount, lists.m_uSkipped, uKind);
}

// A kind that is neither spot nor omni ends up in the directional list, where anything but the
// cascaded kind is stored as plain directional.
zSRenderLight* zAddLightToList(const zSRenderLight& light, zSRenderLightLists& lists) {
  if (IsSpotKind(light.m_uKind)) return zAddSpotLight(light, lists);
  if (light.m_uKind == zRENDER_LIGHT_OMNI) return zAddPointLight(light, lists);
  return zAddDirectionalLight(light, lists);
}

// Only the counts go back to zero. The old records stay until they are overwritten, so a record
// pointer from an earlier add must not be used after a reset.
void zResetLightLists(zSRenderLightLists& lists) {
  lists.m_uOmniCount = 0;
  lists.m_uSpotCount = 0;
  lists.m_uDirectionalCount = 0;
  lists.m_uSkipped = 0;
}

zUInt32 zSelectObjectLights(const zSRenderItem& item, zUInt64& key, const zSRenderContext& context,
                            zSSelectedLights* pSelected) {
  return zSelectObjectLights(item, key, context.m_fLightFactor, pSelected);
}

zUInt32 zSelectObjectLights(const zSRenderItem& item, zUInt64& key, zFloat fLightFactor, zSSelectedLights* pSelected) {
  const zSRenderLightLists* pLists = item.m_pLights;
  const zUInt32 uListed =
      pLists ? pLists->m_uOmniCount + pLists->m_uSpotCount + pLists->m_uDirectionalCount : 0u;
  zUInt32 uCode = 0;
  zUInt32 uTaken = 0;
  // Cleared ahead of the branches, so that a caller also reads zero lights when they are forced or
  // off.
  if (pSelected) pSelected->m_uCount = 0;
  if (g_oRenderSettings.m_bLightsForced) {
    uCode = kKeyLightsForced;
  } else if (g_oRenderSettings.m_bLightsOff || uListed == 0) {
    // A missing list gives uListed 0 and ends here, which is why the branch below can use pLists
    // without a test. Forced lights are tested earlier and win over this case.
    uCode = kKeyUnlit;
  } else {
    const zCBox3& box = item.m_oBox;
    bool bEnded = false;
    // Slots are three bits wide and start four bits apart from bit 24: a directional light (kind
    // 2) taken second puts 2 into bits 28 to 30. Slots beyond the number taken keep what the key
    // held before. Without the light limit a fifth light is passed over and the code stays 4; with
    // it the code becomes 5, while the function still returns 4.
    auto take = [&](const zSRenderLight& light) {
      if (uTaken == 4) {
        // The limit turns a fifth light into "more lights than slots" and stops looking.
        if (g_oRenderSettings.m_bLightLimit) {
          uCode = kKeyMoreLights;
          bEnded = true;
        }
        return;
      }
      // The light's slot of the key names its kind.
      key = (key & ~(zUInt64(7) << (24 + 4 * uTaken))) | (zUInt64(light.m_uKind & 7u) << (24 + 4 * uTaken));
      if (pSelected) {
        zSRenderLight& out = pSelected->m_aLights[uTaken];
        out = light;
        // The factor scales the copy, since the listed light is shared with the other objects that
        // use the same lists.
        out.m_fAmbientIntensity *= fLightFactor;
        out.m_fDiffuseIntensity *= fLightFactor;
        out.m_fSpecularIntensity *= fLightFactor;
        pSelected->m_uCount = uTaken + 1;
      }
      ++uTaken;
      uCode = uTaken;
    };
    const bool bAll = item.m_bFlag != 0;
    // Omni lights are tried first, then spots, then directional lights, so when more than four
    // reach the object the later kinds lose their place.
    for (zUInt32 i = 0; i < pLists->m_uOmniCount && !bEnded; ++i) {
      const zSRenderLight& light = pLists->m_aOmni[i];
      if (light.m_bReachesAll || bAll || box.IntersectsSphere(light.m_v3Position, light.m_fRangeMax)) take(light);
    }
    for (zUInt32 i = 0; i < pLists->m_uSpotCount && !bEnded; ++i) {
      const zSRenderLight& light = pLists->m_aSpot[i];
      if (light.m_bReachesAll || bAll ||
          zBoxMayOverlapCone(box.m_v3Min, box.m_v3Max, light.m_v3Position, light.m_v3Direction, light.m_fRangeMax,
                             light.m_fAngleMax))
        take(light);
    }
    // Directional lights get no reach test; each one is offered to every object until the search
    // ends.
    for (zUInt32 i = 0; i < pLists->m_uDirectionalCount && !bEnded; ++i) take(pLists->m_aDirectional[i]);
  }
  // Code 0 can result here too: lights are listed but none reaches the box, which the key keeps
  // apart from the unlit code 6.
  key = (key & ~kKeyLightCountMask) | (zUInt64(uCode) << 21);
  return uTaken;
}

// ---------------------------------------------------------------------------------------------------
// Render context

void zCreateRenderContext(zSRenderContext& context, zCGfxView* pView, const zCMatrix4& view, const zCMatrix4& projection,
                          zInt32 iRenderVariant, zUInt8 bRenderVariantFlag) {
  // Resets everything, including the far distance, the light factor and the counters, so a caller
  // sets its own values for those after this call.
  context = zSRenderContext();
  context.m_mView = view;
  context.m_mProjection = projection;
  zCMatrix4::MultiplyFull(view, projection, context.m_mViewProjection);
  context.m_oFrustum.SetFromMatrix(context.m_mViewProjection);
  // A view matrix without an inverse leaves the camera position at the default of a new context.
  if (zCMatrix4::IsInvertible(view)) {
    zCMatrix4 cameraToWorld;
    zCMatrix4::Invert(view, cameraToWorld);
    context.m_v3CameraPosition = cameraToWorld.GetTranslation();
  }
  context.m_pView = pView;
  context.m_iRenderVariant = iRenderVariant;
  context.m_bRenderVariantFlag = bRenderVariantFlag;
}

// ---------------------------------------------------------------------------------------------------
// Registrations

zSRenderRegistration::~zSRenderRegistration() { zUnregisterFromRenderLayers(*this); }

void zUnregisterFromRenderLayers(zSRenderRegistration& registration) {
  while (!registration.m_apEntries.IsEmpty()) {
    zSRenderDrawEntry* pEntry = registration.m_apEntries[registration.m_apEntries.GetCount() - 1];
    // Goes through the entry's own pass, because one registration can hold entries of several
    // passes. RemoveEntry also takes the entry off this list through ForgetEntry, and that is what
    // ends the loop.
    pEntry->m_pPass->RemoveEntry(pEntry);
  }
  registration.m_pPass = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Passes

zCRenderPass::zCRenderPass(zIRenderLayer* pOwner, const zCStringView& name, zUInt32 uAlphaModes)
    : m_sName(name), m_pOwner(pOwner), m_uAlphaModes(uAlphaModes) {
  m_oState.m_bKeepShader = 1;
}

zCRenderPass::~zCRenderPass() = default;

void zCRenderPass::Render(zSRenderContext&) {
  if (zIRenderModule* pModule = zGetRenderModule()) pModule->ApplyRenderStates(m_oState);
}

zCBucketRenderPass::~zCBucketRenderPass() {
  for (zSRenderBucket* pBucket : m_apBuckets) {
    for (zSRenderDrawEntry* pEntry : pBucket->m_apEntries) {
      // A registration may outlive the pass, so it must not keep a pointer to an entry freed here.
      ForgetEntry(pEntry);
      DeleteDrawEntry(pEntry);
    }
    DeleteBucket(pBucket);
  }
  // Buckets move between the two lists and are not in both, so none is freed twice. Pooled ones
  // were emptied by ReleaseBucket and have no entries left to free.
  for (zSRenderBucket* pBucket : m_apFreeBuckets) DeleteBucket(pBucket);
}

zSRenderBucket* zCBucketRenderPass::FindOrAddBucket(const void* pKey) {
  // Binary search on the key as an unsigned value.
  zUInt lo = 0, hi = m_apBuckets.GetCount();
  const zPtr uKey = zPtr(pKey);
  // Ends with lo at the first key not below uKey, which is also the place to insert. With keys
  // 0x10 and 0x30 and a search for 0x20, hi drops to 1, then lo rises to 1, and the new bucket
  // goes between the two. A null key is valid and sorts first.
  while (lo < hi) {
    const zUInt mid = (lo + hi) / 2;
    if (zPtr(m_apBuckets[mid]->m_pKey) < uKey) lo = mid + 1;
    else hi = mid;
  }
  if (lo < m_apBuckets.GetCount() && m_apBuckets[lo]->m_pKey == pKey) return m_apBuckets[lo];
  zSRenderBucket* pBucket = nullptr;
  if (!m_apFreeBuckets.IsEmpty()) {
    pBucket = m_apFreeBuckets[m_apFreeBuckets.GetCount() - 1];
    m_apFreeBuckets.RemoveLast();
  } else {
    void* p = zAlloc(sizeof(zSRenderBucket));
    if (!p) throw std::bad_alloc();
    pBucket = ::new (p) zSRenderBucket();
  }
  pBucket->m_pKey = pKey;
  m_apBuckets.Insert(lo, pBucket);
  return pBucket;
}

void zCBucketRenderPass::AddItem(const zSRenderItem& item, zSRenderRegistration* pRegistration) {
  // Without a fixed key, items that have no material share the bucket of the null key.
  const void* pKey = m_pFixedKey ? m_pFixedKey : static_cast<const void*>(item.m_pMaterial);
  zSRenderBucket* pBucket = FindOrAddBucket(pKey);
  zSRenderDrawEntry* pEntry = NewDrawEntry(item);
  pEntry->m_pBucket = pBucket;
  pEntry->m_pPass = this;
  pBucket->m_apEntries.Append(pEntry);
  if (pRegistration) {
    pEntry->m_pRegistration = pRegistration;
    pRegistration->m_apEntries.Append(pEntry);
    pRegistration->m_pPass = this;
  }
}

// Clears the pointers but does not free the entries, so the caller must have deleted them already.
// The bucket object is kept for FindOrAddBucket to hand out again.
void zCBucketRenderPass::ReleaseBucket(zUInt32 index) {
  zSRenderBucket* pBucket = m_apBuckets[index];
  m_apBuckets.RemoveAt(index);
  pBucket->m_apEntries.Clear();
  pBucket->m_pKey = nullptr;
  m_apFreeBuckets.Append(pBucket);
}

void zCBucketRenderPass::RemoveEntry(zSRenderDrawEntry* pEntry) {
  ForgetEntry(pEntry);
  // Copied out now because the entry is freed before the bucket is tested for being empty.
  zSRenderBucket* pBucket = pEntry->m_pBucket;
  zUInt i = 0;
  if (pBucket && pBucket->m_apEntries.Find(pEntry, &i)) pBucket->m_apEntries.RemoveAt(i);
  DeleteDrawEntry(pEntry);
  if (pBucket && pBucket->m_apEntries.IsEmpty() && m_apBuckets.Find(pBucket, &i)) ReleaseBucket(zUInt32(i));
}

zUInt32 zCBucketRenderPass::GetEntryCount() const {
  zUInt32 n = 0;
  for (const zSRenderBucket* pBucket : m_apBuckets) n += pBucket->m_apEntries.GetCount();
  return n;
}

void zCBucketRenderPass::SortFarthestFirst(zSRenderBucket& bucket, const zSRenderContext& context) {
  const zUInt32 n = bucket.m_apEntries.GetCount();
  // The scratch grows and does not shrink, so places from n on may hold pointers of an earlier
  // sort; the sort and the copy back therefore stop at n.
  if (g_aSortScratch.GetCount() < n) g_aSortScratch.SetCount(n);
  for (zUInt32 i = 0; i < n; ++i) {
    zSRenderDrawEntry* pEntry = bucket.m_apEntries[i];
    // A box centred 3 along x and 4 along y from the camera gets the key 9 + 16 = 25.
    const zCVec3 d = pEntry->m_oItem.m_oBox.GetCenter() - context.m_v3CameraPosition;
    g_aSortScratch[i] = PassSortKey{zCVec3::Dot(d, d), pEntry};
  }
  // Taking the address of element 0 needs a non-empty bucket; Render calls this for two entries or
  // more.
  std::qsort(&g_aSortScratch[0], n, sizeof(PassSortKey), &CompareFarthestFirst);
  for (zUInt32 i = 0; i < n; ++i) bucket.m_apEntries[i] = g_aSortScratch[i].m_pEntry;
}

void zCBucketRenderPass::Render(zSRenderContext& context) {
  zIRenderModule* pModule = zGetRenderModule();
  // With no current module the drawing is skipped, but the emptying below still runs, so undrawn
  // entries do not pile up into the next frame.
  if (!m_apBuckets.IsEmpty() && pModule) {
    pModule->ApplyRenderStates(m_oState);
    for (zSRenderBucket* pBucket : m_apBuckets) {
      if (m_bSort && pBucket->m_apEntries.GetCount() >= 2) SortFarthestFirst(*pBucket, context);
      // The first entry stands for the whole bucket. Under a fixed key the entries may have
      // different materials, which is why BeginObject and EndObject get each item's own.
      zCMaterial* pMaterial = pBucket->m_apEntries.IsEmpty() ? nullptr : pBucket->m_apEntries[0]->m_oItem.m_pMaterial;
      ++context.m_uBatches;
      pModule->BeginMaterial(pMaterial);
      for (zSRenderDrawEntry* pEntry : pBucket->m_apEntries) {
        const zSRenderItem& item = pEntry->m_oItem;
        // Made anew for each item, so nothing the module writes into it carries over to the next
        // object.
        zSRenderObjectState state;
        state.m_iRenderVariant = context.m_iRenderVariant;
        state.m_bRenderVariantFlag = context.m_bRenderVariantFlag;
        state.m_fLightFactor = context.m_fLightFactor;
        pModule->BeginObject(item.m_pMaterial, item, context.m_pView, state);
        pModule->DrawItem(item, context.m_pView, state);
        pModule->EndObject(item.m_pMaterial, item, state);
        ++context.m_uItemsDrawn;
      }
      pModule->EndMaterial(pMaterial);
    }
  }
  // The entries lived for this drawing only.
  while (!m_apBuckets.IsEmpty()) {
    // Buckets are taken from the end, so none of those left has to move up.
    zSRenderBucket* pBucket = m_apBuckets[m_apBuckets.GetCount() - 1];
    for (zSRenderDrawEntry* pEntry : pBucket->m_apEntries) {
      ForgetEntry(pEntry);
      DeleteDrawEntry(pEntry);
    }
    ReleaseBucket(m_apBuckets.GetCount() - 1);
  }
}

zCAutoMaterialRenderPass::~zCAutoMaterialRenderPass() { m_hMaterial.Release(); }

bool zCAutoMaterialRenderPass::Accepts(const zSRenderItem& item) const {
  // An item without a material counts as opaque.
  const zUInt32 uMode = item.m_pMaterial ? item.m_pMaterial->GetEffectiveAlphaMode() : zUInt32(zMATERIAL_ALPHA_OPAQUE);
  // The bound keeps the shift within the five defined mode bits. A pass with the blend and
  // additive bits has the mask 4 + 16 = 20: mode 2 tests bit 4 and is taken, mode 0 tests bit 1
  // and is refused.
  return uMode < 5 && (m_uAlphaModes & (1u << uMode)) != 0;
}

zCImRenderPass::zCImRenderPass(zIRenderLayer* pOwner, const zCStringView& name) : zCRenderPass(pOwner, name, 0) {
  // Undoes the 1 set by the base constructor, which has already run at this point.
  m_oState.m_bKeepShader = 0;
  m_oState.m_bDepthTest = 1;
  m_oState.m_bDepthWrite = 1;
}
