/*
 * Carries game objects through joining, playing and leaving, and gives each frame a fixed order.
 * AddLevel and AddObject put objects into m_vpObjects; StartObjects copies those that want updates
 * into m_vpUpdateObjects, the list Update walks before it runs the queued calls, the updater list
 * and the contexts' last hook. Leaving ends in RemoveObject, which takes the object out of both
 * lists and the call queue. Lookups by name and scope read the same object list and the level
 * manager's records.
 */
#include "engine/game/zGameScene.h"

#include "common/core/zLog.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameObject.h"

#include <cstring>

namespace {

// The class id of the prefab instances, which register before the other objects of their level
// so that the objects of their embedded levels exist when the others look for them.
constexpr zUInt32 kPrefabInstanceClassId = 0x1658;

bool zSceneObjectIsPrefabInstance(const zCGameObject* object) {
  const zCMetaClass* meta = object->GetMetaClass();
  // The id has to match exactly; an object of a class derived from the prefab instance's registers
  // with the others.
  return meta && meta->GetId() == kPrefabInstanceClassId;
}

}  // namespace

void zIGameScene::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Game scene"_zl); }

zIGameScene::~zIGameScene() {
  while (!m_oContexts.IsEmpty()) zCGameSceneContexts::Unlink(m_oContexts.Begin());
}

void zIGameScene::AddContext(zIGameSceneContext* context) {
  // The context is told before it is linked, and RemoveContext unlinks before telling, so neither
  // hook runs with the context in the list.
  context->OnAddedToScene(this);
  m_oContexts.PushFrontNode(context);
}

void zIGameScene::RemoveContext(zIGameSceneContext* context) {
  zCGameSceneContexts::Unlink(context);
  context->OnRemovedFromScene(this);
}

void zCGameScene::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game scene"_zl);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameScene, Sc_FindObject, 0x1563fdb, "Name"),
                      "Find extra object which has given name");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameScene, Sc_FindGo, 0x25b6a68, "Name"),
                      "Find game object which has given name");
}

zCGameScene::zCGameScene() {
  zRegisterInfoFeed(&m_oReportFeed);
  m_oSceneGraph.m_pUpdateList = &m_oUpdaters;
  m_oUpdaters.Insert(&m_oSceneGraph);
  m_oCallScheduler.SetPriority(kSchedulerPriority);
  m_oUpdaters.Insert(&m_oCallScheduler);
}

zCGameScene::~zCGameScene() {
  // First, while the scene is whole: the levels' objects leave it as a detached level's would.
  m_oLevelManager.DestroyAll();
  m_oCallScheduler.Clear();
  // An updater that is in no list any more is left alone.
  if (m_oCallScheduler.GetList()) m_oUpdaters.Remove(&m_oCallScheduler);
  if (m_oSceneGraph.GetList()) m_oUpdaters.Remove(&m_oSceneGraph);
}

zCString zCGameScene::zCReportFeed::GetName() const { return zCGameScene::GetStaticMetaClass()->GetName(); }

void zCGameScene::zCReportFeed::WriteInfo(zIInfoFeedWriter& writer) {
  m_rScene.m_oLevelManager.WriteReport(writer);
}

void zCGameScene::Validate(zInt32 mode, zCValidationReport* report) {
  // The game's own scene check does nothing in this program.
  for (zUInt32 i = 0; i < m_vpObjects.GetCount(); ++i) m_vpObjects[i]->Validate(mode, report);
}

void zCGameScene::Start() {
  m_fTimeFactor = 1.0f;
  m_bPlaying = true;
  m_oTime = {0.0f, 0.0f};
  ForEachContext([](zIGameSceneContext* c) { c->OnSceneStart(); });
  // Every object is reset before the first one starts, so no Start meets a neighbour still in its
  // old state.
  for (zUInt32 i = 0; i < m_vpObjects.GetCount(); ++i) m_vpObjects[i]->Reset();
  StartObjects(m_vpObjects);
  ForEachContext([](zIGameSceneContext* c) { c->OnSceneStarted(); });
}

void zCGameScene::Stop() {
  // Goes through the virtual setter, so a derived scene hears of the end of the pause as well.
  // m_bPlaying stays true until the last hook has run.
  if (m_bPaused) SetPaused(false);
  m_oDeferredCalls.UnlinkAll();
  ForEachContext([](zIGameSceneContext* c) { c->OnSceneStop(); });
  m_vpUpdateObjects.Clear();
  for (zUInt32 i = 0; i < m_vpObjects.GetCount(); ++i) m_vpObjects[i]->Stop();
  // Cleared between the two passes: whatever the objects scheduled up to and during their Stop is
  // gone before they are reset.
  m_oCallScheduler.Clear();
  for (zUInt32 i = 0; i < m_vpObjects.GetCount(); ++i) m_vpObjects[i]->Reset();
  ForEachContext([](zIGameSceneContext* c) { c->OnSceneStopped(); });
  m_bPlaying = false;
}

