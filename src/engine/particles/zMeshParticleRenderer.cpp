/*
 * Turns a tank of living particles into one mesh draw item each, and keeps the settings that steer
 * this. A load or a setter leaves the settings with bound references and hashed parameter names;
 * the setters then notify the owning group. Render sizes its per-particle arrays to the living
 * count, builds a matrix and a box for each particle and, where the settings ask for it, fills a
 * material override before it submits the item. Overrides live on from frame to frame, so
 * SyncSettings has to drop them when the settings change.
 */
#include "engine/particles/zMeshParticleRenderer.h"

#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/zSceneGraph.h"

namespace {

// What a load leaves to do once the whole record is read: the references bound (a null one only
// drops what it held) and the mapping names hashed.
bool FinishMeshSettingsLoad(zISerializer& serializer, zI3dMeshParticleRendererSettings& settings) {
  // The member list runs this step for a save as well, which has nothing to bind or hash.
  if (serializer.IsSaving()) return true;
  settings.m_rGeometry.Bind();
  settings.m_rMaterialOverride.Bind();
  settings.UpdateParamNames();
  return true;
}

// Row i of a x b for row-vector 3x3 blocks: a's row i combining b's rows.
zCVec3 RowTimes(const zCVec3& row, const zCMatrix4& b) {
  // Joins spin and orientation in ComputeInstanceMatrix; b's translation row takes no part. The
  // row (0, 1, 0) gives b's row 1 unchanged, (0, 0, 2) gives twice its row 2.
  return b.GetRow(0) * row.m_fX + b.GetRow(1) * row.m_fY + b.GetRow(2) * row.m_fZ;
}

}  // namespace

bool zSerializeShaderUserFlags(zISerializer& serializer, zCTriBool (&flags)[4], zSz) {
  // A load goes through this copy, and the flags are written once all four values have passed the
  // check, so a failed load leaves them as they were. Being unsigned, the copy turns a negative
  // state into a large number, which the check refuses too.
  zUInt32 values[4];
  const bool saving = serializer.IsSaving();
  for (zUInt32 i = 0; i < 4; ++i) values[i] = saving ? zUInt32(flags[i].m_iValue) : zUInt32(zCTriBool::kNeither);
  if (saving) serializer.Comment("zCTArrayBase");
  if (!zSerializeFixedArrayMember(serializer, values, "m_atBlock")) return false;
  if (saving) return true;
  // A value outside the three states is damage, not a flag.
  for (zUInt32 value : values)
    if (value > zUInt32(zCTriBool::kNeither)) return false;
  for (zUInt32 i = 0; i < 4; ++i) flags[i].m_iValue = zInt32(values[i]);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Settings

Z_MEMBER_LIST(zI3dMeshParticleRendererSettings,
              Z_SAVED(m_rGeometry),
              Z_SAVED(m_bOrientWithSpeed),
              zSince(1, Z_SAVED(m_v3RotationAxis)),
              zSince(1, Z_SAVED(m_rMaterialOverride)),
              zSince(2, Z_SAVED(m_sMapColorToShader)),
              zSince(3, Z_FIELD_WITH(m_aShaderUserFlag, 0x61331e1, "Shader user flags", zSerializeShaderUserFlags)),
              zSince(4, Z_SAVED(m_sMapLifeToShader)),
              zSince(4, Z_SAVED(m_sMapSizeToShader)),
              zSince(4, Z_SAVED(m_bScaleWithSize)),
              Z_STEP(FinishMeshSettingsLoad),
              Z_PROPERTY(UiGetGeoRef, UiSetGeoRef, 0x4bf6585, "Geometry"),
              Z_PROPERTY(GetOrientWithSpeed, UiSetOrientWithSpeed, 0x4bf6c70, "Orient with speed"),
              Z_PROPERTY(GetScaleWithSize, UiSetScaleWithSize, 0x61334ed, "Scale with size"),
              Z_PROPERTY(GetRotationAxis, UiSetRotationAxis, 0x61309eb, "Rotation axis (left/up/front)"),
              Z_PROPERTY(UiGetMatOverrideRef, UiSetMatOverrideRef, 0x61309f4, "Material"),
              Z_PROPERTY(GetMapColorToShader, UiSetMapColorToShader, 0x613212e, "Map Color to shader"),
              Z_PROPERTY(GetMapLifeToShader, UiSetMapLifeToShader, 0x613336e, "Map Life to shader"),
              Z_PROPERTY(GetMapSizeToShader, UiSetMapSizeToShader, 0x613348f, "Map Size to shader"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zI3dMeshParticleRendererSettings, zPARTICLE_RENDERER_DAMAGED)

void zI3dMeshParticleRendererSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Mesh spawner"_zl);
  meta->SetIcon("@ui\\16-rend-mesh.png"_zl);
  // The 4 matches the highest zSince step in the member list; the two have to move together when a
  // saved member is added.
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
}

zCMetaClass* zI3dMeshParticleRendererSettings::GetRuntimeMetaClass() const {
  return zI3dMeshParticleRenderer::GetStaticMetaClass();
}

bool zI3dMeshParticleRendererSettings::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zI3dParticleRendererSetting::AcceptStoredClass(info)) return true;
  return zAcceptFormerClassName(info, "zI3dParticleRendererMeshSettings"_zl, GetStaticClassInfo());
}

