#pragma once
// Game scenes: a scene holds the game objects of the levels attached to it and drives their life
// (registration, start, the per-frame update, stop and reset). It keeps its time, the objects that
// asked for a per-frame update, a queue of deferred calls, its own frame-updater list with the call
// scheduler in it, named extra objects and the scene contexts, the services told of every start,
// stop and frame.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zInfoFeed.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zTriBool.h"
#include "engine/game/zGameCallScheduler.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/scene3d/zSceneGraph.h"

class zCGameObject;
class zIGameScene;
class zIDebugDrawer;
class zCValidationReport;
class zIPhysicWorld;
class zCMultiStateStoreGo;
class zCMonoStateStoreLink;

// The scene's lists of registered state stores; the stores link themselves.
class zCMultiStateStoreList : public zCTIntrusiveList<zCMultiStateStoreGo> {};
class zCMonoStateStoreList : public zCTIntrusiveList<zCMonoStateStoreLink> {};

// A call queued for the end of the objects' updates: a member function of the target with an
// argument record. The member function is reached through a thunk made per function, so the record
// stays three plain pointers.
struct zCDeferredCall {
  using zFnThunk = void (*)(void* target, void* argument);

  template <class T, void (T::*Method)(void*)>
  static zCDeferredCall Make(T* target, void* argument) {
    return {[](void* t, void* a) { (static_cast<T*>(t)->*Method)(a); }, target, argument};
  }
  void Call() const { m_pfnThunk(m_pTarget, m_pArgument); }
  // Calls compare by their target, so that dropping "the calls of an object" is one RemoveValue.
  bool operator==(const zCDeferredCall& other) const { return m_pTarget == other.m_pTarget; }

  zFnThunk m_pfnThunk = nullptr;
  void* m_pTarget = nullptr;
  void* m_pArgument = nullptr;
};

// A service plugged into a scene, told of the scene's start, stop and frames.
class zIGameSceneContext {
  // A root class the registry never constructs or copies.
  Z_REFLECT_OBJECT(zIGameSceneContext, zCNullClass, 0x3641989, abstract)

 public:
  zIGameSceneContext() = default;
  zIGameSceneContext(const zIGameSceneContext&) = delete;
  zIGameSceneContext& operator=(const zIGameSceneContext&) = delete;
  virtual ~zIGameSceneContext() = default;

  virtual void OnAddedToScene(zIGameScene* scene) { m_pScene = scene; }
  virtual void OnRemovedFromScene(zIGameScene* scene) { m_pScene = nullptr; }
  // Before the scene's objects are reset and started, respectively after they were started.
  virtual void OnSceneStart() {}
  virtual void OnSceneStarted() {}
  // Each frame before the objects' updates, respectively after the scene's updater list ran.
  virtual void PreUpdate(const zSTimePair* time) {}
  virtual void PostUpdate(const zSTimePair* time) {}
  // Before the objects are stopped, respectively after they were reset.
  virtual void OnSceneStop() {}
  virtual void OnSceneStopped() {}
  virtual void DebugDraw(zIDebugDrawer* drawer) {}

  zIGameScene* GetScene() const { return m_pScene; }

 private:
  friend class zCTIntrusiveList<zIGameSceneContext>;

  zIGameSceneContext* m_pNext = nullptr;
  zIGameSceneContext* m_pPrev = nullptr;
  zCTIntrusiveList<zIGameSceneContext>* m_pOwner = nullptr;
  zIGameScene* m_pScene = nullptr;
};

// The contexts of a scene, linked through their own links; the list does not own them.
class zCGameSceneContexts : public zCTIntrusiveList<zIGameSceneContext> {};

// What every scene keeps: its contexts (the one added last first), the physic world a physics
// context set, the deferred calls and the frame-updater list.
class zIGameScene {
  Z_REFLECT_OBJECT(zIGameScene, zCNullClass, 0x146fd51, concrete)

 public:
  // Label "Game scene".
  static void StaticConstructor(zCMetaClass* meta);

  zIGameScene() = default;
  zIGameScene(const zIGameScene&) = delete;
  zIGameScene& operator=(const zIGameScene&) = delete;
  // Contexts still attached are let go of without being told: the scene does not own them.
  virtual ~zIGameScene();

  virtual void AddContext(zIGameSceneContext* context);
  virtual void RemoveContext(zIGameSceneContext* context);

  // Calls the function with every context, the one added last first.
  template <class F>
  void ForEachContext(F&& f) {
    for (zIGameSceneContext* c = m_oContexts.Begin(); !zCTIntrusiveList<zIGameSceneContext>::AtEnd(c);) {
      zIGameSceneContext* next = zCTIntrusiveList<zIGameSceneContext>::Next(c);
      f(c);
      c = next;
    }
  }

  zCGameSceneContexts m_oContexts;
  zIPhysicWorld* m_pPhysicWorld = nullptr;
  zCTNodeList<zCDeferredCall> m_oDeferredCalls;
  zCFrameUpdaters m_oUpdaters;
};

class zCGameScene : public zIGameScene {
  Z_REFLECT_OBJECT(zCGameScene, zIGameScene, 0x1563f91, concrete)

