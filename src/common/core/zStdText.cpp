// Standard text forms.

#include "common/core/zStdText.h"

#include "common/core/zRoutines.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The date text reads the time through this pointer alone, so a replacement clock fixes its
// output; it is never null.
zFnUtcClock g_pfnUtcClock = &zsys::UtcNow;

// The braces form, one format for both widths.
#define zUNIQUE_ID_FORMAT "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}"

// The format is a parameter because a literal cannot depend on T: each public overload passes the
// one of its own width.
template <class T>
void AppendUniqueId(zCTString<T>& out, const zCUniqueId& id, bool bBraces, const T* pszFormat) {
  if (bBraces) {
    out.AppendFormat(pszFormat, unsigned(id.GetData1()), unsigned(id.GetData2()), unsigned(id.GetData3()),
                     unsigned(id.GetData4(0)), unsigned(id.GetData4(1)), unsigned(id.GetData4(2)),
                     unsigned(id.GetData4(3)), unsigned(id.GetData4(4)), unsigned(id.GetData4(5)),
                     unsigned(id.GetData4(6)), unsigned(id.GetData4(7)));
    return;
  }
  // Without braces the id is its four stored 32-bit words joined by dashes, so the grouping
  // differs from the 8-4-4-4-12 digits of the braces form.
  const zUInt32 words[4] = {id.m_u32Val1, id.m_u32Val2, id.m_u32Val3, id.m_u32Val4};
  for (int i = 0; i < 4; ++i) {
    if (i) out.AppendChar(T('-'));
    out.AppendHex(words[i]);
  }
}

// A channel times 255, truncated toward zero. Values the conversion cannot hold (NaN, far out of
// range) would be undefined behaviour; they are pinned instead.
int ChannelValue(zFloat c) {
  return zSaturateToInt32(double(c) * 255.0);
}

// strerror_r comes in a GNU form (returns the text) and a POSIX form (fills the buffer).
[[maybe_unused]] const char* ErrnoMessage(int (*)(int, char*, size_t), int iErrno, char* buf, size_t n) {
  // The type of strerror_r itself picks the overload. A non-zero result here means buf may hold no
  // message, hence the fixed text.
  return strerror_r(iErrno, buf, n) == 0 ? buf : "Unknown error";
}
[[maybe_unused]] const char* ErrnoMessage(char* (*)(int, char*, size_t), int iErrno, char* buf, size_t n) {
  return strerror_r(iErrno, buf, n);
}

}  // namespace

void zAppendUniqueIdText(zCString& out, const zCUniqueId& id, bool bBraces) {
  AppendUniqueId(out, id, bBraces, zUNIQUE_ID_FORMAT);
}

void zAppendUniqueIdText(zCStringW& out, const zCUniqueId& id, bool bBraces) {
  // The empty u"" literal joins with the narrow format, making the whole a UTF-16 literal.
  AppendUniqueId(out, id, bBraces, u"" zUNIQUE_ID_FORMAT);
}

void zAppendErrorCodeText(zCString& out, zInt32 iCode, const zSErrorCodeText* pTable, zUInt32 uCount) {
  out.AppendFormat("%i", iCode);
  out.Append(" : "_zl);
  // The first entry with the code wins; a count of 0 never touches the table.
  for (zUInt32 i = 0; i < uCount; ++i) {
    if (pTable[i].m_iCode == iCode) {
      out.Append(pTable[i].m_sText);
      return;
    }
  }
  out.Append("Unknown error code"_zl);
}

zCString zErrorCodeText(zInt32 iCode, const zSErrorCodeText* pTable, zUInt32 uCount) {
  zCString s;
  zAppendErrorCodeText(s, iCode, pTable, uCount);
  return s;
}

bool zDiscardErrorCodeText(zInt32 iCode, const zSErrorCodeText* pTable, zUInt32 uCount) {
  zErrorCodeText(iCode, pTable, uCount);
  return false;
}

void zAppendErrnoText(zCString& out, int iErrno) {
  char buf[256];
  out.AppendFormat("Errno = %d : %s", iErrno, ErrnoMessage(&strerror_r, iErrno, buf, sizeof buf));
}

zCString zCurrentErrnoText() {
  // errno is saved first, since building the text can call functions that overwrite it.
  const int iErrno = errno;
  zCString s;
  zAppendErrnoText(s, iErrno);
  return s;
}

zFnUtcClock zSetUtcClock(zFnUtcClock pfnClock) {
  const zFnUtcClock pfnOld = g_pfnUtcClock;
  g_pfnUtcClock = pfnClock ? pfnClock : &zsys::UtcNow;
  return pfnOld;
}

void zAppendDateTimeText(zCString& out, const zSDateTimeOptions& o) {
  // One reading serves all fields, so date and time cannot straddle a midnight.
  const zsys::SystemTime t = g_pfnUtcClock();
  out.AppendFormat("%04d%c%02d%c%02d", int(t.year), o.m_cDateSeparator, int(t.month), o.m_cDateSeparator, int(t.day));
  out.AppendFormat("%c%02d", o.m_cDateTimeSeparator, int(t.hour));
  // Unit letters come before the next separator: with '-', ' ' and ':' and both options on,
  // "2024-03-07 09h:05m:02s".
  if (o.m_bUnits) out.AppendChar('h');
  out.AppendFormat("%c%02d", o.m_cTimeSeparator, int(t.minute));
  if (o.m_bUnits) out.AppendChar('m');
  if (o.m_bSeconds) {
    out.AppendFormat("%c%02d", o.m_cTimeSeparator, int(t.second));
    if (o.m_bUnits) out.AppendChar('s');
  }
}

void zAppendColorHexText(zCString& out, zFloat r, zFloat g, zFloat b, zFloat a) {
  // Channels within 0..1 give two digits each: 0.5 becomes 127.5, cut to 127, "7f".
  out.AppendFormat("%02x%02x%02x%02x", unsigned(ChannelValue(r)), unsigned(ChannelValue(g)), unsigned(ChannelValue(b)),
                   unsigned(ChannelValue(a)));
}

zUInt32 zPackColor(zFloat r, zFloat g, zFloat b, zFloat a) {
  // Red lands in the lowest byte and alpha in the highest: (1, 0, 0, 0.5) gives 0x7F0000FF. The
  // masks keep a value above 255 out of the neighbouring bytes.
  return (zUInt32(ChannelValue(r)) & 0xFF) | ((zUInt32(ChannelValue(g)) & 0xFF) << 8) |
         ((zUInt32(ChannelValue(b)) & 0xFF) << 16) | ((zUInt32(ChannelValue(a)) & 0xFF) << 24);
}
