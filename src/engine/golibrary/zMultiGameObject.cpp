/*
 * Places a copy of a prefab level into the running scene and moves, hides, measures, saves and
 * restores its objects as one. Registering binds the level reference, listens for its reload
 * events and reads the objects into an instance level owned by the prefab; unregistering undoes
 * this in reverse. The objects' transforms as read are kept in an array parallel to the object
 * list, and each placement is computed from them and the prefab's own position and rotation. Saved
 * state pairs each object's state with its name, which is how it finds its object again.
 */
#include "engine/golibrary/zMultiGameObject.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zLevelStream.h"

namespace {

// Files up to 1.2 name the prefab level by a bare name in this archive.
constexpr zSz kLegacyPrefabArchive = "cavern_prefab";

// A level name comes from level data: one that climbs out of its folder ("..") or names another
// folder ('/', '\') is refused before it reaches the archives.
bool IsPlainLevelName(const zCString& name) {
  // The dot test needs two in a row, so "cave.v2" passes and "cave..v2" is refused. An empty name
  // passes too, so a caller that needs a name checks the length itself.
  const zCStringView text = name;
  for (zUInt i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '/' || c == '\\') return false;
    if (c == '.' && i + 1 < text.GetLength() && text[i + 1] == '.') return false;
  }
  return true;
}

// A stored reference may hold folders inside its archive, but no step out of it and no archive
// name with folders.
bool IsLevelReferenceInside(const zCResourceRef& ref) {
  if (!IsPlainLevelName(ref.m_sArchive)) return false;
  const zCStringView stream = ref.m_sStream;
  // Written as i + 1 < length because the length may be 0 and length - 1 would wrap in unsigned
  // arithmetic. "caves/a.level.zt" passes, "caves/../a" is refused here and "/a" by the test on
  // the first character below.
  for (zUInt i = 0; i + 1 < stream.GetLength(); ++i)
    if (stream[i] == '.' && stream[i + 1] == '.') return false;
  return stream.GetLength() == 0 || (stream[0] != '/' && stream[0] != '\\');
}

bool IsIdentity(const zCQuaternion& q) { return q == zCQuaternion::Identity; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// State

void zCMultiGameObjectState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Prefab state"_zl);
  meta->SetVersion(1, 0);
}

// Written by hand: the names are read aside and must be as many as the states.
bool zCMultiGameObjectState::Serialize(zISerializer& serializer) {
  // States come before names in the stream; loading below reads them in the same order.
  if (serializer.IsSaving()) return zSerializeOwnedItems(serializer, m_vpStates, this) && zSerialize(serializer, m_vNames);
  // The names are read aside: a load cut short in them keeps the names the states were saved with.
  zCTArray<zCString> names;
  // One name per state: a count that differs is damage, whatever the vectors say of themselves.
  const bool states = zSerializeOwnedItems(serializer, m_vpStates, this);
  if (!states || !zSerialize(serializer, names) || names.GetCount() != m_vpStates.GetCount()) {
    serializer.NoteFailedMember(GetStaticClassId(), states ? "m_vNames" : "m_vpStates");
    zReportDamagedInput(serializer, "a prefab's saved state is damaged or cut short");
    return false;
  }
  m_vNames = static_cast<zCTArray<zCString>&&>(names);
  return true;
}

// Both arrays are emptied together, because an index into one is used as an index into the other.
void zCMultiGameObjectState::Clear() {
  zDestroyOwnedItems(m_vpStates);
  m_vNames.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Prefab

void zCMultiGameObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Prefab"_zl);
  meta->SetIcon("@ui\\icon_prefab_16.png"_zl);
  zSetClassCategory(meta, zGetLevelBuildingCategory());
  // The minor number selects the record layout in Serialize, where the saving path has the same 5
  // written out; the two must change together.
  meta->SetVersion(1, 5);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zCMetaMethod* find = zDescribeMetaMethod(Z_META_METHOD(meta, zCMultiGameObject, Sc_FindGo, 0x28935d3, "Name"),
                                           "Find a game-object which has given name.", nullptr,
                                           "An instance of zCGameObject.");
  zDescribeMetaParameter(find, 0, "If empty, no game-object can be found.");
}

zCMultiGameObject::zCMultiGameObject() { m_oInstanceLevel.m_pOwnerGo = this; }

zCMultiGameObject::~zCMultiGameObject() {
  // The listener was registered with a raw pointer to this prefab, so it has to be gone before the
  // object is.
  if (m_bListening && m_oLevelRef.Peek()) m_oLevelRef.Peek()->RemoveListener(&OnLevelEvent, this);
}

