#pragma once
// The animation dictionary: an editable value of design data that maps the entry names game code
// asks for to animations. Each entry names either an animation resource of its own or an animation
// by name inside the one animation set the dictionary references. The class names keep their
// historical spelling: saved data records them.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "engine/scene3d/zAnimation.h"

class zCAnimDictionnaryEntry : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimDictionnaryEntry, zISerializable, 0x2d2febf, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animation dictionary entry", icon "@ui\anim-16.png", the read-only "GetEntryName".
  static void StaticConstructor(zCMetaClass* meta);

  // "m_sEntryName", "m_sAnimName", then the animation reference; false at the first failure.
  bool Serialize(zISerializer& serializer) override;
  // The entry name.
  void GetDebugName(zCString& out) const override;

  zCString GetEntryName() const { return m_sEntryName; }

  // The animation's name inside the dictionary's set.
  zCString m_sAnimName;
  // The entry's own animation and its handle (empty until loaded).
  zCTResourceRef<zCAnimation> m_rAnim;
  // The key by which the entry is found.
  zCString m_sEntryName;
};
Z_DECLARE_RELOCATABLE(zCAnimDictionnaryEntry);

class zCAnimDictionnary : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimDictionnary, zISerializable, 0x2d2fb72, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animation Dictionnary", icon "@ui\anim-16.png", "m_vEntries" ("Entries") and the
  // property "Ui_GetAnimRef/Ui_SetAnimRef" ("Anim set").
  static void StaticConstructor(zCMetaClass* meta);

  // The entries as a vector of nested objects, then the set reference. While loading, the previous
  // entries are kept aside until the end so that the animations they hold stay loaded meanwhile;
  // a held set is let go when the loaded reference names another one.
  bool Serialize(zISerializer& serializer) override;
  // Besides the base's mapping, data stored as a plain serializable object is a dictionary.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // The first entry named so: its own animation when loaded; else, when it names an animation and
  // the set is loaded, that animation of the set; else (and for an unknown name) the null handle.
  // Nothing is loaded here: LoadAll does that.
  const zCResourceHandle& Find(const zCStringView& entryName);
  // Binds the set reference when it names something and is not bound, then every entry's own
  // reference that names something and is not loaded, through the animation class's manager.
  void LoadAll();
  // Lets the set and every entry's animation go.
  void ReleaseAll();

  // The editor's set reference: reading gives the names; writing sets them and lets the held set go.
  zCResourceRef Ui_GetAnimRef() const { return m_rAnimSet; }
  void Ui_SetAnimRef(const zCResourceRef& ref);

  zCTArray<zCAnimDictionnaryEntry> m_vEntries;
  zCTResourceRef<zCAnimSet> m_rAnimSet;
};
