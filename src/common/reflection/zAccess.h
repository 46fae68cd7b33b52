#pragma once
// The access interfaces: what a meta adapter attached to a type offers (the editor walking a
// collection, a value writing itself into a saved form, ...). Each interface is a reflected abstract
// class, so that adapters are found by the interface's meta class.

#include "common/reflection/zReflect.h"

// Base of every access interface.
class zIAccess {
  Z_REFLECT_OBJECT(zIAccess, zCNullClass, 0x1c5253, abstract)

 public:
  virtual ~zIAccess() = default;
};

// How a value type writes and reads itself in a field table of the object formats.
class zITextSerializationAccess : public zIAccess {
  Z_REFLECT_OBJECT(zITextSerializationAccess, zIAccess, 0x1c5257, abstract)
};

// Registered for adapters of the binary and tree forms; no operation of its own.
class zIBinarySerializationAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIBinarySerializationAccess, zIAccess, 0x1c5258, abstract)
};

class zITreeSerializationAccess : public zIAccess {
  Z_REFLECT_OBJECT(zITreeSerializationAccess, zIAccess, 0x1c5259, abstract)
};

// Announces the types of the value-access units: the string-format and values-UI interfaces and
// the function-backed values access, the enumeration super type and the native database access,
// after the reflection unit's other types.
void zAnnounceAccessMetaTypes();
