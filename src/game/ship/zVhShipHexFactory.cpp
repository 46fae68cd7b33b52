/*
 * Runs a hex that earns for its ship and gives off smoke while powered. The settings hold one
 * smoke component, which Register adds to the owning game object and Unregister removes. CreateFx
 * finds the chimney locators in the settings' geometry; each powered update then places them in
 * the world and emits there from the shared component, with a callback that adjusts the particles'
 * velocity.
 */
#include "game/ship/zVhShipHexFactory.h"

#include "common/core/zFormatBraces.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "engine/render/zParticle.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/ship/zVhShipHexCommand.h"

// A new member needs its own zSince number and a matching raise of SetVersion below, as 3 here
// goes with version 1.3.
Z_MEMBER_LIST(zCVhShipHexFactorySettings,
  zSince(2, Z_FIELD(m_fSpaceCreditPerSec, 0, "Space credit per sec")),
  zSince(3, Z_SAVED_WITH(m_oSmokeParticles, zSerializeObjectMember<zCGoCptParticle>)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexFactorySettings, "a factory's settings are damaged or cut short")

void zCVhShipHexFactorySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Factory"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
  zVhClampField(meta, &zCVhShipHexFactorySettings::m_fSpaceCreditPerSec, 0.0f, 10000.0f);
}

zCVhShipHex* zCVhShipHexFactorySettings::CreateHex() { return new zCVhShipHexFactory(this); }

void zCVhShipHexFactorySettings::Register(zCGameObject* owner) {
  zCVhShipHexSettings::Register(owner);
  m_pOwner = owner;
  // A registered owner registers the component at once.
  if (owner) owner->AddComponent("Smoke Particles"_zl, &m_oSmokeParticles);
}

void zCVhShipHexFactorySettings::Unregister(zCGameObject* owner) {
  // The owner stored by Register is used, not the argument. It is null after a Register without an
  // owner or an earlier Unregister, and the removal is then skipped.
  if (m_pOwner) m_pOwner->RemoveComponent(&m_oSmokeParticles);
  m_pOwner = nullptr;
  zCVhShipHexSettings::Unregister(owner);
}

void zCVhShipHexFactory::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

void zCVhShipHexFactory::FindChimneys(const zCGeometry* geometry) {
  for (int i = 0; i < kChimneyCount; ++i) {
    zCString name;
    // Slots count from 0 and names from 1: slot 0 looks for "Fx1" and slot 5 for "Fx6".
    zFormatBraces("Fx{0}", name, i + 1);
    m_apChimneys[i] = geometry ? geometry->FindDummy(name) : nullptr;
  }
}

void zCVhShipHexFactory::CreateFx() {
  zCVhShipHex::CreateFx();
  FindChimneys(m_pSettings ? m_pSettings->m_rGeometryRef.Peek() : nullptr);
}

// At a ship speed of 10 the particle gains 9 in the same direction, so smoke with no speed of its
// own drops behind the ship at 1.
void zCVhShipHexFactory::DriftParticle(zSParticle& particle, const zCVec3& v3ShipVelocity) {
  particle.m_v3Velocity += v3ShipVelocity * kDriftShare;
}

void zCVhShipHexFactory::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  if (event == kEnter || event == kLeave || !time || !m_pShip) return;
  auto* settings = static_cast<const zCVhShipHexFactorySettings*>(m_pSettings);
  zVhEarnHexNuts(*m_pShip, settings->m_fSpaceCreditPerSec, time->m_fDt);
  // The settings' one smoke component serves every factory of the kind, one emission each.
  zCGoCptParticle& smoke = const_cast<zCGoCptParticle&>(settings->m_oSmokeParticles);
  // The lambda captures nothing and gets the ship as an untyped pointer, so its cast must match
  // the type of m_pShip passed below.
  const zSParticleCallback drift{[](void* ship, zSParticle& particle) {
                                   DriftParticle(particle, *static_cast<zCVhShip*>(ship)->GetVelocity());
                                 },
                                 m_pShip};
  const zCMatrix4& node = m_pRootNode ? m_pRootNode->GetWorldMatrix() : zCMatrix4::Identity;
  for (const zCLocator* chimney : m_apChimneys) {
    if (!chimney) continue;
    zCMatrix4 world;
    // The chimney's transform is local to the mesh, so the node's is applied after it: a chimney
    // at (0, 2, 0) under an unturned, unscaled node at (10, 0, 0) smokes at (10, 2, 0).
    zCMatrix4::MultiplyFull(chimney->m_m4Transform, node, world);
    zCQuaternion rotation;
    zCQuaternion::SetFromMatrix(rotation, world);
    smoke.EmitAt(world.GetTranslation(), rotation, *time, drift);
  }
}

Z_MEMBER_LIST(zCVhShipHexFactoryGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexFactorySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexFactoryGo, "a factory game object is damaged or cut short")

void zCVhShipHexFactoryGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Factory"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
