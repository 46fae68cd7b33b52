/*
 * Gives the placeable projectile, run-entity and bonus objects their saved members, editor
 * descriptions and registration hooks. The projectile and run-entity bases reach the settings
 * through m_pSettings, which a concrete kind points at its embedded record, so one set of hooks
 * serves the kinds derived from each; the bonus object calls its record directly. In Register the
 * settings come before the placed object's own registration.
 */
#include "game/run/zVhDesignDataGo.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhRunCollision.h"

namespace {

// Shared by the three projectile kinds, which pass their own label and member list. The 1.1 set
// here belongs to the concrete kind; zIVhProjectileGo has its own number, 1.3, against which its
// dropped members are counted.
template <class T>
void DescribeProjectileKind(zCMetaClass* meta, const zSMemberList& members, zSz label) {
  meta->SetLabel(zCStringView::FromSz(label));
  meta->SetIcon("@ui\\icon_colmesh.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, members);
}

} // namespace

// Only version 1.2 wrote the two temporaries and the collision record; nothing reads them now.
Z_MEMBER_LIST(zIVhProjectileGo,
  zSince(2, zOnlyBefore(3, Z_DROPPED(zFloat, "fTemp"))),
  zSince(2, zOnlyBefore(3, Z_DROPPED(zFloat, "fTemp"))),
  zSince(2, zOnlyBefore(3, Z_DROPPED(zCVhCollisionSettings, "oColSet"))),
  zVhSettingsProperty<zIVhProjectileGo>())
Z_SERIALIZE_MEMBER_LIST_REPORTED(zIVhProjectileGo, "a projectile game object is damaged or cut short")

void zIVhProjectileGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

void zIVhProjectileGo::Register() {
  // An object without settings still registers as a plain placed object.
  if (m_pSettings) {
    m_pSettings->BindPointers(this);
    // Binding needs only this object, while preparing needs a scene: without one the pointers are
    // bound and no resources are prepared.
    if (m_pScene) m_pSettings->PrepareResources(m_pScene);
  }
  zCPosRotGo::Register();
}

void zIVhProjectileGo::Unregister() {
  zCPosRotGo::Unregister();
  // This runs whether or not Register found a scene, so ReleaseResources has to accept that
  // nothing was prepared.
  if (m_pSettings) m_pSettings->ReleaseResources();
}

Z_MEMBER_LIST(zCVhProjectileLaserGo,
  Z_SAVED_WITH(m_oProjectileSettings, zSerializeObjectMember<zCVhProjectileLaserSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhProjectileLaserGo, "a laser projectile game object is damaged or cut short")
void zCVhProjectileLaserGo::StaticConstructor(zCMetaClass* meta) {
  DescribeProjectileKind<zCVhProjectileLaserGo>(meta, GetMemberList(), "Projectile - Laser");
}

Z_MEMBER_LIST(zCVhProjectileTorpedoGo,
  Z_SAVED_WITH(m_oProjectileSettings, zSerializeObjectMember<zCVhProjectileTorpedoSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhProjectileTorpedoGo, "a torpedo projectile game object is damaged or cut short")
void zCVhProjectileTorpedoGo::StaticConstructor(zCMetaClass* meta) {
  DescribeProjectileKind<zCVhProjectileTorpedoGo>(meta, GetMemberList(), "Projectile - Torpedo");
}

Z_MEMBER_LIST(zCVhProjectileMissileGo,
  Z_SAVED_WITH(m_oProjectileSettings, zSerializeObjectMember<zCVhProjectileMissileSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhProjectileMissileGo, "a missile projectile game object is damaged or cut short")
void zCVhProjectileMissileGo::StaticConstructor(zCMetaClass* meta) {
  DescribeProjectileKind<zCVhProjectileMissileGo>(meta, GetMemberList(), "Projectile - Missile");
}

// Holds just the settings property. This base declares no Serialize; each concrete kind saves its
// embedded record through its own list.
Z_MEMBER_LIST(zIVhRunEntityGo, zVhSettingsProperty<zIVhRunEntityGo>())

void zIVhRunEntityGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

void zIVhRunEntityGo::Register() {
  if (m_pSettings) m_pSettings->Register(this);
  zCPosRotGo::Register();
}

void zIVhRunEntityGo::PostRegister() {
  zCPosRotGo::PostRegister();
  // The order is the reverse of Register: the placed object finishes its own late step first, and
  // the settings' hook can build on it.
  if (m_pSettings) m_pSettings->PostRegister(this);
}

void zIVhRunEntityGo::Unregister() {
  // The settings' hook runs while the object is still registered, unlike the projectiles, whose
  // resources are released after the base has unregistered.
  if (m_pSettings) m_pSettings->Unregister(this);
  zCPosRotGo::Unregister();
}

// One record is behind both entries: the first saves it, the second shows it in the editor through
// Ui_GetSettings.
Z_MEMBER_LIST(zCVhBonusGo,
  Z_SAVED_WITH(m_oBonusSettings, zSerializeObjectMember<zCVhBonusSettings>),
  zVhSettingsProperty<zCVhBonusGo>())
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhBonusGo, "a bonus game object is damaged or cut short")

void zCVhBonusGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic Entity - Bonus"_zl);
  meta->SetIcon("@ui\\16-tool-a.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhBonusGo::Register() {
  // The embedded record is used here, not GetBonusSettings(), so a subclass that answers another
  // record has to hook that one up itself.
  m_oBonusSettings.Register(this);
  zCPosRotGo::Register();
}

void zCVhBonusGo::Unregister() {
  m_oBonusSettings.Unregister(this);
  zCPosRotGo::Unregister();
}

// The settings are the only member listed. Registration is inherited from zIVhRunEntityGo, which
// finds them through the m_pSettings set in the constructor.
Z_MEMBER_LIST(zCVhAsteroidEntityGo, Z_SAVED_WITH(m_oSettings, zSerializeObjectMember<zCVhAsteroidEntitySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhAsteroidEntityGo, "an asteroid game object is damaged or cut short")

void zCVhAsteroidEntityGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Entity - Asteroid"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

// Built like the asteroid kind. A new kind must also point m_pSettings at its record in its
// constructor: left null, the inherited hooks skip the settings without any message.
Z_MEMBER_LIST(zCVhStarfighterEntityGo, Z_SAVED_WITH(m_oSettings, zSerializeObjectMember<zCVhStarfighterEntitySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhStarfighterEntityGo, "a starfighter game object is damaged or cut short")

void zCVhStarfighterEntityGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Entity - Starfighter"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
