#include "engine/scene3d/zEventTrack.h"

#include "common/core/zPropertyEditor.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"

#include <new>
#include <unordered_set>

namespace {

// The key's class destroys it (its most derived destructor runs) and frees its memory.
void DestroyKey(zIEventTrackKey* key) {
  if (!key) return;
  key->OnDestroy();
  zDeleteInstance(*key->GetMetaClass(), key);
}

zIEventTrackKey* CopyKey(const zIEventTrackKey& key) {
  const zCMetaClass* meta = key.GetMetaClass();
  void* memory = meta->Alloc();
  void* copy = meta->CopyConstruct(memory, &key);
  if (!copy) {
    meta->Free(memory);
    return nullptr;
  }
  return static_cast<zIEventTrackKey*>(copy);
}

void AppendDebugName(zCString& out, zFloat time, const zCString& label) {
  out.Format("%gs : %s", double(time), label.GetText());
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Keys

Z_MEMBER_LIST(zIEventTrackKey,
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fTime, 0, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zIEventTrackKey)

void zIEventTrackKey::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Event track key"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zIEventTrackKey::GetDebugName(zCString& out) const {
  AppendDebugName(out, m_fTime, GetMetaClass()->GetDisplayName());
}

Z_MEMBER_LIST(zCEventTrackKeyString,
  Z_FIELD(m_sEventName, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCEventTrackKeyString)

void zCEventTrackKeyString::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("String key"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCEventTrackKeyString::GetDebugName(zCString& out) const { AppendDebugName(out, m_fTime, m_sEventName); }

// ---------------------------------------------------------------------------------------------------
// Tracks

// The editor's view only: the saved form is the hand-written Serialize below. A write to "Keys" gives
// the track copies of its own of the keys written.
Z_MEMBER_LIST(zCEventTrack,
  Z_SHOWN_OWNED(m_vpKeys, 0, "Keys", nullptr),
  zShownAs(nullptr, "@ui\\Button-Add-icon.png", nullptr, Z_PROPERTY(Ui_GetKeyBaseClassId, Ui_CreateKey, 0, "Add new")))

void zCEventTrack::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Event track"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCEventTrack::zCEventTrack(const zCEventTrack& other) : zISerializable(other) { CopyKeysFrom(other); }

zCEventTrack& zCEventTrack::operator=(const zCEventTrack& other) {
  if (this != &other) {
    ClearKeys();
    CopyKeysFrom(other);
  }
  return *this;
}

zCEventTrack::~zCEventTrack() { ClearKeys(); }

void zCEventTrack::CopyKeysFrom(const zCEventTrack& other) {
  for (const zIEventTrackKey* key : other.m_vpKeys) {
    if (zIEventTrackKey* copy = key ? CopyKey(*key) : nullptr) m_vpKeys.Append(copy);
  }
}

void zCEventTrack::ClearKeys() {
  for (zIEventTrackKey* key : m_vpKeys) DestroyKey(key);
  m_vpKeys.Clear();
}

void zCEventTrack::RemoveKey(zUInt index) {
  DestroyKey(m_vpKeys[index]);
  m_vpKeys.RemoveAt(index);
}

void zCEventTrack::RemoveKey(zIEventTrackKey* key) {
  zUInt index = 0;
  if (m_vpKeys.Find(key, &index)) m_vpKeys.RemoveAt(index);
  DestroyKey(key);
}

void zCEventTrack::AddKey(zIEventTrackKey* key) {
  m_vpKeys.Append(key);
  key->OnCreate();
}

void zCEventTrack::PrepareKeys() {
  for (zIEventTrackKey* key : m_vpKeys) key->OnCreate();
}

void zCEventTrack::ReleaseKeys() {
  for (zIEventTrackKey* key : m_vpKeys) key->OnDestroy();
}

void zCEventTrack::Ui_CreateKey(zUInt32 classId) {
  const zCMetaClass* meta = zCMetaClassLister::Get().FindById(classId);
  if (!meta || !meta->IsKindOf(zIEventTrackKey::GetStaticMetaClass())) return;
  void* key = zNewInstance(*meta);
  if (!key) return;
  AddKey(static_cast<zIEventTrackKey*>(key));
  // The panel showing the track lists its keys: it is marked changed and shows the new one.
  zCPropertyEditor::NotifyChanged();
}

// Not a member list: the keys are owned links, each checked for its class and taken once.
bool zCEventTrack::Serialize(zISerializer& serializer) {
  serializer.AddIndent(1);
  bool ok;
  if (serializer.IsSaving()) {
    zUInt32 count = m_vpKeys.GetCount();
    serializer.AddIndent(1);
    ok = serializer.UInt32(count, "Vector.Length");
    serializer.AddIndent(-1);
    for (zUInt32 i = 0; ok && i < count; ++i) {
      zISerializable* key = m_vpKeys[i];
      const zCFormattedText name("Vector.Item[%d]", int(i));
      serializer.AddIndent(1);
      ok = serializer.Link(key, name.GetText());
      serializer.AddIndent(-1);
      // A loader that gives up clears the links to the objects it destroys through this walk.
      m_vpKeys[i] = static_cast<zIEventTrackKey*>(key);
    }
  } else {
    ClearKeys();
    zUInt32 count = 0;
    serializer.AddIndent(1);
    ok = serializer.UInt32(count, "");
    serializer.AddIndent(-1);
    const zCMetaClass* keyClass = zIEventTrackKey::GetStaticMetaClass();
    std::unordered_set<const zISerializable*> taken;
    // Every key is a link line of the input: a count beyond the input ends at its end.
    for (zUInt32 i = 0; ok && i < count; ++i) {
      zISerializable* object = nullptr;
      serializer.AddIndent(1);
      ok = serializer.Link(object, "");
      serializer.AddIndent(-1);
      if (!ok || !object) continue;
      // Another class's object would be called as a key, and a key held twice destroyed twice.
      if (!object->GetMetaClass()->IsKindOf(keyClass) || !taken.insert(object).second) {
        ok = false;
        break;
      }
      m_vpKeys.Append(static_cast<zIEventTrackKey*>(object));
    }
    // The linked objects belong to the loader's table until the load succeeds; a failed load
    // destroys them there. A key that another object owns would be destroyed twice.
    if (!ok) m_vpKeys.Clear();
    else ok = zClaimLinkedObjects(serializer, m_vpKeys);
    if (!ok) {
      serializer.NoteFailedMember(GetStaticClassId(), "m_vpKeys");
      zReportDamagedInput(serializer, "the event track's keys cannot be read");
    }
  }
  serializer.AddIndent(-1);
  return ok;
}
