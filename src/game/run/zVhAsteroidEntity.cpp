/*
 * Gives an asteroid its tumbling flight and breaks a big one into pieces when it is destroyed.
 * Entering the alive state draws a random attitude and roll speeds, and each update turns the body
 * and moves it along its velocity. Entering the destroyed state calls Split, which takes its
 * numbers from the settings and spawns the pieces into the same group.
 */
#include "game/run/zVhAsteroidEntity.h"

#include "common/math/zRandom.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zMemberCallback.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhBasicEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhLibraryGo.h"

#include <cmath>

// Files of 1.4 on hold a float nobody reads between the crystaloid flag and the rotation speed.
Z_MEMBER_LIST(zCVhAsteroidEntitySettings,
  zShownAs("Asteroid", nullptr, nullptr, zSince(3, Z_FIELD(m_bCrystaloid, 0, "Crystaloid"))),
  zSince(4, Z_DROPPED(zFloat, "")),
  zShownAs("Asteroid", nullptr, &zUnitRadianPerSecond, Z_FIELD(m_fAsteroidRotSpeed, 0, "Rot speed")),
  zShownAs("Asteroid", nullptr, &zUnitRadianPerSecond, zSince(1, Z_FIELD(m_fAsteroidRollMaxSpeed, 0, "Roll max speed"))),
  zShownAs("Asteroid Big One", nullptr, nullptr, zSince(2, Z_FIELD(m_bBigOne, 0, "Is a Big One"))),
  zShownAs("Asteroid Big One", nullptr, nullptr, zSince(4, Z_FIELD(m_bSpawnBig, 0, "Spawn Big"))),
  zShownAs("Asteroid Big One", nullptr, nullptr, zSince(2, Z_FIELD(m_uSplitCount, 0, "Split in"))),
  zShownAs("Asteroid Big One", nullptr, &zUnitRadian, zSince(2, Z_FIELD(m_fRandSpreadAngle, 0, "Rand Spread Angle"))))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhAsteroidEntitySettings, "asteroid settings are damaged or cut short")

void zCVhAsteroidEntitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Asteroid Entity Settings"_zl);
  meta->SetVersion(1, 5);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhRunEntity* zCVhAsteroidEntitySettings::CreateEntity() { return new zCVhAsteroidEntity(this); }

void zCVhAsteroidEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

namespace {

// (zRand() % 1000) × 0.001: 0 to 0.999.
zFloat DrawUnit() { return zFloat(zRand() % 1000) * 0.001f; }

}  // namespace

void zCVhAsteroidEntity::StateAlive(zInt32 iEvent, const zSTimePair& time) {
  zCVhRunEntity::StateAlive(iEvent, time);
  const zCVhAsteroidEntitySettings* settings = GetAsteroidSettings();
  if (iEvent == kEnter) {
    const zFloat a = DrawUnit() * 2.0f * zPI;
    const zFloat b = DrawUnit() * 2.0f * zPI;
    zCQuaternion::SetFromEuler(m_oBodyRotation, zCVec3(0.0f, b, a));
    // Without settings the limit is 0, so the asteroid does not roll.
    const zFloat roll = settings ? settings->m_fAsteroidRollMaxSpeed : 0.0f;
    // Maps the draw onto the range from -roll to just below +roll: with a limit of 2, a draw of
    // 0.75 gives 0.75 × 4 - 2 = 1.
    m_fRollSpeedZ = DrawUnit() * 2.0f * roll - roll;
    m_fRollSpeedY = DrawUnit() * 2.0f * roll - roll;
  } else if (iEvent == kUpdate) {
    const zFloat dt = time.m_fDt;
    const zFloat spin = settings ? settings->m_fAsteroidRotSpeed : 0.0f;
    // The speeds are multiplied by the time step, so the turn per second does not depend on the
    // frame rate. Only m_oBodyRotation turns; the heading that Split reads comes from m_oRotation.
    m_oBodyRotation = zCQuaternion::Product(zVhSpinIncrement(spin * dt, m_fRollSpeedY * dt, m_fRollSpeedZ * dt), m_oBodyRotation);
    zCVec3 position = m_v3Position;
    zVhSteeringIntegrate(zCVec3::Zero, m_v3Velocity, position, 1.0f, 10000.0f, 1000.0f, dt);
    m_v3Position = position;
  }
}

void zCVhAsteroidEntity::StateDestroyed(zInt32 iEvent, const zSTimePair& time) {
  zCVhRunEntity::StateDestroyed(iEvent, time);
  // On entry only: splitting on updates too would throw new pieces every frame.
  if (iEvent == kEnter) Split();
}

void zCVhAsteroidEntity::Split() {
  const zCVhAsteroidEntitySettings* settings = GetAsteroidSettings();
  // Only a big one splits, and spawning needs both the manager and the group.
  if (!settings || !settings->m_bBigOne || !m_pRunManager || !m_pGroup) return;
  const zFloat heading = zCQuaternion::GetHeading(m_oRotation);
  const zInt32 kind = settings->m_bCrystaloid ? (settings->m_bSpawnBig ? kBigCrystaloidSlot : kSmallCrystaloidSlot)
                                              : (settings->m_bSpawnBig ? kBigAsteroidSlot : kSmallAsteroidSlot);
  const zUInt32 count = settings->m_uSplitCount;
  // Without the piece's design nothing can be thrown: its collision radius is not even known.
  const zCVhRunEntitySettings* piece = m_pRunManager->m_pLibrary ? m_pRunManager->m_pLibrary->GetRunEntitySettings(kind) : nullptr;
  if (count == 0 || !piece) return;
  const zFloat spread = settings->m_fRandSpreadAngle;
  // Each piece gets its own slice of the spread; the check for a count of 0 above keeps this
  // division valid.
  const zFloat step = spread / zFloat(count);
  // Puts a piece's outer edge on the rim of the parent: radii 10 and 3 give an offset of 7.
  const zFloat offset = settings->m_oCollisionSettings.m_fRadius - piece->m_oCollisionSettings.m_fRadius;
  const zFloat speed = std::hypot(m_v3Velocity.m_fX, m_v3Velocity.m_fZ);
  zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls();
  for (zUInt32 i = 0; i < count; ++i) {
    // With heading 0, a spread of 2 and 4 pieces, the first falls between -1 and -0.5 and the last
    // between 0.5 and 1. The draw stays inside the slice, so no two pieces leave in the same
    // direction while the spread is under a full turn.
    const zFloat angle = heading - 0.5f * spread + zFloat(i) * step + step * DrawUnit();
    const zCVec3 direction(std::sin(angle), 0.0f, std::cos(angle));
    zCVhRunEntity* spawned = zVhSpawnRunEntity(*m_pRunManager, kind, *m_pGroup, m_v3Position + direction * offset, direction);
    // Pieces already thrown stay; the rest are given up.
    if (!spawned) break;
    // Each piece takes the parent's full horizontal speed in its own direction, so a parent at
    // rest leaves pieces at rest.
    spawned->m_v3Velocity = direction * speed;
    if (calls) zPostMemberCall(*calls, spawned->m_oSpawnedCall, 0);
  }
}
