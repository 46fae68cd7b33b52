/*
 * Runs a bonus from its spawn until it is flagged for removal. The inherited Update calls Behave,
 * which makes the steering step with the force from ComputeSteeringForce, then copies position and
 * velocity to the positioning node used for searches. The bonus's age decides what comes next:
 * when it can be collected, when it stops avoiding the player's ship and when a magnetized one is
 * pulled in. Collecting and straying too far both end in the same flag, m_bCollected, and the
 * object stays alive until its manager deletes it.
 */
#include "game/run/zVhBonus.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zParticle.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/records/zVhPlayer.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"

#include <cmath>

namespace {

// The library entries a bonus uses.
constexpr zInt32 kBonusSparkleParticle = 10;
constexpr zInt32 kBonusCircleMaterial = 3;
constexpr zSz kCatchSound = "eUI_BonusCatch";
constexpr zSz kMagnetSound = "eUI_BonusSnap";
// Search bound of the magnetized bonus's target.
constexpr zFloat kTargetSearchBound = 100000.0f;
// How far the ship leaves a bonus's particles behind, per unit of its speed ratio.
constexpr zFloat kParticleDriftPerSpeedRatio = 2.0f;

// (zRand() % 1000) × 0.001 × the scale.
zFloat Draw(zFloat fScale) { return zFloat(zRand() % 1000) * 0.001f * fScale; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Settings

Z_MEMBER_LIST(zCVhBonusSettings,
  zShownAs("Bonus", nullptr, nullptr, Z_FIELD(m_iBonusId, 0, "Bonus Id")),
  zShownAs("Bonus", nullptr, nullptr, Z_FIELD(m_fBonusValue, 0, "Bonus value")),
  zShownAs("Bonus", nullptr, &zUnitMeterPerSecond, Z_FIELD(m_fMagnetizeSpeed, 0, "Magnetization speed")),
  zShownAs("Steering", nullptr, nullptr, Z_FIELD(m_oCohesionDef, 0, "Cohesion")),
  zShownAs("Steering", nullptr, nullptr, Z_FIELD(m_oSeparationDef, 0, "Sf separation")),
  zShownAs("Steering", nullptr, nullptr, Z_FIELD(m_fMagnetizeWeight, 0, "Magnetize weight")),
  zShownAs("Steering", nullptr, nullptr, Z_FIELD(m_fBrakeWeight, 0, "Brake weight")),
  zSince(2, Z_SAVED_WITH(m_oParticles, zSerializeObjectMember<zCGoCptParticle>)))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhBonusSettings, "bonus settings are damaged or cut short")

void zCVhBonusSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Bonus settings"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhBonusSettings::Register(zCGameObject* owner) {
  LoadResources();
  m_pOwner = owner;
  // The owner receives the address of a member, so these settings have to stay in place until
  // Unregister has taken the component back.
  if (owner) owner->AddComponent("Life Particles"_zl, &m_oParticles);
}

void zCVhBonusSettings::Unregister(zCGameObject*) {
  // The owner remembered by Register is used, not the argument, and clearing it makes a second
  // call do nothing.
  if (m_pOwner) m_pOwner->RemoveComponent(&m_oParticles);
  m_pOwner = nullptr;
}

zCVhBonus* zCVhBonusSettings::CreateBonus(zCVhBonusManager* pManager) { return new zCVhBonus(this, pManager); }

// ---------------------------------------------------------------------------------------------------
// Bonus

void zCVhBonus::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhBonus::zCVhBonus(zCVhBonusSettings* pSettings, zCVhBonusManager* pManager)
    : zCVhSteeringEntity(pSettings, pManager ? pManager->m_pRunManager : nullptr), m_pBonusManager(pManager) {
  // The back pointer, its class and the kind let a search that finds this node get back to the
  // bonus. The node joins the manager's tree only in Spawn.
  m_oPositioningNode.m_pOwner = this;
  m_oPositioningNode.m_pOwnerMetaClass = GetStaticMetaClass();
  m_oPositioningNode.m_iKind = kNodeKind;
}

// This call runs while the bonus's own members still exist. The base destructor calls the base
// version again afterwards and finds the root node already gone.
zCVhBonus::~zCVhBonus() { DestroyVisuals(); }

