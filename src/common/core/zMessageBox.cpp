/*
 * Shows modal information and question boxes through the window layer. Each call converts its
 * texts to UTF-8 and runs the box inside WithCursorShown, which hands the box's answer back.
 */
#include "common/core/zMessageBox.h"

#include "common/core/zCursor.h"
#include "platform/window/zwinMessageBox.h"

#include <string>

namespace {

// The window system speaks UTF-8; engine text is Latin-1, one code point per byte.
std::string Utf8FromLatin1(const zCharA* psz) {
  std::string out;
  if (!psz) return out;
  for (; *psz; ++psz) {
    const unsigned char c = static_cast<unsigned char>(*psz);
    if (c < 0x80) {
      out += char(c);
    } else {
      // Codes from 0x80 up take two bytes: 0xE9 becomes 0xC3 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Runs a box with the pointer visible, restoring a hidden pointer afterwards.
template <class F>
auto WithCursorShown(F box) {
  // The earlier state is remembered so that a pointer already visible stays visible afterwards.
  const bool bWasHidden = !zIsCursorShown();
  if (bWasHidden) zShowCursor(true);
  auto result = box();
  if (bWasHidden) zShowCursor(false);
  return result;
}

}  // namespace

void zShowMessageBox(const zCharA* pszText, const zCharA* pszTitle) {
  WithCursorShown([&] {
    zwin::ShowMessage(Utf8FromLatin1(pszTitle), Utf8FromLatin1(pszText));
    // A dummy value, because WithCursorShown stores the result in a variable and that cannot be
    // void.
    return 0;
  });
}

bool zAskYesNo(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszYes, const zCharA* pszNo) {
  return WithCursorShown([&] {
    return zwin::Ask(Utf8FromLatin1(pszTitle), Utf8FromLatin1(pszText), Utf8FromLatin1(pszYes ? pszYes : "Yes"),
                     Utf8FromLatin1(pszNo ? pszNo : "No"));
  });
}

bool zAskOkCancel(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszCancel, const zCharA* pszOk) {
  return WithCursorShown([&] {
    // The accepting caption goes first to Ask, although this function takes Cancel before OK,
    // unlike zAskYesNo.
    return zwin::Ask(Utf8FromLatin1(pszTitle), Utf8FromLatin1(pszText), Utf8FromLatin1(pszOk ? pszOk : "OK"),
                     Utf8FromLatin1(pszCancel ? pszCancel : "Cancel"));
  });
}
