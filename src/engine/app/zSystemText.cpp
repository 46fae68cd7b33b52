/*
 * Takes answers from the platform layer and copies them into engine strings. The functions that
 * fill a caller's string append to it, so one line can be built from several calls; the clipboard
 * function assigns instead. A single file-scope string is shared by zGetLastErrorCodeText, which
 * rewrites it, and zFreeLastErrorCodeText, which empties it.
 */
#include "engine/app/zSystemText.h"

#include "common/core/zUtf8.h"
#include "platform/system/zsysInfo.h"
#include "platform/system/zsysLibrary.h"
#include "platform/time/zsysTime.h"
#include "platform/window/zwinDesktop.h"

#include <string>

namespace {

// Never destroyed by the exit sequence: the shut-down init-term frees its text.
union zULastErrorCodeText {
  zCString m_sText;
  constexpr zULastErrorCodeText() : m_sText() {}
  // A union does not destroy its members, so this empty body leaves the string alive for code that
  // runs late in the exit sequence.
  ~zULastErrorCodeText() {}
};
constinit zULastErrorCodeText g_LastErrorCodeText;

}  // namespace

void zGetTimeText(zTimeT iTime, zCString& out) {
  const std::string text = zsys::FormatLocalTime(iTime, "%a %d/%m/%Y %H:%M:%S");
  out.Append(zCStringView(text.data(), zUInt32(text.size())));
}

void zGetDurationText(zUInt32 uSeconds, zCString& out) {
  zUInt32 rest = uSeconds;
  // The tests are strict, so an exact unit stays in the smaller one: 86400 gives "24h, 0s", while
  // 90061 gives "1d, 1h, 1mn, 1s".
  if (rest > 86400) {
    out.AppendFormat("%ud, ", rest / 86400);
    rest %= 86400;
  }
  if (rest > 3600) {
    out.AppendFormat("%uh, ", rest / 3600);
    rest %= 3600;
  }
  if (rest > 60) {
    out.AppendFormat("%umn, ", rest / 60);
    rest %= 60;
  }
  out.AppendFormat("%us", rest);
}

void zGetDurationText(zTimeT iStart, zTimeT iEnd, zCString& out) {
  const zTimeT d = iEnd > iStart ? iEnd - iStart : 0;
  // A longer span is capped instead of wrapping to a small number; the cap reads "49710d, 6h,
  // 28mn, 15s".
  zGetDurationText(d > zTimeT(0xFFFFFFFFu) ? 0xFFFFFFFFu : zUInt32(d), out);
}

zTimeT zGetCurrentTime() { return zsys::RealTimeMicroseconds() / 1000000; }

bool zGetClipboardText(zCString& out) {
  std::string utf8;
  if (!zwin::GetClipboardText(&utf8) || utf8.empty()) return false;
  // The window system's text is UTF-8; engine text is 8-bit.
  zCString text;
  zConvertUtf8(zCStringView(utf8.data(), zUInt32(utf8.size())), text, zCharA('?'));
  out = text;
  return true;
}

void zGetErrorText(zUInt32 uCode, zCString& out) {
  const std::string text = zsys::ErrorText(int(uCode));
  out.AppendFormat("%u", uCode);
  if (text.empty()) {
    out.Append(" Could not retrieve error text"_zl);
  } else {
    out.AppendChar(' ');
    out.Append(zCStringView(text.data(), zUInt32(text.size())));
  }
}

// The error number is read as an argument, before any text work can replace it.
void zGetLastErrorText(zCString& out) { zGetErrorText(zUInt32(zsys::LastError()), out); }

zCString zGetLastErrorText() {
  zCString text;
  zGetLastErrorText(text);
  return text;
}

const zCString& zGetLastErrorCodeText() {
  // Each call overwrites the text behind references returned earlier; copy it to keep it.
  g_LastErrorCodeText.m_sText.Format("code %d", zsys::LastError());
  return g_LastErrorCodeText.m_sText;
}

void zFreeLastErrorCodeText(bool bStart) {
  if (!bStart) g_LastErrorCodeText.m_sText.Clear();
}

bool zSetEnvironmentVariable(const zCharA* pszName, const zCharA* pszValue) {
  return pszName && pszValue && zsys::SetEnvironment(pszName, pszValue);
}

bool zLoadLibrary(const zCharA* pszName, void** ppHandle) {
  void* h = zsys::OpenLibrary(pszName);
  *ppHandle = h;
  return h != nullptr;
}

bool zCanLoadLibrary(const zCharA* pszName) {
  void* h = zsys::OpenLibrary(pszName);
  zsys::CloseLibrary(h);
  return h != nullptr;
}

void zFreeLibrary(void* pHandle) { zsys::CloseLibrary(pHandle); }

bool zGetUserName(zCString& out) {
  const std::string name = zsys::UserName();
  if (name.empty()) return false;
  out.Append(zCStringView(name.data(), zUInt32(name.size() < 256 ? name.size() : 256)));
  return true;
}
