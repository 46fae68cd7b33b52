#pragma once
// The game object that holds the design data of an entity group, so that a group can be edited,
// saved and named in levels: a track zone of the group kind points at one and spawns its settings.

#include "engine/game/zPosRotGo.h"
#include "game/run/zVhRunEntityGroup.h"

class zCVhRunEntityGroupGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhRunEntityGroupGo, zCPosRotGo, 0x5ed0751, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Run Entity Group", the game's category, version 1.0 and the settings under "Settings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunEntityGroupGo() = default;
  zCVhRunEntityGroupGo(const zCVhRunEntityGroupGo&) = delete;
  zCVhRunEntityGroupGo& operator=(const zCVhRunEntityGroupGo&) = delete;

  // The placed object, then the settings as a nested object.
  bool Serialize(zISerializer& serializer) override;
  // The object's own view, then the group's formation preview at the object's place.
  void DrawDebug(zIDebugDrawer& drawer) override;

  virtual zCVhRunEntityGroupSettings* GetSettings() { return &m_oSettings; }

  zCVhRunEntityGroupSettings m_oSettings;
};
