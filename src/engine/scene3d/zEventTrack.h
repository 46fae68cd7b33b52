#pragma once
// Event tracks: editable lists of timed keys attached to animation-driven objects. Each key carries a
// time in seconds and, in its subclasses, a payload (the string key names an event). A track owns its
// keys: they live on the engine heap from their creation (by the editor or a load) until the track
// removes them or is destroyed, and a copied track holds copies of its own.

#include "common/core/zArray.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zSerializable.h"

class zIEventTrackKey : public zISerializable {
  Z_REFLECT_OBJECT(zIEventTrackKey, zISerializable, 0x06819E60, abstract)
  Z_REFLECT_MEMBERS

public:
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fTime = 0.0f;

  // "m_fTime".
  bool Serialize(zISerializer& serializer) override;
  // "{time}s : {label}", the label being the class's display name.
  void GetDebugName(zCString& out) const override;
  // The key's prepare hook: called once the track has taken the key, and again whenever the track's
  // owner prepares its keys.
  virtual void OnCreate() {}
  // The key's release hook: called before the track destroys the key, and whenever the track's
  // owner releases its keys.
  virtual void OnDestroy() {}
  // The key's action; what the argument is belongs to the track's user.
  virtual void Execute(void* argument) = 0;
};

class zCEventTrackKeyString : public zIEventTrackKey {
  Z_REFLECT_OBJECT(zCEventTrackKeyString, zIEventTrackKey, 0x0681AB4D, concrete)
  Z_REFLECT_MEMBERS

public:
  static void StaticConstructor(zCMetaClass* meta);

  zCString m_sEventName;

  // "m_fTime", then "m_sEventName"; a failure keeps what was read before it.
  bool Serialize(zISerializer& serializer) override;
  // "{time}s : {event name}".
  void GetDebugName(zCString& out) const override;
  void Execute(void*) override {}
};

class zCEventTrack : public zISerializable {
  Z_REFLECT_OBJECT(zCEventTrack, zISerializable, 0x06819E71, concrete)
  Z_REFLECT_MEMBERS

public:
  static void StaticConstructor(zCMetaClass* meta);

  zCTArray<zIEventTrackKey*> m_vpKeys;

  zCEventTrack() = default;
  // Each key copied through its class: the copy owns keys of its own.
  zCEventTrack(const zCEventTrack& other);
  zCEventTrack& operator=(const zCEventTrack& other);
  ~zCEventTrack() override;

  // The keys as links to objects stored with their classes. A load replaces the keys; it refuses
  // objects that are not keys and a key linked twice, which the track could not own. A load that
  // fails says so on the error output, once for the whole load.
  bool Serialize(zISerializer& serializer) override;

  // Every key is told, destroyed and freed; the storage is released.
  void ClearKeys();
  // The key at the index is told, destroyed and freed; later keys move down.
  void RemoveKey(zUInt index);
  // Takes the key out of the list when it is there, then tells, destroys and frees it either way.
  void RemoveKey(zIEventTrackKey* key);
  // Takes ownership of a key made on the engine heap and tells it.
  void AddKey(zIEventTrackKey* key);
  // Every key's prepare (respectively release) hook, in order; the keys stay.
  void PrepareKeys();
  void ReleaseKeys();
  zUInt GetKeyCount() const { return m_vpKeys.GetCount(); }
  zIEventTrackKey* GetKey(zUInt index) const { return m_vpKeys[index]; }

  // The editor's "Add new" entry: the key base class's id lists every key class; creating appends a
  // new key of the chosen class and tells the editor's current property panel (zCPropertyEditor).
  // An unknown class, or one that is not a key, does nothing.
  zUInt32 Ui_GetKeyBaseClassId() const { return zIEventTrackKey::kClassId; }
  void Ui_CreateKey(zUInt32 classId);

private:
  void CopyKeysFrom(const zCEventTrack& other);
};

// The editor's access to event tracks; the editor implements it.
class zITrackEditionAccess : public zIAccess {
  Z_REFLECT_OBJECT(zITrackEditionAccess, zIAccess, 0x06BC0A2E, abstract)
};
