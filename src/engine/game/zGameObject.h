#pragma once
// The game object as far as the visual scripting needs it: its name, the links to the game, scene
// and level that hold it, its position, the pointers bound to it, and the name access through
// which the names held by it and its members resolve.

#include "common/core/zString.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zUniqueNameAccess.h"

class zIGame;
class zCGameScene;
class zCGameLevel;

class zCGameObject : public zISerializable, public zIUniqueNameAccess {
  Z_REFLECT_OBJECT(zCGameObject, zISerializable, 0x1792, concrete)

 public:
  // Label "Game object".
  static void StaticConstructor(zCMetaClass* meta);

  zCGameObject() = default;
  zCGameObject(const zCGameObject&) = delete;
  zCGameObject& operator=(const zCGameObject&) = delete;
  // Pointers still bound are let go, so that none is left naming a destroyed object.
  ~zCGameObject() override;

  // "level": the object's level; "scene": its scene; another word: the scene's level with that
  // short id. Outside a level or a scene the answers are empty.
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  // The short id of every level of the scene that has one, in the scene's order.
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  // The run-time position; the origin for objects without one.
  virtual zCVec3 GetPos() const { return zCVec3::Zero; }

  zIGame* m_pGame = nullptr;
  zCGameScene* m_pScene = nullptr;
  zCGameLevel* m_pLevel = nullptr;
  zCString m_sGoName;
  zCGoPtrList m_oReferrers;
};
