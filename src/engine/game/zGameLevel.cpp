#include "engine/game/zGameLevel.h"

#include "common/core/zHeap.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoGraph.h"

#include <new>
#include <string>

namespace {

constexpr zUInt32 kBlocClassId = 0x1701;

zCGoGraph* NewLevelGraph() { return new (zAlloc(sizeof(zCGoGraph))) zCGoGraph(); }

bool LevelDeeper(zISerializer& serializer, auto operation) {
  serializer.AddIndent(1);
  const bool ok = operation();
  serializer.AddIndent(-1);
  return ok;
}

template <class T>
void DestroyLevelItems(zCTArray<T*>& items) {
  // Destroying one may not touch the array; take the items out first.
  zCTArray<T*> taken(static_cast<zCTArray<T*>&&>(items));
  for (T* item : taken) {
    if (item) zDeleteInstance(*item->GetMetaClass(), item);
  }
}

// The walk that unlinks a failed load's objects leaves nulls behind; a level holds none.
template <class T>
void DropNullItems(zCTArray<T*>& items) {
  zUInt count = 0;
  for (T* item : items) {
    if (item) items[count++] = item;
  }
  items.Truncate(count);
}

// The bloc vector of versions 1.1 and 1.2: embedded physics blocs, each read as a nested object and
// dropped. The bloc class belongs to the physics code; without it only an empty vector loads.
bool ReadDroppedBlocs(zISerializer& serializer) {
  return LevelDeeper(serializer, [&] {
    zUInt32 count = 0;
    bool oldLayout = false;
    if (!zReadVectorLength(serializer, count, oldLayout)) return false;
    if (count > serializer.GetRemainingInput()) return false;
    const zCMetaClass* bloc = count > 0 ? zCMetaClassLister::Get().FindById(kBlocClassId) : nullptr;
    for (zUInt32 i = 0; i < count; ++i) {
      if (!bloc) return false;
      auto* item = static_cast<zISerializable*>(zNewInstance(*bloc));
      if (!item) return false;
      const bool ok = LevelDeeper(serializer, [&] { return serializer.Object(item, ""); });
      // The loader must not call it after the load.
      serializer.ForgetObject(item);
      zDeleteInstance(*bloc, item);
      if (!ok) return false;
    }
    if (oldLayout) zReadVectorOldLayoutEnd(serializer);
    return true;
  });
}

// The graph is the level's own: a load claims it.
bool SerializeLevelGraph(zISerializer& serializer, zCGoGraph*& graph) {
  return zSerializeLinkMember(serializer, graph, "m_pGoGraph") && zClaimLinkedObject(serializer, graph);
}

bool IsBlankOrDigit(char c) { return c == ' ' || c == '\t' || (c >= '0' && c <= '9'); }

}  // namespace

void zCGameLevel::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game level"_zl);
  meta->SetIcon("@ui\\icon_level_16.png"_zl);
  meta->SetVersion(1, 6);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGameLevel, Sc_FindGo, 0x171124, "Name"),
                      "Find game object which has given name. No game object can be found with empty name.",
                      "Find game object by name");
}

zCGameLevel::zCGameLevel() : m_pGoGraph(NewLevelGraph()) {}

zCGameLevel::zCGameLevel(const zCGameLevel& source) : zCGameLevel() {
  if (zCopyGraphThroughBinary(this, const_cast<zCGameLevel*>(&source))) return;
  // Half a copy would hold some of the objects and maybe no graph: none at all is plainer.
  DestroyObjects();
  if (!m_pGoGraph) m_pGoGraph = NewLevelGraph();
  m_pGoGraph->Clear();
}

zCGameLevel::~zCGameLevel() {
  m_vChangeListeners.Clear();
  DestroyObjects();
  zDeleteHeapObject(m_pGoGraph);
  m_pGoGraph = nullptr;
  m_pGame = nullptr;
}

