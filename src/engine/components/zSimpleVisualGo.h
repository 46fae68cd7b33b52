#pragma once
// Small objects level builders place for what they show rather than what they do: the positioned
// mesh the engine itself uses, the dummy, an invisible marker with an orientation, and the
// light-map object that carries a level's baking settings for the editor.

#include "engine/components/zGoCptGeometry.h"
#include "engine/game/zPosRotGo.h"
#include "engine/render/zLmSettings.h"

class zCPosRotSolidGO : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCPosRotSolidGO, zCPosRotGo, 0xadd85d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Engine pos+rot+mesh", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // Adds the mesh component, named "Main Mesh"; the object updates every frame.
  zCPosRotSolidGO();
  zCPosRotSolidGO(const zCPosRotSolidGO&) = delete;
  zCPosRotSolidGO& operator=(const zCPosRotSolidGO&) = delete;

  // The base's fields, then the mesh component read in place.
  bool Serialize(zISerializer& serializer) override;

  // The run-time transform takes the stored one, and the node the stored position.
  void Register() override;
  // The node follows the run-time transform.
  void Update(const zSTimePair* time) override;
  // Moves the stored and run-time position and the node at once. The rotation stays the base's: it
  // reaches the shown mesh only at the next registration.
  void SetPosition(const zCVec3& position) override;
  zCVec3 GetPos() const override { return m_v3Pos; }
  void SetPos(const zCVec3& position) override { m_v3Pos = position; }
  zCQuaternion GetRot() const override { return m_qRot; }
  void SetRot(const zCQuaternion& rotation) override { m_qRot = rotation; }

  zCGoCptGeometry m_oMeshCpt;
  // Never saved.
  zCVec3 m_v3Pos = zCVec3::Zero;
  zCQuaternion m_qRot = zCQuaternion::Identity;
};

class zCDummyGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCDummyGo, zCPosRotGo, 0x640083c, concrete)

 public:
  // Label "Dummy", category "Level building", version 1.0; saved data are the base's fields.
  static void StaticConstructor(zCMetaClass* meta);

  // A 0.4 cube around the stored position, turned by the stored rotation.
  void GetBounds(zSBounds& bounds) const override;
  // The class icon at the stored position; selected or hovered, an arrow along the forward axis.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
};

class zCLightmapGO : public zCGameObject {
  Z_REFLECT_OBJECT(zCLightmapGO, zCGameObject, 0x3d6a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Lightmaps", category "Render", version 1.9; the editor command "ComputeLightmap".
  static void StaticConstructor(zCMetaClass* meta);

  // Only the game object's fields: the settings are edited, never saved with the object.
  bool Serialize(zISerializer& serializer) override;

  // Nothing bakes light maps in the program, so the editor's command has nothing to start.
  void ComputeLightmap() {}

  zCLmSettings m_oLightmapSettings;
};
