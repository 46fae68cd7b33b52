#pragma once
// The layout report of a meta class: which class of the inheritance chain owns each byte of an
// instance, which field covers it, and how many bytes no field covers. zCMetaClass::DumpLayout writes
// it into a table writer that the caller supplies.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCMetaType;

// A table writer: begin, lines of text, one header and rows of five cells, end.
class zIMetaLayoutReport {
 public:
  virtual ~zIMetaLayoutReport() = default;
  virtual void Begin(const zCString& className) = 0;
  virtual void WriteLine(const zCString& text) = 0;
  virtual void WriteHeader(const zCStringView (&cells)[5]) = 0;
  virtual void WriteRow(const zCString (&cells)[5]) = 0;
  virtual void End() = 0;
};

// What one byte of an instance belongs to.
struct zSMetaLayoutByte {
  zCString m_sOwner;      // the class whose part of the object holds the byte
  zCString m_sAttribute;  // "name : type" of the field over it, "vftp" for the table pointer, else empty
  const zCMetaType* m_pType = nullptr;
  zUInt32 m_uId = 0;
};
Z_DECLARE_RELOCATABLE(zSMetaLayoutByte);

class zCMetaClass;
// The layout map of the class: one record per byte of its size.
void zBuildMetaLayout(const zCMetaClass& meta, zCTArray<zSMetaLayoutByte>& map);
