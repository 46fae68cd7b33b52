/*
 * Turns the particles of a tank into something visible: ribbon trails, one billboard item for the
 * whole tank, omni lights, or complete sub-effects. Each settings class declares its saved and
 * shown values and names its runtime, which reads them back through m_pSettings. Trails, lights
 * and sub-effects sit in arrays parallel to the tank's slots, so those arrays are fitted to the
 * slot count before the slots are walked. Trails and sub-effects also remember the seed per slot,
 * which tells a new particle from the one that was there before. The first three kinds do their
 * main work in Render, sub-effects do theirs in Update, and Deactivate gives up whatever the slots
 * hold.
 */
#include "engine/particles/zParticleRenderers.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderItem.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zSceneGraph.h"

namespace {

// The trail heads and the lights of the debug view.
const zSDrawParams kRendererDebugParams(zCColor(1.0f, 0.5f, 0.0f, 1.0f));

template <class S>
const S& RendererSettingsOf(const zIRsRuntime& runtime) {
  // The cast is unchecked and the pointer is not tested: S must be the settings class whose
  // GetRuntimeMetaClass names this runtime, and settings must be attached before the call.
  return *static_cast<const S*>(runtime.m_pSettings);
}

// A slot holds a particle while both its life and its size are above 0.
bool IsLive(const zSParticle& p) { return p.m_fLife > 0.0f && p.m_v2Size.m_fX > 0.0f; }

// The settings' material once a whole record is read; a null reference only drops what it held.
template <class S>
bool BindMaterialOnLoad(zISerializer& serializer, S& settings) {
  // The result of the bind is not looked at, so a material that cannot be bound does not fail the
  // load of the settings.
  if (!serializer.IsSaving()) settings.m_rMaterial.Bind();
  return true;
}

// Grows the per-slot arrays of pointers to the slot count with empty slots, or cuts them after
// release(i) ran for every slot that goes.
template <class T, class F>
void FitSlots(zCTArray<T*>& slots, zUInt count, F&& release) {
  // The release has to come before the resize, while the pointers can still be read. Going from 5
  // slots to 3 releases slots 3 and 4; when the array grows, the loop does not run.
  for (zUInt i = count; i < slots.GetCount(); ++i) release(i);
  slots.Resize(count);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Trail

Z_MEMBER_LIST(zC3dTrailParticleRendererSettings,
              Z_SAVED(m_rMaterial),
              Z_SAVED(m_fSegmentLengthMax),
              Z_SAVED(m_v3TrailFront),
              Z_SAVED(m_fPersistence),
              Z_STEP(BindMaterialOnLoad<zC3dTrailParticleRendererSettings>),
              Z_PROPERTY(Ui_GetMaterial, Ui_SetMaterial, 0x7ed8ab8, nullptr),
              Z_SHOWN(m_fSegmentLengthMax, 0x7edaac3, nullptr),
              Z_SHOWN(m_v3TrailFront, 0x7edaac6, nullptr),
              Z_SHOWN(m_fPersistence, 0x7edaf8a, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dTrailParticleRendererSettings, zPARTICLE_RENDERER_DAMAGED)

void zC3dTrailParticleRendererSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Trail Fx"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// The runtime named here casts its m_pSettings to this class without a check, so the two classes
// have to be changed as a pair. The same holds for the other kinds below.
zCMetaClass* zC3dTrailParticleRendererSettings::GetRuntimeMetaClass() const {
  return zC3dTrailParticleRenderer::GetStaticMetaClass();
}

// The body runs before the members are destroyed, so m_oTrails still exists when the heads are
// handed back to it.
zC3dTrailParticleRenderer::~zC3dTrailParticleRenderer() { Deactivate(); }

void zC3dTrailParticleRenderer::Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) {
  // Not const: taking the material's counted handle re-points the reference's handle owner.
  auto& settings = *static_cast<zC3dTrailParticleRendererSettings*>(m_pSettings);
  // This leaves before the slots are fitted: without a material the heads stay as the last draw
  // left them, and Update still ages their trails.
  if (!settings.m_rMaterial.Peek()) return;
  m_hMaterial = settings.m_rMaterial.GetHandle();
  const zCParticleTank& tank = holder.GetTank();
  const zUInt slots = tank.m_aParticles.GetCount();
  // Clearing the slot keeps a head from being destroyed twice and makes the next live particle
  // there start a new trail.
  const auto endHead = [this](zUInt i) {
    if (m_apHeads[i]) m_oTrails.DestroyTrail(m_apHeads[i]);
    m_apHeads[i] = nullptr;
  };
  FitSlots(m_apHeads, slots, endHead);
  // Seeds of new slots need no initial value: their head is null, and that is tested before the
  // seed is compared.
  m_auSeeds.Resize(slots);
  for (zUInt i = 0; i < slots; ++i) {
    const zSParticle& p = tank.m_aParticles[i];
    if (!IsLive(p)) {
      endHead(i);
      continue;
    }
    // Another seed is another particle in the slot: its trail must not join the old one's.
    if (!m_apHeads[i] || m_auSeeds[i] != p.m_uRandom) {
      endHead(i);
      // The persistence is handed over only when a trail is made, whereas the segment length below
      // is set again at every draw.
      m_apHeads[i] = m_oTrails.CreateTrail(settings.m_fPersistence, 1.0f);
    }
    m_auSeeds[i] = p.m_uRandom;
    zSTrailHead& head = *m_apHeads[i];
    head.SetPosition(p.m_v3Position);
    head.m_fMinDistance = settings.m_fSegmentLengthMax;
    // The ribbon widens at right angles to both the motion and the front vector. Velocity (0, 0,
    // 2) with front (0, 1, 0) gives (-2, 0, 0), normalized to (-1, 0, 0); a size of 0.5 makes the
    // side (-0.5, 0, 0).
    zCVec3 side = zCVec3::Cross(p.m_v3Velocity, settings.m_v3TrailFront);
    // A particle at rest, or moving along the front vector, gives a cross product too short to
    // normalize. The head then keeps the side it had.
    if (side.GetSquaredNorm() > zPARTICLE_MIN_SQUARED_LENGTH) {
      side.Normalize();
      head.m_oPoint.m_v3Side = side * p.m_v2Size.m_fX;
    }
    head.m_oPoint.m_cColor = p.m_cColor;
  }
  m_oTrails.GetMaterial().GetHandle() = m_hMaterial;
  m_oTrails.Draw(layer, node);
}

void zC3dTrailParticleRenderer::Update(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  // The tank can empty without another draw, so the heads are ended here too. The arrays are
  // freed, and the next Render fits them again from nothing.
  if (tank.m_uLivingParticles == 0) Deactivate();
  // The ended trails keep ageing until they have faded.
  m_oTrails.Update(&context.m_oTime);
}

void zC3dTrailParticleRenderer::DrawDebug(zIDebugDrawer& drawer) {
  for (const zSTrailHead* head : m_apHeads)
    if (head) drawer.DrawSphereAt(head->m_oPoint.m_v3Position, 0.1f, kRendererDebugParams);
}

// The slots are not nulled one by one because the arrays go right after. A second call, such as
// the destructor's, finds no heads left.
void zC3dTrailParticleRenderer::Deactivate() {
  for (zSTrailHead* head : m_apHeads)
    if (head) m_oTrails.DestroyTrail(head);
  m_apHeads.FreeStorage();
  m_auSeeds.FreeStorage();
}

// ---------------------------------------------------------------------------------------------------
// Billboard

Z_MEMBER_LIST(zI3dBillboardParticleRendererSettings,
              // 1.0 held the texture the billboards were drawn with; its material stays null.
              zOnlyBefore(1, Z_DROPPED(zCResourceRef, "")),
              zSinceOrCleared(1, Z_SAVED(m_rMaterial)),
              Z_STEP(BindMaterialOnLoad<zI3dBillboardParticleRendererSettings>),
              Z_PROPERTY(Ui_GetMaterialRef, Ui_SetMaterialRef, 0x4bf5507, "Material"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zI3dBillboardParticleRendererSettings, zPARTICLE_RENDERER_DAMAGED)

void zI3dBillboardParticleRendererSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Billboard"_zl);
  meta->SetIcon("@ui\\16-rend-billboard.png"_zl);
  // Minor version 1 is where the member list changes from the dropped texture to the saved
  // material, so the number and the list's version entries must stay in step.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCMetaClass* zI3dBillboardParticleRendererSettings::GetRuntimeMetaClass() const {
  return zI3dBillboardParticleRenderer::GetStaticMetaClass();
}

bool zI3dBillboardParticleRendererSettings::AcceptStoredClass(zSStoredClassInfo* info) {
  // The base class decides first; only a stored class it turns down is compared with the former
  // name.
  if (zI3dParticleRendererSetting::AcceptStoredClass(info)) return true;
  return zAcceptFormerClassName(info, "zI3dParticleRendererBillboardSettings"_zl, GetStaticClassInfo());
}

void zI3dBillboardParticleRenderer::Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) {
  zCParticleTank& tank = holder.GetTank();
  if (tank.m_uLivingParticles == 0) return;
  tank.EnsureDeviceObject();
  m_oBox = tank.GetBounds();
  zCMaterial* material = RendererSettingsOf<zI3dBillboardParticleRendererSettings>(*this).m_rMaterial.Peek();
  // The settings' material wins over the holder's. If both are null, the null is passed on to the
  // item.
  if (!material) material = holder.GetMaterial();
  zSRenderItem item;
  zBuildMeshPartItem(layer, node, holder, nullptr, material, item);
  tank.FillRenderItem(item);
  // Set after the item is built, so that the submitted box is the tank's: the living positions
  // grown by the largest particle size.
  item.m_oBox = m_oBox;
  layer.SubmitObject(item, &node.m_oRenderRegistration);
}

// ---------------------------------------------------------------------------------------------------
// Light

Z_MEMBER_LIST(zC3dLightParticleRendererSettings,
              // 1.0 held a flag before the intensities that nothing reads.
              zOnlyBefore(1, Z_DROPPED(bool, "")),
              Z_FIELD(m_fDiffuseIntensity, 0x6d22be8, nullptr),
              Z_FIELD(m_fAmbientIntensity, 0x6d22be9, nullptr),
              Z_FIELD(m_fRadiusMultiplier, 0x6d22bea, nullptr),
              Z_FIELD(m_fRadiusMinMaxRatio, 0x6d22beb, nullptr),
              Z_FIELD(m_uMaxLights, 0x6d24f83, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dLightParticleRendererSettings, zPARTICLE_RENDERER_DAMAGED)

void zC3dLightParticleRendererSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Light"_zl);
  meta->SetIcon("@ui\\icon_omnilight.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCMetaClass* zC3dLightParticleRendererSettings::GetRuntimeMetaClass() const {
  return zC3dLightParticleRenderer::GetStaticMetaClass();
}

namespace {

// The light stays allocated and attached, so a later particle in the slot can show it again
// without making a new one.
void HideLight(zC3dOmniLight& light) {
  light.SetVisible(false);
  light.SetDirty();
}

void DestroyLight(zC3dOmniLight* light) {
  if (!light) return;
  // The parent must let go of the light before it is deleted, or it would keep a pointer to freed
  // memory.
  if (zI3dGraphNode* parent = light->GetParent()) light->Detach(parent);
  delete light;
}

}  // namespace

zC3dLightParticleRenderer::~zC3dLightParticleRenderer() { Deactivate(); }

void zC3dLightParticleRenderer::Render(zCViewRenderLayer&, zI3dGraphNode& node, zCPartHolder3dObject& holder) {
  const auto& settings = RendererSettingsOf<zC3dLightParticleRendererSettings>(*this);
  const zCParticleTank& tank = holder.GetTank();
  const zUInt slots = tank.m_aParticles.GetCount();
  // The callback leaves the slot's pointer in place, since FitSlots cuts the slot off straight
  // after.
  FitSlots(m_apLights, slots, [this](zUInt i) { DestroyLight(m_apLights[i]); });
  // Counts lights really shown, so dead or dark slots do not use up the limit. With a limit of 2
  // and live particles in slots 1, 3 and 6, slots 1 and 3 are lit and the walk ends at slot 4.
  zUInt32 shown = 0;
  for (zUInt i = 0; i < slots; ++i) {
    // Later slots keep their lights as they were.
    if (settings.m_uMaxLights != 0 && shown >= settings.m_uMaxLights) break;
    const zSParticle& p = tank.m_aParticles[i];
    const zCColor& c = p.m_cColor;
    // Opaque black is the colour of a particle that asks for no light.
    const bool black = c.m_fR == 0.0f && c.m_fG == 0.0f && c.m_fB == 0.0f && c.m_fA == 1.0f;
    if (!IsLive(p) || c.m_fA <= 0.0f || black) {
      if (m_apLights[i]) HideLight(*m_apLights[i]);
      continue;
    }
    // A reference to the array element, so a light made below is stored in its slot and found
    // again at the next draw.
    zC3dOmniLight*& light = m_apLights[i];
    if (!light) {
      light = zNewOmniLight();
      light->AttachTo(&node);
    }
    light->SetVisible(true);
    light->SetPosition(p.m_v3Position);
    light->m_fDiffuseIntensity = settings.m_fDiffuseIntensity;
    light->m_fAmbientIntensity = settings.m_fAmbientIntensity;
    // The outer radius must be set first, as the inner one is a share of it. A multiplier of 2,
    // size 0.5 and size factor 3 give an outer radius of 3; a ratio of 0.75 then gives an inner
    // radius of 2.25.
    light->m_fDistMax = settings.m_fRadiusMultiplier * p.m_v2Size.m_fX * p.m_fSizeFactor;
    light->m_fDistMin = settings.m_fRadiusMinMaxRatio * light->m_fDistMax;
    light->m_cColor = c;
    ++shown;
  }
}

void zC3dLightParticleRenderer::Update(zCParticleTank& tank, const zSParticleUpdateContext&) {
  // Lights are scene nodes that outlast a draw, so the last ones would go on shining after the
  // tank has emptied if they were not hidden here.
  if (tank.m_uLivingParticles != 0) return;
  for (zC3dOmniLight* light : m_apLights)
    if (light) HideLight(*light);
}

void zC3dLightParticleRenderer::DrawDebug(zIDebugDrawer& drawer) {
  static const zCVec3 kAxes[3] = {zCVec3(1.0f, 0.0f, 0.0f), zCVec3(0.0f, 1.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f)};
  for (const zC3dOmniLight* light : m_apLights) {
    if (!light || !light->IsVisible()) continue;
    const zCVec3 centre = light->GetWorldMatrix().GetTranslation();
    // Three circles, one about each axis, outline the sphere of the outer radius.
    for (const zCVec3& axis : kAxes) drawer.DrawCircle(centre, light->m_fDistMax, axis, kRendererDebugParams);
  }
}

void zC3dLightParticleRenderer::Deactivate() {
  for (zC3dOmniLight* light : m_apLights) DestroyLight(light);
  m_apLights.FreeStorage();
}

// ---------------------------------------------------------------------------------------------------
// Sub-effect

Z_MEMBER_LIST(zC3dSubParticleRendererSettings, Z_FIELD(m_oParticleSetting, 0x6d3ab09, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dSubParticleRendererSettings, zPARTICLE_RENDERER_DAMAGED)

void zC3dSubParticleRendererSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Sub particle Fx"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCMetaClass* zC3dSubParticleRendererSettings::GetRuntimeMetaClass() const {
  return zC3dSubParticleRenderer::GetStaticMetaClass();
}

zC3dSubParticleRenderer::~zC3dSubParticleRenderer() { Deactivate(); }

namespace {

void DestroySubEffect(zCParticlesEmitter3dObject* holder) {
  if (!holder) return;
  // Its destructor takes it out of the scene's updater.
  if (zI3dGraphNode* node = holder->m_pNode) {
    // The node must drop the object before it is deleted. The node is read from the holder, so an
    // effect that was never hung on one is simply deleted.
    node->RemoveObject(holder);
    node->SetDirty();
  }
  delete holder;
}

// Unlike IsLive, this looks at the alpha and not the size: a particle of size 0 still carries its
// effect, while a fully faded one stops it.
bool IsLiveParticle(const zSParticle& particle) { return particle.m_fLife > 0.0f && particle.m_cColor.m_fA > 0.0f; }

}  // namespace

void zC3dSubParticleRenderer::Update(zCParticleTank& tank, const zSParticleUpdateContext& context) { Step(context.m_pNode, tank); }

void zC3dSubParticleRenderer::Step(zI3dGraphNode* node, zCParticleTank& tank) {
  const zUInt count = tank.m_aParticles.GetCount();
  // Surplus effects are destroyed before the resize, which would otherwise drop their pointers and
  // leak them.
  while (m_apHolders.GetCount() > count) {
    DestroySubEffect(m_apHolders[m_apHolders.GetCount() - 1]);
    m_apHolders.RemoveLast();
  }
  m_apHolders.Resize(count);  // new slots have no effect yet
  m_auSeeds.Resize(count);  // new slots hold no particle yet: seed 0
  m_aParticles.Resize(count);
  auto* settings = static_cast<zC3dSubParticleRendererSettings*>(m_pSettings);
  for (zUInt i = 0; i < count; ++i) {
    const zSParticle& particle = tank.m_aParticles[i];
    zCParticlesEmitter3dObject*& holder = m_apHolders[i];
    // The copies may have moved with the resize: every effect reads its parent particle again.
    if (holder) holder->m_pParentParticle = &m_aParticles[i];
    if (!IsLiveParticle(particle)) {
      if (holder && holder->IsEmitting()) holder->SetEmitting(false);
      // Forgetting the seed lets the next particle here count as new. The parent copy is not
      // overwritten, so an effect that is finishing still reads the last live state.
      m_auSeeds[i] = 0;
      continue;
    }
    // The effect is given a copy because the tank may move its records or reuse them for other
    // particles, which would change the parent under a running effect.
    m_aParticles[i] = particle;
    if (!holder) {
      holder = zNewParticlesEmitter3dObject();
      holder->m_pParentParticle = &m_aParticles[i];
      if (node) node->AddObject(holder);
      m_auSeeds[i] = 0;
      if (settings) holder->m_oEffect.Attach(settings->m_oParticleSetting);
    }
    if (!holder->IsEmitting()) holder->SetEmitting(true);
    zCMatrix4 place = zCMatrix4::Identity;
    // Only the position is passed on, in the translation row; the particle's rotation and size do
    // not turn or scale the effect.
    place.SetRow(3, particle.m_v3Position);
    holder->m_oEffect.SetWorldMatrix(place);
    const zUInt32 seed = particle.m_uRandom;
    if (seed == m_auSeeds[i]) continue;
    // A seed another slot holds is a particle the tank moved there, not a new one.
    zUInt held = 0;
    // Slots below i already hold this step's seeds, those above still the last step's. Say the
    // seeds were 7, 8, 9 and a compact tank fills slot 0 from slot 2 when its particle dies: slot
    // 0 now shows 9, which is found in slot 2, so no burst. A new particle with seed 4 is found
    // nowhere and bursts.
    if (!m_auSeeds.Find(seed, &held)) holder->EmitBurst({});
    m_auSeeds[i] = seed;
  }
}

void zC3dSubParticleRenderer::DrawDebug(zIDebugDrawer& drawer) {
  for (zCParticlesEmitter3dObject* holder : m_apHolders)
    if (holder) holder->m_oEffect.DrawDebug(drawer);
}

void zC3dSubParticleRenderer::Deactivate() {
  // The effects go before the particle copies are freed, because each one points at its parent in
  // m_aParticles.
  for (zCParticlesEmitter3dObject* holder : m_apHolders) DestroySubEffect(holder);
  m_apHolders.FreeStorage();
  m_aParticles.FreeStorage();
  m_auSeeds.FreeStorage();
}
