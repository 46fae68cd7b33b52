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
  // The settings take this object as their owner and run their step, then the base.
  void Register() override;
  // The base, then the settings' step.
  void PostRegister() override;
  // The settings' step (they let go of this object), then the base.
  void Unregister() override;
  // The object's own view, then the group's formation preview at the object's place.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // The zones' and the library's way to the settings.
  virtual zCVhRunEntityGroupSettings* GetSettings() { return &m_oSettings; }

  zCVhRunEntityGroupSettings m_oSettings;
};
