/*
 * Turns edited flare settings into at most one screen quad per flare and frame, and keeps each
 * flare in the lens layer batch that fits its material and texture. SyncSettings copies the
 * resource handles from the settings into the runtime's entry. The layer draws through that entry,
 * which calls back into the runtime, singly or in runs of advanced flares. A runtime group hands
 * one placement source to its runtimes and registers them with one layer. The layer batches by the
 * entry's handles, so an edited material or texture shows only after the next SyncSettings.
 */
#include "engine/particles/zLensFlare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeinfo>

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"

namespace {

// The result is held in ok so that the indentation is put back even when the read or write fails.
bool SerializeHaloRefPath(zISerializer& serializer, zCResourceRef& ref) {
  serializer.AddIndent(1);
  const bool ok = ref.Serialize(serializer);
  serializer.AddIndent(-1);
  return ok;
}

// The quad's parameters, one level deeper.
bool SerializeLensQuadParam(zISerializer& serializer, zCAdvancedLensRenderQuadParam& param, zSz) {
  serializer.AddIndent(1);
  const bool ok = zSerializeLensFlareElement(param, serializer);
  serializer.AddIndent(-1);
  return ok;
}

// Centre and half extents are in clip space, where the screen spans -1 to 1 on both axes. A quad
// at cx 1.2 with hx 0.3 reaches back to 0.9 and counts as visible; with hx 0.1 it ends at 1.1 and
// does not. Touching the edge counts as overlap.
bool RectOverlapsScreen(zFloat cx, zFloat cy, zFloat hx, zFloat hy) {
  return cx - hx <= 1.0f && cy - hy <= 1.0f && cx + hx >= -1.0f && cy + hy >= -1.0f;
}

// The batch's flag, the global render setting, a depth source and a camera must all be there;
// lacking one, the flare is drawn untested.
bool OcclusionApplies(const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) {
  return bOcclusion && g_oRenderSettings.m_bFlareOcclusion && pDepthSource && view.m_pCamera;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Settings

Z_MEMBER_LIST(zCAdvancedLensFlareSettings,
  Z_FIELD_WITH(m_oParam, 0x1a62, "Lens quad parameters", SerializeLensQuadParam))
Z_SERIALIZE_MEMBER_LIST(zCAdvancedLensFlareSettings)

void zCAdvancedLensFlareSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Advanced lens flare"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The runtime class named here casts its settings back to this type without a check, so the two
// must stay paired.
zCMetaClass* zCAdvancedLensFlareSettings::GetRuntimeMetaClass() const {
  return zCAdvancedLensFlareRuntime::GetStaticMetaClass();
}

// These members are declared to the meta class only. Serialize keeps its own sequence, so a member
// added here is not stored until it is added there too.
Z_MEMBER_LIST(zCHaloLensFlareSettings,
              Z_SHOWN(m_oColor, 0x7e5ef2d, "Color"),
              Z_SHOWN(m_fSize, 0x7e5ef2b, "Size"),
              Z_SHOWN(m_fRotation, 0x7e5ef2f, "Rotation"),
              Z_SHOWN(m_fAspectRatio, 0x7e5ef2c, "Width/height ratio"),
              Z_SHOWN(m_v3WorldOffset, 0x7e5ef2e, "World offset"),
              Z_SHOWN(m_oIntensityToRadius, 0x7e9a07a, "Intensity to radius"))

void zCHaloLensFlareSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Halo lens flare"_zl);
  // Serialize reads the stored minor number to learn whether a record holds the ramp: minor 0 has
  // none.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCHaloLensFlareSettings::zCHaloLensFlareSettings() : m_rMaterial("samples"_zl, "Lens1.mat.zt"_zl) {
  // With these two keys full intensity gives a radius of exactly m_fSize, and zero intensity gives
  // no quad.
  m_oIntensityToRadius.SetKey(0.0f, 0.0f);
  m_oIntensityToRadius.SetKey(1.0f, 1.0f);
}

// Not its member list: the references are read as bare paths and bound once the whole record is read.
bool zCHaloLensFlareSettings::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  // Saving writes the ramp every time. Reading it from a record of minor version 0 would consume
  // data that belongs to whatever follows.
  const bool withRamp = saving || serializer.GetStoredClassVersion(GetStaticClassId()).m_uMinor != 0;
  // Read into copies: a record cut short keeps the values it had.
  zCTResourceRef<zCMaterial> material(m_rMaterial);
  zCTResourceRef<zCTexture> texture(m_rTexture);
  zCColor color = m_oColor;
  zFloat fSize = m_fSize, fAspect = m_fAspectRatio, fRotation = m_fRotation;
  zCVec3 offset = m_v3WorldOffset;
  zCFloatRamp ramp(m_oIntensityToRadius);
  // This order is the stored format and differs from the member list's, so it must not be
  // rearranged. The chain stops at the first failure, leaving the remaining copies at their old
  // values.
  const bool ok = zSerializeFloatMember(serializer, fSize, "m_fSize") && SerializeHaloRefPath(serializer, material) &&
                  SerializeHaloRefPath(serializer, texture) && zSerialize(serializer, color) &&
                  zSerializeFloatMember(serializer, fAspect, "m_fAspectRatio") && zSerialize(serializer, offset) &&
                  zSerializeFloatMember(serializer, fRotation, "m_fRotation") &&
                  (!withRamp || zSerializeRampData(serializer, &ramp));
  // The copies still equal the members after a save, so there is nothing to take over or bind.
  if (saving) return ok;
  if (!ok) {
    zReportDamagedInput(serializer, "a halo lens flare's settings are damaged or cut short");
    return false;
  }
  m_rMaterial = material;
  m_rTexture = texture;
  m_oColor = color;
  m_fSize = fSize;
  m_fAspectRatio = fAspect;
  m_v3WorldOffset = offset;
  m_fRotation = fRotation;
  m_oIntensityToRadius = ramp;
  // A material that names something but does not bind is reported as unresolved. An empty
  // reference is accepted, and WriteQuad then draws nothing.
  m_rMaterial.Bind();
  if (!m_rMaterial.IsNull() && !m_rMaterial.IsBound()) m_rMaterial.FailUnresolved();
  m_rTexture.Bind(1);
  return true;
}