zIGameSceneContext* zCGameScene::FindContext(const zCMetaClass* meta) {
  zIGameSceneContext* found = nullptr;
  ForEachContext([&](zIGameSceneContext* c) {
    // ForEachContext cannot be left early, so the test on found keeps the first match.
    if (!found && c->GetMetaClass() == meta) found = c;
  });
  return found;
}

void zCGameScene::Update(const zSTimePair* time) {
  // Handled ahead of the pause test, so a paused scene still answers a request, and before any
  // object is updated in this frame.
  if (!m_oMasterRequest.IsNull()) {
    HandleMasterRequest();
    m_oMasterRequest.SetNull();
  }
  if (m_bPaused) return;
  // A null time counts as a step of 0: the frame runs, but the scene's clock stands still.
  // Otherwise a dt of 0.02 takes it from 1.00 to 1.02.
  const zFloat dt = time ? time->m_fDt : 0.0f;
  m_oTime = {dt, m_oTime.m_fTime + dt};
  ForEachContext([this](zIGameSceneContext* c) { c->PreUpdate(&m_oTime); });
  // An update may detach objects: the count is read again at every step.
  for (zUInt32 i = 0; i < m_vpUpdateObjects.GetCount(); ++i) m_vpUpdateObjects[i]->Update(&m_oTime);
  // Runs after the last object's update and before the updater list, so the scene graph and the
  // scheduler see what the calls changed.
  FlushDeferredCalls();
  m_oUpdaters.Run(&m_oTime);
  ForEachContext([this](zIGameSceneContext* c) { c->PostUpdate(&m_oTime); });
}

void zCGameScene::FlushDeferredCalls() {
  zUInt32 count = 0;
  // The queue is looked at anew after each call, so a call queued by another call still runs in
  // this flush, up to the limit.
  while (!m_oDeferredCalls.IsEmpty()) {
    // Tested before the node is taken: after 100000 calls the next one stays at the front and is
    // the first to run in the next flush.
    if (count == kMaxDeferredCallsPerFlush) {
      zLog(zSLogLevel::Warn, "zCGameScene: deferred calls keep queueing; the rest waits for the next frame");
      return;
    }
    auto* node = m_oDeferredCalls.Begin();
    // A copy, because the node is released before the call is made.
    const zCDeferredCall call = *node->GetPayload();
    // Unlinked before the call, so that a call removing its target's calls cannot free it twice.
    m_oDeferredCalls.PopFront();
    m_oDeferredCalls.ReleaseNode(node);
    call.Call();
    ++count;
  }
}

zCGameObject* zCGameScene::FindGo(const zCStringView& name) const {
  for (zUInt32 i = 0; i < m_vpObjects.GetCount(); ++i) {
    if (m_vpObjects[i]->m_sGoName.Equals(name)) return m_vpObjects[i];
  }
  return nullptr;
}

zCGameObject* zCGameScene::Sc_FindGo(zSz name) { return FindGo(zCStringView::FromSz(name ? name : "")); }

zCGameLevel* zCGameScene::FindLevel(const zCStringView& shortId) const {
  zCStreamedLevel* record = m_oLevelManager.FindRecordByShortId(shortId);
  // A record's level detached by hand is not the scene's until it is attached again.
  return record && record->m_oLevel.m_bInScene ? &record->m_oLevel : nullptr;
}

const zCGoArray& zCGameScene::FindLevelObjects(const zCStringView& shortId) const {
  const zCGameLevel* level = FindLevel(shortId);
  return level ? level->m_vpGos : zEmptyGoArray();
}

const zCGoArray& zCGameScene::GetScopeObjects(const zCString& scope) {
  // The word is tested before the short ids, so it means the scene even if a level carries it as
  // its id.
  return scope.Equals("scene"_zl) ? GetObjects() : FindLevelObjects(scope);
}

zCGameObject* zCGameScene::FindObjectInScope(const zCString& name, const zCString& scope) const {
  if (scope.Equals("scene"_zl)) return FindGo(name);
  const zCGameLevel* level = FindLevel(scope);
  return level ? level->FindGo(name) : nullptr;
}

void zCGameScene::EnumerateScopes(zIScopeVisitor& visitor) const {
  for (const zCStreamedLevel* r = m_oLevelManager.GetFirst(); r; r = r->GetNext()) {
    // Records are visited whether or not their level is attached, so FindLevel may return null for
    // an id given out here.
    if (r->GetShortId().IsNotEmpty()) visitor.Visit(r->GetShortId());
  }
}

zCTypedPtr zCGameScene::FindExtraObject(zSz name) const {
  const zSz text = name ? name : "";
  for (zUInt32 i = 0; i < m_vsExtraObjectNames.GetCount(); ++i) {
    if (std::strcmp(m_vsExtraObjectNames[i].GetText(), text) == 0) return m_vExtraObjects[i];
  }
  return zCTypedPtr();
}

