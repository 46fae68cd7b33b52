#include "common/reflection/zSerializer.h"

namespace {

void RemoveFirst(zCTArray<zISerializable*>& list, zISerializable* object) {
  zUInt32 index = 0;
  if (list.Find(object, &index)) list.RemoveAt(index);
}

}  // namespace

void zISerializer::ForgetObject(zISerializable* object) {
  RemoveFirst(m_aObjectTable, object);
  RemoveFirst(m_aPostLoad, object);
}

bool zSerializeUIntMember(zISerializer& serializer, zUInt32& value, zSz name) {
  serializer.AddIndent(1);
  const bool ok = serializer.UInt32(value, name);
  serializer.AddIndent(-1);
  return ok;
}

bool zSerializeFloatMember(zISerializer& serializer, zFloat& value, zSz name) {
  serializer.AddIndent(1);
  const bool ok = serializer.Float(value, name);
  serializer.AddIndent(-1);
  return ok;
}

bool zSerializeIntMember(zISerializer& serializer, zInt32& value, zSz name) {
  serializer.AddIndent(1);
  const bool ok = serializer.Int32(value, name);
  serializer.AddIndent(-1);
  return ok;
}
