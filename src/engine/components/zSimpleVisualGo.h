#pragma once
// Small objects level builders place for what they show rather than what they do: the dummy, an
// invisible marker with an orientation, and the light-map object that carries a level's baking
// settings for the editor.

#include "engine/game/zPosRotGo.h"
#include "engine/render/zLmSettings.h"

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