void zCGameLevel::DestroyObjects() {
  DestroyLevelItems(m_vpGos);
  DestroyLevelItems(m_vpExtraObjects);
}

void zCGameLevel::Clear() {
  DestroyObjects();
  if (m_pGoGraph) m_pGoGraph->Clear();
  Notify(zLEVEL_CHANGE_EDITED);
}

// ---------------------------------------------------------------------------------------------------
// Serialize

// Not a member list: the objects are owned links around the level graph, and each stored version
// holds a different set of blocks.
bool zCGameLevel::Serialize(zISerializer& serializer) { return serializer.IsSaving() ? Save(serializer) : Load(serializer); }

bool zCGameLevel::Save(zISerializer& serializer) {
  const bool ok = zSerializeOwnedLinks(serializer, m_vpGos, this) && SerializeLevelGraph(serializer, m_pGoGraph) &&
                  zSerializeOwnedLinks(serializer, m_vpExtraObjects, this);
  DropNullItems(m_vpGos);
  DropNullItems(m_vpExtraObjects);
  return ok;
}

bool zCGameLevel::Load(zISerializer& serializer) {
  const zUInt32 stored = serializer.GetStoredClassVersion(kClassId).m_uMinor;
  // Read aside: a load that fails leaves the level whole and lets go of what it read; one that
  // works replaces what the level held.
  zCGoArray gos;
  zCGoGraph* graph = nullptr;
  zCTArray<zISerializable*> extras;
  // The part that failed is named in the load's line.
  const auto fail = [&](zSz member) {
    serializer.NoteFailedMember(kClassId, member);
    return false;
  };
  const auto read = [&] {
    if (!zSerializeOwnedLinks(serializer, gos, this)) return fail("m_vpGos");
    if (stored >= 2 && !SerializeLevelGraph(serializer, graph)) return fail("m_pGoGraph");
    if ((stored == 1 || stored == 2) && !ReadDroppedBlocs(serializer)) return fail("aoBlocs");
    if (stored >= 4 && !zSerializeOwnedLinks(serializer, extras, this)) return fail("m_vpExtraObjects");
    if (stored == 5) {
      // Paths that the level once kept; nothing reads them now.
      zCTArray<zCResourceRef> paths;
      if (!zSerialize(serializer, paths)) return fail("aPaths");
    }
    return true;
  };
  if (!read()) {
    zLetGoOfClaimedRead(serializer, gos);
    zLetGoOfClaimedRead(serializer, extras);
    if (graph && !serializer.DestroysWithTable(graph)) zDeleteInstance(*graph->GetMetaClass(), graph);
    return false;
  }
  DestroyObjects();
  zDeleteHeapObject(m_pGoGraph);
  m_vpGos = static_cast<zCGoArray&&>(gos);
  m_pGoGraph = graph;
  m_vpExtraObjects = static_cast<zCTArray<zISerializable*>&&>(extras);
  return true;
}

void zCGameLevel::OnLoaded(zISerializer* serializer) {
  // Files from before the graph, and files that stored none, give the level an empty one. It is
  // made only now: the loader's look for table objects that nothing reaches must not meet it.
  if (!m_pGoGraph) m_pGoGraph = NewLevelGraph();
  for (zCGameObject* object : m_vpGos) {
    if (object) object->m_pLevel = this;
  }
  Notify(zLEVEL_CHANGE_LOADED);
}

// ---------------------------------------------------------------------------------------------------
// Objects

zCGameObject* zCGameLevel::FindGo(const zCStringView& name) const {
  if (name.IsEmpty()) return nullptr;
  for (zCGameObject* object : m_vpGos) {
    if (object && object->m_sGoName.Equals(name)) return object;
  }
  return nullptr;
}

zCGameObject* zCGameLevel::Sc_FindGo(zSz name) { return FindGo(zCStringView::FromSz(name ? name : "")); }

zCGameObject* zCGameLevel::FindGoByClassId(zUInt32 classId) const {
  for (zCGameObject* object : m_vpGos) {
    if (object && object->GetClassId() == classId) return object;
  }
  return nullptr;
}