// Written by hand: the record's fields depend on the stored class version and are taken only whole.
bool zCMultiGameObject::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  // Saving counts as minor 5, so the version tests below pick the newest layout for writing.
  const zUInt32 stored = saving ? 5 : serializer.GetStoredClassVersion(kClassId).m_uMinor;
  const auto fail = [&serializer, saving] {
    if (!saving) zReportDamagedInput(serializer, "a prefab's data is damaged or cut short");
    return false;
  };
  // Records before minor 4 hold no game-object fields, so the base part keeps its present values.
  if (stored >= 4 && !zCGameObject::Serialize(serializer)) return fail();
  // Read aside and taken only when the whole record is read.
  zCResourceRef level(m_oLevelRef);
  zCVec3 position = m_v3Position;
  zCQuaternion rotation = m_qRotation;
  bool loadOnStart = m_bLoadOnStart;
  // Minor 1 and 2 store a bare name: "cave" becomes the stream "cave.level.zt" in the legacy
  // archive. A refused or empty name leaves the reference null and the load goes on.
  if (!saving && stored <= 2) {
    zCString name;
    if (!zSerialize(serializer, name, "sLevelName")) return fail();
    level.SetNull();
    if (IsPlainLevelName(name) && name.GetLength() != 0) {
      zCString stream(name);
      stream.Append(".level.zt"_zl);
      level.Set(zCStringView::FromSz(kLegacyPrefabArchive), stream);
    }
  }
  if (!zSerialize(serializer, position) || !zSerializeXyzw(serializer, rotation)) return fail();
  // Minor 1 has one more vector after the rotation; it is read only to move past it.
  if (!saving && stored == 1) {
    zCVec3 unused;
    if (!zSerialize(serializer, unused)) return fail();
  }
  if (stored >= 3 && !zSerialize(serializer, level, nullptr)) return fail();
  if (stored >= 5 && !zSerialize(serializer, loadOnStart, "m_bLoadOnStart")) return fail();
  if (saving) return true;
  // A reference that leads outside is dropped, not treated as damage: the load succeeds and the
  // prefab simply has no level.
  if (!IsLevelReferenceInside(level)) level.SetNull();
  if (level.IsNull())
    m_oLevelRef.SetNull();
  else
    m_oLevelRef.Set(level.m_sArchive, level.m_sStream);
  // Assigned directly, so nothing is moved here; LoadInstance places the objects from these
  // values.
  m_v3Position = position;
  m_qRotation = rotation;
  m_bLoadOnStart = loadOnStart;
  return true;
}

void zCMultiGameObject::GetDebugName(zCString& out) const {
  if (!m_oLevelRef.IsNull()) out.Append(m_oLevelRef.m_sStream);
}

void zCMultiGameObject::Register() {
  zCGameObject::Register();
  // With loading on start off, the reference stays unbound and no listener is added.
  if (m_oLevelRef.IsNull() || !m_bLoadOnStart) return;
  m_oLevelRef.Bind();
  if (zCGameStream* stream = m_oLevelRef.Peek()) {
    stream->AddListener(&OnLevelEvent, this);
    m_bListening = true;
  }
  LoadInstance();
}

void zCMultiGameObject::Unregister() {
  if (!m_oLevelRef.IsNull()) {
    // Runs while the reference is still bound, since UnloadInstance empties the instance only
    // then; the listener likewise goes before Release.
    UnloadInstance();
    if (m_bListening && m_oLevelRef.Peek()) m_oLevelRef.Peek()->RemoveListener(&OnLevelEvent, this);
    m_bListening = false;
    m_oLevelRef.Release();
  }
  zCGameObject::Unregister();
}

void zCMultiGameObject::OnLevelEvent(void* self, const zSResourceEvent& event) {
  auto* prefab = static_cast<zCMultiGameObject*>(self);
  // A running game keeps what it placed; only the editor follows the prefab level's edits.
  if (prefab->IsStarted()) return;
  if (event.m_uEvent == zRESOURCE_EVENT_BEFORE_RELOAD) {
    prefab->UnloadInstance();
  } else if (event.m_uEvent == zRESOURCE_EVENT_AFTER_RELOAD) {
    prefab->LoadInstance();
    // The reloaded objects join a scene that is already registered, so the post-register pass is
    // run again for them.
    if (prefab->m_pScene) prefab->m_pScene->PostRegisterAll();
  }
}

void zCMultiGameObject::LoadInstance() {
  const zCGameStream* stream = m_oLevelRef.Peek();
  if (stream && stream->IsLoaded() && zReadGameStreamLevel(*stream, nullptr, nullptr, &m_oInstanceLevel)) {
    // Recorded before PlaceInstance overwrites the objects' positions. Later moves start from
    // these values again, so repeated moves don't add up.
    m_aLocalTransforms.Clear();
    for (zCGameObject* object : m_oInstanceLevel.m_vpGos) {
      const zCQuaternion q = object->GetRotation();
      const zCVec3 p = object->GetPosition();
      m_aLocalTransforms.Append(zSLocalTransform{{q.m_fX, q.m_fY, q.m_fZ, q.m_fW}, {p.m_fX, p.m_fY, p.m_fZ}});
    }
    PlaceInstance(false);
  }
  m_oInstanceLevel.SetGame(m_pGame);
  if (m_pScene) m_pScene->AddLevel(&m_oInstanceLevel, false);
  // Only hiding is passed on; under a visible prefab the objects keep the visibility they were
  // read with.
  if (!IsVisible())
    for (zCGameObject* object : m_oInstanceLevel.m_vpGos) object->SetVisible(false);
  m_bLoaded = true;
}