 public:
  // Label "Game scene", the flag of classes that offer script methods, the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  static constexpr zInt32 kSchedulerPriority = -1000;
  // A flush that has run this many calls leaves the rest for the next frame: a call that queues
  // itself every time would otherwise never let the frame end.
  static constexpr zUInt32 kMaxDeferredCallsPerFlush = 100000;

  // Links the scene graph and the scheduler into the scene's updater list.
  zCGameScene();
  // Unlinks both. The level manager's records detach and destroy their levels with their objects;
  // levels attached from elsewhere keep theirs.
  ~zCGameScene() override;

  virtual void Validate(zInt32 mode, zCValidationReport* report);
  virtual void Start();
  virtual void Stop();
  virtual void SetPaused(bool paused) { m_bPaused = paused; }
  // Every object of the attached levels, in the order they joined.
  virtual const zCGoArray& GetObjects() { return m_vpObjects; }
  virtual zCGameObject* FindGoByName(const zCString& name) const { return FindGo(name); }
  // Only its dt is used: the scene keeps its own running time.
  virtual void Update(const zSTimePair* time);

  // The first object to join with exactly that name; the empty name finds the first unnamed one.
  zCGameObject* FindGo(const zCStringView& name) const;
  // The attached level of the scene's record with the short id; null when none has it.
  zCGameLevel* FindLevel(const zCStringView& shortId) const;
  // The objects of that level; the shared empty array when no record has the short id.
  const zCGoArray& FindLevelObjects(const zCStringView& shortId) const;
  // Scoped names as the scene answers them: "scene" is the scene, another word the level with that
  // short id; the empty array and null when the word names nothing.
  const zCGoArray& GetScopeObjects(const zCString& scope);
  zCGameObject* FindObjectInScope(const zCString& name, const zCString& scope) const;
  // Visits the short id of every level record that has one, newest record first.
  void EnumerateScopes(zIScopeVisitor& visitor) const;

  // The first context, in the list's order, whose class is exactly the given one: a context of a
  // class derived from it does not match. Null when none is.
  zIGameSceneContext* FindContext(const zCMetaClass* meta);

  zCTypedPtr FindExtraObject(zSz name) const;
  // Script forms of the two finders; a null text is the empty name.
  zCTypedPtr Sc_FindObject(zSz name) { return FindExtraObject(name); }
  zCGameObject* Sc_FindGo(zSz name);
  void AddExtraObject(const zCString& name, const zCTypedPtr& object);
  void RemoveExtraObject(void* object);

  // Attaches a level: its objects join, take the game and register (prefab instances first); with
  // the flag every object of the scene is post-registered; a playing scene starts them.
  void AddLevel(zCGameLevel* level, bool postRegister);
  // Detaches a level: a playing scene stops its objects (without resetting them); they unregister
  // and leave.
  void RemoveLevel(zCGameLevel* level);
  // RemoveLevel, then the level destroys its objects.
  void UnloadLevel(zCGameLevel* level);
  // One object joining, respectively leaving, a level of the scene.
  void AddObject(zCGameObject* object);
  void DetachObject(zCGameObject* object);
  void StartObjects(const zCGoArray& objects);
  void StopObjects(const zCGoArray& objects);
  void PostRegisterAll();
  void RemoveObject(zCGameObject* object);
  void FlushDeferredCalls();

  // Runs the scene's updaters with its time pair.
  void RunUpdaters(const zSTimePair* pTime) { m_oUpdaters.Run(pTime); }
  bool IsPlaying() const { return m_bPlaying; }
  bool IsPaused() const { return m_bPaused; }

  // The scene's section of the crash report, listed while the scene lives; titled by the name the
  // zCGameScene meta class holds, also for scenes derived from it.
  class zCReportFeed : public zIInfoFeed {
   public:
    explicit zCReportFeed(zCGameScene& scene) : m_rScene(scene) {}
    zCString GetName() const override;
    void WriteInfo(zIInfoFeedWriter& writer) override;

   private:
    zCGameScene& m_rScene;
  };

  zCReportFeed m_oReportFeed{*this};
  zCTArray<zCString> m_vsExtraObjectNames;
  zCTArray<zCTypedPtr> m_vExtraObjects;
  zCSceneGraph m_oSceneGraph;
  zIGame* m_pGame = nullptr;
  // The registered state stores, the one registered last first; the scene does not own them.
  zCMultiStateStoreList m_lMultiStores;
  zCMonoStateStoreList m_lMonoStores;
  zCGameLevelManager m_oLevelManager{this};
  // Null while no master-level request is pending.
  zCResourceRef m_oMasterRequest;
  zCGameCallScheduler m_oCallScheduler;
  zCGoArray m_vpObjects;
  zCGoArray m_vpUpdateObjects;
  bool m_bPlaying = false;
  bool m_bPaused = false;
  zSTimePair m_oTime{0.0f, 0.0f};
  zFloat m_fTimeFactor = 1.0f;
  // The factor of the scene's object context; the run camera sets it each time it applies its view.
  zFloat m_fObjectContextFactor = 1.0f;

 protected:
  // The pending master-level request, handled by the level manager before the request is dropped.
  virtual void HandleMasterRequest() { m_oLevelManager.HandleMasterRequest(m_oMasterRequest); }

 private:
  void RemoveFromUpdateList(zCGameObject* object);
};