// Position and velocity are read here for the scene node and the positioning node, so the caller
// sets them first.
void zCVhBonus::Spawn(zCVhBonusManager* pManager) {
  m_pBonusManager = pManager;
  if (pManager) m_pRunManager = pManager->m_pRunManager;
  zCGameScene* scene = m_pRunManager ? m_pRunManager->m_pScene : nullptr;
  zCVhLibraryGo* library = m_pRunManager ? m_pRunManager->m_pLibrary : nullptr;
  if (scene && !m_pRootNode) {
    m_pRootNode = new zCBasic3dGraphNode();
    m_pRootNode->AttachTo(&scene->m_oSceneGraph.m_oRoot);
    // Two nodes keep two turns apart: the root follows the position and the flight heading, while
    // the body below it tumbles. The catch circle hangs on the root and so does not tumble with
    // the mesh.
    m_pBodyNode = new zCBasic3dGraphNode();
    m_pBodyNode->AttachTo(m_pRootNode);
    if (m_pSettings) zVhHangMesh(m_pBodyNode, m_pSettings->m_rGeometryRef, m_pSettings->m_rMaterialRef, m_oMaterialOverride);
  }
  // The body starts at a random turn and spins at its own speeds.
  const zFloat a = Draw(2.0f * zPI);
  const zFloat b = Draw(2.0f * zPI);
  zCQuaternion::SetFromEuler(m_oBodyRotation, zCVec3(0.0f, b, a));
  // The draw is centred on zero, so the spin goes either way: a random 0 gives -π/16 (about
  // -0.196) radians a second, 500 gives 0, and 999 gives just under +π/16.
  m_fSpinZ = Draw(zPI / 8.0f) - zPI / 16.0f;
  m_fSpinY = Draw(zPI / 8.0f) - zPI / 16.0f;
  if (m_pBodyNode) {
    m_pBodyNode->m_qRotation = m_oBodyRotation;
    m_pBodyNode->SetDirty();
  }
  PlaceNode();
  m_fAge = 0.0f;

  m_oPositioningNode.m_bHasPosition = true;
  m_oPositioningNode.m_v3Position = m_v3Position;
  m_oPositioningNode.m_bHasVelocity = true;
  m_oPositioningNode.m_v3Velocity = m_v3Velocity;
  // The parent test keeps a node that is already in a tree from being linked a second time.
  if (pManager && !m_oPositioningNode.m_pParent) zCVhGlobalPositioningNode::AddChild(&pManager->m_oNode, &m_oPositioningNode);

  if (library && m_pRootNode) {
    zCTResourceRef<zCMaterial>* material = library->GetMaterial(kBonusCircleMaterial);
    if (material && !material->IsNull()) m_oCatchCircle.Create(m_pRootNode, *material, "BonusCircle"_zl);
  }
  if (zCVhParticleGo* particles = library && scene ? library->GetParticleGo(kBonusSparkleParticle) : nullptr) {
    // The effect hangs on the scene's root rather than on the bonus, so its particles do not
    // follow the bonus once emitted; OnParticleEmitted adds the bonus's position to each new one
    // instead.
    m_pParticles = particles->CreateInstance(&scene->m_oSceneGraph.m_oRoot);
  }
}

void zCVhBonus::StartMagnetize() {
  // Behave and other callers may ask again; the sound and the circle belong to the first time.
  if (m_bMagnetized) return;
  if (zCVhLibraryGo* library = m_pRunManager ? m_pRunManager->m_pLibrary : nullptr)
    library->PlaySoundComponent(zCStringView::FromSz(kMagnetSound));
  m_bMagnetized = true;
  if (m_oCatchCircle.HasGeometry()) {
    const zCVhBonusSettings* settings = GetBonusSettings();
    // The size is twice the separation radius, so a radius of 3 gives 6; without settings it is 0.
    m_oCatchCircle.BuildSquare(2.0f * (settings ? settings->m_oSeparationDef.m_fRadius : 0.0f));
  }
}