void zCMultiGameObject::UnloadInstance() {
  if (m_oLevelRef.IsBound()) {
    // The level leaves the scene before its objects are cleared, so the scene isn't left holding
    // them.
    if (m_pScene && m_oInstanceLevel.m_bInScene) m_pScene->RemoveLevel(&m_oInstanceLevel);
    m_oInstanceLevel.m_bInScene = false;
    m_oInstanceLevel.Clear();
    m_aLocalTransforms.Clear();
  }
  m_bLoaded = false;
}

// Sets each object to the prefab's position plus its rotated local position: with the prefab at
// (10, 0, 0) and no rotation, a local (1, 2, 0) lands at (11, 2, 0). Objects excluded from the
// prefab are skipped but still use up their index, which keeps the two arrays in step.
void zCMultiGameObject::PlaceInstance(bool force) {
  const bool rotated = !IsIdentity(m_qRotation);
  if (!force && m_v3Position == zCVec3::Zero && !rotated) return;
  const bool setRotations = force || rotated;
  const zCGoArray& objects = m_oInstanceLevel.m_vpGos;
  for (zUInt32 i = 0; i < objects.GetCount() && i < m_aLocalTransforms.GetCount(); ++i) {
    zCGameObject* object = objects[i];
    if (!object || object->bExcludedFromPrefab) continue;
    const zSLocalTransform& local = m_aLocalTransforms[i];
    zCVec3 turned;
    zCQuaternion::Rotate(turned, zCVec3(local.m_afPosition[0], local.m_afPosition[1], local.m_afPosition[2]), m_qRotation);
    object->SetPosition(m_v3Position + turned);
    if (setRotations) {
      const zCQuaternion q(local.m_afRotation[0], local.m_afRotation[1], local.m_afRotation[2], local.m_afRotation[3]);
      // The prefab's rotation is the left factor, so the object's local rotation applies first.
      object->SetRotation(zCQuaternion::Product(m_qRotation, q));
    }
  }
}

void zCMultiGameObject::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  PlaceInstance(false);
}

void zCMultiGameObject::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  PlaceInstance(false);
}

void zCMultiGameObject::SetVisible(bool visible) {
  m_bVisible = visible;
  // Passes on what IsVisible() answers after the change, not the argument itself.
  for (zCGameObject* object : m_oInstanceLevel.m_vpGos) object->SetVisible(IsVisible());
}

void zCMultiGameObject::GetBounds(zSBounds& bounds) const {
  const zCGoArray& objects = m_oInstanceLevel.m_vpGos;
  const auto counts = [](const zCGameObject* object) { return object->bVisibleInEdition && !object->bExcludedFromPrefab; };
  bounds.m_m4Transform = zCMatrix4::Identity;
  bounds.m_oBox = zCBox3::Empty;
  // A lone object hands over its own box and transform, so its box stays oriented. Several are
  // merged into one box under the identity transform; with none that counts, the box stays empty.
  if (objects.GetCount() == 1) {
    if (counts(objects[0])) objects[0]->GetBounds(bounds);
    return;
  }
  for (const zCGameObject* object : objects) {
    if (!counts(object)) continue;
    zSBounds own;
    object->GetBounds(own);
    zCBox3::AddTransformed(own.m_oBox, own.m_m4Transform, bounds.m_oBox);
  }
}

zCMetaClass* zCMultiGameObject::GetStateMetaClass() const { return zCMultiGameObjectState::GetStaticMetaClass(); }

void zCMultiGameObject::SaveState(zISerializable* state) {
  auto* prefabState = static_cast<zCMultiGameObjectState*>(state);
  prefabState->Clear();
  for (zCGameObject* object : m_oInstanceLevel.m_vpGos) {
    zCMetaClass* stateClass = object->GetStateMetaClass();
    // The name is the only key ApplyState has, so an unnamed object is not saved.
    if (zIsVoidStateClass(stateClass) || object->m_sGoName.GetLength() == 0) continue;
    auto* own = static_cast<zIGoState*>(zNewInstance(*stateClass));
    if (!own) continue;
    // State and name are appended as a pair, after the null check, so equal indices belong
    // together.
    prefabState->m_vpStates.Append(own);
    prefabState->m_vNames.Append(object->m_sGoName);
    object->SaveState(own);
  }
}

void zCMultiGameObject::ApplyState(zISerializable* state) {
  const auto* prefabState = static_cast<const zCMultiGameObjectState*>(state);
  for (zCGameObject* object : m_oInstanceLevel.m_vpGos) {
    zCMetaClass* stateClass = object->GetStateMetaClass();
    if (zIsVoidStateClass(stateClass) || object->m_sGoName.GetLength() == 0) continue;
    zUInt index;
    // The index is checked because a failed load can leave the old names beside a different number
    // of states.
    if (!prefabState->m_vNames.Find(object->m_sGoName, &index) || index >= prefabState->m_vpStates.GetCount()) continue;
    zIGoState* own = prefabState->m_vpStates[index];
    // A state is applied only if its class is exactly the one the object asks for now; an object
    // whose type changed since the save is left alone.
    if (own && own->GetMetaClass() == stateClass) object->ApplyState(own);
  }
}
