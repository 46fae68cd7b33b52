#pragma once
// The prefab instance: a game object that embeds a level of its own, into which the objects of
// another level file are placed. The scene registers prefab instances before the other objects of
// a level, and the embedded level's objects take their visibility at start from the instance.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"

class zCMultiGameObject : public zCGameObject {
  Z_REFLECT_OBJECT(zCMultiGameObject, zCGameObject, 0x1658, concrete)

 public:
  // One record per loaded object: the transform it had in the prefab level.
  struct zSLocalTransform {
    zFloat m_afRotation[4];
    zFloat m_afPosition[3];
  };

  // Label "Prefab", version 1.5, the flag of classes that offer script methods, the script method.
  static void StaticConstructor(zCMetaClass* meta);

  // Makes itself the owner of the embedded level.
  zCMultiGameObject();

  void SetVisible(bool visible) override { m_bVisible = visible; }
  // The embedded level's object of that name (zCGameLevel::FindGo); a null text is the empty name.
  zCGameObject* Sc_FindGo(zSz name) { return m_oInstanceLevel.Sc_FindGo(name); }

  // Declared so that destruction goes: reference, transforms, name, then the embedded level.
  zCGameLevel m_oInstanceLevel;
  zCString m_sName;
  zCTArray<zSLocalTransform> m_aLocalTransforms;
  zCResourceRef m_oLevelRef;
};
Z_DECLARE_RELOCATABLE(zCMultiGameObject::zSLocalTransform);