bool zCVhBonus::TouchesPlayer() const {
  zCVhGlobalPositioningNode* root = m_pRunManager ? m_pRunManager->GetFactionRoot(1) : nullptr;
  if (root) {
    for (const zInt32 kind : {1, 2}) {
      zCVhGlobalPositioningNode* best = nullptr;
      // The distance goes in as the search bound and may come back changed, so it is set afresh
      // for each kind. The result stays null when nothing lies within it.
      zFloat distance = kTouchDistance;
      zCVhGlobalPositioningNode::FindNearest(root, best, distance, &m_oPositioningNode, kind, m_v3Position);
      if (best) return true;
    }
  }
  // Height is left out: a bonus at x 1.2, z 1.5 is about 1.92 from the origin and counts as caught
  // at whatever y. This test also works without a faction root.
  return std::hypot(m_v3Position.m_fX, m_v3Position.m_fZ) < kOriginCatchRadius;
}

void zCVhBonus::Collect() {
  // The flag is set before the early returns, so the bonus is removed even when there is no run
  // manager to pay the value to.
  m_bCollected = true;
  const zCVhBonusSettings* settings = GetBonusSettings();
  const zFloat value = settings ? settings->m_fBonusValue : 0.0f;
  if (!m_pRunManager) return;
  // The ids of loot kind k are 3k to 3k + 2: a bonus of the space-credit kind pays the profile in
  // credits; counted as hex nuts it would hand the ship nuts under the name of credits.
  if (settings && settings->m_iBonusId >= 0 && settings->m_iBonusId / 3 == zCVhRunManager::kLootSpaceCredit) {
    // Only whole credits are paid, so 2.7 gives 2 and 0.5 gives 0. The test for a positive value
    // also keeps a negative float from being converted to an unsigned number.
    if (zCVhPlayer* player = m_pRunManager->m_pPlayer; player && value > 0.0f) player->AddSpaceCredit(zUInt32(value));
    if (m_pRunManager->m_pLibrary) m_pRunManager->m_pLibrary->PlaySoundComponent(zCStringView::FromSz(kCatchSound));
    // Credits stop here: they add neither hex nuts nor lifetime loot and do not count towards the
    // achievement.
    return;
  }
  // The ship receives the value as it is, while the lifetime count below takes whole nuts: 2.7
  // adds 2.7 here and 2 there.
  if (m_pRunManager->m_pPlayerShip) m_pRunManager->m_pPlayerShip->m_fHexNuts += value;
  if (zCVhPlayer* player = m_pRunManager->m_pPlayer) {
    // A negative value takes nothing away from the lifetime count.
    if (value > 0.0f) player->m_uHexNutLoot += zUInt32(value);
    // A pickup can jump past the threshold, as 49999 plus 2 does, so this is not a test for
    // equality. It holds again on every later hex-nut pickup, so CompleteAchievement is called
    // repeatedly.
    if (player->m_uHexNutLoot >= kLootAchievementThreshold) m_pRunManager->CompleteAchievement(kLootAchievement);
  }
  if (m_pRunManager->m_pLibrary) m_pRunManager->m_pLibrary->PlaySoundComponent(zCStringView::FromSz(kCatchSound));
}

void zCVhBonus::OnParticleEmitted(void* pBonus, zSParticle& particle) {
  // The pointer is the one Behave puts into the particle callback, and it has to be a zCVhBonus.
  const auto* bonus = static_cast<const zCVhBonus*>(pBonus);
  particle.m_v3Position += bonus->m_v3Position;
  const zCVhShip* ship = bonus->m_pRunManager ? bonus->m_pRunManager->m_pPlayerShip : nullptr;
  // At a speed ratio of 0.5 the particle is shifted by 1 along -z.
  if (ship) particle.m_v3Position.m_fZ -= kParticleDriftPerSpeedRatio * ship->m_fSpeedRatio;
}

