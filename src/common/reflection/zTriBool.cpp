/*
 * Binds the three-state value to the property system and to the serializer.
 */
#include "common/reflection/zTriBool.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zSerializer.h"

void zCTriBool::StaticConstructor(zCMetaClass* meta) {
  Z_META_PROPERTY(meta, zCTriBool, UiGetIsDefault, UiSetIsDefault, 0x5b175c1)->SetLabel("Default"_zl);
  Z_META_PROPERTY(meta, zCTriBool, UiGetIsTrue, UiSetIsTrue, 0x5b175ed)->SetLabel("True"_zl);
  Z_META_PROPERTY(meta, zCTriBool, UiGetIsFalse, UiSetIsFalse, 0x5b175ef)->SetLabel("False"_zl);
}

bool zSerializeTriBool(zISerializer& serializer, zCTriBool& value, zSz name) {
  zUInt32 stored = zUInt32(value.m_iValue);
  if (!zSerializeUIntMember(serializer, stored, name)) return false;
  // The unsigned compare also refuses negatives: -1 becomes 4294967295, above 2. When saving, the
  // number is already written before this test.
  if (stored > zUInt32(zCTriBool::kNeither)) return false;
  value.m_iValue = zInt32(stored);
  return true;
}
