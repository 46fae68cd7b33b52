/*
 * Reads and writes the record of one cooked shader variant, and maps variant keys to file names
 * and back. Reading a file loads its bytes whole and hands them to the same in-memory loader that
 * callers with bytes at hand use. The tag writer and the name parser must agree on the "~UID" text
 * and the decimal form, or written files are no longer recognised.
 */
#include "engine/render/zShaderVariantCache.h"

#include "common/files/zFiles.h"
#include "common/reflection/zReflectMembers.h"

#include <cinttypes>
#include <cstdio>

namespace {

bool SerializeShaderReference(zISerializer& serializer, zCResourceRef& ref, zSz name) {
  return zSerialize(serializer, ref, name);
}

const zCStringView kCookedVariantEnding = ".ShaderVariant.gen"_zl;

}  // namespace

// The saved order is not the order of the members: files written so are what later runs read.
Z_MEMBER_LIST(zCShaderVariantCache,
  Z_SAVED(m_sPxCode),
  Z_SAVED(m_sVxCode),
  Z_SAVED(m_sVxFileName),
  Z_SAVED(m_sPxFileName),
  Z_SAVED(m_uUid),
  Z_SAVED_WITH(m_oShader, SerializeShaderReference))
Z_SERIALIZE_MEMBER_LIST(zCShaderVariantCache)

void zCShaderVariantCache::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

bool zLoadShaderVariantCache(const void* bytes, zUInt32 size, const zCStringView& name, zCShaderVariantCache& record) {
  return zLoadCookedBytes(record, bytes, size, name);
}

bool zReadShaderVariantCache(const zCStringView& path, zCShaderVariantCache& record) {
  zCString bytes;
  return zReadWholeFile(path, bytes) && zLoadShaderVariantCache(bytes.GetText(), bytes.GetLength(), path, record);
}

bool zWriteShaderVariantCache(zCShaderVariantCache& record, const zCStringView& path) {
  return zSaveCookedFile(record, path);
}

void zAppendCookedVariantTag(zCString& path, zUInt64 key) {
  // The longest tag takes 25 bytes: 4 for "~UID", 20 digits and the closing zero.
  char digits[32];
  std::snprintf(digits, sizeof(digits), "~UID%" PRIu64, std::uint64_t(key));
  path.Append(zCStringView::FromSz(digits));
}

// Hand-parsed: "%llu" would take "48abc" as 48 and "-5" as a huge number, and neither is a file
// this shader wrote.
bool zParseCookedVariantFileName(const zCStringView& fileName, const zCStringView& streamFileName, zUInt64& key) {
  const zCStringView tag = "~UID"_zl;
  const zUInt prefix = streamFileName.GetLength() + tag.GetLength();
  // Tested first so that the unsigned subtraction for the digit count below cannot wrap, and so
  // that the tag and the ending cannot overlap.
  if (fileName.GetLength() < prefix + kCookedVariantEnding.GetLength()) return false;
  if (!fileName.StartsWith(streamFileName) || !fileName.ViewFrom(streamFileName.GetLength()).StartsWith(tag) ||
      !fileName.EndsWith(kCookedVariantEnding))
    return false;
  const zUInt digits = fileName.GetLength() - prefix - kCookedVariantEnding.GetLength();
  if (digits == 0 || digits > 20) return false;
  zUInt64 value = 0;
  for (zUInt i = 0; i < digits; ++i) {
    const zCharA c = fileName[prefix + i];
    if (c < '0' || c > '9') return false;
    const zUInt64 digit = zUInt64(c - '0');
    // Refuses a digit that would overflow before multiplying. The largest key ends in 1615: with
    // all but its last digit read, a 5 still passes and a 6 is refused.
    if (value > (~zUInt64(0) - digit) / 10) return false;
    value = value * 10 + digit;
  }
  // Written only on success; a refused name leaves the caller's key untouched.
  key = value;
  return true;
}