zCMetaClass* zCHaloLensFlareSettings::GetRuntimeMetaClass() const { return zCHaloLensFlareRuntime::GetStaticMetaClass(); }

// ---------------------------------------------------------------------------------------------------
// Runtimes

void zCLensFlareEntry::Draw(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) {
  m_pRuntime->WriteQuad(quads, view, pDepthSource, bOcclusion);
}

namespace {

// The runtime of an entry that draws exactly as an advanced flare's entry (neither class derived
// from) and is that runtime's own entry, else null.
zCAdvancedLensFlareRuntime* AdvancedRuntimeOf(const zCLensFlareBatchMember& member) {
  // Exact types are compared because a derived entry or runtime may override how it draws, and the
  // shared run path would pass that override by.
  if (typeid(member) != typeid(zCLensFlareEntry)) return nullptr;
  zILensFlareRsRuntime* pRuntime = static_cast<const zCLensFlareEntry&>(member).m_pRuntime;
  return typeid(*pRuntime) == typeid(zCAdvancedLensFlareRuntime) && &pRuntime->m_oEntry == &member
             ? static_cast<zCAdvancedLensFlareRuntime*>(pRuntime)
             : nullptr;
}

}  // namespace

// The address of the type information serves purely as a marker: the layer compares it with the
// previous member's and never looks behind it.
const void* zCLensFlareEntry::GetRunKind() const {
  return AdvancedRuntimeOf(*this) ? &typeid(zCAdvancedLensFlareRuntime) : nullptr;
}

void zCLensFlareEntry::DrawRun(zCLensFlareBatchMember* const* apMembers, zUInt count, zCLensQuadWriter& quads,
                               const zSLensView& view, zCRenderTarget* pDepthSource, bool bOcclusion) {
  // The layer starts a new run at every null kind, so such an entry arrives here in a run of one.
  if (!GetRunKind()) {
    zCLensFlareBatchMember::DrawRun(apMembers, count, quads, view, pDepthSource, bOcclusion);
    return;
  }
  // The batch gives only members of this entry's kind: advanced flares' own entries. Each runtime
  // then lies as far before its entry as this entry's runtime lies before this one, and is found
  // without a read of the entry, whose line the frame has no other use for.
  const std::ptrdiff_t toRuntime =
      reinterpret_cast<const char*>(static_cast<zCAdvancedLensFlareRuntime*>(m_pRuntime)) -
      reinterpret_cast<const char*>(this);
  zCAdvancedLensFlareRuntime* run[zCAdvancedLensFlareRuntime::kRunLength];
  // Longer runs are cut into slices that reuse the same array: 70 flares are written as 32, 32 and
  // 6, in order.
  for (zUInt first = 0; first < count; first += zCAdvancedLensFlareRuntime::kRunLength) {
    const zUInt n = count - first < zCAdvancedLensFlareRuntime::kRunLength ? count - first
                                                                            : zCAdvancedLensFlareRuntime::kRunLength;
    for (zUInt i = 0; i < n; ++i)
      run[i] = reinterpret_cast<zCAdvancedLensFlareRuntime*>(
          reinterpret_cast<char*>(static_cast<zCLensFlareEntry*>(apMembers[first + i])) + toRuntime);
    zCAdvancedLensFlareRuntime::WriteQuads(run, n, quads, view, pDepthSource, bOcclusion);
  }
}

