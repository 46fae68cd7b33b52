#pragma once
// zIStringFormatAccess: the access interface that turns a value into display text under the same
// short format specs as the message formatter's placeholders. At start-up one adapter each is
// attached to zFloat, zUInt, zInt, zBool, zPtr and zSz; no other type carries one.

#include "common/core/zFormatArg.h"
#include "common/core/zString.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zValueCursor.h"

class zIStringFormatAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIStringFormatAccess, zIAccess, 0xdb1d, abstract)

 public:
  // Appends the text of the value the cursor names (only its instance pointer is read); an empty
  // spec text is the default form.
  virtual void ToText(const zCValueCursor& cursor, zCString& out, const zSFormatSpec& spec) const = 0;
};

// The text forms of the native values, by the value's type:
//   float     "" or "f...": %g; "%...": that printf format; anything else: %a
//   unsigned  "x" anywhere: eight hex digits; else "s" anywhere: byte size; else decimal
//   signed    the same, hex of the value's bits, byte size of the value sign-extended
//   bool      "%...": printf of the byte; exactly "l": true/false; exactly "x": 01/00; else 1/0
//   pointer   "0x" and the hexadecimal address, at least eight digits, whatever the format text asks
//   text      "%...": printf of the text; else "f" quotes, "U" upper-cases, else "u" lower-cases;
//             a null text is "NULL" ("null" under "u")
// A "%" spec comes from data: it is used only when it holds exactly one conversion of the value's
// kind (flags, width and precision allowed; f e g a F E G A for floats, d i u x X c for booleans,
// s for texts; "%%" for a percent sign). Any other is replaced by the default form.
template <zEBasicTypeId ID>
class zCTNativeStringFormatAccess final : public zIStringFormatAccess {
 public:
  void ToText(const zCValueCursor& cursor, zCString& out, const zSFormatSpec& spec) const override;
};

template <zEBasicTypeId ID>
class zCTStringFormatAccessAdapter final : public zCMetaAdapter {
 public:
  void* GetInterface() override { return static_cast<zIStringFormatAccess*>(&m_oAccess); }
  zCMetaClass* GetInterfaceMetaClass() const override { return zIStringFormatAccess::GetStaticMetaClass(); }

  zCTNativeStringFormatAccess<ID> m_oAccess;
};

// The native format forms on a value of the type (ID one of the six types above).
void zFormatNativeValue(zEBasicTypeId id, const void* value, zCString& out, const zSFormatSpec& spec);
// True when the printf format holds exactly one conversion, one of the letters given, with no
// length modifier and no "*" field.
bool zIsSinglePrintfConversion(const zCStringView& format, const zCharA* conversions);

// Init-term body (priority 6000): at start-up attaches the six adapters, each under the empty name,
// the type's root aspect and an automatic id; nothing at shut-down.
void zCreateNativeStringFormatAccesses(bool start);
