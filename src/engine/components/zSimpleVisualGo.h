#pragma once
// Small objects level builders place for what they show rather than what they do: the positioned
// mesh the engine itself uses, the dummy, an invisible marker with an orientation, a line of text
// in the scene that may turn to face the camera, and the light-map object that carries a level's
// baking settings for the editor.

#include "common/core/zFrameUpdater.h"
#include "engine/components/zGoCpt3dText.h"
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

class zC3dTextGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zC3dTextGo, zCPosRotGo, 0x64543a1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Runs after the cameras of the frame have moved.
  static constexpr zInt32 kFaceCameraPriority = 201;

  // Label "3d text", category "Level building", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // Adds the text component, named "Text".
  zC3dTextGo();
  zC3dTextGo(const zC3dTextGo&) = delete;
  zC3dTextGo& operator=(const zC3dTextGo&) = delete;

  // The base's fields, the text component read in place, then the two flags.
  bool Serialize(zISerializer& serializer) override;

  // The text is built by the base's step. Facing the camera, the object joins the global frame
  // list until it unregisters; otherwise the text takes the run-time transform once. The flag is
  // read only here: a change shows at the next registration.
  void Register() override;
  void Unregister() override;
  // The base's step, which applies the visibility on start; then the text shows only when it is
  // initially visible, whatever the object's visibility.
  void Start() override;
  void SetVisible(bool visible) override;
  void GetBounds(zSBounds& bounds) const override;
  // Store the value; a text that does not face the camera moves or turns with it at once.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;

  // The frame step while facing the camera: the camera's orientation at the stored position.
  void FaceCamera(const zSTimePair* time);

  zCGoCpt3dText m_oText3dCpt;
  bool m_bInitiallyVisible = true;
  bool m_bFaceCamera = false;

 private:
  // Shows or hides the built text; an unbuilt one has nothing to show.
  void ShowText(bool shown);

  zCFrameDelegateUpdater m_oFaceCameraUpdater{kFaceCameraPriority};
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