// The reference is bound before the group is told, so whoever reacts to the notice finds the new
// geometry. Settings without an owner are changed silently.
void zI3dMeshParticleRendererSettings::UiSetGeoRef(const zCTResourceRef<zCGeometry>& geometry) {
  zReplaceAndBind(m_rGeometry, geometry);
  if (m_pOwner) m_pOwner->NotifySettingsChanged(this);
}

void zI3dMeshParticleRendererSettings::UiSetMatOverrideRef(const zCTResourceRef<zCMaterial>& material) {
  zReplaceAndBind(m_rMaterialOverride, material);
  if (m_pOwner) m_pOwner->NotifySettingsChanged(this);
}

void zI3dMeshParticleRendererSettings::UiSetMapColorToShader(const zCString& name) { SetMapping(m_sMapColorToShader, name); }
void zI3dMeshParticleRendererSettings::UiSetMapLifeToShader(const zCString& name) { SetMapping(m_sMapLifeToShader, name); }
void zI3dMeshParticleRendererSettings::UiSetMapSizeToShader(const zCString& name) { SetMapping(m_sMapSizeToShader, name); }

// The handles must be hashed before the notice goes out: overrides are built from the handles, not
// from the names.
void zI3dMeshParticleRendererSettings::SetMapping(zCString& mapping, const zCString& name) {
  mapping = name;
  UpdateParamNames();
  if (m_pOwner) m_pOwner->NotifySettingsChanged(this);
}

// The handles are not saved, so this has to run after a change to any of the three names. An id of
// 0 is what UsesOverrides and FitOverrides read as "not mapped".
void zI3dMeshParticleRendererSettings::UpdateParamNames() {
  m_oColorParam = zMakeShaderParamName(m_sMapColorToShader);
  m_oLifeParam = zMakeShaderParamName(m_sMapLifeToShader);
  m_oSizeParam = zMakeShaderParamName(m_sMapSizeToShader);
}

// Render asks this every frame and drops the overrides on false, so a life or size name without a
// colour name or a user flag has no effect.
bool zI3dMeshParticleRendererSettings::UsesOverrides() const {
  // Only the colour mapping or a user flag makes them: the shaders that read a life or a size also
  // read the colour, and overrides for a life or size mapping alone would cost a record per particle
  // that no shader of that kind uses.
  if (m_oColorParam.m_uId != 0) return true;
  // A flag set to false counts here as well, although it adds no bit to the mask: the override
  // then carries a 0 for it.
  for (const zCTriBool& flag : m_aShaderUserFlag)
    if (flag.m_iValue != zCTriBool::kNeither) return true;
  return false;
}

