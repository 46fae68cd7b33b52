#pragma once
// The rows of a member list that a file of an older stored minor version of the class holds, the
// rows of older layouts included (their steps write, when saving, what they read): the tests and
// the fuzz seeds write older files through it.

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <string>

inline bool zWriteRowsHeldAt(zISerializer& s, void* object, const zSMemberList& list, zUInt16 minor) {
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    const zSMemberRow& row = list.pRows[i];
    const bool held = row.u16SinceMinor <= minor && (row.u16BeforeMinor == 0 || minor < row.u16BeforeMinor);
    if (row.pfnSave && held && !row.pfnSave(s, object, row)) return false;
  }
  return true;
}

// A settings object as a file of an older stored minor version of its class holds it: the values of
// its base class TBase as they stand, then the rows of the class's own list that such a file holds.
template <class T, class TBase>
class zTOlderSettingsWriter : public zISerializable {
 public:
  zTOlderSettingsWriter(T& settings, zUInt16 minor) : m_rSettings(settings), m_uMinor(minor) {}
  zCMetaClass* GetMetaClass() const override { return m_rSettings.GetMetaClass(); }
  zUInt32 GetClassId() const override { return m_rSettings.GetClassId(); }
  bool Serialize(zISerializer& s) override {
    return m_rSettings.TBase::Serialize(s) && zWriteRowsHeldAt(s, &m_rSettings, T::GetMemberList(), m_uMinor);
  }

 private:
  T& m_rSettings;
  zUInt16 m_uMinor;
};

// What save makes of the writer of that minor version, with the class's stored version set to it
// for the while.
template <class T, class TBase, class F>
std::string zSaveOlderSettings(T& settings, zUInt16 minor, F save) {
  zTOlderSettingsWriter<T, TBase> writer(settings, minor);
  zCMetaClass* meta = settings.GetMetaClass();
  const zSVersionPair current = meta->GetVersion();
  meta->SetVersion(current.m_u16Major, minor);
  const std::string text = save(writer);
  meta->SetVersion(current.m_u16Major, current.m_u16Minor);
  return text;
}
