#pragma once
// The game level: the unit in which game objects are authored, saved and loaded. It owns its game
// objects in level order, a game-object graph and a list of extra objects that are not game
// objects, and tells its listeners when it was loaded or edited and when it becomes active.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zUniqueNameAccess.h"

class zIGame;
class zCGameScene;
class zCGameLevel;
class zCGoGraph;

// What a change listener is told: the level finished loading (0) or its objects or names changed (1).
inline constexpr zUInt8 zLEVEL_CHANGE_LOADED = 0;
inline constexpr zUInt8 zLEVEL_CHANGE_EDITED = 1;

struct zSGameLevelChange {
  zCGameLevel* m_pLevel;
  zUInt8 m_uKind;
};

using zFnLevelChangeListener = void (*)(void* userData, const zSGameLevelChange* change);
using zFnLevelActiveListener = void (*)(void* userData, bool active);

struct zSLevelChangeListener {
  void* m_pUserData;
  zFnLevelChangeListener m_pfnCallback;
};
struct zSLevelActiveListener {
  void* m_pUserData;
  zFnLevelActiveListener m_pfnCallback;
};
Z_DECLARE_RELOCATABLE(zSLevelChangeListener);
Z_DECLARE_RELOCATABLE(zSLevelActiveListener);

class zCGameLevel : public zISerializable {
  Z_REFLECT_OBJECT(zCGameLevel, zISerializable, 0x1690, concrete)

 public:
  // Label "Game level", its icon, version 1.6, and the flag of classes that offer script methods.
  static void StaticConstructor(zCMetaClass* meta);

  // An empty level with an empty graph.
  zCGameLevel();
  // The source's objects, extra objects and graph, copied through the level's saved form: the copy
  // owns copies of them, linked among themselves as in the source and each pointing back to the
  // copy. Nothing of the source's place is taken: no scene, game or owner, no listeners, inactive.
  // A source that cannot be saved gives an empty level.
  zCGameLevel(const zCGameLevel& source);
  zCGameLevel& operator=(const zCGameLevel&) = delete;
  // Drops the listeners first: nobody is told about a level that goes away.
  ~zCGameLevel() override;

  // Version 6: the objects, "m_pGoGraph", the extra objects. Older versions load: the graph from
  // 1.2, a dropped bloc vector in 1.1 and 1.2, the extra objects from 1.4, a dropped vector of paths
  // in 1.5 only. A load that works replaces what the level held; one that fails leaves it whole.
  bool Serialize(zISerializer& serializer) override;
  // No stored class name stands for a level's classes.
  bool AcceptStoredClass(zSStoredClassInfo* info) override { return false; }
  // Gives a level read without a graph an empty one and every object its level link, then tells
  // the change listeners {level, 0}.
  void OnLoaded(zISerializer* serializer) override;
  bool NeedsOnLoaded() const override { return true; }

  // Destroys the objects, then the extra objects, then the graph's nodes; tells {level, 1}.
  void Clear();
  // The first object in level order with exactly that name; null for the empty name.
  zCGameObject* FindGo(const zCStringView& name) const;
  // FindGo for scripts; a null text is the empty name.
  zCGameObject* Sc_FindGo(zSz name);
  // The first object of exactly that class.
  zCGameObject* FindGoByClassId(zUInt32 classId) const;
  // The first extra object of the class or a class derived from it.
  zISerializable* FindExtraObject(const zCMetaClass* meta) const;
  // Gives the object of this level the name, made unique within the level: a taken name loses its
  // trailing blanks and digits and gets '_' and a counter. Tells {level, 1} unless nothing changed.
  void RenameGo(zCGameObject* object, const zCString& name);
  // Detaches and destroys every object flagged as excluded from prefabs.
  void RemoveGosExcludedFromPrefab();
  // Gives the level and every object of it the game that runs them.
  void SetGame(zIGame* game);
  // Tells the change listeners {level, 1}.
  void NotifyChanged();
  // Stores the flag and tells the active listeners.
  void SetActive(bool active);

  void AddActiveListener(void* userData, zFnLevelActiveListener callback);
  bool RemoveActiveListener(void* userData, zFnLevelActiveListener callback);

  zCGoGraph* m_pGoGraph = nullptr;  // owned; null only after a failed or unfinished load
  zCTArray<zISerializable*> m_vpExtraObjects;  // owned
  zCTArray<zSLevelChangeListener> m_vChangeListeners;
  zCTArray<zSLevelActiveListener> m_vActiveListeners;
  zIGame* m_pGame = nullptr;
  zCGameScene* m_pScene = nullptr;
  // The prefab-instance object that embeds the level; its objects start hidden while it is.
  zCGameObject* m_pOwnerGo = nullptr;
  bool m_bInScene = false;
  bool m_bActive = false;
  zCGoArray m_vpGos;  // owned, in level order

 private:
  void Notify(zUInt8 kind);
  // Destroys the objects and the extra objects; tells nobody.
  void DestroyObjects();
  bool Load(zISerializer& serializer);
  bool Save(zISerializer& serializer);
};