zISerializable* zCGameLevel::FindExtraObject(const zCMetaClass* meta) const {
  for (zISerializable* object : m_vpExtraObjects) {
    if (object && meta && object->GetMetaClass()->IsKindOf(meta)) return object;
  }
  return nullptr;
}

void zCGameLevel::RenameGo(zCGameObject* object, const zCString& name) {
  if (!object || object->m_sGoName.Equals(name)) return;
  if (!FindGo(name)) {
    object->m_sGoName = name;
    Notify(zLEVEL_CHANGE_EDITED);
    return;
  }
  std::string stem(name.GetText(), name.GetLength());
  char last = 0;
  while (!stem.empty()) {
    last = stem.back();
    if (!IsBlankOrDigit(last)) break;
    stem.pop_back();
  }
  // "Crate 12" becomes "Crate_1", "Pipe_" "Pipe_1", and a name of digits alone "1".
  if (last != '_' && !(last >= '0' && last <= '9')) stem += '_';
  for (zUInt32 counter = 1;; ++counter) {
    const std::string candidate = stem + std::to_string(counter);
    const zCStringView view(candidate.data(), zUInt32(candidate.size()));
    if (!FindGo(view)) {
      object->m_sGoName = view;
      break;
    }
  }
  Notify(zLEVEL_CHANGE_EDITED);
}

void zCGameLevel::RemoveGosExcludedFromPrefab() {
  for (zUInt i = 0; i < m_vpGos.GetCount();) {
    zCGameObject* object = m_vpGos[i];
    if (!object || !object->bExcludedFromPrefab) {
      ++i;
      continue;
    }
    if (m_bInScene) {
      if (object->IsStarted()) {
        object->Stop();
        object->Reset();
      }
      if (object->IsRegistered()) object->Unregister();
    }
    object->m_pLevel = nullptr;
    object->m_pGame = nullptr;
    m_vpGos.RemoveAt(i);
    Notify(zLEVEL_CHANGE_EDITED);
    zDeleteInstance(*object->GetMetaClass(), object);
  }
}

void zCGameLevel::SetGame(zIGame* game) {
  m_pGame = game;
  for (zCGameObject* object : m_vpGos) {
    if (object) object->m_pGame = game;
  }
}

// ---------------------------------------------------------------------------------------------------
// Listeners

void zCGameLevel::Notify(zUInt8 kind) {
  if (m_vChangeListeners.IsEmpty()) return;
  const zSGameLevelChange change{this, kind};
  // A listener may add or remove listeners while it is told.
  const zCTArray<zSLevelChangeListener> listeners(m_vChangeListeners);
  for (const zSLevelChangeListener& listener : listeners) listener.m_pfnCallback(listener.m_pUserData, &change);
}

void zCGameLevel::NotifyChanged() { Notify(zLEVEL_CHANGE_EDITED); }

void zCGameLevel::SetActive(bool active) {
  m_bActive = active;
  const zCTArray<zSLevelActiveListener> listeners(m_vActiveListeners);
  for (const zSLevelActiveListener& listener : listeners) listener.m_pfnCallback(listener.m_pUserData, active);
}

namespace {

template <class TListener, class TCallback>
bool RemoveLevelListener(zCTArray<TListener>& listeners, void* userData, TCallback callback) {
  for (zUInt i = 0; i < listeners.GetCount(); ++i) {
    if (listeners[i].m_pUserData == userData && listeners[i].m_pfnCallback == callback) {
      listeners.RemoveAt(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void zCGameLevel::AddActiveListener(void* userData, zFnLevelActiveListener callback) {
  m_vActiveListeners.Append({userData, callback});
}

bool zCGameLevel::RemoveActiveListener(void* userData, zFnLevelActiveListener callback) {
  return RemoveLevelListener(m_vActiveListeners, userData, callback);
}