void zCVhBonus::Behave(zFloat fDt) {
  // The move comes first, so that the node, the touch test and the distance test below all see
  // this frame's position.
  zCVhSteeringEntity::Behave(fDt);
  m_fAge += fDt;
  m_oPositioningNode.m_bHasPosition = true;
  m_oPositioningNode.m_v3Position = m_v3Position;
  m_oPositioningNode.m_bHasVelocity = true;
  m_oPositioningNode.m_v3Velocity = m_v3Velocity;

  // The short delay keeps a bonus that appears against the ship from being caught in the same
  // instant.
  if (m_fAge > kCollectAge) {
    if (m_fAge > kMissionMagnetizeAge && !m_bMagnetized && m_pRunManager && m_pRunManager->m_pLibrary) {
      // The mission index is the run's; a stale or foreign one names no mission.
      const zCTArray<zCVhMissionDataGo*>& missions = m_pRunManager->m_pLibrary->m_apMissionData;
      const zInt32 index = m_pRunManager->m_iMissionIndex;
      // A negative index is rejected before the cast to unsigned, and an empty slot in the list
      // yields null, which the next test handles.
      const zCVhMissionDataGo* mission = index >= 0 && zUInt32(index) < missions.GetCount() ? missions[zUInt32(index)] : nullptr;
      if (mission && mission->m_iMissionType == kMagnetMissionType) StartMagnetize();
    }
    // A collected bonus may get another Behave before it is deleted; the flag test keeps its value
    // from being paid twice.
    if (!m_bCollected && TouchesPlayer()) Collect();
  }
  const zCVhRunTrack* track = m_pRunManager ? m_pRunManager->m_pTrack : nullptr;
  // Only the flag is set, without Collect, so a bonus lost by distance pays nothing and makes no
  // sound.
  if (track && std::hypot(m_v3Position.m_fX, m_v3Position.m_fZ) > track->m_fUnspawnDist) m_bCollected = true;

  // Once magnetized, the effect is no longer advanced and emits nothing new.
  if (!m_bMagnetized && m_pParticles) {
    zVhRunParticleInstance(*m_pParticles, zSTimePair{fDt, 0.0f}, zSParticleCallback{&zCVhBonus::OnParticleEmitted, this});
  }

  // The spin: about +X at a quarter turn a second, and the bonus's own Y and Z speeds.
  m_oBodyRotation = zCQuaternion::Product(zVhSpinIncrement(0.5f * zPI * fDt, m_fSpinY * fDt, m_fSpinZ * fDt), m_oBodyRotation);
  if (m_pBodyNode) {
    m_pBodyNode->m_qRotation = m_oBodyRotation;
    m_pBodyNode->SetDirty();
  }
}

zCVec3 zCVhBonus::ComputeSteeringForce(zFloat) {
  static const zCVhBonusSettings kDefaults;
  const zCVhBonusSettings& settings = GetBonusSettings() ? *GetBonusSettings() : kDefaults;
  zCVhRunManager* run = m_pRunManager;
  zCVhGlobalPositioningNode* player = run ? run->GetFactionRoot(1) : nullptr;

  // Both conditions are needed: a bonus magnetized at birth still brakes until it is older than
  // kAttractAge.
  if (m_bMagnetized && m_fAge > kAttractAge) {
    zCVhGlobalPositioningNode* target = nullptr;
    zFloat distance = kTargetSearchBound;
    if (player) zCVhGlobalPositioningNode::FindNearest(player, target, distance, &m_oPositioningNode, 0, m_v3Position);
    // With no part of the ship found, the bonus heads for the run's origin, where TouchesPlayer
    // also accepts it.
    const zCVec3 goal = target ? target->m_v3Position : zCVec3::Zero;
    // The force is the wanted velocity minus the present one: wanting (0, 0, -30) while moving at
    // (0, 0, -10) gives (0, 0, -20) at weight 1. It fades as the bonus reaches the wanted
    // velocity.
    m_v3Attraction = (zVhSeek(goal, m_v3Position, settings.m_fMagnetizeSpeed) - m_v3Velocity) * settings.m_fMagnetizeWeight;
  } else {
    zCVec3 brake = -m_v3Velocity;
    if (run && run->m_pPlayerShip) {
      const zCVec3 toOrigin = -m_v3Position;
      const zFloat length = toOrigin.GetNorm();
      // The push towards the origin has length 0.5 and is balanced by the brake at a speed of 0.5,
      // so with a positive weight an undisturbed bonus settles into a slow drift instead of
      // stopping. At the origin itself there is no direction to normalise, and -z stands in.
      brake += (length > 0.0f ? toOrigin * (1.0f / length) : zCVec3(0.0f, 0.0f, -1.0f)) * 0.5f;
    }
    m_v3Attraction = brake * settings.m_fBrakeWeight;
  }

  // The terms below are added up, so last frame's sum has to be cleared first.
  m_v3Separation = zCVec3::Zero;
  zCVec3 part;
  // Beyond this age the ship no longer pushes the bonus away; otherwise separation would work
  // against the attraction that starts at the same moment.
  if (player && m_fAge <= kAttractAge)
    m_v3Separation += zVhSeparationForce(player, 0, part, settings.m_oSeparationDef, m_oPositioningNode);
  for (const zInt32 faction : {2, 0}) {
    if (zCVhGlobalPositioningNode* root = run ? run->GetFactionRoot(faction) : nullptr)
      m_v3Separation += zVhSeparationForce(root, 0, part, settings.m_oSeparationDef, m_oPositioningNode);
  }
  zCVhGlobalPositioningNode* bonuses = m_pBonusManager ? &m_pBonusManager->m_oNode : nullptr;
  if (bonuses) m_v3Separation += zVhSeparationForce(bonuses, kNodeKind, part, settings.m_oSeparationDef, m_oPositioningNode);
  m_v3Cohesion = zCVec3::Zero;
  if (bonuses) zVhCohesionForce(bonuses, kNodeKind, m_v3Cohesion, settings.m_oCohesionDef, m_oPositioningNode);

  // The sum is not limited here; Integrate applies the settings' force and speed limits.
  m_v3Force = m_v3Cohesion + m_v3Attraction + m_v3Separation;
  return m_v3Force;
}