void zCGameScene::AddExtraObject(const zCString& name, const zCTypedPtr& object) {
  // The two arrays run in parallel: a name and its object share an index. Names may repeat, and
  // FindExtraObject then returns the entry added first.
  m_vsExtraObjectNames.Append(name);
  m_vExtraObjects.Append(object);
}

void zCGameScene::RemoveExtraObject(void* object) {
  for (zUInt32 i = 0; i < m_vExtraObjects.GetCount(); ++i) {
    // Matched by address, and only the first entry goes; an object added under two names stays
    // reachable by the second.
    if (m_vExtraObjects[i].m_pInstance == object) {
      m_vExtraObjects.RemoveAt(i);
      m_vsExtraObjectNames.RemoveAt(i);
      return;
    }
  }
}

void zCGameScene::AddLevel(zCGameLevel* level, bool postRegister) {
  if (!level) return;
  level->m_pScene = this;
  const zCGoArray& objects = level->m_vpGos;
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) {
    objects[i]->m_pScene = this;
    // All objects are listed with their scene set before any registers, so a Register that looks
    // up another object of the level by name finds it.
    m_vpObjects.Append(objects[i]);
  }
  level->SetGame(m_pGame);
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) {
    if (zSceneObjectIsPrefabInstance(objects[i])) objects[i]->Register();
  }
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) {
    if (!zSceneObjectIsPrefabInstance(objects[i])) objects[i]->Register();
  }
  // Set after the Register calls: until then FindLevel does not return this level.
  level->m_bInScene = true;
  // This passes over the whole scene, so objects of levels attached earlier get PostRegister
  // again.
  if (postRegister) PostRegisterAll();
  if (m_bPlaying) StartObjects(objects);
  m_oSceneGraph.m_oRoot.UpdateTransforms(false);
}

void zCGameScene::RemoveLevel(zCGameLevel* level) {
  if (!level) return;
  const zCGoArray& objects = level->m_vpGos;
  if (m_bPlaying) StopObjects(objects);
  // All objects unregister while the whole level is still listed and each still knows its scene;
  // only then do they leave.
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) objects[i]->Unregister();
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) RemoveObject(objects[i]);
  level->m_bInScene = false;
  level->m_pScene = nullptr;
  m_oSceneGraph.m_oRoot.UpdateTransforms(false);
}

void zCGameScene::UnloadLevel(zCGameLevel* level) {
  if (!level) return;
  RemoveLevel(level);
  // Comes after the removal, when the scene's lists no longer point to the objects destroyed here.
  level->Clear();
}

void zCGameScene::AddObject(zCGameObject* object) {
  object->m_pScene = this;
  m_vpObjects.Append(object);
  if (object->m_pLevel && object->m_pLevel->m_bInScene) object->Register();
  if (m_bPlaying) object->Start();
}

void zCGameScene::DetachObject(zCGameObject* object) {
  if (m_bPlaying) {
    object->Stop();
    object->Reset();
  }
  // The same test as in AddObject: registration follows whether the object's level is in the
  // scene.
  if (object->m_pLevel && object->m_pLevel->m_bInScene) object->Unregister();
  RemoveObject(object);
}

void zCGameScene::StartObjects(const zCGoArray& objects) {
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) objects[i]->Start();
  // A second pass, so NeedsUpdate is asked once all the objects have started and may depend on
  // what Start did.
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) {
    if (objects[i]->NeedsUpdate()) m_vpUpdateObjects.Append(objects[i]);
  }
}

void zCGameScene::StopObjects(const zCGoArray& objects) {
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) RemoveFromUpdateList(objects[i]);
  for (zUInt32 i = 0; i < objects.GetCount(); ++i) objects[i]->Stop();
}

void zCGameScene::PostRegisterAll() {
  for (zUInt32 i = 0; i < m_vpObjects.GetCount(); ++i) m_vpObjects[i]->PostRegister();
}

void zCGameScene::RemoveObject(zCGameObject* object) {
  zCDeferredCall key;
  // Only the target is filled in because calls compare by it alone: two queued calls of one object
  // both match, whatever their functions and arguments.
  key.m_pTarget = object;
  m_oDeferredCalls.RemoveValue(key);
  // Whatever its state: DetachObject stops the object before it gets here, and a stopped object
  // left in the list would still be updated.
  RemoveFromUpdateList(object);
  zUInt index = 0;
  if (m_vpObjects.Find(object, &index)) m_vpObjects.RemoveAt(index);
  object->m_pScene = nullptr;
}

void zCGameScene::RemoveFromUpdateList(zCGameObject* object) {
  zUInt index = 0;
  // Not finding the object is normal: it may never have asked for updates, or StopObjects took it
  // out before RemoveObject came here.
  if (m_vpUpdateObjects.Find(object, &index)) m_vpUpdateObjects.RemoveAt(index);
}
