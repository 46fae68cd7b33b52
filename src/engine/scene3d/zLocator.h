#pragma once
// A named transform of a geometry: where a weapon fires from, where a thruster glows.

#include "common/core/zString.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"

class zCLocator {
  Z_REFLECT_OBJECT(zCLocator, zCNullClass, 0x16b7, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1, the three members as fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCLocator() = default;
  zCLocator(const zCLocator& other) = default;
  zCLocator& operator=(const zCLocator& other) = default;
  virtual ~zCLocator() = default;

  // The transform's 16 floats, "m_sName", "m_sParentName": the form geometries store.
  bool Serialize(zISerializer& serializer);

  zCMatrix4 m_m4Transform = zCMatrix4::Identity;
  // The name by which the locator is found.
  zCString m_sName;
  // The node or bone the transform is relative to.
  zCString m_sParentName;
};
Z_DECLARE_RELOCATABLE(zCLocator);