void zCVhBonus::DestroyVisuals() {
  // The effect hangs on the scene's root, so deleting the bonus's root node would not remove it.
  zVhDestroyParticleInstance(m_pParticles);
  m_oCatchCircle.Clear();
  // Without this the manager's tree would keep pointing at a node inside a deleted bonus.
  if (m_oPositioningNode.m_pParent) zCVhGlobalPositioningNode::Unlink(&m_oPositioningNode, m_oPositioningNode.m_pParent);
  // The body node goes with its root.
  m_pBodyNode = nullptr;
  // The base deletes the root node, so this comes last, after the circle hanging on it has been
  // cleared.
  zCVhSteeringEntity::DestroyVisuals();
}

void zCVhBonus::DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings) {
  if (!pSettings) return;
  if (pSettings->m_bGpn) zCVhGlobalPositioningNode::DebugDraw(&m_oPositioningNode, drawer, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  if (pSettings->m_bSteering) {
    // A bonus at rest has no heading, so +z is used to draw the steering ranges.
    const zCVec3 forward = m_v3Velocity.GetNorm() > 0.0f ? m_v3Velocity : zCVec3(0.0f, 0.0f, 1.0f);
    if (const zCVhBonusSettings* settings = GetBonusSettings()) {
      zVhDrawSteeringDef(settings->m_oCohesionDef, m_v3Position, forward, zCColor(0.0f, 1.0f, 0.0f, 1.0f), drawer);
      zVhDrawSteeringDef(settings->m_oSeparationDef, m_v3Position, forward, zCColor(1.0f, 0.0f, 0.0f, 1.0f), drawer);
    }
    const zFloat scale = pSettings->m_fSteeringScale;
    drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Cohesion * scale, 0.1f, zCColor(0.0f, 1.0f, 0.0f, 1.0f),
                            zSDrawParams::zSDrawParamsDefault);
    drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Separation * scale, 0.1f, zCColor(1.0f, 0.0f, 0.0f, 1.0f),
                            zSDrawParams::zSDrawParamsDefault);
    drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Attraction * scale, 0.1f, zCColor(0.0f, 1.0f, 1.0f, 1.0f),
                            zSDrawParams::zSDrawParamsDefault);
  }
  if (pSettings->m_bLocomotion) {
    drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Force, 0.1f, zCColor(1.0f, 1.0f, 0.0f, 1.0f),
                            zSDrawParams::zSDrawParamsDefault);
    drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Velocity, 0.1f, zCColor(1.0f, 1.0f, 1.0f, 1.0f),
                            zSDrawParams::zSDrawParamsDefault);
  }
}