// The entry only stores the address here, so it does not matter that the runtime is still under
// construction.
zILensFlareRsRuntime::zILensFlareRsRuntime() : m_oEntry(*this) {}

zSLensFlarePlacement zILensFlareRsRuntime::GetPlacement() const {
  zSLensFlarePlacement placement;
  FillPlacement(placement);
  return placement;
}

void zILensFlareRsRuntime::SyncSettings() {}

// Compares what the handles point at and returns early when nothing changed, so a sync without
// edits leaves the batches alone. The new handles must be stored before MoveFlare, which picks the
// target batch from the entry. Outside a layer they are just kept until AddFlare uses them.
void zILensFlareRsRuntime::TakeHandles(zCResourceHandle& material, zCResourceHandle& texture) {
  const bool newMaterial = material.Peek() != m_oEntry.m_hMaterial.Peek();
  const bool newTexture = texture.Peek() != m_oEntry.m_hTexture.Peek();
  if (!newMaterial && !newTexture) return;
  if (newMaterial) m_oEntry.m_hMaterial = material;
  if (newTexture) m_oEntry.m_hTexture = texture;
  if (m_oEntry.m_pLayer) m_oEntry.m_pLayer->MoveFlare(m_oEntry);
}

void zCAdvancedLensFlareRuntime::SyncSettings() {
  // Without settings the entry keeps the handles it took last.
  auto* pSettings = static_cast<zCAdvancedLensFlareSettings*>(m_pSettings);
  if (pSettings) TakeHandles(pSettings->m_oParam.m_rMaterial.GetHandle(), pSettings->m_oParam.m_rTexture.GetHandle());
}

void zCHaloLensFlareRuntime::SyncSettings() {
  auto* pSettings = static_cast<zCHaloLensFlareSettings*>(m_pSettings);
  if (pSettings) TakeHandles(pSettings->m_rMaterial.GetHandle(), pSettings->m_rTexture.GetHandle());
}

void zCAdvancedLensFlareRuntime::WriteQuad(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource,
                                           bool bOcclusion) {
  // A run of one, so a flare drawn alone goes through the same code as flares drawn together.
  zCAdvancedLensFlareRuntime* self = this;
  WriteQuads(&self, 1, quads, view, pDepthSource, bOcclusion);
}

void zCHaloLensFlareRuntime::WriteQuad(zCLensQuadWriter& quads, const zSLensView& view, zCRenderTarget* pDepthSource,
                                       bool bOcclusion) {
  const auto* pSettings = static_cast<const zCHaloLensFlareSettings*>(m_pSettings);
  if (!pSettings || !view.m_pCamera || !pSettings->m_rMaterial.Peek()) return;
  const zCHaloLensFlareSettings& s = *pSettings;
  const zSLensFlarePlacement P = GetPlacement();
  // Intensity is clamped for the ramp lookup only. With the default ramp and size 2, an intensity
  // of 3 gives radius 2, while the colour's alpha below is still multiplied by 3.
  const zFloat r = s.m_oIntensityToRadius.GetValue(std::clamp(P.m_fIntensity, 0.0f, 1.0f)) * s.m_fSize;
  // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
  if (!(r > 0.0f)) return;
  const zCCamera& camera = *view.m_pCamera;
  const zCVec3 q = P.m_v3Position + s.m_v3WorldOffset;
  zCVec3 c;
  // Drops sources behind the eye and those past the far plane, whose depth exceeds 1 after the
  // division.
  if (!zProjectFlarePoint(view.m_mViewProjection, q, c) || c.m_fZ > 1.0f) return;
  const zCVec3& right = view.m_v3CameraRight;
  zCVec3 edge;
  // Projects a second point one radius to the camera's right; its distance from the projected
  // centre is the half width on screen, so the halo shrinks with distance.
  if (!zProjectFlarePoint(view.m_mViewProjection, q + right * r, edge)) return;
  const zCVec3 span = edge - c;
  const zFloat w = std::sqrt(zCVec3::Dot(span, span));
  // Clip space is as wide as it is tall, so the height is scaled by the view's aspect to look
  // round. At 1920 by 1080 and ratio 1, a half width of 0.09 gives a half height of 0.16, and both
  // come to 86.4 pixels.
  const zFloat hx = w, hy = w * view.m_fAspect * s.m_fAspectRatio;
  if (!RectOverlapsScreen(c.m_fX, c.m_fY, hx, hy)) return;
  // Tested last, so that flares already rejected cost no depth read.
  if (OcclusionApplies(view, pDepthSource, bOcclusion) && zTestLensFlareOcclusion(q, camera, *pDepthSource)) return;
  const zCColor color(s.m_oColor.m_fR, s.m_oColor.m_fG, s.m_oColor.m_fB, s.m_oColor.m_fA * P.m_fIntensity);
  quads.AddQuad(zCVec2(c.m_fX, c.m_fY), zCVec2(hx, hy), s.m_fRotation, zCVec4(0.0f, 0.0f, 1.0f, 1.0f), color);
}