// False and neither both leave their bit clear: true, neither, false, true gives 1 + 8 = 9.
zUInt32 zI3dMeshParticleRendererSettings::GetUserFlagMask() const {
  zUInt32 mask = 0;
  for (zUInt32 i = 0; i < kUserFlagCount; ++i)
    if (m_aShaderUserFlag[i].m_iValue == zCTriBool::kTrue) mask |= 1u << i;
  return mask;
}

// ---------------------------------------------------------------------------------------------------
// Runtime

void zI3dMeshParticleRenderer::SyncSettings() {
  zI3dParticleRenderer::SyncSettings();
  // FitOverrides keeps the overrides it finds, so ones made under the old names or flag mask would
  // otherwise stay in use.
  DropOverrides();
}

// The parameter arrays point into the overrides' own parameter sets, so they have to go together
// with them. The empty override array also tells Render to draw without overrides.
void zI3dMeshParticleRenderer::DropOverrides() {
  for (zSMeshParticleOverride* instance : m_apOverrides) delete instance;
  m_apOverrides.FreeStorage();
  m_apColorParams.FreeStorage();
  m_apLifeParams.FreeStorage();
  m_apSizeParams.FreeStorage();
}

void zI3dMeshParticleRenderer::FitOverrides(const zI3dMeshParticleRendererSettings& settings, zUInt count) {
  // The array holds plain pointers, so the surplus is deleted before Resize drops its entries.
  // With 5 held and a count of 3, entries 3 and 4 are deleted and nothing is made; with 3 held and
  // a count of 5, entries 3 and 4 are made.
  for (zUInt i = count; i < m_apOverrides.GetCount(); ++i) delete m_apOverrides[i];
  const zUInt first = count < m_apOverrides.GetCount() ? count : m_apOverrides.GetCount();
  m_apOverrides.Resize(count);
  m_apColorParams.Resize(count);
  m_apLifeParams.Resize(count);
  m_apSizeParams.Resize(count);
  const zUInt32 mask = settings.GetUserFlagMask();
  for (zUInt i = first; i < count; ++i) {
    auto* instance = new zSMeshParticleOverride();
    instance->m_oOverride.m_uUserFlags = mask;
    instance->m_oOverride.m_uInUse = 1;
    zCShaderParamSet& params = instance->m_oOverride.m_oPxParams;
    // The returned entries are kept so that Render can set a particle's values directly, without
    // looking a parameter up by name.
    if (settings.m_oColorParam.m_uId != 0) m_apColorParams[i] = params.AddVec4Param(settings.m_oColorParam);
    if (settings.m_oLifeParam.m_uId != 0) m_apLifeParams[i] = params.AddFloatParam(settings.m_oLifeParam);
    if (settings.m_oSizeParam.m_uId != 0) m_apSizeParams[i] = params.AddFloatParam(settings.m_oSizeParam);
    m_apOverrides[i] = instance;
  }
}

// Rows are built in the order spin, orientation, scale, position. The world matrix acts on the
// velocity and the position alone: a turned or scaled node does not itself turn or scale the mesh.
void zI3dMeshParticleRenderer::ComputeInstanceMatrix(const zI3dMeshParticleRendererSettings& settings,
                                                     const zSParticle& particle, const zCMatrix4& world, zCMatrix4& out) {
  out = zCMatrix4::Identity;
  const zCVec3& axis = settings.m_v3RotationAxis;
  const bool spins = axis.m_fX != 0.0f || axis.m_fY != 0.0f || axis.m_fZ != 0.0f;
  if (spins) zCMatrix4::SetRotationEuler(out, axis * particle.m_fRotation);
  if (settings.m_bOrientWithSpeed) {
    zCVec3 forward;
    zCMatrix4::TransformDirection(forward, particle.m_v3Velocity, world);
    // A particle almost at rest has no usable direction to normalise, so it keeps just its spin.
    if (forward.GetSquaredNorm() > zPARTICLE_MIN_SQUARED_LENGTH) {
      forward.Normalize();
      // For a velocity along (0, 0, 1) this gives the side (1, 0, 0) and then row 1 as (0, 1, 0),
      // so the mesh stays unturned.
      zCVec3 side = zCVec3::Cross(forward, zCVec3(0.0f, -1.0f, 0.0f));
      if (side.GetSquaredNorm() > zPARTICLE_MIN_SQUARED_LENGTH) {
        side.Normalize();
      } else {
        // Straight up or down the cross product vanishes, and a fixed side keeps the three rows
        // perpendicular.
        side = zCVec3(1.0f, 0.0f, 0.0f);
      }
      zCMatrix4 orient = zCMatrix4::Identity;
      orient.SetRow(0, side);
      orient.SetRow(1, zCVec3::Cross(forward, side));
      orient.SetRow(2, forward);
      // The spin comes first: the mesh turns about its own axis, then faces along the velocity.
      const zCMatrix4 spin = out;
      for (zInt r = 0; r < 3; ++r) out.SetRow(r, RowTimes(spin.GetRow(r), orient));
    }
  }
  // The x size scales all three axes, so the mesh keeps its proportions whatever the y size is.
  if (settings.m_bScaleWithSize)
    for (zInt r = 0; r < 3; ++r) out.SetRow(r, out.GetRow(r) * particle.m_v2Size.m_fX);
  zCVec3 position;
  zCMatrix4::TransformPoint(position, particle.m_v3Position, world);
  out.SetRow(3, position);
}

