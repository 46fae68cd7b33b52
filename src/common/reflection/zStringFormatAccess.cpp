/*
 * Turns native values into text by type and format spec. At start-up each listed type's meta class
 * is given an adapter; its access hands the cursor's instance pointer to zFormatNativeValue, which
 * reads the value as the id says and appends through zFormatArg or, for pointers, directly. Float,
 * boolean and text specs pass through Checked first.
 */
#include "common/reflection/zStringFormatAccess.h"

#include <cstring>

bool zIsSinglePrintfConversion(const zCStringView& format, const zCharA* conversions) {
  const zCharA* p = format.GetText();
  const zCharA* end = p + format.GetLength();
  int found = 0;
  while (p < end) {
    if (*p++ != '%') continue;
    // "%%" prints a percent sign and takes no argument, so it is not counted: "%5.1f%%" gives
    // found == 1.
    if (p < end && *p == '%') {
      ++p;
      continue;
    }
    while (p < end && std::strchr("-+ #0", *p)) ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
    if (p < end && *p == '.') {
      ++p;
      while (p < end && *p >= '0' && *p <= '9') ++p;
    }
    // The end is tested first, since a format cut short, such as "%5", leaves no letter to read.
    if (p == end || !std::strchr(conversions, *p)) return false;
    ++p;
    ++found;
  }
  return found == 1;
}

namespace {

const zSFormatSpec& Checked(const zSFormatSpec& spec, const zCharA* conversions) {
  const zCStringView& text = spec.GetSpec();
  // Only a text starting with '%' is tested; short forms such as "x" pass unchanged.
  if (!text.StartsWithChar('%') || zIsSinglePrintfConversion(text, conversions)) return spec;
  return zGetDefaultFormatSpec();
}

template <class V>
V Read(const void* value) {
  // Copying the bytes lets value have any alignment.
  V v;
  std::memcpy(&v, value, sizeof(V));
  return v;
}

}  // namespace

void zFormatNativeValue(zEBasicTypeId id, const void* value, zCString& out, const zSFormatSpec& spec) {
  if (!value) return;
  switch (id) {
    case zEBasicTypeId::zFloat:
      zFormatArg(out, Checked(spec, "feEgGaAF"), double(Read<zFloat>(value)));
      break;
    case zEBasicTypeId::zUInt:
      zFormatArg(out, spec, Read<zUInt32>(value));
      break;
    case zEBasicTypeId::zInt:
      zFormatArg(out, spec, Read<zInt32>(value));
      break;
    case zEBasicTypeId::zBool:
      zFormatArg(out, Checked(spec, "diuxXc"), *static_cast<const bool*>(value));
      break;
    case zEBasicTypeId::zPtr:
      // The whole address: at least eight digits, all sixteen when the upper half is used.
      out.AppendFormat("0x%08llx", static_cast<unsigned long long>(Read<zPtr>(value)));
      break;
    case zEBasicTypeId::zSz:
      zFormatArg(out, Checked(spec, "s"), Read<const zCharA*>(value));
      break;
    default:
      break;
  }
}

template <zEBasicTypeId ID>
void zCTNativeStringFormatAccess<ID>::ToText(const zCValueCursor& cursor, zCString& out, const zSFormatSpec& spec) const {
  zFormatNativeValue(ID, cursor.GetInstance(), out, spec);
}

namespace {

template <zEBasicTypeId ID>
void Attach() {
  zCMetaClass* meta = zGetBasicMetaClass<ID>();
  if (!meta) return;
  meta->AddAdapter(new zCTStringFormatAccessAdapter<ID>(), zEmptyViewA, nullptr, 0);
}

}  // namespace

void zCreateNativeStringFormatAccesses(bool start) {
  if (!start) return;
  // ToText is defined in this file, so these calls also instantiate it for each type.
  Attach<zEBasicTypeId::zFloat>();
  Attach<zEBasicTypeId::zUInt>();
  Attach<zEBasicTypeId::zInt>();
  Attach<zEBasicTypeId::zBool>();
  Attach<zEBasicTypeId::zPtr>();
  Attach<zEBasicTypeId::zSz>();
}