// ---------------------------------------------------------------------------------------------------
// Runtime groups

zCLensFlareRuntimeGroup::~zCLensFlareRuntimeGroup() {
  // The base destructor clears with its own hooks; the runtimes must leave the layer first.
  RemoveFromLayer();
  Clear();
}

// Runtimes of other kinds are passed over. AddToLayer calls this again for runtimes already in the
// list, which is harmless because AddFlare first takes an entry out of its old layer.
void zCLensFlareRuntimeGroup::OnAdd(zIRsRuntime* pRuntime) {
  auto* pFlare = dynamic_cast<zILensFlareRsRuntime*>(pRuntime);
  if (!pFlare) return;
  pFlare->m_oSource = m_oSource;
  if (m_pLayer) m_pLayer->AddFlare(m_bOcclusion, pFlare->m_oEntry);
}

void zCLensFlareRuntimeGroup::OnRemove(zIRsRuntime* pRuntime) {
  auto* pFlare = dynamic_cast<zILensFlareRsRuntime*>(pRuntime);
  // Asks the entry which layer it is in rather than using the group's pointer, so an unregistered
  // runtime is simply left alone.
  if (pFlare && pFlare->m_oEntry.m_pLayer) pFlare->m_oEntry.m_pLayer->RemoveFlare(pFlare->m_oEntry);
}

void zCLensFlareRuntimeGroup::AddToLayer(zCLensRenderLayer& layer, bool bOcclusion) {
  // Set before the loop because OnAdd reads both, and kept so that runtimes added later join the
  // same layer.
  m_pLayer = &layer;
  m_bOcclusion = bOcclusion;
  for (zUInt32 i = 0; i < m_vpRuntimes.GetCount(); ++i) OnAdd(m_vpRuntimes[i]);
}

void zCLensFlareRuntimeGroup::RemoveFromLayer() {
  for (zUInt32 i = 0; i < m_vpRuntimes.GetCount(); ++i) OnRemove(m_vpRuntimes[i]);
  m_pLayer = nullptr;
}

void zCLensFlareRuntimeGroup::SetPlacementSource(const zSLensFlarePlacementSource& source) {
  // Kept in the group as well, since OnAdd hands it to runtimes that arrive later.
  m_oSource = source;
  for (zUInt32 i = 0; i < m_vpRuntimes.GetCount(); ++i)
    if (auto* pFlare = dynamic_cast<zILensFlareRsRuntime*>(m_vpRuntimes[i])) pFlare->m_oSource = source;
}

// ---------------------------------------------------------------------------------------------------
// Occlusion

bool zTestLensFlareOcclusion(const zCVec3& position, const zCCamera& camera, zCRenderTarget& depthSource) {
  const zCTexture* pDepth = zTextureOf(depthSource.m_hDepthTexture);
  zIRenderModule* pModule = zGetRenderModule();
  if (!pDepth || !pModule) return false;
  const zUInt32 w = zUInt32(pDepth->GetWidth()), h = zUInt32(pDepth->GetHeight());
  if (w == 0 || h == 0) return false;
  // The matrix is built for the depth texture's own size, which need not be the size of the view
  // being drawn.
  zCMatrix4 viewProjection;
  camera.GetViewProjection(w, h, viewProjection);
  zCVec3 s;
  zFloat clipW = 0.0f;
  if (!zProjectFlarePoint(viewProjection, position, s, &clipW)) return false;
  // Maps clip space to pixels: on a texture 1920 wide, x of -1 gives column 0 and x of 0 gives
  // column 960.
  const zCInt2 pixel(zInt32((s.m_fX * 0.5f + 0.5f) * zFloat(w)), zInt32((s.m_fY * 0.5f + 0.5f) * zFloat(h)));
  zFloat d = 0.0f;
  if (!pModule->ReadDepth(&depthSource, pixel, d)) return false;
  const zFloat n = camera.GetNear(), f = camera.GetFar();
  // Turns the stored depth from 0 to 1 back into a distance from the eye, comparable with clipW.
  // With near 1 and far 100, depth 0 gives 200 / 200 = 1, depth 0.5 gives 200 / 101, about 1.98,
  // and depth 1 gives 200 / 2 = 100.
  const zFloat sceneDepth = 2.0f * n * f / (n + f - (f - n) * (2.0f * d - 1.0f));
  // A source at exactly the scene's depth counts as hidden.
  return !(clipW < sceneDepth);
}