void zI3dMeshParticleRenderer::Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) {
  // The settings pointer is used unchecked: a renderer must have its settings before it is drawn.
  const auto& settings = *static_cast<const zI3dMeshParticleRendererSettings*>(m_pSettings);
  const zCParticleTank& tank = holder.GetTank();
  const zCGeometry* geometry = settings.m_rGeometry.Peek();
  if (tank.m_uLivingParticles == 0 || !geometry || geometry->GetMeshCount() != 1) return;
  const zCMesh* mesh = static_cast<const zCMesh*>(geometry->GetMesh(0).Peek());
  zCMeshBuffer* buffer = mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr;
  if (!buffer) return;

  const zUInt count = tank.m_uLivingParticles;
  m_aMatrices.Resize(count);
  m_aBoxes.Resize(count);
  if (settings.UsesOverrides()) {
    FitOverrides(settings, count);
  } else {
    DropOverrides();
  }
  zCMaterial* material = settings.m_rMaterialOverride.Peek();
  if (!material) material = zMaterialOf(mesh->m_hMaterial);
  const zCMatrix4& world = node.GetWorldMatrix();

  // k counts living particles, not tank slots. With lives 2, 0, 1 and a count of 2, slots 0 and 2
  // fill entries 0 and 1. An override thus belongs to a position, not to a particle, and its
  // mapped values are set anew each frame.
  zUInt k = 0;
  for (const zSParticle& p : tank.m_aParticles) {
    // Ends the scan once the living are found, and keeps k inside arrays sized to count.
    if (k == count) break;
    if (p.m_fLife <= 0.0f) continue;
    ComputeInstanceMatrix(settings, p, world, m_aMatrices[k]);
    zCBox3::Transform(m_aMatrices[k], geometry->GetBox(), m_aBoxes[k]);
    zCMaterialOverride* pOverride = nullptr;
    if (!m_apOverrides.IsEmpty()) {
      pOverride = &m_apOverrides[k]->m_oOverride;
      const zCColor& c = p.m_cColor;
      if (m_apColorParams[k]) m_apColorParams[k]->Set(zCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA));
      // A life of 1.5 out of 2 gives 0.75; a maximum of 0 gives 0 instead of a division by zero.
      if (m_apLifeParams[k]) m_apLifeParams[k]->Set(p.m_fLifeMax > 0.0f ? p.m_fLife / p.m_fLifeMax : 0.0f);
      if (m_apSizeParams[k]) m_apSizeParams[k]->Set(p.m_v2Size.m_fX);
    }
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, holder, buffer, material, item, pOverride);
    // Set after the build call, so that the item goes out with the particle's own matrix and box.
    item.m_mWorld = m_aMatrices[k];
    item.m_oBox = m_aBoxes[k];
    layer.SubmitObject(item, &node.m_oRenderRegistration);
    ++k;
  }
}
