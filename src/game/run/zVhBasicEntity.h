#pragma once
// Light bodies of the run that nothing collides with: a basic entity is a mesh with a transform on
// a node of the run's scene; a steering entity adds a velocity that steering forces drive under a
// mass, a force limit and a speed limit, and looks along where it flies. The bonus is the game's
// steering entity.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhEntityMeshes.h"

class zCBasic3dGraphNode;
class zCGraphic3dObject;
class zCVhBasicEntity;
class zCVhRunManager;

// The mesh and material of a basic entity kind.
class zCVhBasicEntitySettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhBasicEntitySettings, zISerializable, 0x51a55d3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.2 and the two reference properties.
  static void StaticConstructor(zCMetaClass* meta);

  // Files before 1.2 had no material: the reference stays empty.
  bool Serialize(zISerializer& serializer) override;

  // Every kind of the family makes a plain basic entity here; the bonus makes its own elsewhere.
  virtual zCVhBasicEntity* CreateEntity(zCVhRunManager* pRunManager);
  // Resolves the references that are not resolved yet.
  virtual void LoadResources();
  virtual void ReleaseResources();

  const zCTResourceRef<zCGeometry>& UI_GetGeometryRef() const { return m_rGeometryRef; }
  void UI_SetGeometryRef(const zCTResourceRef<zCGeometry>& ref);
  const zCTResourceRef<zCMaterial>& UI_GetMaterialRef() const { return m_rMaterialRef; }
  void UI_SetMaterialRef(const zCTResourceRef<zCMaterial>& ref);

  zCTResourceRef<zCGeometry> m_rGeometryRef;
  zCTResourceRef<zCMaterial> m_rMaterialRef;
};

// The limits a steering entity moves under.
class zCVhSteeringEntitySettings : public zCVhBasicEntitySettings {
  Z_REFLECT_OBJECT(zCVhSteeringEntitySettings, zCVhBasicEntitySettings, 0x50c3b97, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.1 and the three limits.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  zFloat m_fMass = 1.0f;
  zFloat m_fMaxForce = 1000.0f;
  zFloat m_fMaxSpeed = 100.0f;
};

class zCVhBasicEntity {
  Z_REFLECT_OBJECT(zCVhBasicEntity, zCNullClass, 0x51aa5e7, concrete)

 public:
  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  // The settings are the kind's, not owned; either may be null in tests.
  zCVhBasicEntity(zCVhBasicEntitySettings* pSettings, zCVhRunManager* pRunManager);
  zCVhBasicEntity(const zCVhBasicEntity&) = delete;
  zCVhBasicEntity& operator=(const zCVhBasicEntity&) = delete;
  virtual ~zCVhBasicEntity();

  // A node under the run scene's root carrying the settings' mesh in their material, placed at
  // the entity's transform. Nothing without a scene.
  virtual void CreateVisuals();
  virtual void DestroyVisuals();
  // Behaves, then places the node.
  virtual void Update(const zSTimePair& time);
  // Stores the transform and places the node.
  virtual void SetTransform(const zCVec3& position, const zCQuaternion& rotation);
  virtual void SetTransformNoNode(const zCVec3& position, const zCQuaternion& rotation);
  virtual void GetPosition(zCVec3& out) const { out = m_v3Position; }
  virtual void SetPosition(const zCVec3& position) { m_v3Position = position; }
  virtual const zCQuaternion& GetRotation() const { return m_oRotation; }
  virtual void SetRotation(const zCQuaternion& rotation) { m_oRotation = rotation; }
  virtual void Behave(zFloat) {}

  zCVec3 m_v3Position;
  zCQuaternion m_oRotation = zCQuaternion::Identity;
  zCBasic3dGraphNode* m_pRootNode = nullptr;
  zCMaterialOverride m_oMaterialOverride;
  zCVhRunManager* m_pRunManager = nullptr;
  zCVhBasicEntitySettings* m_pSettings = nullptr;

 protected:
  void PlaceNode();
};

class zCVhSteeringEntity : public zCVhBasicEntity {
  Z_REFLECT_OBJECT(zCVhSteeringEntity, zCVhBasicEntity, 0x477ebb3, concrete)

 public:
  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhSteeringEntity(zCVhSteeringEntitySettings* pSettings, zCVhRunManager* pRunManager);

  // Turns to the velocity, then moves under the force this frame's steering gives.
  void Behave(zFloat fDt) override;
  // Looking along the velocity with +Y up; a velocity too slow to give a heading keeps the rotation.
  virtual zCQuaternion ComputeOrientation(zFloat fDt, const zCVec3& force);
  virtual zCVec3 ComputeSteeringForce(zFloat) { return zCVec3::Zero; }
  // One step of zVhSteeringIntegrate under the settings' limits (the defaults without settings);
  // returns the new position, the velocity updated.
  virtual zCVec3 Integrate(zFloat fDt, const zCVec3& force);

  zCVec3 m_v3Velocity;
};

// The turn a tumbling body adds in one step: R(+X, x) R(+Y, y) R(+Z, z) (Hamilton products, the
// rotation about +Z applied first), R(axis, a) being (axis sin(a/2), cos(a/2)). The body's new
// rotation is this times its current one.
zCQuaternion zVhSpinIncrement(zFloat fAboutX, zFloat fAboutY, zFloat fAboutZ);
